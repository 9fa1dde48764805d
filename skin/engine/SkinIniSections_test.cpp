/*
 * Checks INI grouping and lookup: which lines are kept, that sections of the same name stay apart,
 * and that lookups ignore letter case but stop at the first matching section and line. Integer
 * reads are checked with hexadecimal prefixes, with text that only starts like a number, and with
 * a prefix that has no digits.
 */
#include "skin/engine/SkinIniSections.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using Lines = std::vector<std::string>;

TEST(SkinIniSections, GroupsLinesBySectionAndDropsCommentsAndLinesBeforeTheFirst) {
  const SkinIniSections s = ParseSkinIniSections(
      Lines{"LOST=1", "[MYPANEL]", "", ";COLOR=1", "COLOR=255", "PARENTCLASS=panel", "[Second]", "[MYPANEL]", "X=1"});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].name, "MYPANEL");
  EXPECT_EQ(s[0].lines, (Lines{"COLOR=255", "PARENTCLASS=panel"}));
  EXPECT_EQ(s[1].name, "Second");
  EXPECT_TRUE(s[1].lines.empty());
  EXPECT_EQ(s[2].lines, (Lines{"X=1"}));
}

TEST(SkinIniSections, ReadsTheFirstSectionAndLineOfTheNameInAnyLetterCase) {
  const SkinIniSections s =
      ParseSkinIniSections(Lines{"[A]", "Key=one", "KEY=two", "Hex=0x1F", "Dollar=$10", "Bad=1x", "Ox=0x", "[a]", "Other=3"});
  EXPECT_EQ(ReadSkinString(s, "a", "key", "-"), "one");
  EXPECT_EQ(ReadSkinString(s, "A", "Other", "-"), "-");  // only the first section of the name counts
  EXPECT_EQ(ReadSkinString(s, "B", "Key", "-"), "-");
  EXPECT_EQ(ReadSkinInteger(s, "A", "Hex", -1), 31);
  EXPECT_EQ(ReadSkinInteger(s, "A", "Dollar", -1), 16);
  EXPECT_EQ(ReadSkinInteger(s, "A", "Bad", -1), -1);
  EXPECT_EQ(ReadSkinInteger(s, "A", "Ox", -1), -1);
  EXPECT_EQ(ReadSkinInteger(s, "A", "Missing", 7), 7);
}

}  // namespace
}  // namespace skin
