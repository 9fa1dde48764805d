// Nine-part borders at any size and state, the nine-part copy of a plain
// picture and the repair of cached corners.
#include "skin/engine/MaskSlices.h"

#include <gtest/gtest.h>

#include <memory>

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
constexpr TColor kParent = 0x102030;

// A master bitmap whose every pixel names its own position.
SkinPixels CodedMaster(int w, int h) { return Painted(w, h, Coded); }

TEST(DrawMaskSlices, BordersFiveAndFiveIntoSevenAndEight) {
  // One state 20 x 20 with borders 5 on every side, drawn into 7 and 8
  // pixels: the left part keeps 4 columns, the right 3 (7) or 4 (8).
  const SkinPixels master = CodedMaster(20, 20);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 20, 20), 1, 0, 5, 5, 5, 5);
  struct Case {
    int width;
    int sourceColumn[8];
  };
  const Case cases[] = {
      {7, {0, 1, 2, 3, 17, 18, 19, -1}},
      {8, {0, 1, 2, 3, 16, 17, 18, 19}},
  };
  for (const Case& c : cases) {
    SkinPixels bmp = Filled(c.width, 30, kGrey);
    DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, c.width, 30), false, MaskBackdrop{}, mask, &master, 0,
                   false);
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(At(bmp, x, 0), Coded(c.sourceColumn[x], 0)) << "width " << c.width << " x " << x;
      EXPECT_EQ(At(bmp, x, 29), Coded(c.sourceColumn[x], 19)) << "width " << c.width << " x " << x;
    }
  }
}

TEST(DrawMaskSlices, SidesTileTheMiddleOfTheState) {
  // Borders 2 of a 6 x 6 state: the middle is 2 wide; the top side of a
  // 10-wide target repeats source columns 2, 3 from x = 2 to 7.
  const SkinPixels master = CodedMaster(6, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels bmp = Filled(10, 9, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 10, 9), false, MaskBackdrop{}, mask, &master, 0, false);
  const int expected[] = {0, 1, 2, 3, 2, 3, 2, 3, 4, 5};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(bmp, x, 0), Coded(expected[x], 0)) << x;
  // The left side down rows 2..6: source rows 2, 3, 2, 3, 2; a cut tile at the end.
  const int rows[] = {0, 1, 2, 3, 2, 3, 2, 4, 5};
  for (int y = 0; y < 9; ++y) EXPECT_EQ(At(bmp, 0, y), Coded(0, rows[y])) << y;
  EXPECT_EQ(At(bmp, 5, 4), kGrey);  // no centre asked for
}

TEST(DrawMaskSlices, CentreOnlyWithDrawCentreAndBitTwo) {
  const SkinPixels master = CodedMaster(6, 6);
  struct Case {
    int stretchMode;
    bool drawCentre;
    bool centreDrawn;
  };
  const Case cases[] = {{4, true, true}, {4, false, false}, {1, true, false}, {5, true, true}};
  for (const Case& c : cases) {
    const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2, c.stretchMode);
    SkinPixels bmp = Filled(10, 10, kGrey);
    DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 10, 10), c.drawCentre, MaskBackdrop{}, mask, &master, 0,
                   false);
    EXPECT_EQ(At(bmp, 5, 5) != kGrey, c.centreDrawn) << c.stretchMode << " " << c.drawCentre;
  }
}

TEST(DrawMaskSlices, StretchModeTwoDrawsOnlyAboveStateZero) {
  const SkinPixels master = CodedMaster(12, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 12, 6), 2, 0, 2, 2, 2, 2, 2);
  SkinPixels normal = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(normal), plat::Rect(0, 0, 8, 8), false, MaskBackdrop{}, mask, &master, 0, false);
  EXPECT_EQ(At(normal, 0, 0), kGrey);
  SkinPixels hot = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(hot), plat::Rect(0, 0, 8, 8), false, MaskBackdrop{}, mask, &master, 1, false);
  EXPECT_EQ(At(hot, 0, 0), Coded(6, 0));
}

TEST(DrawMaskSlices, StateAboveTheLastColumnDrawsTheLast) {
  const SkinPixels master = CodedMaster(12, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 12, 6), 2, 0, 2, 2, 2, 2);
  SkinPixels bmp = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 8, 8), false, MaskBackdrop{}, mask, &master, 3, false);
  EXPECT_EQ(At(bmp, 0, 0), Coded(6, 0));
}

