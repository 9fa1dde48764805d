// Border widths fitted to narrow targets, the nine parts' places and the
// tiling of a part.
#include "skin/engine/MaskSliceLayout.h"

#include <gtest/gtest.h>

#include "skin/engine/MaskTestPictures.h"

namespace skin {
namespace {

using masktest::MaskOver;

TEST(FitBorderWidths, SharesTheSizeWhenTheBordersDoNotFit) {
  struct Case {
    int size, nearIn, farIn, nearOut, farOut;
  };
  const Case cases[] = {
      {7, 5, 5, 4, 3},    // d = 1, then the odd width takes one more from the far side
      {8, 5, 5, 4, 4},    // equal widths share the size exactly
      {11, 8, 8, 6, 5},   // d = 2, odd
      {10, 5, 5, 5, 5},   // fits: unchanged
      {20, 3, 9, 3, 9},   // fits
      {1, 5, 5, 1, 0},    // d = 4, odd: 1 and 0
      {0, 2, 2, 0, 0},    // d = 2
      {3, 0, 9, 0, 5},    // d = 3: -3 raised to 0, 9 - 3 - 1 = 5
  };
  for (const Case& c : cases) {
    int nearSide = c.nearIn, farSide = c.farIn;
    FitBorderWidths(c.size, nearSide, farSide);
    EXPECT_EQ(nearSide, c.nearOut) << "size " << c.size;
    EXPECT_EQ(farSide, c.farOut) << "size " << c.size;
  }
}

TEST(LayOutMaskSlices, NinePartsInDrawingOrder) {
  // Two states of 10 x 8 at (20, 30); borders 2, 3, 4, 1.
  const TxMaskData mask = MaskOver(plat::Rect(20, 30, 40, 38), 2, 0, 2, 3, 4, 1, 4);
  const auto parts = LayOutMaskSlices(mask, plat::Rect(100, 200, 130, 215), 1, true);
  ASSERT_EQ(parts.size(), 9u);
  const SlicePart order[] = {SlicePart::TopLeft,  SlicePart::Left,        SlicePart::Top,
                             SlicePart::BottomLeft, SlicePart::Bottom,    SlicePart::BottomRight,
                             SlicePart::TopRight, SlicePart::Right,       SlicePart::Centre};
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].part, order[i]) << i;
  // State 1 starts at x = 30; midW = 10 - 2 - 4 = 4, midH = 8 - 3 - 1 = 4.
  EXPECT_EQ(parts[0].source, plat::Rect(30, 30, 32, 33));
  EXPECT_EQ(parts[0].target, plat::Rect(100, 200, 102, 203));
  EXPECT_EQ(parts[1].source, plat::Rect(30, 33, 32, 37));
  EXPECT_EQ(parts[1].target, plat::Rect(100, 203, 102, 214));
  EXPECT_EQ(parts[2].source, plat::Rect(32, 30, 36, 33));
  EXPECT_EQ(parts[2].target, plat::Rect(102, 200, 126, 203));
  EXPECT_EQ(parts[3].source, plat::Rect(30, 37, 32, 38));
  EXPECT_EQ(parts[3].target, plat::Rect(100, 214, 102, 215));
  EXPECT_EQ(parts[5].source, plat::Rect(36, 37, 40, 38));
  EXPECT_EQ(parts[5].target, plat::Rect(126, 214, 130, 215));
  EXPECT_EQ(parts[6].source, plat::Rect(36, 30, 40, 33));
  EXPECT_EQ(parts[8].source, plat::Rect(32, 33, 36, 37));
  EXPECT_EQ(parts[8].target, plat::Rect(102, 203, 126, 214));
}

TEST(LayOutMaskSlices, StateColumnClampedAndCentreOnlyWithBitTwo) {
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 20, 6), 2, 0, 2, 2, 2, 2, 1);
  const auto parts = LayOutMaskSlices(mask, plat::Rect(0, 0, 30, 30), 3, true);
  ASSERT_EQ(parts.size(), 8u);  // DrawCentre True, but bit 2 clear
  EXPECT_EQ(parts[0].source.Left, 10);  // state 3 of two images draws column 1
  EXPECT_TRUE(parts[1].stretch);
  EXPECT_FALSE(parts[0].stretch);
}

TEST(LayOutMaskSlices, AMaskHalfNeverStretchesAndItsBottomLiesAboveTheMask) {
  // Image rows 0..5, mask rows 6..11.
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 12), 1, 1, 2, 2, 2, 2, 1);
  const auto parts = LayOutMaskSlices(mask, plat::Rect(0, 0, 30, 30), 0, false);
  ASSERT_EQ(parts.size(), 8u);
  EXPECT_FALSE(parts[1].stretch);
  EXPECT_EQ(parts[3].source, plat::Rect(0, 4, 2, 6));
}

TEST(LayOutMaskSlices, NarrowTargetUsesTheFittedWidths) {
  // Borders 5 + 5 of a 20-wide state into 7 pixels: 4 and 3; the right
  // corner comes from the last 3 columns of the state.
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 20, 20), 1, 0, 5, 5, 5, 5);
  const auto parts = LayOutMaskSlices(mask, plat::Rect(0, 0, 7, 8), 0, false);
  EXPECT_EQ(parts[0].target, plat::Rect(0, 0, 4, 4));
  EXPECT_EQ(parts[6].source, plat::Rect(17, 0, 20, 4));
  EXPECT_EQ(parts[6].target, plat::Rect(4, 0, 7, 4));
  EXPECT_EQ(parts[2].target.Width(), 0);  // no top side left
}

TEST(LayOutMaskSlices, NoStatesNoParts) {
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 20, 20), 0, 0, 5, 5, 5, 5);
  EXPECT_TRUE(LayOutMaskSlices(mask, plat::Rect(0, 0, 30, 30), 0, true).empty());
}

TEST(ForEachTile, WholeTilesThenCutOnes) {
  std::vector<SliceTile> tiles;
  ForEachTile(plat::Rect(50, 60, 53, 62), plat::Rect(10, 10, 17, 13), [&](const SliceTile& t) { tiles.push_back(t); });
  ASSERT_EQ(tiles.size(), 6u);  // 3 + 3 + 1 across, 2 + 1 down
  EXPECT_EQ(tiles[0].target, plat::Rect(10, 10, 13, 12));
  EXPECT_EQ(tiles[2].target, plat::Rect(16, 10, 17, 12));
  EXPECT_EQ(tiles[2].source, plat::Rect(50, 60, 51, 62));
  EXPECT_EQ(tiles[5].target, plat::Rect(16, 12, 17, 13));
  EXPECT_EQ(tiles[5].source, plat::Rect(50, 60, 51, 61));
  int count = 0;
  ForEachTile(plat::Rect(0, 0, 0, 5), plat::Rect(0, 0, 10, 10), [&](const SliceTile&) { ++count; });
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace skin
