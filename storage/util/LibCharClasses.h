// Character classes and case maps over UTF-16 units, read once from the
// system's locale data into tables of 65,536 entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace storage {

// The character-type bits kept per unit (the system's CT_CTYPE1 bits).
constexpr uint16_t kC1Upper = 1;
constexpr uint16_t kC1Lower = 2;
constexpr uint16_t kC1Digit = 4;

struct CharTables {
  std::array<uint16_t, 0x10000> types;
  std::array<char16_t, 0x10000> lower;
  std::array<char16_t, 0x10000> upper;
  std::array<char16_t, 0x10000> reflected;  // lower of an upper unit, upper of a lower one
};

// Built on first use, then never changed, so any thread may read them.
const CharTables& Tables();
// Fills types, lower and upper from the system (one file per build).
void FillSystemCharTables(CharTables& tables);

inline bool IsUpperChar(char16_t c) { return Tables().types[c] & kC1Upper; }
inline bool IsLowerChar(char16_t c) { return Tables().types[c] & kC1Lower; }
inline bool IsDigitChar(char16_t c) { return Tables().types[c] & kC1Digit; }
inline bool IsHexDigitChar(char16_t c) {
  return (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f') || IsDigitChar(c);
}
// Units 9 to 13 and 32 only.
inline bool IsWhiteSpaceChar(char16_t c) { return c == 32 || (c >= 9 && c <= 13); }
inline char16_t LowerChar(char16_t c) { return Tables().lower[c]; }
inline char16_t UpperChar(char16_t c) { return Tables().upper[c]; }
inline char16_t ReflectedCaseChar(char16_t c) { return Tables().reflected[c]; }

// The classes of one byte of the ANSI code page.
bool IsAnsiUpper(unsigned char c);
bool IsAnsiLower(unsigned char c);

}  // namespace storage

namespace storage {

// The whole text in lower or upper case by the system's rules for the user's
// locale (LCMapStringW on Windows); empty when the system maps it to nothing.
std::u16string MapCaseBySystem(std::u16string_view text, bool upper);

}  // namespace storage
