// Tests of the UTF-16 string routines and character classes.
#include "storage/util/LibStrings.h"

#include <gtest/gtest.h>

#include "storage/util/LibCharClasses.h"
#include "storage/util/LibErrors.h"

namespace storage {
namespace {

// The length difference decides before any unit is read: "ab" against "abc" gives 2 - 3 = -1.
TEST(LibStrings, CompareLooksAtLengthFirstThenIgnoresCase) {
  EXPECT_EQ(StrCompare(u"abc", u"ABC"), 0);
  EXPECT_EQ(StrCompare(u"ab", u"abc"), -1);
  EXPECT_EQ(StrCompare(u"zz", u"abc"), -1);  // the characters are not looked at
  EXPECT_TRUE(StrSame(u"Zeta", u"zetA"));
  EXPECT_TRUE(StrSame(u"", u""));
  EXPECT_TRUE(StrSame(u"Привет", u"пРИВЕТ"));
  EXPECT_FALSE(StrSame(u"abd", u"abc"));
}

// For index 2 with count 3, the span ends at 4 while s1 holds 3 units, hence -2.
TEST(LibStrings, CompareSpanRanges) {
  EXPECT_EQ(StrCompareSpan(u"abc", u"", 1, 3, true), -1);
  EXPECT_EQ(StrCompareSpan(u"abc", u"abc", 1, 0, true), -2);
  EXPECT_EQ(StrCompareSpan(u"abc", u"abc", 2, 3, true), -2);  // past the first text
  EXPECT_EQ(StrCompareSpan(u"abcd", u"ab", 1, 4, true), 0);   // cut to the second text
  EXPECT_EQ(StrCompareSpan(u"abc", u"abd", 1, 3, true), 'c' - 'd');
  EXPECT_EQ(StrCompareSpan(u"aBc", u"abc", 1, 3, true), 'B' - 'b');
  EXPECT_EQ(StrCompareSpan(u"aBc", u"abc", 1, 3, false), 0);
  EXPECT_EQ(StrCompareSpan(u"x", u"y", 1, 0, true, true), -2);
  EXPECT_EQ(StrCompareSpan(u"x", u"x", 1, 1, true, true), 0);
}

struct ReplaceCase {
  const char16_t* text;
  const char16_t* search;
  const char16_t* replacement;
  uint8_t flags;
  const char16_t* expected;
};

// The case-ignoring rows compare upper-case forms of the search text and of each unit, Cyrillic
// included. Without srReplaceAll only the first match is replaced, so "aaa" becomes "bb" + "aa".
TEST(LibStrings, ReplaceTable) {
  const ReplaceCase cases[] = {
      {u"%FORM_NAME%\\x", u"%form_name%", u"MainForm", srIgnoreCase, u"MainForm\\x"},
      {u"%FORM_NAME%\\x", u"%form_name%", u"MainForm", 0, u"%FORM_NAME%\\x"},
      {u"aaa", u"a", u"bb", srReplaceAll, u"bbbbbb"},
      {u"aaa", u"a", u"bb", 0, u"bbaa"},
      {u"", u"", u"new", 0, u"new"},
      {u"", u"a", u"new", srReplaceAll, u""},
      {u"abcabc", u"bc", u"", srReplaceAll, u"aa"},
      {u"aaaa", u"aa", u"a", srReplaceAll, u"aa"},  // never looks into replaced text
      {u"ab", u"abc", u"x", srReplaceAll, u"ab"},   // a partial match at the end
      {u"Ёлка ёлка", u"ёЛКА", u"ель", srReplaceAll | srIgnoreCase, u"ель ель"},
  };
  for (const auto& c : cases) {
    std::u16string s = c.text;
    StrReplace(s, c.search, c.replacement, c.flags);
    EXPECT_EQ(s, c.expected) << "search " << std::u16string(c.search).size();
  }
}

// The error leaves the text as it was.
TEST(LibStrings, ReplaceWithBlankSearchRaises) {
  std::u16string s = u"a";
  try {
    StrReplace(s, u"", u"x", srReplaceAll);
    FAIL() << "no error";
  } catch (const ELibError& e) {
    EXPECT_STREQ(e.what(), "Search string cannot be blank");
  }
  EXPECT_EQ(s, u"a");
}

// Each list starts as {"old"} to show that the call clears it. "," with allowEmpty gives one
// leading empty piece, and no piece for the empty rest.
TEST(LibStrings, SplitTable) {
  struct Case {
    const char16_t* text;
    bool allowEmpty;
    std::vector<std::u16string> expected;
  };
  const Case cases[] = {
      {u"a,,b,", true, {u"a", u"", u"b"}},
      {u"a,,b,", false, {u"a", u"b"}},
      {u",a", true, {u"", u"a"}},
      {u"", true, {}},
      {u",", true, {u""}},
      {u"abc", false, {u"abc"}},
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> list = {u"old"};
    StrToStrings(c.text, u",", list, c.allowEmpty);
    EXPECT_EQ(list, c.expected) << std::u16string(c.text).size();
  }
  std::vector<std::u16string> list;
  // The separator is two backslashes, so it matches two units at a time.
  StrToStrings(u"a\\\\b", u"\\\\", list, false);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"a", u"b"}));
  StrToStrings(u"a,b", u"", list, true);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"a,b"}));
}

