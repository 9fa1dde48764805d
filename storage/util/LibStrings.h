// String routines over UTF-16 text: case, comparison, prefixes and
// suffixes, replace, search, split and trimming by a predicate. Positions
// are 1-based unit indexes unless a routine says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

using CharPredicate = bool (*)(char16_t);

constexpr int kCaseLower = 0;
constexpr int kCaseUpper = 0x10000;

// Kind kCaseLower or kCaseUpper maps the whole text by the system's rules;
// any other kind does nothing.
void StrCase(std::u16string& s, int kind);
void StrUpperInPlace(std::u16string& s);
std::u16string StrUpper(std::u16string_view s);
// Cuts before the first NUL unit (a buffer a system call filled).
void StrCutAtNull(std::u16string& s);

// -2 for an empty or out-of-range span, -1 when exactly one text is empty,
// else the difference of the first differing units (of their lower-case
// forms when not case-sensitive) or 0. `same` says the two are one object.
int32_t StrCompareSpan(std::u16string_view s1, std::u16string_view s2, int32_t index, int32_t count,
                       bool caseSensitive, bool same = false);
// Texts of different lengths compare by length alone; equal lengths
// without regard to case.
int32_t StrCompare(std::u16string_view s1, std::u16string_view s2);
// Equality without regard to case.
inline bool StrSame(std::u16string_view s1, std::u16string_view s2) { return StrCompare(s1, s2) == 0; }

std::u16string StrEnsurePrefix(std::u16string_view prefix, std::u16string_view text);
std::u16string StrEnsureSuffix(std::u16string_view suffix, std::u16string_view text);

enum StrReplaceFlag : uint8_t { srReplaceAll = 1, srIgnoreCase = 2 };
// An empty search text replaces an empty `s` by `replacement` and raises
// ELibError "Search string cannot be blank" on any other.
void StrReplace(std::u16string& s, std::u16string_view search, std::u16string_view replacement, uint8_t flags);

// With `all`, true when s is not empty and every unit passes; without it,
// true when some unit does.
bool StrTestChars(std::u16string_view s, CharPredicate predicate, bool all);
std::u16string StrTrimLeftBy(std::u16string_view s, CharPredicate predicate);
// The first occurrence of `sub` at or after `index` (1..length), 0 when none.
int32_t StrSearch(std::u16string_view sub, std::u16string_view s, int32_t index = 1);
std::u16string StrLeft(std::u16string_view s, int32_t count);
std::u16string StrRestOf(std::u16string_view s, int32_t n);
// The highest position >= index holding `ch`; 0 when none or index is out of range.
int32_t StrLastCharPos(std::u16string_view s, char16_t ch, int32_t index = 1);
// Splits at each `separator`; empty pieces only with `allowEmpty`, and never
// an empty last piece. The platform's string lists hold ANSI text, so the
// UTF-16 pieces go to a vector, which is cleared first.
void StrToStrings(std::u16string_view s, std::u16string_view separator, std::vector<std::u16string>& list,
                  bool allowEmpty);
// Copies `count` units from source[fromOffset] to dest[toOffset] (0-based
// offsets). Units outside either text are not copied.
void MoveChars(std::u16string_view source, int32_t fromOffset, std::u16string& dest, int32_t toOffset,
               int32_t count);

}  // namespace storage
