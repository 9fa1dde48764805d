/*
 * Implements the text, number, rectangle and path helpers. A word is a maximal run of
 * non-delimiters found by VisitWords using IsDelimiter. Counting, splitting and nth-word lookup
 * are all built on that one scan, which NthWord stops at the word it wants. The remaining helpers
 * stand alone.
 */
#include "skin/engine/zntUtils.h"

#include <utility>

namespace skin {

bool IsDelimiter(char ch, const CharSet& delims) {
  // Bytes of 0x80 and up are parts of non-ASCII letters, never delimiters.
  if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return delims.Contains(ch);
}

int CountWords(std::string_view s, const CharSet& delims) {
  int count = 0;
  VisitWords(s, delims, [&](size_t, size_t) {
    ++count;
    return true;
  });
  return count;
}

// Forwards to CountWords and gives the same result.
int CountWordsBySet(std::string_view s, const CharSet& delims) { return CountWords(s, delims); }

std::vector<std::string_view> SplitWords(std::string_view s, const CharSet& delims) {
  std::vector<std::string_view> words;
  VisitWords(s, delims, [&](size_t start, size_t length) {
    words.push_back(s.substr(start, length));
    return true;
  });
  return words;
}

namespace {

// Start and length of word n (1-based); length 0 when there is none.
std::pair<size_t, size_t> NthWord(int n, std::string_view s, const CharSet& delims) {
  std::pair<size_t, size_t> found{0, 0};
  int count = 0;
  VisitWords(s, delims, [&](size_t start, size_t length) {
    // The scan stops once word n is found. An n of 0 or below never matches, leaving {0, 0}.
    if (++count != n) return true;
    found = {start, length};
    return false;
  });
  return found;
}

}  // namespace

int NthWordPos(int n, std::string_view s, const CharSet& delims) {
  const auto [start, length] = NthWord(n, s, delims);
  // A found word is never empty, so length 0 marks a missing word. The +1 turns the 0-based start
  // into a 1-based one, e.g. n = 2 in ";ab;cd" starts at 3 and gives 4.
  return length == 0 ? 0 : static_cast<int>(start) + 1;
}

std::string GetNthWord(int n, std::string_view s, const CharSet& delims) {
  const auto [start, length] = NthWord(n, s, delims);
  // A missing word gives substr(0, 0), an empty string.
  return std::string(s.substr(start, length));
}

std::string RemoveChar(std::string_view s, char ch) {
  std::string result;
  result.reserve(s.size());
  for (char c : s)
    if (c != ch) result += c;
  return result;
}

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view repl) {
  if (find.empty()) return std::string(s);
  std::string result;
  size_t from = 0;
  // The next search starts after the replaced text. For example, "aaa" with find "aa" and repl "b"
  // gives "ba".
  for (size_t at = s.find(find); at != std::string_view::npos; at = s.find(find, from)) {
    result.append(s.substr(from, at - from));
    result.append(repl);
    from = at + find.size();
  }
  result.append(s.substr(from));
  return result;
}

bool ContainsAnyChar(std::string_view s, std::string_view chars) {
  return s.find_first_of(chars) != std::string_view::npos;
}

int64_t HexToInt64(std::string_view s) {
  // Only one trailing H or h is dropped.
  if (!s.empty() && (s.back() == 'H' || s.back() == 'h')) s.remove_suffix(1);
  uint64_t value = 0;  // unsigned: a long text wraps instead of overflowing
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return 0;
    }
    // Each digit shifts the value one hex place, e.g. "1Fh" gives 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(value);
}

void FillWithChar(std::string& s, int count, char ch) {
  if (count <= 0) {
    s.clear();
  } else {
    s.assign(static_cast<size_t>(count), ch);
  }
}

int ClampedRectWidth(const plat::TRect& r, bool nonNegative) {
  const int width = r.Right - r.Left;
  // Right 4, Left 10 gives -6, or 0 when nonNegative is set.
  return nonNegative && width < 0 ? 0 : width;
}

int ClampedRectHeight(const plat::TRect& r, bool nonNegative) {
  const int height = r.Bottom - r.Top;
  return nonNegative && height < 0 ? 0 : height;
}

bool RectsIntersect(const plat::TRect& a, const plat::TRect& b) {
  // The comparisons are strict, so rectangles that share only an edge, such as a.Right == b.Left
  // == 10, do not intersect.
  if (a.Top >= b.Bottom || a.Left >= b.Right || b.Left >= a.Right || b.Top >= a.Bottom) return false;
  return !b.IsEmpty();
}

bool RectInsideRect(const plat::TRect& outer, const plat::TRect& inner) {
  // Only inner's two corners are tested. For outer {0,0,10,10}, inner's BottomRight (10,10) is
  // checked against {0,0,11,11}.
  const plat::TRect wider{outer.Left, outer.Top, outer.Right + 1, outer.Bottom + 1};
  return wider.Contains(inner.TopLeft()) && wider.Contains(inner.BottomRight());
}

bool IsValidFileName(std::string_view name) {
  // Backslash and colon are not in the list, so full paths pass.
  return !name.empty() && !ContainsAnyChar(name, "<>|*?/\"");
}

std::string NormalizeDirPath(std::string_view s) {
  if (s.empty()) return {};
  std::string path(s);
  // A path already ending in a backslash is returned unchanged.
  if (path.back() == '\\') return path;
  if (path.back() == '/') {
    path.back() = '\\';
  } else if (path.size() == 1) {
    path += ":\\";
  } else {
    path += '\\';
  }
  return path;
}

}  // namespace skin