TEST(DrawMaskSlices, NothingForTinyTargetsOrWithoutASource) {
  const SkinPixels master = CodedMaster(6, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels bmp = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 1, 8), false, MaskBackdrop{}, mask, &master, 0, false);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 8, 1), false, MaskBackdrop{}, mask, &master, 0, false);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 8, 8), false, MaskBackdrop{}, mask, nullptr, 0, false);
  EXPECT_EQ(At(bmp, 0, 0), kGrey);
}

TEST(DrawMaskSlices, KeyCornerPixelsShowTheParentOnlyWhenUpdatingCorners) {
  SkinPixels master = CodedMaster(6, 6);
  Put(master, 0, 0, kKey);
  Put(master, 2, 0, kKey);  // a key pixel of the top side: sides are plain copies
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels parent = Filled(20, 20, kParent);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels updated = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(updated), plat::Rect(0, 0, 8, 8), false, masktest::ReadyBackdrop(pv, 3, 3), mask,
                 &master, 0, true);
  EXPECT_EQ(At(updated, 0, 0), kParent);
  EXPECT_EQ(At(updated, 2, 0), kKey);
  SkinPixels kept = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(kept), plat::Rect(0, 0, 8, 8), false, masktest::ReadyBackdrop(pv, 3, 3), mask,
                 &master, 0, false);
  EXPECT_EQ(At(kept, 0, 0), kGrey);
  EXPECT_EQ(At(kept, 1, 0), Coded(1, 0));
}

TEST(DrawMaskSlices, StretchedSidesWithBitZero) {
  // The top side's middle (source columns 2, 3) stretched over 6 pixels.
  const SkinPixels master = CodedMaster(6, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2, 1);
  SkinPixels bmp = Filled(10, 6, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 10, 6), false, MaskBackdrop{}, mask, &master, 0, false);
  const int expected[] = {0, 1, 2, 2, 2, 3, 3, 3, 4, 5};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(bmp, x, 0), Coded(expected[x], 0)) << x;
}

TEST(DrawMaskSlices, MaskHalfImagesMixCornersAndTileSides) {
  // One state 4 x 4 over its mask 4 x 4: image colour 100, mask 0 except
  // the top-left pixel (255, keeps the destination) and the top side pixel
  // (1, 0) which is the key colour (skipped on sides).
  SkinPixels master = Filled(4, 8, 0x646464);
  for (int y = 4; y < 8; ++y)
    for (int x = 0; x < 4; ++x) Put(master, x, y, 0);
  Put(master, 0, 4, 0xFFFFFF);
  Put(master, 2, 0, kKey);
  TxMaskData mask = MaskOver(plat::Rect(0, 0, 4, 8), 1, 1, 1, 1, 1, 1, 1);  // bit 0 does not stretch here
  SkinPixels bmp = Filled(7, 7, 0xC8C8C8);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 7, 7), false, MaskBackdrop{}, mask, &master, 0, false);
  EXPECT_EQ(At(bmp, 0, 0), 0xC7C7C7u);  // ((200 - 100) * 255 + 100 * 256) shr 8 = 199
  EXPECT_EQ(At(bmp, 1, 0), 0x646464u);
  EXPECT_EQ(At(bmp, 2, 0), 0xC8C8C8u);  // key pixel of the side: skipped
  EXPECT_EQ(At(bmp, 3, 0), 0x646464u);  // tiled: source columns 1, 2, 1, 2, 1
  EXPECT_EQ(At(bmp, 4, 0), 0xC8C8C8u);
  EXPECT_EQ(At(bmp, 0, 6), 0x646464u);  // bottom-left from image row 3, not the mask half
}

TEST(DrawMaskSlices, MaskRectangleOutsideTheMasterIsClipped) {
  // A damaged skin: the mask's rectangle runs past the master bitmap.
  const SkinPixels master = CodedMaster(10, 10);
  for (int maskType = 0; maskType <= 1; ++maskType) {
    const TxMaskData mask = MaskOver(plat::Rect(4, 6, 40, 30), 2, maskType, 3, 3, 3, 3, 4);
    SkinPixels bmp = Filled(50, 40, kGrey);
    DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 50, 40), true, MaskBackdrop{}, mask, &master, 1, true);
    EXPECT_EQ(At(bmp, 49, 39), kGrey) << maskType;
  }
  const TxMaskData negative = MaskOver(plat::Rect(-30, -30, -2, -2), 1, 0, 3, 3, 3, 3, 4);
  SkinPixels bmp = Filled(20, 20, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 20, 20), true, MaskBackdrop{}, negative, &master, 0, true);
  EXPECT_EQ(At(bmp, 10, 10), kGrey);
}

TEST(DrawMaskSlices, TargetPartlyOutsideTheBitmapIsClipped) {
  const SkinPixels master = CodedMaster(6, 6);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2, 5);
  SkinPixels bmp = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(-5, -5, 30, 30), true, MaskBackdrop{}, mask, &master, 0, false);
  EXPECT_NE(At(bmp, 0, 0), kGrey);
}

