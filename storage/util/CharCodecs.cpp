// One character in UTF-8, UTF-16 or the ANSI code page, over a stream or a
// UTF-16 text.
#include <array>
#include <memory>

#include "platform/text/CodePage.h"
#include "storage/util/AnsiReplacement.h"
#include "storage/util/CharDecoding.h"
#include "storage/util/LibStringStreams.h"

namespace storage {
namespace {

// Adapts a stream to the byte source that DecodeUtf8 and DecodeUtf16 take. It reads one byte per
// call and reports false as soon as a read returns fewer than one byte, which the decoders treat
// as the end.
struct StreamBytes {
  plat::TStream& stream;
  bool operator()(uint8_t& b) { return stream.Read(&b, 1) == 1; }
};

// The platform converts each byte and each unit once; the answers are the
// same every time, so they are kept.
const std::array<char32_t, 256>& AnsiDecodeTable() {
  // Each of the 256 bytes is converted alone, and the first code point of the result is kept. When
  // a conversion comes back empty, Utf16NextChar at pos 1 finds pos beyond size 0 and gives
  // U+FFFD, which is the header's answer for a byte with no character of its own.
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const std::u16string wide = plat::AnsiToWide(std::string_view(&byte, 1));
      int32_t pos = 1;
      t[b] = Utf16NextChar(wide, pos);
    }
    return t;
  }();
  return table;
}

// Entry c is the first ANSI byte for UTF-16 unit c. Units below 0xD800 are converted in one batch.
// Units from 0xD800 up always go through the one-at-a-time branch, because the batch never covers
// them.
const std::array<uint8_t, 0x10000>& AnsiEncodeTable() {
  static const std::unique_ptr<std::array<uint8_t, 0x10000>> table = [] {
    auto t = std::make_unique<std::array<uint8_t, 0x10000>>();
    std::u16string units;
    units.reserve(0xD800);
    for (unsigned c = 0; c < 0xD800; ++c) units.push_back(static_cast<char16_t>(c));
    std::string bytes = plat::WideToAnsi(units);
    // One byte per unit in single-byte code pages; otherwise unit by unit.
    const bool single = bytes.size() == units.size();
    for (unsigned c = 0; c < 0x10000; ++c) {
      if (single && c < 0xD800) {
        (*t)[c] = static_cast<uint8_t>(bytes[c]);
      } else {
        const char16_t unit = static_cast<char16_t>(c);
        // A unit that converts to nothing, such as a lone surrogate that the platform drops, gets
        // the code page's replacement byte instead.
        const std::string one = plat::WideToAnsi(std::u16string_view(&unit, 1));
        (*t)[c] = one.empty() ? AnsiReplacementByte() : static_cast<uint8_t>(one[0]);
      }
    }
    return t;
  }();
  return *table;
}

// Writes one byte per call, so a failing write stops the loop at that byte; the bytes before it
// stay written.
bool WriteBytes(plat::TStream& stream, const uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i)
    if (stream.Write(bytes + i, 1) != 1) return false;
  return true;
}

}  // namespace

char32_t AnsiByteToCodePoint(uint8_t byte) { return AnsiDecodeTable()[byte]; }

const char32_t* AnsiCodePointTable() { return AnsiDecodeTable().data(); }

const uint8_t* AnsiByteTable() { return AnsiEncodeTable().data(); }

// Only code points up to 0xFFFF use the table. Code points beyond 0x10FFFF have no UTF-16 form.
// Those in between are converted as a surrogate pair on every call, and only the first byte is
// kept.
uint8_t CodePointToAnsiByte(char32_t ch) {
  if (ch <= 0xFFFF) return AnsiEncodeTable()[ch];
  if (ch > kHighestUtf16CodePoint) return AnsiReplacementByte();
  std::u16string pair;
  AppendCodePoint(pair, ch);
  const std::string bytes = plat::WideToAnsi(pair);
  return bytes.empty() ? AnsiReplacementByte() : static_cast<uint8_t>(bytes[0]);
}

// Example: for U+00E9, n is 2 and lead is 0xC0. The loop stores 0x80|0x29 = 0xA9 in out[1] and
// leaves ch = 3, so out[0] is 0xC3. Lengths of 5 and 6 bytes match what DecodeUtf8 accepts.
int EncodeUtf8(char32_t ch, uint8_t* out) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch > kHighestCodePoint) return 0;
  int n;
  uint8_t lead;
  if (ch < 0x800) n = 2, lead = 0xC0;
  else if (ch <= 0xFFFF) n = 3, lead = 0xE0;
  else if (ch <= 0x1FFFFF) n = 4, lead = 0xF0;
  else if (ch <= 0x3FFFFFF) n = 5, lead = 0xF8;
  else n = 6, lead = 0xFC;
  for (int k = n - 1; k > 0; --k) {
    out[k] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    ch >>= 6;
  }
  out[0] = static_cast<uint8_t>(lead | ch);
  return n;
}

