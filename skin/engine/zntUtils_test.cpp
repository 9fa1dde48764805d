/*
 * Runs tables of inputs through the skin library's text, number, rectangle and file-name helpers
 * and checks each result, naming the failing row through SCOPED_TRACE or a streamed message. The
 * word table makes the counting, position, nth-word and split helpers agree on the same text, so a
 * change to one word rule must be made in all of them. The other tests pin edge cases: empty
 * input, reversed bounds, overflowing hex digits, touching rectangles and separators at the end of
 * a path.
 */
#include "skin/engine/zntUtils.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// One row of the word table: `count` words are expected in `text`, `n` is the 1-based word asked
// for, `pos` its expected 1-based byte position and `word` its text; an `n` out of range expects
// position 0 and an empty word.
struct WordCase {
  const char* text;
  const char* delims;
  int count;
  int n;
  int pos;
  const char* word;
};

TEST(zntUtilsTest, WordsAreMaximalRunsOfNonDelimiters) {
  // Worked row: in "a;;b;c" the words are a, b and c, so word 3 is "c" at index 5, reported as
  // position 6.
  const WordCase cases[] = {
      {"a;;b;c", ";", 3, 3, 6, "c"},  // empty words do not count
      {"a;;b;c", ";", 3, 2, 4, "b"},
      {"a;;b;c", ";", 3, 4, 0, ""},
      {";;", ";", 0, 1, 0, ""},       // two semicolons: no words
      {"", ";", 0, 1, 0, ""},
      {"  one two ", " ", 2, 1, 3, "one"},
      {"x!y^z@w~v;u", "!^@~;", 6, 5, 9, "v"},
      {"Привет!мир", "!", 2, 2, 14, "мир"},       // UTF-8 letters never delimit
      {"\xCF\xF0\xE8!\xEC", "!\xCF\xF0", 2, 1, 1, "\xCF\xF0\xE8"},  // nor ANSI ones, even when named
      {"abc", ";", 1, 0, 0, ""},
      {"abc", ";", 1, -1, 0, ""},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" word " << c.n);
    const CharSet delims(c.delims);
    EXPECT_EQ(CountWords(c.text, delims), c.count);
    EXPECT_EQ(CountWordsBySet(c.text, delims), c.count);
    // Positions count bytes, not letters: each Cyrillic letter of "Привет" takes two UTF-8 bytes,
    // so "!" is byte 13 and "мир" starts at 14.
    EXPECT_EQ(NthWordPos(c.n, c.text, delims), c.pos);
    EXPECT_EQ(GetNthWord(c.n, c.text, delims), c.word);
    const std::vector<std::string_view> words = SplitWords(c.text, delims);
    // Asserted rather than expected, so the loop below never indexes past the vector.
    ASSERT_EQ(static_cast<int>(words.size()), c.count);
    // GetNthWord counts from 1, hence k + 1 against the 0-based vector.
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(words[static_cast<size_t>(k)], GetNthWord(k + 1, c.text, delims));
  }
}

// The delimiters may be given as a string literal or a std::string instead of a prebuilt CharSet.
TEST(zntUtilsTest, DelimitersAreWrittenAsText) {
  EXPECT_EQ(GetNthWord(2, "a!b^c", "!^"), "b");
  EXPECT_EQ(CountWords(std::string("a b"), std::string(" ")), 2);
}

TEST(zntUtilsTest, IsDelimiter) {
  const CharSet delims("!;\xC0");
  EXPECT_TRUE(IsDelimiter('!', delims));
  EXPECT_TRUE(IsDelimiter(';', delims));
  EXPECT_FALSE(IsDelimiter('a', delims));
  EXPECT_FALSE(IsDelimiter('\xC0', delims));  // a byte of a non-ASCII letter
  // The NUL byte is not a member, though the set is built from a C string that ends with one.
  EXPECT_FALSE(IsDelimiter('\0', delims));
}

TEST(zntUtilsTest, RemoveReplaceAndContains) {
  EXPECT_EQ(RemoveChar("a-b--c", '-'), "abc");
  EXPECT_EQ(RemoveChar("", '-'), "");
  const struct {
    const char *s, *find, *repl, *expected;
  } replaces[] = {
      {"aaa", "aa", "b", "ba"},      // replaced text is not scanned again
      {"abc", "", "x", "abc"},       // an empty Find changes nothing
      {"abab", "ab", "abab", "abababab"},
      {"xyz", "q", "r", "xyz"},
      {"a.b.c", ".", "", "abc"},
  };
  // ReplaceAll resumes after each inserted text: "aaa" matches "aa" at 0, the scan continues at 2,
  // and the lone "a" stays, giving "ba"; a replacement that contains Find therefore cannot loop.
  for (const auto& r : replaces) EXPECT_EQ(ReplaceAll(r.s, r.find, r.repl), r.expected) << r.s;
  EXPECT_TRUE(ContainsAnyChar("abc", "xc"));
  EXPECT_FALSE(ContainsAnyChar("abc", "xyz"));
  // An empty set of characters never matches, nor does an empty text.
  EXPECT_FALSE(ContainsAnyChar("abc", ""));
  EXPECT_FALSE(ContainsAnyChar("", "a"));
}

TEST(zntUtilsTest, HexToInt64) {
  const std::pair<const char*, int64_t> cases[] = {
      {"ffH", 255},  {"FF", 255},         {"ff", 255},  {"1G", 0},    {"", 0},  {"H", 0},
      {"10h", 16},   {"FFHH", 0},         {"-1", 0},    {" 1", 0},    {"0", 0}, {"7FFFFFFFFFFFFFFF", INT64_MAX},
      {"FFFFFFFFFFFFFFFF", -1},  {"1FFFFFFFFFFFFFFFF", -1},  // longer texts wrap
  };
  // Only one trailing H or h is accepted; a sign, a blank, any other letter or no digits at all
  // gives 0, the same as the text "0". Digits shift into 64 bits, so sixteen Fs set every bit (-1)
  // and a seventeenth leading digit is dropped.
  for (const auto& [text, expected] : cases) EXPECT_EQ(HexToInt64(text), expected) << text;
}

