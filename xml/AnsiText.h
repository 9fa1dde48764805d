// Fast routines on single-byte Windows-1251 text: a bounded comparison, case
// folding by fixed tables (the same on every machine, whatever its locale),
// searches with and without case, replace-all and a decimal-number check.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

// Byte -> its upper-case / lower-case partner in Windows-1251.
extern const std::array<uint8_t, 256> kAnsiUpperTable;
extern const std::array<uint8_t, 256> kAnsiLowerTable;

// Difference of the first differing bytes (unsigned) among the first
// min(shorter length + 1, maxLen) bytes, the terminating zero included.
int32_t CompareStrBounded(const std::string& s1, const std::string& s2, int32_t maxLen);
void LowerCaseInPlace(std::string& s);
// Lower case with an upper-case first letter.
void CapitalizeInPlace(std::string& s);
// 1-based position of `sub` in `s` at or after `start`, or 0.
int32_t PosWithCase(std::string_view sub, std::string_view s, int32_t start = 1);
int32_t PosNoCase(std::string_view sub, std::string_view s, int32_t start = 1);
// Non-overlapping, left to right, case-sensitive.
std::string ReplaceAllStr(const std::string& s, std::string_view find, std::string_view repl);
// The bytes from `from` to `to`, both 1-based and included.
std::string CopyFromTo(const std::string& s, int32_t from, int32_t to);
// Blanks, sign, digits, the locale's decimal separator with digits, and an
// exponent; nothing may follow.
bool IsDecimalNumber(std::string_view s);

// Forward copies between buffers that do not overlap.
void MoveBytes(const void* source, void* dest, size_t count);
// For 0 to 32 bytes.
void MoveSmall(const void* source, void* dest, size_t count);

}  // namespace xml
