/*
 * Tests of the scan-line views: how 24- and 32-bit pixels map to bytes in memory, when binding
 * succeeds, how a negative stride reaches rows, and how the two-picture sum binds and blends. Each
 * test builds a small SkinPixels picture and checks its bytes either directly or through a view.
 */
#include "skin/engine/zFastPixels.h"

#include <gtest/gtest.h>

#include "skin/engine/zPixelsTestSupport.h"

namespace skin {
namespace {

using testing::At;
using testing::BottomUp;
using testing::Filled24;

TEST(zFastPixelsTest, Read24BuildsColourFromBlueGreenRedBytes) {
  SkinPixels p = SkinPixels::Make(2, 2, 24);
  // Pixel 1 starts at byte 3. ReadPixel puts byte 0 in the high byte, so blue 1, green 2 and red 3
  // read as 0x00010203.
  p.Row(1)[3] = 0x01;  // pixel (1, 1): blue, green, red
  p.Row(1)[4] = 0x02;
  p.Row(1)[5] = 0x03;
  TzFast24 view;
  ASSERT_TRUE(view.BindBitmap(&p));
  EXPECT_EQ(static_cast<uint32_t>(view.ReadPixel(1, 1)), 0x00010203u);
}

TEST(zFastPixelsTest, ReadingA32BitPixelGivesItsFourthByteHigh) {
  SkinPixels p = SkinPixels::Make(2, 2, 32);
  const uint8_t bytes[4] = {0x01, 0x02, 0x03, 0x04};
  // Bytes 4 to 7 of row 0 are pixel (1, 0). Its fourth byte becomes the top byte, giving 0x04 then
  // 01, 02, 03.
  std::copy(bytes, bytes + 4, p.Row(0) + 4);
  TzFast32 view;
  ASSERT_TRUE(view.BindBitmap(&p));
  EXPECT_EQ(view.ReadPixel(1, 0), 0x04010203u);
}

TEST(zFastPixelsTest, WritesStoreBytesInMemoryOrder) {
  SkinPixels p24 = SkinPixels::Make(2, 2, 24);
  // WritePixel stores value shr 16 first, so 0x112233 lands as 0x11, 0x22, 0x33. Byte 3, the next
  // pixel's first byte, staying 0 shows the top byte 0x7F went nowhere.
  TzFast24::Of(p24).WritePixel(0, 1, static_cast<plat::TColor>(0x7F112233));  // top byte ignored
  EXPECT_EQ(p24.Row(1)[0], 0x11);
  EXPECT_EQ(p24.Row(1)[1], 0x22);
  EXPECT_EQ(p24.Row(1)[2], 0x33);
  EXPECT_EQ(p24.Row(1)[3], 0x00);

  SkinPixels p32 = SkinPixels::Make(2, 2, 32);
  // The 32-bit writer keeps the top byte, 0x80, as the fourth byte.
  TzFast32::Of(p32).WritePixel(1, 1, 0x80112233u);
  EXPECT_EQ(p32.Row(1)[4], 0x11);
  EXPECT_EQ(p32.Row(1)[5], 0x22);
  EXPECT_EQ(p32.Row(1)[6], 0x33);
  EXPECT_EQ(p32.Row(1)[7], 0x80);
}

TEST(zFastPixelsTest, BindingNeedsTwoByTwoOfTheRightDepth) {
  struct Case {
    int width, height, bits;
    bool bound;
  } cases[] = {{2, 2, 24, true}, {1, 5, 24, false}, {5, 1, 24, false}, {0, 0, 24, false},
               {3, 3, 32, false}};  // a 32-bit picture is not 24-bit rows
  // Widths or heights of 0 or 1 fail Bound's 2 x 2 rule, and the 32-bit case fails BindBitmap's
  // depth check.
  for (const Case& c : cases) {
    SkinPixels p = SkinPixels::Make(c.width, c.height, c.bits);
    // The view starts with Width 9, so a failed bind can be seen resetting it to 0.
    TzFast24 view(p.bits.data(), 4, 9, 9);
    EXPECT_EQ(view.BindBitmap(&p), c.bound) << c.width << "x" << c.height << "x" << c.bits;
    if (!c.bound) {
      EXPECT_EQ(view.Width, 0);
    }
  }
  TzFast24 none;
  EXPECT_FALSE(none.BindBitmap(static_cast<SkinPixels*>(nullptr)));
  // The depth is right but the width is 1, so BindBitmap fails here, although Of would accept this
  // picture.
  SkinPixels p32 = SkinPixels::Make(1, 2, 32);
  TzFast32 view32;
  EXPECT_FALSE(view32.BindBitmap(&p32));
}

TEST(zFastPixelsTest, BottomUpRowsAreReachedThroughNegativeStride) {
  SkinPixels p = Filled24(3, 3, 0);
  const TzFast24 view = BottomUp(p);
  view.WritePixel(2, 0, 0x123456);
  EXPECT_EQ(At(p, 2, 2), 0x123456);  // row 0 of the view is the last in memory
  EXPECT_EQ(view.ReadPixel(2, 0), 0x123456);
}

TEST(zFastPixelsTest, SumBindingTakesSmallerSizes) {
  SkinPixels a = Filled24(4, 3, 0);
  SkinPixels b = Filled24(2, 5, 0);
  // Of gives a view even for a 1-wide picture; it is BindBitmaps, through Bound, that rejects it
  // on either side.
  SkinPixels tiny = Filled24(1, 5, 0);
  TzFastSum24 sum;
  ASSERT_TRUE(sum.BindBitmaps(TzFast24::Of(a), TzFast24::Of(b)));
  // MinWidth is min(4, 2) and MinHeight is min(3, 5).
  EXPECT_EQ(sum.MinWidth, 2);
  EXPECT_EQ(sum.MinHeight, 3);
  EXPECT_FALSE(sum.BindBitmaps(TzFast24::Of(tiny), TzFast24::Of(b)));
  EXPECT_FALSE(sum.BindBitmaps(TzFast24::Of(a), TzFast24::Of(tiny)));
}

TEST(zFastPixelsTest, BlendRectTouchesOnlyItsRectangle) {
  // With Alpha 0, (0 + 127 * 255 + 127) shr 8 = 127 exactly, so 0x7F survives the blend.
  SkinPixels src = Filled24(4, 4, 0x7F7F7F);  // up to 127 alpha 0 gives the source exactly
  SkinPixels dst = Filled24(4, 4, 0x000000);
  TzFastSum24 sum;
  ASSERT_TRUE(sum.BindBitmaps(TzFast24::Of(src), BottomUp(dst)));
  sum.Alpha = 0;  // take the source
  // Destination x 1..2 of row 1, with exclusive ends. BlendRect takes the size from the
  // destination and never reads SrcX2 or SrcY2.
  sum.DstX1 = 1, sum.DstY1 = 1, sum.DstX2 = 3, sum.DstY2 = 2;
  sum.SrcX1 = 0, sum.SrcY1 = 0, sum.SrcX2 = 2, sum.SrcY2 = 1;
  sum.BlendRect();
  const TzFast24 view = BottomUp(dst);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool inside = y == 1 && (x == 1 || x == 2);
      EXPECT_EQ(view.ReadPixel(x, y), inside ? 0x7F7F7F : 0) << x << "," << y;
    }
}

TEST(zFastPixelsTest, BlendRectLeavingEitherPictureDoesNothing) {
  struct Case {
    int dstX1, dstY1, dstX2, dstY2, srcX1, srcY1;
  } cases[] = {{-1, 0, 2, 2, 0, 0}, {0, 0, 5, 2, 0, 0}, {0, 2, 2, 5, 0, 0}, {0, 0, 2, 2, 3, 0}, {0, 0, 2, 2, 0, -1}};
  // Each case breaks one bound check: a negative DstX1, DstX2 of 5 or DstY2 of 5 past 4, SrcX1 3
  // plus width 2 past 4, or a negative SrcY1. Without that check (1, 1) would become 127.
  for (const Case& c : cases) {
    SkinPixels src = Filled24(4, 4, 0x7F7F7F);
    SkinPixels dst = Filled24(4, 4, 0x000000);
    TzFastSum24 sum;
    ASSERT_TRUE(sum.BindBitmaps(TzFast24::Of(src), TzFast24::Of(dst)));
    sum.DstX1 = c.dstX1, sum.DstY1 = c.dstY1, sum.DstX2 = c.dstX2, sum.DstY2 = c.dstY2;
    sum.SrcX1 = c.srcX1, sum.SrcY1 = c.srcY1;
    sum.BlendRect();
    EXPECT_EQ(At(dst, 1, 1), 0) << c.dstX1 << "," << c.dstY1 << "," << c.srcX1 << "," << c.srcY1;
  }
}

}  // namespace
}  // namespace skin
