#include "skin/engine/zColorTransforms.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "skin/engine/zPixelsTestSupport.h"

namespace skin {
namespace {

using testing::At;
using testing::BottomUp;
using testing::Filled24;
using testing::View;

TEST(zColorTransformsTest, GrayscaleTruncatesTheAverage) {
  SkinPixels p = Filled24(2, 2, plat::RgbColor(10, 20, 31));
  GrayscaleBitmap(BottomUp(p));
  EXPECT_EQ(At(p, 1, 1), 0x141414);  // 61 div 3 = 20
}

TEST(zColorTransformsTest, GrayscaleExceptColorLeavesThatColour) {
  SkinPixels p = Filled24(2, 2, 0xFF00FF);
  View(p).WritePixel(0, 0, plat::RgbColor(0, 0, 255));
  GrayscaleExceptColor(View(p), 0xFF00FF);
  EXPECT_EQ(At(p, 1, 1), 0xFF00FF);
  EXPECT_EQ(At(p, 0, 0), 0x555555);
  // A colour with a top byte never matches: blue is taken as colour shr 16.
  SkinPixels q = Filled24(2, 2, 0xFF00FF);
  GrayscaleExceptColor(View(q), static_cast<plat::TColor>(0x01FF00FFu));
  EXPECT_EQ(At(q, 0, 0), 0xAAAAAA);
}

TEST(zColorTransformsTest, SwapRedBlue) {
  const struct {
    uint32_t value, expected;
  } cases[] = {
      {0x00112233u, 0x00332211u},
      {0x01000000u, 0x00000100u},  // the top byte ends up in green
      {0xFFFFFFFFu, 0x0000FEFFu},  // -1: mod keeps the sign
      {0x80000000u, 0x00008000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(SwapRedBlue(static_cast<int32_t>(c.value))), c.expected) << std::hex << c.value;
  }
}

TEST(zColorTransformsTest, TintRectSoftEdgedEvenWithoutBlur) {
  struct Case {
    int percent;
    plat::TColor expected;  // of a pixel 200, 100, 0 mixed with 0, 0, 255
  } cases[] = {
      {100, plat::RgbColor(199, 99, 0)},  // kept less one step of rounding
      {0, plat::RgbColor(0, 0, 255)},     // the colour
      {60, plat::RgbColor(119, 59, 102)},  // C = 153: ((p - c) * 153 + c * 256) shr 8
  };
  for (const Case& c : cases) {
    SkinPixels p = Filled24(6, 5, plat::RgbColor(200, 100, 0));
    TintRectSoftEdged(BottomUp(p), {1, 1, 5, 4}, c.percent, plat::RgbColor(0, 0, 255), 0, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
        EXPECT_EQ(At(p, x, y), inside ? c.expected : plat::RgbColor(200, 100, 0))
            << c.percent << " at " << x << "," << y;
      }
  }
}

TEST(zColorTransformsTest, TintRectSoftEdgedFadesTowardTheEdge) {
  // bw 2, C 0: ring 0 keeps the pixel (255), ring 1 L = Round(255 / 3 * 2) = 170,
  // ring 2 and the inside get C.
  SkinPixels p = Filled24(8, 8, 0xFFFFFF);
  TintRectSoftEdged(View(p), {0, 0, 8, 8}, 0, 0x000000, 2, 0);
  EXPECT_EQ(At(p, 0, 4), 0xFEFEFE);  // (255 * 255) shr 8
  EXPECT_EQ(At(p, 1, 4), 0xA9A9A9);  // (255 * 170) shr 8
  EXPECT_EQ(At(p, 2, 4), 0x000000);
  EXPECT_EQ(At(p, 4, 4), 0x000000);
}

TEST(zColorTransformsTest, TintRectSoftEdgedRoundsTheRings) {
  // bw 2, corner 6 (radius 3), C 0: ring 1 has level Round(255 / 3 * 2) = 170 and
  // round corners; the inside (2, 2, 8, 8) gets C with corners of size bw.
  SkinPixels p = Filled24(10, 10, 0xFFFFFF);
  TintRectSoftEdged(View(p), {0, 0, 10, 10}, 0, 0x000000, 2, 6);
  EXPECT_EQ(At(p, 1, 1), 0xFEFEFE);  // cut off ring 1's corner: the white mask keeps it
  EXPECT_EQ(At(p, 4, 1), 0xA9A9A9);  // (255 * 170) shr 8
  EXPECT_EQ(At(p, 1, 2), 0xA9A9A9);
  EXPECT_EQ(At(p, 2, 2), 0x000000);
}

TEST(zColorTransformsTest, TintRectSoftEdgedClipsToThePicture) {
  SkinPixels p = Filled24(4, 4, 0xFFFFFF);
  TintRectSoftEdged(View(p), {-2, -2, 10, 10}, 0, 0x000000, 0, 0);
  EXPECT_EQ(At(p, 0, 0), 0);
  EXPECT_EQ(At(p, 3, 3), 0);
}

}  // namespace
}  // namespace skin