// Writes little-endian, and units up to 0xFFFF (surrogates included) go out as they are. Example:
// for U+1F600, 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 & 0x3FF = 0x200 gives 0xDE00, so the
// bytes are 3D D8 00 DE.
int EncodeUtf16(char32_t ch, uint8_t* out) {
  if (ch <= 0xFFFF) {
    out[0] = static_cast<uint8_t>(ch);
    out[1] = static_cast<uint8_t>(ch >> 8);
    return 2;
  }
  if (ch > kHighestUtf16CodePoint) return 0;
  const char32_t high = ((ch - 0x10000) >> 10) + 0xD800;
  const char32_t low = ((ch - 0x10000) & 0x3FF) + 0xDC00;
  out[0] = static_cast<uint8_t>(high);
  out[1] = static_cast<uint8_t>(high >> 8);
  out[2] = static_cast<uint8_t>(low);
  out[3] = static_cast<uint8_t>(low >> 8);
  return 4;
}

bool Utf8ReadChar(plat::TStream& stream, char32_t& ch) { return DecodeUtf8(StreamBytes{stream}, ch); }

bool Utf16ReadChar(plat::TStream& stream, char32_t& ch) { return DecodeUtf16(StreamBytes{stream}, ch); }

// Every byte maps to some code point, so this fails only when the stream has no byte left.
bool AnsiReadChar(plat::TStream& stream, char32_t& ch) {
  uint8_t b = 0;
  if (stream.Read(&b, 1) != 1) return false;
  ch = AnsiByteToCodePoint(b);
  return true;
}

// A code point with no UTF-8 form writes nothing and reports failure.
bool Utf8WriteChar(plat::TStream& stream, char32_t ch) {
  uint8_t bytes[6];
  const int n = EncodeUtf8(ch, bytes);
  return n > 0 && WriteBytes(stream, bytes, n);
}

bool Utf16WriteChar(plat::TStream& stream, char32_t ch) {
  uint8_t bytes[4];
  const int n = EncodeUtf16(ch, bytes);
  return n > 0 && WriteBytes(stream, bytes, n);
}

// Unmappable code points become the replacement byte, so only the write itself can fail.
bool AnsiWriteChar(plat::TStream& stream, char32_t ch) {
  const uint8_t b = CodePointToAnsiByte(ch);
  return stream.Write(&b, 1) == 1;
}

// pos is a 1-based unit index and moves past the units consumed. An out-of-range pos gives U+FFFD
// and leaves pos unchanged. An unpaired surrogate consumes one unit. Example: for u"\xD83D\xDE00"
// at pos 1, it returns U+1F600 with pos at 3.
char32_t Utf16NextChar(std::u16string_view s, int32_t& pos) {
  if (pos < 1 || static_cast<size_t>(pos) > s.size()) return kReplacementChar;
  const char16_t unit = s[static_cast<size_t>(pos - 1)];
  if (unit < 0xD800 || unit > 0xDFFF) {
    ++pos;
    return unit;
  }
  if (unit <= 0xDBFF && static_cast<size_t>(pos) < s.size()) {
    const char16_t low = s[static_cast<size_t>(pos)];
    if (low >= 0xDC00 && low <= 0xDFFF) {
      pos += 2;
      return ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
    }
  }
  ++pos;
  return kReplacementChar;
}

// Overwrites units in place. A pair needs two units, so pos must be below length. When room is
// lacking, it returns false with pos untouched; a code point beyond 0x10FFFF sets pos to -1
// instead.
bool Utf16SetChar(std::u16string& s, int32_t& pos, char32_t ch) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (ch <= 0xFFFF) {
    if (pos < 1 || pos > length) return false;
    s[static_cast<size_t>(pos - 1)] = static_cast<char16_t>(ch);
    ++pos;
    return true;
  }
  if (ch > kHighestUtf16CodePoint) {
    pos = -1;
    return false;
  }
  if (pos < 1 || pos >= length) return false;
  s[static_cast<size_t>(pos - 1)] = static_cast<char16_t>(((ch - 0x10000) >> 10) + 0xD800);
  s[static_cast<size_t>(pos)] = static_cast<char16_t>(((ch - 0x10000) & 0x3FF) + 0xDC00);
  pos += 2;
  return true;
}

}  // namespace storage
