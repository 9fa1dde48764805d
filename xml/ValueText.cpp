// Locale-independent value texts of the XML store.
#include "xml/ValueText.h"

#include <algorithm>

#include "platform/core/DateTime.h"
#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace xml {

using plat::Variant;

// A first pass counts the bytes the entities add, each being its length minus the one byte it
// replaces ("&quot;" adds 5). The output is then reserved once. The apostrophe is left as it is.
std::string XmlEscape(std::string_view text) {
  size_t extra = 0;
  for (char c : text) {
    switch (c) {
      case '"': extra += 5; break;
      case '&': extra += 4; break;
      case '<':
      case '>': extra += 3; break;
      default: break;
    }
  }
  // With nothing to escape, the text is copied without a second pass.
  if (extra == 0) return std::string(text);
  std::string out;
  out.reserve(text.size() + extra);
  for (char c : text) {
    switch (c) {
      case '"': out += "&quot;"; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Formats by the global settings, then turns the first locale separator found into a period: under
// a comma locale, -1234,5 becomes -1234.5.
std::string XmlFloatToStr(long double x) {
  const auto& fs = plat::GlobalFormatSettings();
  std::string text = plat::FloatToStr(x, fs);
  if (fs.decimalSeparator != '.') {
    auto at = text.find(fs.decimalSeparator);
    if (at != std::string::npos) text[at] = '.';
  }
  return text;
}

// Rewrites the first separator found into the locale's own, then parses with the same settings.
// Under a comma locale "1234.5" becomes "1234,5". A locale with another separator takes a comma
// first, else a period.
double XmlStrToFloat(std::string_view text) {
  const auto& fs = plat::GlobalFormatSettings();
  std::string s(text);
  const char sep = fs.decimalSeparator;
  if (sep == '.') {
    if (auto at = s.find(','); at != std::string::npos) s[at] = '.';
  } else if (sep == ',') {
    if (auto at = s.find('.'); at != std::string::npos) s[at] = ',';
  } else {
    auto at = s.find(',');
    if (at == std::string::npos) at = s.find('.');
    if (at != std::string::npos) s[at] = sep;
  }
  return static_cast<double>(plat::StrToFloat(s, fs));
}

std::string XmlDateTimeToStr(plat::TDateTime d) {
  const plat::DateTimeParts p = plat::DecodeDateTime(d);
  // Writes only the last two decimal digits, so 123 would give "23".
  auto two = [](std::string& out, int v) {
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
  };
  std::string out;
  out.reserve(19);
  std::string year = plat::IntToStr(p.year);
  // Pads the year to at least four digits; a longer year is written whole. The pattern is then 19
  // bytes.
  out.append(year.size() < 4 ? 4 - year.size() : 0, '0');
  out += year;
  out += '-';
  two(out, p.month);
  out += '-';
  two(out, p.day);
  out += 'T';
  two(out, p.hour);
  out += '-';
  two(out, p.minute);
  out += '-';
  two(out, p.second);
  return out;
}

plat::TDateTime XmlStrToDateTime(std::string_view text) {
  static constexpr char kSeparators[6] = {'-', '-', 'T', '-', '-', '-'};
  int fields[6] = {};
  size_t pos = 0;
  // Reads six digit runs, each followed by its separator from kSeparators; an empty run reads as
  // 0.
  for (int i = 0; i < 6; ++i) {
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Saturate rather than overflow: such a field is an impossible date anyway.
      if (value < 100000000) value = value * 10 + (text[pos] - '0');
      ++pos;
    }
    // The cap keeps each field below one billion, inside int range for this cast.
    fields[i] = static_cast<int>(value);
    // A mismatched separator jumps pos to the end, so every later field reads 0. In "2024-02-29
    // 10-11-12" the blank ends reading after the day, which gives midnight.
    if (pos < text.size() && text[pos] == kSeparators[i]) {
      ++pos;
    } else {
      pos = text.size();
    }
  }
  plat::DateTimeParts parts;
  parts.year = fields[0];
  parts.month = fields[1];
  parts.day = fields[2];
  parts.hour = fields[3];
  parts.minute = fields[4];
  parts.second = fields[5];
  return plat::EncodeDateTime(parts);
}

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet. Any other character, '=' included, gives 0, so padding adds only zero
// bits.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

}  // namespace

void EncodeBase64Groups(const uint8_t* bytes, size_t size, char* out) {
  for (size_t i = 0; i < size; i += 3) {
    const size_t left = size - i;
    // Packs up to three bytes, high byte first, into 24 bits, with missing bytes as 0. "M" gives
    // 0x4D0000, whose six-bit values 19 and 16 are "TQ", followed by two "=".
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{bytes[i + 2]} : 0);
    *out++ = kBase64Alphabet[(group >> 18) & 63];
    *out++ = kBase64Alphabet[(group >> 12) & 63];
    *out++ = left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=';
    *out++ = left > 2 ? kBase64Alphabet[group & 63] : '=';
  }
}

