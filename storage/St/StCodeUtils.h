// Small routines under the storages: byte blocks as hexadecimal text, the
// XOR text encoder of stored values, and word extraction from delimited text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {
class Variant;
}

namespace storage {

// Two upper-case hexadecimal digits per byte.
std::u16string BinToHex(const void* buffer, size_t count);
// A text of odd length gets a leading "0"; at most `count` bytes (and no
// more than the text holds) are written. A pair that is not hexadecimal
// raises EConvertError. Returns the bytes written.
size_t HexToBin(std::u16string_view text, void* buffer, size_t count);

// Each character's low byte, XORed with the low byte of the key character at
// the same position (the key repeated; no XOR for an empty key), as two
// lower-case hexadecimal digits.
std::u16string XorEncodeText(std::u16string_view key, std::u16string_view text);
// The reverse; a pair that is not hexadecimal decodes as a blank and a last
// single digit is ignored.
std::u16string XorDecodeText(std::u16string_view key, std::u16string_view hex);

// A word is a maximal run of characters that are not in `delimiters`
// (characters above 255 never are). The 1-based position of the n-th word's
// first character, 0 when there are fewer words.
size_t WordPosition(size_t n, std::u16string_view text, std::u16string_view delimiters);
// The n-th word, "" when there is none.
std::u16string ExtractWord(size_t n, std::u16string_view text, std::u16string_view delimiters);

// True for the 8-, 16- and 32-bit integer variant types (not Int64).
bool VariantIsInteger(const plat::Variant& value);
// Whether two buffers hold the same `length` bytes.
bool CompareMem(const void* a, const void* b, size_t length);

}  // namespace storage
