// A mask over a whole picture, with its key-colour corner pixels collected
// as runs to cut from a window region.
#include "skin/engine/MaskRegion.h"

#include <gtest/gtest.h>

#include "skin/engine/MaskTestPictures.h"

namespace skin {
namespace {

using masktest::At;
using masktest::Coded;
using masktest::Filled;
using masktest::kKey;
using masktest::MaskOver;
using masktest::Painted;
using masktest::Put;

constexpr TColor kGrey = 0x404040;

TEST(DrawMaskWithRegion, NarrowBitmapSplitsTheBorders) {
  // 11 wide with WL = WR = 8: L = 6 and Rr = 5; the right part is the last
  // 5 columns of the 20-wide state.
  const SkinPixels master = Painted(20, 20, Coded);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 20, 20), 1, 0, 8, 2, 8, 2);
  SkinPixels bmp = Filled(11, 6, kGrey);
  DrawMaskWithRegion(MaskPixels::Of(bmp), nullptr, false, 0, mask, &master);
  EXPECT_EQ(At(bmp, 5, 0), Coded(5, 0));
  EXPECT_EQ(At(bmp, 6, 0), Coded(15, 0));
  EXPECT_EQ(At(bmp, 10, 5), Coded(19, 19));
}

TEST(DrawMaskWithRegion, OnlyKeyPixelsOfTheCornersAreCut) {
  // Key pixels at the outer corner pixel of each corner and one in the top
  // side: only the corners' runs are collected, and they stay as they were.
  SkinPixels master = Painted(6, 6, Coded);
  Put(master, 0, 0, kKey);
  Put(master, 1, 0, kKey);
  Put(master, 5, 5, kKey);
  Put(master, 2, 0, kKey);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels bmp = Filled(9, 7, kGrey);
  std::vector<RegionCut> cuts;
  DrawMaskWithRegion(MaskPixels::Of(bmp), &cuts, false, 0, mask, &master);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[0].run, plat::Rect(0, 0, 2, 1));  // ended by the end of the corner's row
  EXPECT_FALSE(cuts[0].endedByPixel);
  EXPECT_EQ(cuts[1].run, plat::Rect(8, 6, 9, 1 + 6));
  EXPECT_EQ(At(bmp, 0, 0), kGrey);
  EXPECT_EQ(At(bmp, 2, 0), kKey);  // a side copies its key pixels as they are
  EXPECT_EQ(At(bmp, 7, 6), Coded(4, 5));
}

TEST(CopyMaskPiece, ARunEndedByAColouredPixel) {
  SkinPixels source = Painted(4, 1, [](int x, int) { return x == 1 ? kKey : Coded(x, 0); });
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 4, 1), 1, 0, 0, 0, 0, 0);
  SkinPixels bmp = Filled(4, 2, kGrey);
  std::vector<RegionCut> cuts;
  CopyMaskPiece(plat::Rect(0, 1, 3, 1), plat::Rect(0, 0, 3, 0), MaskPixels::Of(bmp), MaskPixels::Of(source), mask, true,
                &cuts);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].run, plat::Rect(1, 1, 2, 2));
  EXPECT_TRUE(cuts[0].endedByPixel);
  EXPECT_EQ(At(bmp, 2, 1), Coded(2, 0));
}

TEST(CopyMaskPiece, ClipsToThePictureAndTheMaskHalf) {
  // The last destination row and a mask half below the source are never
  // written or read outside their pictures.
  const SkinPixels source = Filled(3, 4, 0x646464);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 3, 6), 1, 1, 0, 0, 0, 0);
  SkinPixels bmp = Filled(3, 3, 0xC8C8C8);
  CopyMaskPiece(plat::Rect(0, 2, 2, 9), plat::Rect(0, 0, 2, 9), MaskPixels::Of(bmp), MaskPixels::Of(source), mask,
                false, nullptr);
  EXPECT_EQ(At(bmp, 0, 2), 0x8B8B8Bu);  // mask row 3 holds 100: ((200 - 100) * 100 + 25600) shr 8 = 139
  EXPECT_EQ(At(bmp, 0, 1), 0xC8C8C8u);
}

}  // namespace
}  // namespace skin