std::string BytesToBase64Text(const void* data, int32_t size, int32_t lineLength) {
  if (size <= 0) return {};
  // Four characters per started group of three bytes: 57 bytes give 76.
  std::string plain((static_cast<size_t>(size) + 2) / 3 * 4, '\0');
  EncodeBase64Groups(static_cast<const uint8_t*>(data), static_cast<size_t>(size), plain.data());
  if (lineLength <= 0 || plain.size() <= static_cast<size_t>(lineLength)) return plain;
  std::string out;
  out.reserve(plain.size() + plain.size() / lineLength * 2);
  for (size_t at = 0; at < plain.size(); at += lineLength) {
    // Breaks go only between lines, so 76 characters in lines of 10 give seven full lines and a
    // last one of 6, with no trailing CR LF.
    if (at > 0) out += "\r\n";
    out.append(plain, at, lineLength);
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string chars;
  chars.reserve(text.size());
  for (char c : text) {
    // Drops blanks, CR, LF, tabs and other control bytes. The unsigned cast keeps bytes of 128 and
    // above, which then decode as 0.
    if (static_cast<unsigned char>(c) > 32) chars += c;
  }
  const size_t length = chars.size();
  if (length <= 3) return {};
  std::string out;
  out.reserve(length / 4 * 3 + 2);
  for (size_t at = 0; at < length; at += 4) {
    // A last group may be incomplete: only the characters that exist are
    // decoded, two characters giving one byte and three giving two.
    const size_t have = std::min<size_t>(4, length - at);
    // A lone trailing character holds fewer than eight bits and is dropped: "TWFuT" gives "Man".
    if (have < 2) break;
    uint32_t group = 0;
    // Missing positions shift in as zero bits, so the bytes of a short group stay aligned.
    for (size_t k = 0; k < 4; ++k) {
      group = (group << 6) | (k < have ? static_cast<uint32_t>(Base64Value(chars[at + k])) : 0);
    }
    // Padding counts only at the very end of the text.
    size_t bytes = 3;
    if (at + 4 >= length) {
      if (have == 4) {
        // In a full last group, two '=' leave one byte and one '=' leaves two.
        bytes = chars[length - 2] == '=' ? 1 : chars[length - 1] == '=' ? 2 : 3;
      } else {
        size_t significant = have;
        while (significant > 0 && chars[at + significant - 1] == '=') --significant;
        // Each character holds six bits. "TQ=" has two significant characters, 12 bits, so one
        // byte; three give two.
        bytes = significant * 6 / 8;
      }
    }
    // Fewer than two significant characters give no byte and end decoding.
    if (bytes == 0) break;
    out += static_cast<char>((group >> 16) & 0xFF);
    if (bytes > 1) out += static_cast<char>((group >> 8) & 0xFF);
    if (bytes > 2) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

std::string VarToXmlStr(const Variant& value) {
  switch (value.Type()) {
    case plat::varNull:
      // The null marker differs from an empty variant, which falls to the default branch and gives
      // "".
      return "{{null}}";
    case plat::varSmallint:
    case plat::varInteger:
    case plat::varShortInt:
    case plat::varByte:
    case plat::varWord:
    case plat::varLongWord:
    case plat::varInt64:
      // All integer kinds share one raw integer, so unsigned 4294967295 prints without a sign.
      return plat::IntToStr(value.AsRawInteger());
    case plat::varSingle:
    case plat::varDouble:
      return XmlFloatToStr(value.AsRawFloat());
    case plat::varCurrency:
      return XmlFloatToStr(value.AsRawCurrency().ToDouble());
    case plat::varDate:
      return XmlDateTimeToStr(value.AsRawFloat());
    case plat::varOleStr:
      return plat::WideToAnsi(value.AsRawWide());
    case plat::varBoolean:
      // Any nonzero raw value writes "1".
      return std::string(XmlBoolText[value.AsRawInteger() != 0]);
    case plat::varString:
      return value.AsRawAnsi();
    case plat::varByteArray: {
      const auto& bytes = value.AsRawBytes();
      return BytesToBase64Text(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    }
    default:
      return value.ToAnsi();
  }
}

bool IsBinaryXmlText(std::string_view text) {
  // 14 is the signature's length; the rest of the text is not examined.
  return text.size() >= 14 && text.substr(0, 14) == "< binary-xml >";
}

}  // namespace xml
