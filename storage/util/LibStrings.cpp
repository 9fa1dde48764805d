// String routines over UTF-16 text.
#include "storage/util/LibStrings.h"

#include <algorithm>

#include "storage/util/LibCharClasses.h"
#include "storage/util/LibErrors.h"

namespace storage {

// Only the two case kinds map the text, upper when the kind is kCaseUpper; any other kind leaves
// `s` unchanged.
void StrCase(std::u16string& s, int kind) {
  if (kind != kCaseLower && kind != kCaseUpper) return;
  s = MapCaseBySystem(s, kind == kCaseUpper);
}

void StrUpperInPlace(std::u16string& s) { StrCase(s, kCaseUpper); }

std::u16string StrUpper(std::u16string_view s) {
  std::u16string copy(s);
  StrUpperInPlace(copy);
  return copy;
}

void StrCutAtNull(std::u16string& s) {
  const size_t nul = s.find(u'\0');
  if (nul != s.npos) s.resize(nul);
}

// index and count are 1-based. The span must fit in s1 or the result is -2, while a shorter s2
// cuts the count instead. For "abcd" against "ab", 1, 4: last is 4, which fits s1, and count
// becomes 2 - 1 + 1 = 2, so "ab" is compared with "ab" and the result is 0. Without case
// sensitivity, LowerChar forms are compared only after the raw units differ.
int32_t StrCompareSpan(std::u16string_view s1, std::u16string_view s2, int32_t index, int32_t count,
                       bool caseSensitive, bool same) {
  // With `same`, s2 and index are never read: the result is -2 for a count below 1 on a non-empty
  // s1, else 0.
  if (same) return (count < 1 && !s1.empty()) ? -2 : 0;
  if (s1.empty() != s2.empty()) return -1;
  if (count <= 0 || index < 1) return -2;
  // The sum is taken in 64 bits, so a large index plus count cannot overflow.
  const int64_t last = int64_t{index} + count - 1;
  if (static_cast<int64_t>(s1.size()) < last) return -2;
  if (static_cast<int64_t>(s2.size()) < last) count = static_cast<int32_t>(s2.size()) - index + 1;
  for (int32_t i = 0; i < count; ++i) {
    const char16_t a = s1[static_cast<size_t>(index - 1 + i)];
    const char16_t b = s2[static_cast<size_t>(index - 1 + i)];
    if (a == b) continue;
    if (caseSensitive) return int32_t{a} - int32_t{b};
    const char16_t la = LowerChar(a), lb = LowerChar(b);
    if (la != lb) return int32_t{la} - int32_t{lb};
  }
  return 0;
}

// Equal lengths here mean both texts are non-empty, and the whole span always fits, so only a unit
// difference or 0 can come back. Different lengths return their difference: "zz" against "abc"
// gives 2 - 3 = -1.
int32_t StrCompare(std::u16string_view s1, std::u16string_view s2) {
  // Two empty texts are one and the same (the run time's empty string).
  const bool same = (s1.empty() && s2.empty()) || (s1.data() == s2.data() && s1.size() == s2.size());
  if (same) return 0;
  if (s1.size() != s2.size()) return static_cast<int32_t>(s1.size()) - static_cast<int32_t>(s2.size());
  return StrCompareSpan(s1, s2, 1, static_cast<int32_t>(s1.size()), false);
}

std::u16string StrEnsurePrefix(std::u16string_view prefix, std::u16string_view text) {
  // substr clamps on a shorter text, and an empty prefix always matches.
  if (text.substr(0, prefix.size()) == prefix) return std::u16string(text);
  return std::u16string(prefix) + std::u16string(text);
}

std::u16string StrEnsureSuffix(std::u16string_view suffix, std::u16string_view text) {
  // The length test comes first, because substr throws when its start lies past the end.
  if (text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix) return std::u16string(text);
  return std::u16string(text) + std::u16string(suffix);
}

// The scan copies units into `out` and appends the replacement in place of each match. It resumes
// after the match and never scans the replacement, so "aaaa" with "aa" becomes "a" + "a" = "aa".
// Without srReplaceAll the rest is copied after the first match. `s` is assigned only at the end,
// so on the blank-search error it keeps its old text.
void StrReplace(std::u16string& s, std::u16string_view search, std::u16string_view replacement, uint8_t flags) {
  if (search.empty()) {
    if (!s.empty()) throw ELibError("Search string cannot be blank");
    s = replacement;
    return;
  }
  if (s.empty()) return;
  const bool ignoreCase = flags & srIgnoreCase;
  const std::u16string key = ignoreCase ? StrUpper(search) : std::u16string(search);
  if (key.empty()) return;
  const auto unit = [&](size_t i) { return ignoreCase ? UpperChar(s[i]) : s[i]; };
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // The length test is part of `match`, so the loop below never reads past the end of `s`.
    bool match = unit(i) == key[0] && s.size() - i >= key.size();
    for (size_t k = 1; match && k < key.size(); ++k) match = unit(i + k) == key[k];
    if (!match) {
      out.push_back(s[i++]);
      continue;
    }
    out.append(replacement);
    i += key.size();
    if (!(flags & srReplaceAll)) {
      out.append(s, i, s.npos);
      break;
    }
  }
  s = std::move(out);
}

