// Working bitmaps and the views of their scan lines.
#include <gtest/gtest.h>

#include "platform/gdi/Bitmap.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

// The 2 x 7 size and the 32-bit format must reach the bitmap made by CreateBitmapLike, so its
// width is checked through that copy.
TEST(zAlphaGraphicsWinTest, NewBitmapsAreDibsOfTheirDepth) {
  const auto b24 = NewBitmap24(5, 3);
  EXPECT_EQ(b24->PixelFormat(), plat::pf24bit);
  EXPECT_EQ(b24->HandleType(), plat::bmDIB);
  EXPECT_EQ(b24->Width(), 5);
  EXPECT_EQ(b24->Height(), 3);
  const auto b32 = NewBitmap32(2, 7);
  EXPECT_EQ(b32->PixelFormat(), plat::pf32bit);
  EXPECT_EQ(b32->Height(), 7);
  const auto like = CreateBitmapLike(*b32);
  EXPECT_EQ(like->PixelFormat(), plat::pf32bit);
  EXPECT_EQ(like->Width(), 2);
  EXPECT_EQ(like->Height(), 7);
}

// RowStride must equal the signed byte distance from row 0 to row 1, so a view also follows
// bitmaps whose rows lie bottom-up in memory.
TEST(zAlphaGraphicsWinTest, ViewOfBitmapRowsFollowsItsScanLines) {
  const auto bitmap = NewBitmap24(4, 3);
  TzFast24 view;
  ASSERT_TRUE(view.BindBitmap(bitmap.get()));
  EXPECT_EQ(view.FirstRow, bitmap->ScanLine(0));
  EXPECT_EQ(view.RowStride, static_cast<uint8_t*>(bitmap->ScanLine(1)) - static_cast<uint8_t*>(bitmap->ScanLine(0)));
  // A pixel written through the view must show up on the canvas, so the view writes into the
  // bitmap's own scan lines, not into a copy.
  view.WritePixel(3, 2, 0x123456);
  EXPECT_EQ(bitmap->Canvas().Pixels(3, 2), 0x123456);
  bitmap->Canvas().SetPixels(0, 1, 0x00FF80);
  // Rebinding through Of after the canvas drew lets ReadPixel see the canvas's change at (0, 1).
  view = TzFast24::Of(*bitmap);  // drawing is flushed before the rows are read
  EXPECT_EQ(view.ReadPixel(0, 1), 0x00FF80);
}

// A 24-bit view refuses the 32-bit bitmap, the 1 x 4 bitmap and null. A 32-bit view takes the
// 32-bit bitmap but also refuses the thin 24-bit one.
TEST(zAlphaGraphicsWinTest, BindingRejectsOtherFormatsAndSmallBitmaps) {
  const auto b32 = NewBitmap32(4, 4);
  const auto thin = NewBitmap24(1, 4);
  TzFast24 view24;
  EXPECT_FALSE(view24.BindBitmap(b32.get()));
  EXPECT_FALSE(view24.BindBitmap(thin.get()));
  EXPECT_FALSE(view24.BindBitmap(static_cast<plat::TBitmap*>(nullptr)));
  TzFast32 view32;
  EXPECT_TRUE(view32.BindBitmap(b32.get()));
  EXPECT_FALSE(view32.BindBitmap(thin.get()));
}

// Both bitmaps are filled white, so only the blend's rounding decides the result. At weight 255 it
// gives 0xFEFEFE, one step short of 0xFFFFFF, and this value pins that rounding.
TEST(zAlphaGraphicsWinTest, BlendOnBitmapsGivesTheGoldenBytes) {
  const auto dst = NewBitmap24(3, 3);
  const auto src = NewBitmap24(3, 3);
  dst->Canvas().Brush().SetColor(0xFFFFFF);
  dst->Canvas().FillRect(plat::TRect{0, 0, 3, 3});
  src->Canvas().Brush().SetColor(0xFFFFFF);
  src->Canvas().FillRect(plat::TRect{0, 0, 3, 3});
  BlendBitmaps(TzFast24::Of(*dst), TzFast24::Of(*src), 255);
  EXPECT_EQ(dst->Canvas().Pixels(2, 2), 0xFEFEFE);
}

}  // namespace
}  // namespace skin