TEST(zntUtilsTest, FillWithChar) {
  std::string s = "old";
  // The whole content is replaced, not appended to: "old" becomes four stars.
  FillWithChar(s, 4, '*');
  EXPECT_EQ(s, "****");
  FillWithChar(s, 0, '*');
  EXPECT_EQ(s, "");
  s = "old";
  // A negative count acts like zero and empties the string.
  FillWithChar(s, -2, '*');
  EXPECT_EQ(s, "");
}

TEST(zntUtilsTest, IntegerHelpers) {
  EXPECT_EQ(IifStr(true, "a", "b"), "a");
  EXPECT_EQ(IifStr(false, "a", "b"), "b");
  EXPECT_EQ(IifInt(true, 1, 2), 1);
  EXPECT_EQ(IifInt(false, 1, 2), 2);
  EXPECT_TRUE(IsBetween(5, 5, 7));
  EXPECT_TRUE(IsBetween(7, 5, 7));
  EXPECT_FALSE(IsBetween(8, 5, 7));
  // IsBetween includes both bounds and is false when the low bound exceeds the high one.
  EXPECT_FALSE(IsBetween(5, 7, 5));
  EXPECT_EQ(MaxOf(3, -4), 3);
  EXPECT_EQ(MinOf(3, -4), -4);
  const struct {
    int value, low, high, expected;
  } clamps[] = {{5, 10, 0, 10}, {-3, 0, 9, 0}, {12, 0, 9, 9}, {4, 0, 9, 4}, {0, 0, 0, 0}};
  // With reversed bounds the low bound wins: 5 between 10 and 0 gives 10.
  for (const auto& c : clamps) EXPECT_EQ(ClampInt(c.value, c.low, c.high), c.expected) << c.value;
  const std::pair<int, int> bytes[] = {{-1, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {100000, 255}};
  for (const auto& [value, expected] : bytes) EXPECT_EQ(ClampToByte(value), expected) << value;
}

TEST(zntUtilsTest, Rectangles) {
  EXPECT_EQ(MakeRect(1, 2, 3, 4), plat::Rect(1, 2, 3, 4));
  // Width is Right minus Left, 4 - 10 = -6; passing true raises a negative width to 0.
  EXPECT_EQ(ClampedRectWidth({10, 0, 4, 0}, false), -6);
  EXPECT_EQ(ClampedRectWidth({10, 0, 4, 0}, true), 0);
  EXPECT_EQ(ClampedRectWidth({1, 0, 4, 0}, true), 3);
  EXPECT_EQ(ClampedRectHeight({0, 8, 0, 2}, false), -6);
  EXPECT_EQ(ClampedRectHeight({0, 8, 0, 2}, true), 0);
  EXPECT_EQ(ClampedRectHeight({0, 2, 0, 8}, true), 6);

  const struct {
    plat::TRect a, b;
    bool meet;
  } pairs[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false},  // touching sides
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
      {{5, 5, 15, 15}, {0, 0, 5, 5}, false},
      {{0, 0, 10, 10}, {2, 2, 2, 8}, false},     // b empty
      {{2, 2, 2, 8}, {0, 0, 10, 10}, true},      // only b's emptiness is tested
  };
  // Sides that only touch do not meet: {0,0,10,10} and {10,0,20,10} share just the line x = 10.
  for (const auto& p : pairs) EXPECT_EQ(RectsIntersect(p.a, p.b), p.meet) << p.a.Left << "," << p.b.Left;

  const plat::TRect outer{0, 0, 10, 10};
  EXPECT_TRUE(RectInsideRect(outer, {0, 0, 10, 10}));  // the bottom-right corner may touch
  EXPECT_TRUE(RectInsideRect(outer, {2, 2, 5, 5}));
  EXPECT_FALSE(RectInsideRect(outer, {2, 2, 11, 5}));
  // Every side is checked, so starting at x = -1 is outside.
  EXPECT_FALSE(RectInsideRect(outer, {-1, 2, 5, 5}));
}

TEST(zntUtilsTest, FileNamesAndFolders) {
  const std::pair<const char*, bool> names[] = {
      {"a?.txt", false}, {"c:\\dir\\a.txt", true}, {"", false},      {"a<b", false}, {"a>b", false},
      {"a|b", false},    {"a*", false},            {"a/b", false},   {"a\"b", false}, {"имя.txt", true},
  };
  // The rejected characters are ? < > | * / and the double quote; backslash and colon pass, so a
  // full path with a drive counts as valid, and non-ASCII letters are allowed.
  for (const auto& [name, valid] : names) EXPECT_EQ(IsValidFileName(name), valid) << name;

  const std::pair<const char*, const char*> paths[] = {
      {"", ""}, {"c", "c:\\"}, {"c:/skins/", "c:/skins\\"}, {"c:\\skins\\", "c:\\skins\\"}, {"c:\\skins", "c:\\skins\\"},
      {"/", "\\"},
  };
  // Empty stays empty, a lone letter becomes a drive root, and only the final separator is
  // rewritten: "c:/skins/" keeps its inner slash and ends in a backslash; a missing final
  // backslash is appended.
  for (const auto& [path, expected] : paths) EXPECT_EQ(NormalizeDirPath(path), expected) << path;
}

}  // namespace
}  // namespace skin
