#include "skin/engine/ColorShift.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"

namespace skin {
namespace {

using plat::RgbColor;
using plat::TColor;

struct SaturationCase {
  TColor color;
  int amount;
  TColor expected;
};

TEST(ColorShiftTest, ShiftSaturationGoldenValues) {
  const SaturationCase cases[] = {
      {0x0000FF, 100, 0x555555},                  // red toward its gray of 85
      {0x0000FF, -100, 0x0000FF},                 // 425 -> 255, -85 -> 0
      {0x808080, 70, 0x808080},                   // a gray stays
      {0x808080, -100, 0x808080},
      {0x05ABCDEF, 0, 0x05ABCDEF},                // Amount 0: untouched, top byte too
      {0x05000003, 10, 0x00000003},               // otherwise the top byte is 0
      {RgbColor(3, 0, 0), 50, RgbColor(2, 0, 0)},  // 0.5 rounds to the even 0
      {RgbColor(3, 0, 0), 150, RgbColor(0, 2, 2)}, // 1.5 rounds to the even 2
      {RgbColor(200, 100, 0), 50, RgbColor(150, 100, 50)},
  };
  for (const SaturationCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color << " amount " << std::dec << c.amount);
    EXPECT_EQ(ShiftSaturation(c.color, c.amount), c.expected);
  }
}

struct HueCase {
  int offset;
  TColor color;
  TColor expected;
};

TEST(ColorShiftTest, ShiftHueGoldenValues) {
  const HueCase cases[] = {
      {120, 0x0000FF, 0x00FF00},                           // red to green
      {-120, 0x0000FF, 0xFF0000},                          // red to blue
      {60, 0x0000FF, 0x00FFFF},                            // red to yellow
      {360, 0x0000FF, 0x0000FF},                           // a full turn
      {-480, 0x0000FF, 0xFF0000},                          // far negative offsets wrap
      {0, 0x00FFFF, 0x00FFFF},                             // red and green tie: hue 60
      {30, RgbColor(255, 0, 0), RgbColor(255, 128, 0)},    // 127.5 rounds to the even 128
      {30, RgbColor(253, 0, 0), RgbColor(253, 126, 0)},    // 126.5 rounds to the even 126
      {180, RgbColor(200, 100, 50), RgbColor(50, 150, 200)},
  };
  for (const HueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " " << std::hex << c.color);
    EXPECT_EQ(ShiftHue(c.offset, c.color), c.expected);
  }
}

TEST(ColorShiftTest, ShiftHueLeavesGraysAndConvertsSystemColours) {
  for (TColor gray : {0xFFFFFF, 0x000000, 0x7F7F7F}) {
    for (int offset : {1, 90, -200}) EXPECT_EQ(ShiftHue(offset, gray), gray);
  }
  EXPECT_EQ(ShiftHue(45, plat::clHighlight), ShiftHue(45, plat::ColorToRGB(plat::clHighlight)));
  EXPECT_EQ(ShiftHue(0, plat::clWindow) & 0xFF000000, 0);
}

}  // namespace
}  // namespace skin
