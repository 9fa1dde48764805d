// Colour values: the RGB helpers and the conversion of system colours.
#include "platform/gdi/Color.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win/WinApi.h"
#endif

namespace plat {
namespace {

// Red sits in the low byte: (0x12, 0x34, 0x56) packs to 0x563412.
TEST(Color, RgbHelpersPackRedInTheLowByte) {
  const TColor c = RgbColor(0x12, 0x34, 0x56);
  EXPECT_EQ(c, 0x563412);
  EXPECT_EQ(ColorRed(c), 0x12);
  EXPECT_EQ(ColorGreen(c), 0x34);
  EXPECT_EQ(ColorBlue(c), 0x56);
}

// Only negative values count as system colours, so plain colours and the non-colours clNone and
// clDefault pass through ColorToRGB unchanged.
TEST(Color, PlainColoursAndTheNonColoursComeBackUnchanged) {
  for (TColor c : {clBlack, clWhite, clFuchsia, RgbColor(1, 2, 3), clNone, clDefault}) {
    EXPECT_EQ(ColorToRGB(c), c) << std::hex << c;
  }
}

#ifdef _WIN32
TEST(Color, SystemColoursAreWhatTheSystemGivesForTheirIndex) {
  // Indices 0..30 cover every entry the native table also holds.
  for (int index = 0; index <= 30; ++index) {
    EXPECT_EQ(ColorToRGB(SystemColor(index)), static_cast<TColor>(GetSysColor(index))) << index;
  }
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
}
#else
TEST(Color, SystemColoursUseTheClassicDefaultsNatively) {
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  // Button face is index 15 of the classic table.
  EXPECT_EQ(ColorToRGB(clBtnFace), RgbColor(0xEC, 0xE9, 0xD8));
  // Every result is a plain colour, never another system colour.
  for (int index = 0; index < 40; ++index) EXPECT_FALSE(IsSystemColor(ColorToRGB(SystemColor(index)))) << index;
}
#endif

}  // namespace
}  // namespace plat
