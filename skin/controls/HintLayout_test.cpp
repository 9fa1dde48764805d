/*
 * Table-driven checks of the hint arithmetic on a 1280 x 1024 screen and a 32 x 32 border picture.
 * Each expected value can be traced by hand through PlaceHint's flips, HintBorders::Set's
 * clamping, GrowHintRect's sums and the fade's rounding.
 */
#include "skin/controls/HintLayout.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

struct PlacementCase {
  const char* name;
  // PlaceHint expects the rectangle to start with its top-left corner at this point.
  int px, py;          // the hint point
  int width, height;   // the hint's size
  uint8_t requested;
  HintRect expected;
  // The side PlaceHint is expected to return, which can differ from the requested one after a
  // flip.
  uint8_t placement;
};

TEST(HintPlacement, Table) {
  constexpr int kScreenW = 1280, kScreenH = 1024;
  const PlacementCase cases[] = {
      {"fits below right", 100, 100, 60, 65, kHintBelowRight, {100, 100, 160, 165}, kHintBelowRight},
      {"fits above right", 100, 100, 60, 65, kHintAboveRight, {100, 35, 160, 100}, kHintAboveRight},
      {"fits below left", 100, 100, 60, 65, kHintBelowLeft, {40, 100, 100, 165}, kHintBelowLeft},
      {"fits above left", 100, 100, 60, 65, kHintAboveLeft, {40, 35, 100, 100}, kHintAboveLeft},
      {"near the bottom flips above", 100, 1000, 60, 65, kHintBelowRight, {100, 935, 160, 1000}, kHintAboveRight},
      {"near the right flips left", 1250, 100, 60, 65, kHintBelowRight, {1190, 100, 1250, 165}, kHintBelowLeft},
      {"bottom right corner", 1250, 1000, 60, 65, kHintBelowRight, {1190, 935, 1250, 1000}, kHintAboveLeft},
      {"too tall either way stays below", 100, 40, 60, 1100, kHintBelowRight, {100, 40, 160, 1140}, kHintBelowRight},
      {"too wide either way stays right", 30, 100, 1300, 65, kHintBelowRight, {30, 100, 1330, 165}, kHintBelowRight},
      // Only the right and bottom edges are tested: a hint sent off the left
      // edge stays where it was asked to be.
      {"requested left past the left edge stays", 30, 100, 1300, 65, kHintBelowLeft, {-1270, 100, 30, 165},
       kHintBelowLeft},
      {"exactly touching the edges does not move", 1220, 959, 60, 65, kHintBelowRight, {1220, 959, 1280, 1024},
       kHintBelowRight},
      {"placement above and left near the bottom keeps the flip table", 100, 1000, 60, 65, kHintAboveLeft,
       {40, 935, 100, 1000}, kHintAboveLeft},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts at the point, as PlaceHint requires.
    HintRect r{c.px, c.py, c.px + c.width, c.py + c.height};
    // Corner case traced: the bottom 1065 passes 1024, so the hint moves to top 1000 - 65 = 935;
    // the right edge 1310 passes 1280, so it moves to left 1250 - 60 = 1190; the result is above
    // and left.
    EXPECT_EQ(PlaceHint(r, c.px, c.py, c.requested, kScreenW, kScreenH), c.placement);
    // In the too-tall case the top would be 40 - 1100 < 0, so the hint returns below; it still
    // moved, so the side comes from the table, which gives below right again.
    EXPECT_EQ(r, c.expected);
  }
}

TEST(HintBorders, WritesAreClampedToLeaveOnePixel) {
  struct Case {
    const char* name;
    HintSide side;
    int value;
    std::array<int, 4> before, after;  // top, left, bottom, right
  };
  const Case cases[] = {
      {"left beyond the width cuts right", kHintLeft, 100, {7, 7, 15, 15}, {7, 31, 15, 0}},
      {"left leaves right when room", kHintLeft, 10, {7, 7, 15, 15}, {7, 10, 15, 15}},
      {"left cuts right to what is left", kHintLeft, 20, {7, 7, 15, 15}, {7, 20, 15, 11}},
      {"right cuts left", kHintRight, 25, {7, 7, 15, 15}, {7, 6, 15, 25}},
      {"top beyond the height cuts bottom", kHintTop, 40, {7, 7, 15, 15}, {31, 7, 0, 15}},
      {"bottom cuts top", kHintBottom, 30, {7, 7, 15, 15}, {1, 7, 30, 15}},
      {"a negative value is stored, read as 0", kHintTop, -5, {7, 7, 15, 15}, {-5, 7, 15, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HintBorders b{c.before};
    // All cases use a 32 x 32 picture, so a side is capped at 31. For example, bottom 30 cuts top
    // to min(7, 32 - 30 - 1) = 1, and right 25 cuts left to 6.
    b.Set(c.side, c.value, 32, 32);
    EXPECT_EQ(b.Side, c.after);
    // A negative value such as -5 is stored as given, yet Get never reads below 0; the opposite
    // side stays 15 because min(15, 36) = 15.
    EXPECT_GE(b.Get(c.side), 0);
  }
  HintBorders negative{{-5, 0, 0, 0}};
  EXPECT_EQ(negative.Get(kHintTop), 0);
}

TEST(HintMeasure, TextGrowsByTheMarginsAndToThePictureSize) {
  // The main window's template: margins top 16, left 21, bottom 34, right 33; picture 60 x 65.
  const HintBorders margins{{16, 21, 34, 33}};
  // A short text: the picture's size wins.
  EXPECT_EQ(GrowHintRect({0, 0, 5, 13}, margins, 60, 65), (HintRect{0, 0, 60, 65}));
  // Text wrapped at 120 pixels: 120 + 21 + 33 across.
  EXPECT_EQ(GrowHintRect({0, 0, 120, 39}, margins, 60, 65), (HintRect{0, 0, 174, 89}));
  // No picture: margins only.
  EXPECT_EQ(GrowHintRect({0, 0, 10, 10}, HintBorders{}, 0, 0), (HintRect{0, 0, 10, 10}));
}

TEST(HintFade, AlphaStepsToTheSectionTransparency) {
  EXPECT_EQ(HintFinalAlpha(0), 255);
  // (100 - 20) * 2.55 = 204.
  EXPECT_EQ(HintFinalAlpha(20), 204);
  EXPECT_EQ(HintFinalAlpha(100), 0);
  EXPECT_EQ(HintFinalAlpha(-10), 255);
  EXPECT_EQ(HintFinalAlpha(150), 0);
  // 204 / 12 = 17, so each step adds exactly 17.
  for (int step = 0; step <= 12; ++step) EXPECT_EQ(HintFadeAlpha(204, step), 17 * step) << step;
  EXPECT_EQ(HintFadeAlpha(255, 12), 255);
  EXPECT_EQ(HintFadeAlpha(255, 1), 21);  // 21.25 to the nearest
  EXPECT_EQ(HintFadeAlpha(255, 6), 128);  // 127.5: ties to even
}

}  // namespace
}  // namespace skin