// An empty text gives false in both modes, whereas std::all_of alone would return true for it.
bool StrTestChars(std::u16string_view s, CharPredicate predicate, bool all) {
  if (s.empty()) return false;
  if (all) return std::all_of(s.begin(), s.end(), predicate);
  return std::any_of(s.begin(), s.end(), predicate);
}

std::u16string StrTrimLeftBy(std::u16string_view s, CharPredicate predicate) {
  size_t i = 0;
  while (i < s.size() && predicate(s[i])) ++i;
  return std::u16string(s.substr(i));
}

// find returns npos when a text has no NUL, and substr then keeps the whole text. The start and
// the result are 1-based: "b" in "abcb" from 3 is searched from offset 2, found at 3, and returned
// as 4.
int32_t StrSearch(std::u16string_view sub, std::u16string_view s, int32_t index) {
  // The texts end at their first NUL, as the system's texts do.
  sub = sub.substr(0, sub.find(u'\0'));
  s = s.substr(0, s.find(u'\0'));
  if (sub.empty() || s.empty() || index < 1 || static_cast<size_t>(index) > s.size()) return 0;
  const size_t at = s.find(sub, static_cast<size_t>(index - 1));
  return at == s.npos ? 0 : static_cast<int32_t>(at + 1);
}

std::u16string StrLeft(std::u16string_view s, int32_t count) {
  if (count <= 0) return {};
  return std::u16string(s.substr(0, static_cast<size_t>(count)));
}

// An n below 1 counts as 1, and an n past the end gives an empty text; "abc" with 2 gives "bc".
std::u16string StrRestOf(std::u16string_view s, int32_t n) {
  if (n < 1) n = 1;
  if (static_cast<size_t>(n) > s.size()) return {};
  return std::u16string(s.substr(static_cast<size_t>(n - 1)));
}

// p is the 1-based position of s[p - 1], and the scan runs down from the end to `index`. For
// "a\\b\\c" from 1, p = 5 holds 'c' and p = 4 holds '\\', so 4 is returned.
int32_t StrLastCharPos(std::u16string_view s, char16_t ch, int32_t index) {
  if (index < 1 || static_cast<size_t>(index) > s.size()) return 0;
  for (size_t p = s.size(); p >= static_cast<size_t>(index); --p)
    if (s[p - 1] == ch) return static_cast<int32_t>(p);
  return 0;
}

// Each separator cuts one piece off the front, and an empty piece is kept only when allowEmpty is
// set. The text left after the last separator is added only when non-empty, so "a,,b," with
// allowEmpty gives "a", "", "b". An empty separator keeps the whole text as one piece.
void StrToStrings(std::u16string_view s, std::u16string_view separator, std::vector<std::u16string>& list,
                  bool allowEmpty) {
  list.clear();
  if (!separator.empty()) {
    for (size_t at = s.find(separator); at != s.npos; at = s.find(separator)) {
      if (allowEmpty || at > 0) list.emplace_back(s.substr(0, at));
      s.remove_prefix(at + separator.size());
    }
  }
  if (!s.empty()) list.emplace_back(s);
}

void MoveChars(std::u16string_view source, int32_t fromOffset, std::u16string& dest, int32_t toOffset,
               int32_t count) {
  if (count <= 0 || fromOffset < 0 || toOffset < 0) return;
  // n is the smallest of the count, the units left in `source` after fromOffset and the room in
  // `dest` after toOffset. "xyz" from 0 into six units at 5 with count 3 gives min(3, 3, 1) = 1.
  const size_t n = std::min({static_cast<size_t>(count), source.size() - std::min<size_t>(source.size(), fromOffset),
                             dest.size() - std::min<size_t>(dest.size(), toOffset)});
  std::copy_n(source.begin() + fromOffset, n, dest.begin() + toOffset);
}

}  // namespace storage
