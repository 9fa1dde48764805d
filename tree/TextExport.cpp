/*
 * Turns cell text into the pieces exports write: delimited cells quoted when their content demands
 * it, UTF-16 escaped for RTF or encoded as UTF-8, HTML text with character references, and an HTML
 * fragment wrapped in the clipboard's described page. The functions keep no state and may be
 * called in any order. Utf8FromUtf16 and HtmlText both pair surrogates through ForEachCodePoint
 * and encode with AppendUtf8, while RtfFontName hands each non-ASCII unit to RtfUnicodeText.
 */
#include "tree/TextExport.h"

#include <cstdio>

namespace lazytree {

std::string QuoteDelimitedCell(std::string_view text, char separator) {
  // Text holding neither the separator nor a quote is returned as is, so "a;b" with a comma
  // separator stays bare.
  if (text.find(separator) == std::string_view::npos && text.find('"') == std::string_view::npos) {
    return std::string(text);
  }
  std::string result = "\"";
  for (char c : text) {
    // Each inner quote is written twice: say "hi" becomes "say ""hi""".
    if (c == '"') result += '"';
    result += c;
  }
  result += '"';
  return result;
}

std::u16string QuoteUnicodeCell(std::u16string_view text, char16_t separator) {
  // Quotes in the text neither cause quoting nor get doubled here.
  if (text.find(separator) == std::u16string_view::npos) return std::u16string(text);
  std::u16string result = u"\"";
  result += text;
  result += u'"';
  return result;
}

std::string RtfUnicodeText(std::u16string_view text) {
  std::string result;
  result.reserve(text.size() * 10);
  char buffer[24];
  for (char16_t unit : text) {
    // The int16_t cast makes units from 0x8000 negative (U+FFFF gives -1); the longest escape, for
    // -32768, takes 12 characters and fits the buffer.
    std::snprintf(buffer, sizeof(buffer), "\\u%d\\'3f", static_cast<int>(static_cast<int16_t>(unit)));
    result += buffer;
  }
  return result;
}

std::string RtfFontName(std::u16string_view name) {
  std::string result;
  for (char16_t unit : name) {
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
      result += '\\';
      result += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x80) {
      result += static_cast<char>(unit);
    } else {
      result += RtfUnicodeText(std::u16string_view(&unit, 1));
    }
  }
  return result;
}

namespace {

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // Example U+20AC: 0xE0|0x2, 0x80|0x02 and 0x80|0x2C give E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Reached only by combined surrogate pairs, so codes run up to 0x10FFFF.
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls `emit` with each code point; unpaired surrogates are dropped.
template <class Emit>
void ForEachCodePoint(std::u16string_view text, Emit emit) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit)) {
      if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low unit is then
        // skipped.
        emit(0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
        ++i;
      }
    } else if (!IsLowSurrogate(unit)) {
      emit(unit);
    }
  }
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  ForEachCodePoint(text, [&](uint32_t code) { AppendUtf8(result, code); });
  return result;
}

std::string HtmlText(std::u16string_view text) {
  std::string result;
  result.reserve(text.size());
  ForEachCodePoint(text, [&](uint32_t code) {
    switch (code) {
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      case '"': result += "&quot;"; break;
      default: AppendUtf8(result, code);
    }
  });
  return result;
}

std::string HtmlColor(uint8_t red, uint8_t green, uint8_t blue) {
  char buffer[8];
  // Upper-case hex; the 8-byte buffer holds seven characters and the terminator.
  std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", red, green, blue);
  return buffer;
}

std::string WrapHtmlClipboard(std::string_view fragment) {
  static constexpr char kPageStart[] =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
      "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head>"
      "<body><!--StartFragment-->";
  static constexpr char kPageEnd[] = "<!--EndFragment--></body></html>";
  // The description is 97 bytes, the page start 172: the fragment starts at
  // 269 and the page end adds 32.
  constexpr size_t kDescriptionSize = 97;
  // Each description line with its CRLF: 13 + 20 + 18 + 24 + 22 = 97; sizeof counts the
  // terminator, hence the minus one.
  constexpr size_t kFragmentStart = kDescriptionSize + sizeof(kPageStart) - 1;
  constexpr size_t kPageEndSize = sizeof(kPageEnd) - 1;
  const size_t length = fragment.size();
  char description[160];
  std::snprintf(description, sizeof(description),
                "Version:1.0\r\nStartHTML:%.8zu\r\nEndHTML:%.8zu\r\nStartFragment:%.8zu\r\nEndFragment:%.8zu\r\n",
                kDescriptionSize, length + kFragmentStart + kPageEndSize, kFragmentStart, length + kFragmentStart);
  std::string result = description;
  result += kPageStart;
  result += fragment;
  result += kPageEnd;
  return result;
}

}  // namespace lazytree
