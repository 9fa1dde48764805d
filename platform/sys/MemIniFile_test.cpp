/*
 * Checks the in-memory INI reader through its public calls: trimmed lines, skipped comments and
 * stray lines, names matched without regard to case, a repeated section merged into the first,
 * integer parsing that falls back to the default, and text replaced or cleared. Objects are built
 * both from one string and from a line list, so both constructors are exercised.
 */
#include "platform/sys/MemIniFile.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using Lines = std::vector<std::string>;

TEST(MemIniFile, TrimsLinesNamesAndValuesAndSkipsCommentsAndStrayLines) {
  // The stray key comes before any section and is dropped, and "not a key line" is skipped. The
  // lone CR after " two words " still ends that line, so Empty is a key of its own.
  const TMemIniFile ini("  stray=before any section\r\n"
                        "  [ Main ]  \r\n"
                        "\r\n"
                        "; Color=1\n"
                        "  Color =  $FF00FF  \n"
                        "not a key line\n"
                        "Name= two words \r"
                        "Empty=\n");
  EXPECT_EQ(ini.SectionNames(), (Lines{"Main"}));
  EXPECT_EQ(ini.SectionKeys("MAIN"), (Lines{"Color", "Name", "Empty"}));
  EXPECT_EQ(ini.ReadString("main", "color", "-"), "$FF00FF");
  EXPECT_EQ(ini.ReadString("Main", "Name", "-"), "two words");
  EXPECT_EQ(ini.ReadString("Main", "Empty", "-"), "");
  EXPECT_EQ(ini.ReadString("Main", "stray", "-"), "-");
  EXPECT_EQ(ini.ReadString("Other", "Color", "-"), "-");
  EXPECT_EQ(ini.ReadSectionLines("Main"), (Lines{"Color=$FF00FF", "Name=two words", "Empty="}));
}

TEST(MemIniFile, ASectionWrittenTwiceIsOneAndTheFirstOfTwoKeysWins) {
  // [a] and [A] name one section, so K=3 and L=4 join A's keys after K=1, and b stays second in
  // the section list.
  const TMemIniFile ini(Lines{"[A]", "K=1", "[b]", "X=2", "[a]", "K=3", "L=4"});
  EXPECT_EQ(ini.SectionNames(), (Lines{"A", "b"}));
  EXPECT_EQ(ini.SectionKeys("A"), (Lines{"K", "K", "L"}));
  EXPECT_EQ(ini.ReadString("A", "K", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "L", ""), "4");
  EXPECT_TRUE(ini.SectionExists("B"));
  EXPECT_FALSE(ini.SectionExists("C"));
  EXPECT_TRUE(ini.SectionKeys("C").empty());
}

TEST(MemIniFile, ReadIntegerTakesDecimalAndThreeHexFormsElseTheDefault) {
  struct Case {
    const char* value;
    int32_t expected;
  };
  // "$FFFFFFFF" fills all 32 bits and reads as -1. "99999999999" does not fit, and like "1.5" or
  // "12abc" it gives the default 99.
  const Case cases[] = {
      {"12", 12},          {"-7", -7},       {"$1F", 31},  {"0x1f", 31}, {"0X1F", 31},
      {"$FFFFFFFF", -1},   {"", 99},         {"1.5", 99},  {"abc", 99},  {"12abc", 99},
      {"99999999999", 99}, {"14604248", 14604248},
  };
  for (const Case& c : cases) {
    const TMemIniFile ini(Lines{"[S]", std::string("V=") + c.value});
    EXPECT_EQ(ini.ReadInteger("S", "V", 99), c.expected) << c.value;
  }
  // With no text at all the section is missing, so the default comes back.
  EXPECT_EQ(TMemIniFile().ReadInteger("S", "V", 5), 5);
}

TEST(MemIniFile, SettingTextAgainReplacesEverything) {
  TMemIniFile ini("[A]\nK=1\n");
  ini.SetText("[B]\nK=2");
  EXPECT_EQ(ini.SectionNames(), (Lines{"B"}));
  EXPECT_EQ(ini.ReadString("A", "K", "-"), "-");
  ini.Clear();
  EXPECT_TRUE(ini.SectionNames().empty());
}

TEST(MemIniFile, ABracketLineWithTextAfterItIsNoSection) {
  // "[B] x" is neither a section line nor a key line, so it is skipped and K=1 stays in A.
  const TMemIniFile ini(Lines{"[A]", "[B] x", "K=1"});
  EXPECT_EQ(ini.SectionNames(), (Lines{"A"}));
  EXPECT_EQ(ini.ReadString("A", "K", ""), "1");
}

}  // namespace
}  // namespace plat
