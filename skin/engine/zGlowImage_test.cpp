// Where a glow lies and what its picture holds, without windows.
#include "skin/engine/zGlowImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace skin {
namespace {

TEST(PlaceGlow, FullyVisibleControl) {
  // A control 100 x 40 at (200, 300); glow borders 8, 6, 10, 4; inset 2.
  const plat::TRect r = plat::Rect(200, 300, 300, 340);
  const GlowPlacement p = PlaceGlow(r, plat::Rect(0, 0, 100, 40), 8, 6, 10, 4, 2);
  EXPECT_EQ(p.fullWidth, 100 + 8 + 10 - 4);
  EXPECT_EQ(p.fullHeight, 40 + 6 + 4 - 4);
  EXPECT_EQ(p.width, p.fullWidth);
  EXPECT_EQ(p.height, p.fullHeight);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  // The glow reaches WL - Inset beyond the control's left edge.
  EXPECT_EQ(p.x, 200 - (8 - 2));
  EXPECT_EQ(p.y, 300 - (6 - 2));
}

TEST(PlaceGlow, ControlClippedOnTheLeft) {
  const plat::TRect r = plat::Rect(200, 300, 300, 340);
  const GlowPlacement whole = PlaceGlow(r, plat::Rect(0, 0, 100, 40), 8, 6, 10, 4, 2);
  const GlowPlacement p = PlaceGlow(r, plat::Rect(10, 0, 100, 40), 8, 6, 10, 4, 2);
  EXPECT_EQ(p.left, 8 + 10 - 2);  // WL + 10 - Inset pixels cut away
  EXPECT_EQ(p.top, 0);
  EXPECT_EQ(p.x, whole.x + p.left);  // the window starts that much further right
  EXPECT_EQ(p.y, whole.y);
  EXPECT_EQ(p.width, whole.width - p.left);
  EXPECT_EQ(p.height, whole.height);
}

TEST(PlaceGlow, ControlClippedOnTheRightAndBottom) {
  const plat::TRect r = plat::Rect(0, 0, 100, 40);
  const GlowPlacement p = PlaceGlow(r, plat::Rect(0, 0, 70, 30), 8, 6, 10, 4, 2);
  EXPECT_EQ(p.left, 0);
  EXPECT_EQ(p.top, 0);
  // Right cut: width of R + WR - width of C - Inset; bottom likewise.
  EXPECT_EQ(p.width, p.fullWidth - (100 + 10 - 70 - 2));
  EXPECT_EQ(p.height, p.fullHeight - (40 + 4 - 30 - 2));
}

TEST(PlaceGlow, ClippedOnBothSides) {
  const plat::TRect r = plat::Rect(0, 0, 100, 40);
  const GlowPlacement p = PlaceGlow(r, plat::Rect(10, 5, 60, 40), 8, 6, 10, 4, 2);
  EXPECT_EQ(p.left, 16);
  EXPECT_EQ(p.top, 9);
  // With L set the right cut is W - L - width of C.
  EXPECT_EQ(p.width, 50);
  EXPECT_EQ(p.height, p.fullHeight - 9);
}

SkinTables TablesWithMask(SkinPixels picture, int16_t width, int16_t stretchMode) {
  SkinTables tables;
  TxMaskData mask;
  mask.SectionName = "S";
  mask.PropertyName = "GLOW0";
  mask.R = plat::Rect(0, 0, picture.width, picture.height);
  mask.ImageCount = 1;
  mask.WL = mask.WT = mask.WR = mask.WB = width;
  mask.StretchMode = stretchMode;
  mask.Image = std::make_shared<SkinPixels>(std::move(picture));
  tables.Masks.push_back(mask);
  return tables;
}

const uint8_t* At(const SkinPixels& p, int x, int y) { return p.Row(y) + x * (p.bitsPerPixel / 8); }

TEST(DrawGlowImage, CornersKeptSidesTiledCentreOnlyWithBitTwo) {
  // 6 x 6, borders 2: the corner pixel (0, 0) has alpha 10, the top side
  // alpha 20, the centre alpha 30; others 0.
  SkinPixels picture = SkinPixels::Make(6, 6, 32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      const bool inX = x >= 2 && x < 4, inY = y >= 2 && y < 4;
      p[3] = inX && inY ? 30 : (inX && y < 2 ? 20 : 0);
    }
  picture.Row(0)[3] = 10;
  const SkinTables withCentre = TablesWithMask(picture, 2, 4);
  const SkinPixels image = DrawGlowImage(withCentre, 0, 20, 10);
  ASSERT_EQ(image.width, 20);
  ASSERT_EQ(image.bitsPerPixel, 32);
  EXPECT_EQ(At(image, 0, 0)[3], 10);
  EXPECT_EQ(At(image, 2, 0)[3], 20);
  EXPECT_EQ(At(image, 17, 0)[3], 20);  // tiled along the whole top
  EXPECT_EQ(At(image, 10, 5)[3], 30);
  const SkinTables noCentre = TablesWithMask(picture, 2, 0);
  EXPECT_EQ(At(DrawGlowImage(noCentre, 0, 20, 10), 10, 5)[3], 0);
}

TEST(DrawGlowImage, KeyColourOfA24BitImageIsTransparent) {
  SkinPixels picture = SkinPixels::Make(3, 3, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = picture.Row(y) + x * 3;
      p[0] = 0xFF;
      p[1] = x == 0 && y == 0 ? 0 : 0x80;
      p[2] = 0xFF;
    }
  const SkinPixels image = DrawGlowImage(TablesWithMask(picture, 1, 4), 0, 5, 5);
  EXPECT_EQ(At(image, 0, 0)[3], 0);
  EXPECT_EQ(At(image, 1, 1)[3], 255);
  EXPECT_EQ(At(image, 1, 1)[1], 0x80);
}

TEST(DrawGlowImage, NoMaskOrTooSmallGivesATransparentPicture) {
  SkinTables empty;
  const SkinPixels image = DrawGlowImage(empty, 0, 4, 4);
  EXPECT_EQ(image.width, 4);
  EXPECT_TRUE(std::all_of(image.bits.begin(), image.bits.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CropPixels, TakesThePartAndPadsOutside) {
  SkinPixels picture = SkinPixels::Make(4, 4, 32);
  picture.Row(1)[2 * 4 + 3] = 99;
  const SkinPixels part = CropPixels(picture, 2, 1, 3, 2);
  EXPECT_EQ(part.width, 3);
  EXPECT_EQ(part.height, 2);
  EXPECT_EQ(At(part, 0, 0)[3], 99);
  EXPECT_EQ(At(part, 2, 0)[3], 0);  // beyond the source
}

}  // namespace
}  // namespace skin