TEST(DrawMaskSlices, OwnImageComesBeforeTheMaster) {
  const SkinPixels master = Filled(6, 6, 0x0000FF);
  TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  mask.Image = std::make_shared<SkinPixels>(Filled(6, 6, 0x00FF00));
  SkinPixels bmp = Filled(8, 8, kGrey);
  DrawMaskSlices(MaskPixels::Of(bmp), plat::Rect(0, 0, 8, 8), false, MaskBackdrop{}, mask, &master, 0, false);
  EXPECT_EQ(At(bmp, 0, 0), 0x00FF00u);
}

TEST(DrawBitmapSlices, CornersSidesAndCentreByTheirModes) {
  const SkinPixels src = CodedMaster(6, 6);
  SkinPixels dst = Filled(10, 10, kGrey);
  DrawBitmapSlices(MaskPixels::Of(dst), MaskPixels::Of(src), plat::Rect(0, 0, 10, 10), plat::Rect(0, 0, 6, 6),
                   plat::Rect(2, 2, 2, 2), plat::Rect(0, 1, 2, 0), 0);
  EXPECT_EQ(At(dst, 9, 9), Coded(5, 5));     // bottom-right corner
  EXPECT_EQ(At(dst, 0, 4), Coded(0, 2));     // left side tiled
  EXPECT_EQ(At(dst, 0, 5), Coded(0, 3));
  EXPECT_EQ(At(dst, 0, 6), Coded(0, 2));
  EXPECT_EQ(At(dst, 3, 0), Coded(2, 0));     // top side stretched: 2 over 6
  EXPECT_EQ(At(dst, 5, 0), Coded(3, 0));
  EXPECT_EQ(At(dst, 9, 5), kGrey);           // right side mode 2: not drawn
  EXPECT_EQ(At(dst, 5, 5), Coded(3, 3));     // centre tiled
}

TEST(FillCacheCornerPixels, OnlyTheChosenCornersTakeWhatIsBehind) {
  // Every corner of the 6 x 6 state holds one key pixel at its outer edge.
  SkinPixels master = CodedMaster(6, 6);
  Put(master, 0, 0, kKey);
  Put(master, 5, 0, kKey);
  Put(master, 0, 5, kKey);
  Put(master, 5, 5, kKey);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels parent = Painted(40, 40, Coded);
  const MaskPixels pv = MaskPixels::Of(parent);
  struct Case {
    int corners;
    bool tl, tr, bl, br;
  };
  const Case cases[] = {{kCornerTopLeft, true, false, false, false},
                        {kCornerBottomRight, false, false, false, true},
                        {kCornerTopRight | kCornerBottomLeft, false, true, true, false},
                        {kAllCorners, true, true, true, true}};
  for (const Case& c : cases) {
    SkinPixels cache = Filled(10, 8, kGrey);
    FillCacheCornerPixels(MaskPixels::Of(cache), 10, 8, mask, &master, 0, c.corners, CornerBackground{&pv, 5, 6});
    EXPECT_EQ(At(cache, 0, 0) == Coded(5, 6), c.tl) << c.corners;
    EXPECT_EQ(At(cache, 9, 0) == Coded(14, 6), c.tr) << c.corners;
    EXPECT_EQ(At(cache, 0, 7) == Coded(5, 13), c.bl) << c.corners;
    EXPECT_EQ(At(cache, 9, 7) == Coded(14, 13), c.br) << c.corners;
    EXPECT_EQ(At(cache, 1, 0), kGrey);  // not a key pixel in the skin image
  }
}

TEST(FillCacheCornerPixels, ColourAnswers) {
  SkinPixels master = CodedMaster(6, 6);
  Put(master, 0, 0, kKey);
  const TxMaskData mask = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2);
  SkinPixels cache = Filled(10, 8, kGrey);
  FillCacheCornerPixels(MaskPixels::Of(cache), 10, 8, mask, &master, 0, kAllCorners, CornerBackground{nullptr, 0, 0,
                                                                                                     0x00AA00});
  EXPECT_EQ(At(cache, 0, 0), 0x00AA00u);
  SkinPixels untouched = Filled(10, 8, kGrey);
  FillCacheCornerPixels(MaskPixels::Of(untouched), 10, 8, mask, &master, 0, kAllCorners,
                        CornerBackground{nullptr, 0, 0, kKey});
  EXPECT_EQ(At(untouched, 0, 0), kGrey);
}

}  // namespace
}  // namespace skin
