/*
 * Small text and memory helpers. Hex digits are read by HexDigit and written by DigitOf and
 * AppendByte; these are shared by the plain hex pair (BinToHex, HexToBin) and the XOR pair, which
 * also uses KeyByte to repeat the key. WordPosition finds the n-th word start with IsDelimiter,
 * and ExtractWord reads on from that position to the word's end.
 */
#include "storage/St/StCodeUtils.h"

#include <algorithm>

#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

namespace storage {

namespace {

// Returns -1 for anything else, which every caller tests as a negative value.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A nibble from 0 to 15 as one digit, e.g. 11 gives 'B' or 'b'.
char16_t DigitOf(unsigned v, bool upper) {
  return static_cast<char16_t>(v < 10 ? u'0' + v : (upper ? u'A' : u'a') + v - 10);
}

void AppendByte(std::u16string& out, uint8_t b, bool upper) {
  out += DigitOf(b >> 4, upper);
  out += DigitOf(b & 15, upper);
}

// The key wraps around: with key "ab", position 3 uses 'b'. Only the low byte of the key character
// counts.
uint8_t KeyByte(std::u16string_view key, size_t i) {
  return key.empty() ? 0 : static_cast<uint8_t>(key[i % key.size()] & 0xFF);
}

bool IsDelimiter(char16_t c, std::u16string_view delimiters) {
  // The range test keeps any character above 255 out of the delimiter set, even if `delimiters`
  // contains it.
  return c <= 0xFF && delimiters.find(c) != std::u16string_view::npos;
}

}  // namespace

std::u16string BinToHex(const void* buffer, size_t count) {
  std::u16string out;
  out.reserve(count * 2);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (size_t i = 0; i < count; ++i) AppendByte(out, bytes[i], true);
  return out;
}

size_t HexToBin(std::u16string_view text, void* buffer, size_t count) {
  std::u16string padded;
  // The padding makes "ABC" read as "0ABC", i.e. bytes 0x0A and 0xBC.
  if (text.size() % 2) {
    padded = u"0";
    padded += text;
    text = padded;
  }
  count = std::min(count, text.size() / 2);
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < count; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    // The message shows the low byte of each of the two characters in the bad pair.
    if (hi < 0 || lo < 0) throw plat::EConvertError("'" + std::string(1, static_cast<char>(text[2 * i])) +
                                                    std::string(1, static_cast<char>(text[2 * i + 1])) +
                                                    "' is not a valid hexadecimal value");
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return count;
}

std::u16string XorEncodeText(std::u16string_view key, std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i)
    AppendByte(out, static_cast<uint8_t>((text[i] & 0xFF) ^ KeyByte(key, i)), false);
  return out;
}

std::u16string XorDecodeText(std::u16string_view key, std::u16string_view hex) {
  std::u16string out;
  // The loop stops when fewer than two digits remain, so a trailing odd digit is dropped.
  for (size_t i = 0; 2 * i + 1 < hex.size(); ++i) {
    const int hi = HexDigit(hex[2 * i]);
    const int lo = HexDigit(hex[2 * i + 1]);
    // A bad pair becomes 32 before the XOR, so with a key it decodes as 32 XOR the key byte rather
    // than a plain blank.
    const unsigned v = hi < 0 || lo < 0 ? 32u : static_cast<unsigned>(hi << 4 | lo);
    out += static_cast<char16_t>(v ^ KeyByte(key, i));
  }
  return out;
}

// Skips delimiters, counts a word start, then skips the word. For " 10, 20,,30" the second word
// starts at index 5, so 6 is returned. n = 0 never matches, because the count is at least 1 when
// it is tested.
size_t WordPosition(size_t n, std::u16string_view text, std::u16string_view delimiters) {
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsDelimiter(text[i], delimiters)) ++i;
    if (i >= text.size()) break;
    if (++count == n) return i + 1;
    while (i < text.size() && !IsDelimiter(text[i], delimiters)) ++i;
  }
  return 0;
}

std::u16string ExtractWord(size_t n, std::u16string_view text, std::u16string_view delimiters) {
  const size_t position = WordPosition(n, text, delimiters);
  if (position == 0) return {};
  // Scans from the word's first character to the next delimiter or the end of the text.
  size_t end = position - 1;
  while (end < text.size() && !IsDelimiter(text[end], delimiters)) ++end;
  return std::u16string(text.substr(position - 1, end - (position - 1)));
}

bool VariantIsInteger(const plat::Variant& value) {
  switch (value.Type()) {
    case plat::varSmallint: case plat::varInteger: case plat::varShortInt:
    case plat::varByte: case plat::varWord: case plat::varLongWord:
      return true;
    default:
      return false;
  }
}

// A zero length returns true without calling memcmp, so null pointers may be passed with a zero
// length.
bool CompareMem(const void* a, const void* b, size_t length) { return length == 0 || std::memcmp(a, b, length) == 0; }

}  // namespace storage