// From index 5 only 'c' at position 5 is scanned, so the result is 0. Index 6 lies past the 5
// units, which also gives 0.
TEST(LibStrings, SearchAndPositions) {
  EXPECT_EQ(StrLastCharPos(u"a\\b\\c", u'\\', 1), 4);
  EXPECT_EQ(StrLastCharPos(u"a\\b\\c", u'\\', 5), 0);
  EXPECT_EQ(StrLastCharPos(u"a\\b\\c", u'\\', 0), 0);
  EXPECT_EQ(StrLastCharPos(u"a\\b\\c", u'\\', 6), 0);
  EXPECT_EQ(StrSearch(u"b", u"abcb", 1), 2);
  EXPECT_EQ(StrSearch(u"b", u"abcb", 3), 4);
  EXPECT_EQ(StrSearch(u"b", u"abcb", 5), 0);
  EXPECT_EQ(StrSearch(u"", u"abcb", 1), 0);
  EXPECT_EQ(StrSearch(u"c", std::u16string(u"ab\0c", 4), 1), 0);  // the text ends at its NUL
  EXPECT_EQ(StrLeft(u"abc", 2), u"ab");
  EXPECT_EQ(StrLeft(u"abc", 9), u"abc");
  EXPECT_EQ(StrRestOf(u"abc", 2), u"bc");
  EXPECT_EQ(StrRestOf(u"abc", 4), u"");
}

TEST(LibStrings, TestCharsTrimAndEnsure) {
  EXPECT_FALSE(StrTestChars(u"", IsWhiteSpaceChar, true));
  EXPECT_FALSE(StrTestChars(u"", IsWhiteSpaceChar, false));
  EXPECT_TRUE(StrTestChars(u" \t", IsWhiteSpaceChar, true));
  EXPECT_FALSE(StrTestChars(u" x", IsWhiteSpaceChar, true));
  EXPECT_TRUE(StrTestChars(u" x", IsWhiteSpaceChar, false));
  EXPECT_EQ(StrTrimLeftBy(u" \t x ", IsWhiteSpaceChar), u"x ");
  EXPECT_EQ(StrTrimLeftBy(u"  ", IsWhiteSpaceChar), u"");
  EXPECT_EQ(StrEnsureSuffix(u"\\", u"C:\\a"), u"C:\\a\\");
  EXPECT_EQ(StrEnsureSuffix(u"\\", StrEnsureSuffix(u"\\", u"C:\\a")), u"C:\\a\\");
  EXPECT_EQ(StrEnsurePrefix(u"\\\\", u"srv"), u"\\\\srv");
  EXPECT_EQ(StrEnsurePrefix(u"\\\\", u"\\\\srv"), u"\\\\srv");
}

TEST(LibStrings, CutAtNullAndMoveChars) {
  // A buffer shaped like one a system call fills: 260 NUL units with the text at the front.
  std::u16string buffer(260, u'\0');
  buffer.replace(0, 10, u"C:\\WINDOWS");
  StrCutAtNull(buffer);
  EXPECT_EQ(buffer, u"C:\\WINDOWS");
  std::u16string plain = u"abc";
  StrCutAtNull(plain);
  EXPECT_EQ(plain, u"abc");

  std::u16string dest = u"......";
  // The offsets are 0-based: "yz" from source offset 1 lands at dest offsets 2 and 3.
  MoveChars(u"xyz", 1, dest, 2, 2);
  EXPECT_EQ(dest, u"..yz..");
  MoveChars(u"xyz", 0, dest, 5, 3);  // only what fits
  EXPECT_EQ(dest, u"..yz.x");
}

TEST(LibStrings, CaseMapsAndClasses) {
  EXPECT_EQ(LowerChar(u'A'), u'a');
  EXPECT_EQ(UpperChar(u'я'), u'Я');
  EXPECT_EQ(UpperChar(u'ё'), u'Ё');
  EXPECT_EQ(ReflectedCaseChar(u'Q'), u'q');
  EXPECT_EQ(ReflectedCaseChar(u'q'), u'Q');
  EXPECT_EQ(ReflectedCaseChar(u'7'), u'7');
  EXPECT_TRUE(IsDigitChar(u'7'));
  EXPECT_TRUE(IsHexDigitChar(u'f'));
  EXPECT_FALSE(IsHexDigitChar(u'g'));
  EXPECT_TRUE(IsWhiteSpaceChar(u'\r'));
  // U+00A0 is not counted as white space.
  EXPECT_FALSE(IsWhiteSpaceChar(0xA0));
  EXPECT_TRUE(IsUpperChar(u'Ж'));
  EXPECT_TRUE(IsLowerChar(u'ж'));
  EXPECT_TRUE(IsAnsiUpper(0xC6));  // Ж in 1251
  EXPECT_TRUE(IsAnsiLower(0xE6));
  std::u16string s = u"Ёж and Ель";
  StrUpperInPlace(s);
  EXPECT_EQ(s, u"ЁЖ AND ЕЛЬ");
  StrCase(s, kCaseLower);
  EXPECT_EQ(s, u"ёж and ель");
  // An unknown kind leaves the text as it is.
  StrCase(s, 5);
  EXPECT_EQ(s, u"ёж and ель");
}

}  // namespace
}  // namespace storage
