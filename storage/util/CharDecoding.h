// Decoding and encoding of one character in UTF-8, UTF-16 little-endian and
// the ANSI code page, over any source of bytes. The stream codecs and the
// string streams' fast path share these, so both read alike.
#pragma once

#include <cstdint>
#include <string>

namespace storage {

constexpr char32_t kReplacementChar = 0xFFFD;
constexpr char32_t kHighestCodePoint = 0x7FFFFFFF;
constexpr char32_t kHighestUtf16CodePoint = 0x10FFFF;

// `next(byte)` yields the next byte or false at the end. False only when the
// bytes ran out; malformed input yields U+FFFD. No check for overlong forms
// or surrogates: every well-formed 1- to 6-byte sequence gives its value.
template <class Next>
bool DecodeUtf8(Next&& next, char32_t& ch) {
  uint8_t b = 0;
  if (!next(b)) return false;
  if (b < 0x80) {
    ch = b;
    return true;
  }
  if (b < 0xC0 || b >= 0xFE) {
    ch = kReplacementChar;
    return true;
  }
  int extra;
  char32_t cp;
  if (b < 0xE0) extra = 1, cp = b & 0x1F;
  else if (b < 0xF0) extra = 2, cp = b & 0x0F;
  else if (b < 0xF8) extra = 3, cp = b & 0x07;
  else if (b < 0xFC) extra = 4, cp = b & 0x03;
  else extra = 5, cp = b & 0x01;
  for (int k = 0; k < extra; ++k) {
    if (!next(b)) return false;
    if ((b & 0xC0) != 0x80) {  // the breaking byte stays consumed
      ch = kReplacementChar;
      return true;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  ch = cp;
  return true;
}

template <class Next>
bool DecodeUtf16(Next&& next, char32_t& ch) {
  uint8_t lo = 0, hi = 0;
  if (!next(lo) || !next(hi)) return false;
  const char32_t unit = lo | (char32_t{hi} << 8);
  if (unit < 0xD800 || unit > 0xDFFF) {
    ch = unit;
    return true;
  }
  if (unit > 0xDBFF) {
    ch = kReplacementChar;
    return true;
  }
  if (!next(lo) || !next(hi)) return false;
  const char32_t low = lo | (char32_t{hi} << 8);
  ch = (low >= 0xDC00 && low <= 0xDFFF) ? ((unit - 0xD800) << 10) + (low - 0xDC00) + 0x10000 : kReplacementChar;
  return true;
}

// The code point of one byte of the ANSI code page (U+FFFD when the code
// page gives no character for the byte alone).
char32_t AnsiByteToCodePoint(uint8_t byte);
// The same for all 256 bytes at once.
const char32_t* AnsiCodePointTable();
// The first byte of the ANSI form of `ch`; the code page's replacement byte
// for code points beyond UTF-16.
uint8_t CodePointToAnsiByte(char32_t ch);
// The first byte of every UTF-16 unit alone (surrogates give the replacement).
const uint8_t* AnsiByteTable();

// Bytes of `ch` in `out` (room for 6); 0 when it has no form.
int EncodeUtf8(char32_t ch, uint8_t* out);
int EncodeUtf16(char32_t ch, uint8_t* out);

inline void AppendCodePoint(std::u16string& s, char32_t ch) {
  if (ch <= 0xFFFF) {
    s.push_back(static_cast<char16_t>(ch));
  } else {
    s.push_back(static_cast<char16_t>(((ch - 0x10000) >> 10) + 0xD800));
    s.push_back(static_cast<char16_t>(((ch - 0x10000) & 0x3FF) + 0xDC00));
  }
}

}  // namespace storage
