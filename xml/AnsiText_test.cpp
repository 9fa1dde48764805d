/*
 * Checks the Windows-1251 text routines against fixed expectations. It covers the case tables as a
 * whole, the bounded comparison through a table of cases, case folding and searches on Cyrillic
 * text built by Ansi, replace-all and inclusive copies. It also covers the number pattern under a
 * switched separator, and the byte copies over many lengths and alignments.
 */
#include "xml/AnsiText.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace xml {
namespace {

using plat::Ansi;

TEST(AnsiCaseTables, HoldExactlyTheWindows1251CasePairs) {
  // Every byte that the upper table changes must come back through the lower table, so the two
  // tables stay inverse on each pair they hold.
  int pairs = 0;
  for (int c = 0; c < 256; ++c) {
    const uint8_t up = kAnsiUpperTable[c];
    if (up != c) {
      ++pairs;
      EXPECT_EQ(kAnsiLowerTable[up], c) << "byte " << c;
    }
  }
  EXPECT_EQ(pairs, 73);
  EXPECT_EQ(kAnsiUpperTable[0xB8], 0xA8);  // ё -> Ё
  EXPECT_EQ(kAnsiLowerTable[0xA8], 0xB8);
  EXPECT_EQ(kAnsiUpperTable[0x90], 0x80);  // ђ -> Ђ
  EXPECT_EQ(kAnsiUpperTable[0xB5], 0xB5);  // micro sign has no partner
  EXPECT_EQ(kAnsiUpperTable['5'], '5');
}

TEST(CompareStrBounded, ComparesUpToTheShorterStringsEndOrTheBound) {
  struct Case {
    std::string a, b;
    int32_t maxLen;
    int32_t expected;
  };
  // The bound covers the shorter length plus its terminating zero. For "ab" against "abc", three
  // bytes are compared and the zero meets 'c', giving -'c'. An empty string against one starting
  // with a zero byte compares one byte, zero to zero, and gives 0. Embedded zeros never stop the
  // comparison: the last case reaches 'b' against 'c'.
  const std::vector<Case> cases = {
      {"abcX", "abcY", 3, 0},
      {"abcX", "abcY", 4, 'X' - 'Y'},
      {"ab", "abc", 10, -'c'},
      {"abc", "ab", 10, 'c'},
      {"", "", 5, 0},
      {"", "a", 5, -1},
      {"a", "", 5, 1},
      {"", std::string("\0x", 2), 5, 0},
      {"same", "same", 100, 0},
      {"\xC0", "a", 1, 0xC0 - 'a'},  // bytes compare unsigned
      {"abc", "xyz", 0, 0},
      {std::string("a\0b", 3), std::string("a\0c", 3), 10, 'b' - 'c'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareStrBounded(c.a, c.b, c.maxLen), c.expected) << c.a << " / " << c.b;
  }
}

TEST(CaseFolding, CapitalizesCyrillicNamesAndFoldsYo) {
  std::string name = Ansi("иВАНОВ-пЁТР");
  // Every byte is lowered and only the first is raised, so the letter after the hyphen stays lower
  // case.
  CapitalizeInPlace(name);
  EXPECT_EQ(name, Ansi("Иванов-пётр"));

  std::string computer = "WORKSTATION-7";
  CapitalizeInPlace(computer);
  EXPECT_EQ(computer, "Workstation-7");

  std::string empty;
  CapitalizeInPlace(empty);
  EXPECT_EQ(empty, "");

  std::string mixed = Ansi("ЁЖИК Ђ ЎЗ");
  LowerCaseInPlace(mixed);
  EXPECT_EQ(mixed, Ansi("ёжик ђ ўз"));
}

TEST(Pos, FindsWithAndWithoutCaseFromAStartPosition) {
  const std::string text = Ansi("Баланс пользователя Петров");
  EXPECT_EQ(PosNoCase(Ansi("ПЕТРОВ"), text), 21);
  EXPECT_EQ(PosNoCase(Ansi("пользоВАТЕЛЯ"), text), 8);
  EXPECT_EQ(PosWithCase(Ansi("ПЕТРОВ"), text), 0);
  EXPECT_EQ(PosWithCase(Ansi("Петров"), text), 21);
  // Matches are reported from the start of the whole text, not from `start`, so starting from 3
  // reports position 3.
  EXPECT_EQ(PosWithCase("aa", "aaaa", 2), 2);
  EXPECT_EQ(PosWithCase("aa", "aaaa", 3), 3);
  EXPECT_EQ(PosWithCase("aa", "aaaa", 4), 0);  // fewer bytes left than the pattern
  EXPECT_EQ(PosWithCase("aa", "aaaa", 40), 0);
  EXPECT_EQ(PosWithCase("", "abc"), 0);
  EXPECT_EQ(PosWithCase("a", ""), 0);
  // Folding keeps Е and Ё apart, so the first match is the second byte.
  EXPECT_EQ(PosNoCase(Ansi("ё"), Ansi("ЕЁ")), 2);
}

TEST(ReplaceAllStr, ReplacesNonOverlappingMatchesLeftToRight) {
  struct Case {
    std::string s, find, repl, expected;
  };
  const std::string longRepl(40, 'z');
  // "aaa" with "aa" gives "ba" because a match is consumed before the next search. An empty `find`
  // leaves the text unchanged, and the 40-byte replacement is longer than the whole input.
  const std::vector<Case> cases = {
      {"{ABC-DEF}", "{", "", "ABC-DEF}"},
      {"aaa", "aa", "b", "ba"},
      {"abab", "ab", "", ""},
      {"no match", "xyz", "q", "no match"},
      {"x.y.z", ".", "::", "x::y::z"},
      {"a-b", "-", longRepl, "a" + longRepl + "b"},
      {"abc", "", "q", "abc"},
      {Ansi("Привет, мир"), Ansi("мир"), Ansi("свет"), Ansi("Привет, свет")},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAllStr(c.s, c.find, c.repl), c.expected) << c.s;
}

TEST(CopyFromTo, CopiesBothEndsIncludedAndClipsLikeASubstring) {
  EXPECT_EQ(CopyFromTo("{1234}", 2, 5), "1234");
  EXPECT_EQ(CopyFromTo("abc", 2, 10), "bc");
  EXPECT_EQ(CopyFromTo("abc", 3, 2), "");
  EXPECT_EQ(CopyFromTo("abc", 5, 9), "");
  // Starting from 0 still yields two bytes: the count to - from + 1 is 2, while the start is
  // clipped to the first byte.
  EXPECT_EQ(CopyFromTo("abc", 0, 1), "ab");
}

TEST(IsDecimalNumber, FollowsTheNumberPatternWithTheLocaleSeparator) {
  plat::FormatSettingsGuard guard;
  plat::GlobalFormatSettings().decimalSeparator = ',';
  struct Case {
    const char* text;
    bool expected;
  };
  // Leading blanks pass but trailing ones fail. The separator needs digits on both sides, and an
  // exponent needs digits after its sign.
  const Case cases[] = {
      {"123", true},    {"  -12,5", true}, {"+1e10", true}, {"-3E-2", true}, {"1,5e+3", true},
      {"", false},      {"   ", false},    {"-", false},    {"12 ", false},  {"1,", false},
      {",5", false},    {"1e", false},     {"1e+", false},  {"1.5", false},  {"1,5x", false},
      {"1e5 ", false},  {"abc", false},    {"1,2,3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDecimalNumber(c.text), c.expected) << c.text;
  // With a period, the two separator cases swap results, so the check reads the setting at each
  // call.
  plat::GlobalFormatSettings().decimalSeparator = '.';
  EXPECT_TRUE(IsDecimalNumber("1.5"));
  EXPECT_FALSE(IsDecimalNumber("1,5"));
}

TEST(MoveBytes, CopiesEveryLengthAndAlignment) {
  std::vector<uint8_t> source(300);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 7 + 3);
  // Offsets 0 to 3 shift the destination's alignment. The 0xEE byte just past each copy must
  // survive, which catches any overrun.
  for (size_t offset = 0; offset < 4; ++offset) {
    for (size_t count : {0u, 1u, 3u, 4u, 5u, 63u, 64u, 65u, 130u, 257u}) {
      std::vector<uint8_t> dest(300 + 8, 0xEE);
      MoveBytes(source.data(), dest.data() + offset, count);
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(dest[offset + i], source[i]) << count << "@" << offset;
      EXPECT_EQ(dest[offset + count], 0xEE);
    }
  }
  // Every length MoveSmall accepts is tried, 0 through 32.
  for (size_t count = 0; count <= 32; ++count) {
    std::vector<uint8_t> dest(40, 0xEE);
    MoveSmall(source.data(), dest.data(), count);
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + count, dest.begin()));
    EXPECT_EQ(dest[count], 0xEE);
  }
}

}  // namespace
}  // namespace xml
