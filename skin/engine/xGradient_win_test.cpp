/*
 * Checks the Windows overload of PaintGradient on real bitmaps: mode 2 through the triangle mesh,
 * modes 0 and 1 against the portable painter, and a bitmap of another pixel format. Bitmap24 makes
 * a bitmap of the given format filled with one colour through its canvas. PixelAt flushes pending
 * GDI drawing before reading a scan line. Near lets each channel differ by a tolerance, which is
 * used for the colours the system's triangle fill interpolates.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "skin/engine/xGradient.h"

namespace skin {
namespace {

// Builds a stop directly, so any Percent and Mode can be given. The cast keeps the low 8 bits of
// Percent.
TxGradStop Stop(TColor c1, TColor c2, int percent, int mode) {
  TxGradStop s;
  s.Color1 = c1;
  s.Color2 = c2;
  s.Percent = static_cast<uint8_t>(percent);
  s.Mode = mode;
  return s;
}

// A 24-bit bitmap filled with one colour.
std::unique_ptr<plat::TBitmap> Bitmap24(int width, int height, TColor fill, plat::TPixelFormat format = plat::pf24bit) {
  auto bmp = std::make_unique<plat::TBitmap>();
  bmp->SetPixelFormat(format);
  bmp->SetSize(width, height);
  bmp->Canvas().Brush().SetColor(fill);
  bmp->Canvas().FillRect({0, 0, width, height});
  return bmp;
}

TColor PixelAt(plat::TBitmap& bmp, int x, int y) {
  // GdiFlush makes drawing that is still queued reach the bits before they are read.
  GdiFlush();
  const uint8_t* px = static_cast<const uint8_t*>(bmp.ScanLine(y)) + 3 * x;
  return px[2] | (px[1] << 8) | (px[0] << 16);
}

// Compares red, green and blue one at a time, so a tolerance of 16 allows up to 16 on each channel
// separately.
bool Near(TColor a, TColor b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// With one stop, all five vertices take its Color1 and Color2 is not used, so every pixel must be
// exactly 0x3366CC.
TEST(xGradientWinTest, TriangleMeshWithOneStopFillsOneColour) {
  auto bmp = Bitmap24(20, 16, 0x000000);
  PaintGradient(*bmp, {0, 0, 20, 16}, {Stop(0x3366CC, 0x000000, 100, 2)});
  int others = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) others += PixelAt(*bmp, x, y) != 0x3366CC;
  EXPECT_EQ(others, 0);
}

// The vertices are top-left, centre (0 + 41 / 2 = 20), top-right, bottom-right and bottom-left, in
// stop order. Only the first stop's mode selects the mesh.
TEST(xGradientWinTest, TriangleMeshTakesEachVertexColourFromItsStop) {
  auto bmp = Bitmap24(41, 41, 0x000000);
  const TxGradArray stops = {Stop(0x0000FF, 0, 0, 2), Stop(0x808080, 0, 0, 0), Stop(0x00FF00, 0, 0, 0),
                             Stop(0xFF0000, 0, 0, 0), Stop(0x00FFFF, 0, 0, 0)};
  PaintGradient(*bmp, {0, 0, 41, 41}, stops);
  EXPECT_TRUE(Near(PixelAt(*bmp, 0, 0), 0x0000FF, 16)) << std::hex << PixelAt(*bmp, 0, 0);
  EXPECT_TRUE(Near(PixelAt(*bmp, 20, 20), 0x808080, 16)) << std::hex << PixelAt(*bmp, 20, 20);
  EXPECT_TRUE(Near(PixelAt(*bmp, 40, 0), 0x00FF00, 16)) << std::hex << PixelAt(*bmp, 40, 0);
  EXPECT_TRUE(Near(PixelAt(*bmp, 40, 40), 0xFF0000, 16)) << std::hex << PixelAt(*bmp, 40, 40);
  EXPECT_TRUE(Near(PixelAt(*bmp, 0, 40), 0x00FFFF, 16)) << std::hex << PixelAt(*bmp, 0, 40);
}

// Vertices 1 to 4 have no stop beyond index 1, so each copies the previous colour. The centre and
// the three other corners all become 0xFF0000.
TEST(xGradientWinTest, TriangleVertexWithoutAStopTakesThePreviousColour) {
  auto bmp = Bitmap24(41, 41, 0x000000);
  PaintGradient(*bmp, {0, 0, 41, 41}, {Stop(0x0000FF, 0, 0, 2), Stop(0xFF0000, 0, 0, 0)});
  EXPECT_TRUE(Near(PixelAt(*bmp, 0, 0), 0x0000FF, 16)) << std::hex << PixelAt(*bmp, 0, 0);
  EXPECT_TRUE(Near(PixelAt(*bmp, 40, 0), 0xFF0000, 16)) << std::hex << PixelAt(*bmp, 40, 0);
  EXPECT_TRUE(Near(PixelAt(*bmp, 40, 40), 0xFF0000, 16)) << std::hex << PixelAt(*bmp, 40, 40);
  EXPECT_TRUE(Near(PixelAt(*bmp, 0, 40), 0xFF0000, 16)) << std::hex << PixelAt(*bmp, 0, 40);
}

// The bitmap's bottom-up rows get the same pixels as a top-down picture.
TEST(xGradientWinTest, BandsOnABitmapMatchThePortablePainter) {
  // The second array is horizontal only through its first stop's Mode of 1.
  const TxGradArray arrays[] = {
      {Stop(0x102030, 0xF0E0D0, 30, 0), Stop(0x00FF00, 0x0000FF, 40, 0), Stop(0xFFFFFF, 0x000000, 10, 0)},
      {Stop(0x102030, 0xF0E0D0, 30, 1), Stop(0x00FF00, 0x0000FF, 40, 0), Stop(0xFFFFFF, 0x000000, 10, 0)},
  };
  const TRect r{3, 2, 30, 25};
  for (const TxGradArray& stops : arrays) {
    SCOPED_TRACE(stops[0].Mode);
    auto bmp = Bitmap24(33, 27, 0x000000);
    SkinPixels pixels = SkinPixels::Make(33, 27, 24);
    PaintGradient(*bmp, r, stops);
    PaintGradient(pixels, r, stops);
    int differing = 0;
    for (int y = 0; y < 27; ++y)
      for (int x = 0; x < 33; ++x) {
        const uint8_t* px = pixels.Row(y) + 3 * x;
        differing += PixelAt(*bmp, x, y) != (px[2] | (px[1] << 8) | (px[0] << 16));
      }
    EXPECT_EQ(differing, 0);
    // The band's first pixel at r's top-left corner gets exactly Color1, with no rounding.
    EXPECT_EQ(PixelAt(*bmp, 3, 2), 0x102030);
  }
}

TEST(xGradientWinTest, BandsLeaveABitmapOfAnotherFormatAlone) {
  // The pixel-format check returns before any painting, so the 32-bit bitmap stays black.
  auto bmp = Bitmap24(8, 8, 0x000000, plat::pf32bit);
  PaintGradient(*bmp, {0, 0, 8, 8}, {Stop(0x0000FF, 0x0000FF, 100, 0)});
  EXPECT_EQ(bmp->Canvas().Pixels(3, 3), 0x000000);
  auto one = Bitmap24(4, 1, 0x000000);  // a single row
  // One last horizontal stop over columns 0 to 3 takes 3 steps, so the end columns get exactly
  // Color1 and Color2.
  PaintGradient(*one, {0, 0, 4, 1}, {Stop(0x0000FF, 0x00FF00, 100, 1)});
  EXPECT_EQ(PixelAt(*one, 0, 0), 0x0000FF);
  EXPECT_EQ(PixelAt(*one, 3, 0), 0x00FF00);
}

}  // namespace
}  // namespace skin
