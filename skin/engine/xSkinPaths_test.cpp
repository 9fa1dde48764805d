/*
 * Checks the three path helpers against fixed inputs: a table of written skin-directory forms
 * resolved against one executable folder, packed paths with and without a trailing separator, and
 * version numbers as shortest text.
 */
#include "skin/engine/xSkinPaths.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

TEST(ResolveSkinDirectory, TableOfForms) {
  // Ends with a backslash, which the ".." case relies on when it strips one folder.
  const std::string exe = "C:\\Prog\\Bin\\";
  struct Case {
    const char* written;
    const char* resolved;
  } cases[] = {
      {"..\\Skins", "C:\\Prog\\Skins"},   // one folder up
      {"../Skins", "C:\\Prog\\Skins"},
      {".\\Skins", "C:\\Prog\\Bin\\Skins"},
      {"./Skins", "C:\\Prog\\Bin\\Skins"},
      {"Skins", "C:\\Prog\\Bin\\Skins"},  // neither ":" nor "\\"
      {"Skins\\Dark", "C:\\Prog\\Bin\\Skins\\Dark"},
      {"c:\\Skins", "c:\\Skins"},
      {"\\\\server\\Skins", "\\\\server\\Skins"},
      {"", "C:\\Prog\\Bin\\"},
  };
  // Streaming the written form names the failing row of the table.
  for (const Case& c : cases) EXPECT_EQ(ResolveSkinDirectoryAgainst(c.written, exe), c.resolved) << c.written;
}

TEST(PackedSkinPath, AddsOneBackslashAndTheExtension) {
  EXPECT_EQ(PackedSkinPath("c:\\Skins", "Blue"), "c:\\Skins\\Blue.skz");
  EXPECT_EQ(PackedSkinPath("c:\\Skins\\", "Blue"), "c:\\Skins\\Blue.skz");
  // The inner forward slash is kept, while the trailing one gives way to the added backslash.
  EXPECT_EQ(PackedSkinPath("c:/Skins/", "Blue"), "c:/Skins\\Blue.skz");
  // A bare letter is taken as a drive and gets its colon.
  EXPECT_EQ(PackedSkinPath("c", "Blue"), "c:\\Blue.skz");
}

TEST(FormatSkinVersion, PointAsSeparatorShortestText) {
  EXPECT_EQ(FormatSkinVersion(6.03), "6.03");
  // A whole number gets no fractional part.
  EXPECT_EQ(FormatSkinVersion(6), "6");
  EXPECT_EQ(FormatSkinVersion(0.5), "0.5");
}

}  // namespace
}  // namespace skin
