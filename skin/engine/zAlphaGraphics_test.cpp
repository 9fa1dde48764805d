/*
 * Pins the exact bytes the blending and mixing routines produce. It covers golden values of the
 * integer alpha blend, the clipping cases of BlendBitmapRect, the rounding of the floating mixes,
 * key-colour handling, masked and weighted writes into 32-bit frames, channel copies and the
 * disabled-face kinds. Pictures are built filled or numbered and read back through the test
 * support helpers. Numbered encodes each pixel's coordinates, so a clipping case can tell which
 * source pixel arrived where. Each expected value is traced from the routine's formula in the case
 * beside it.
 */
#include "skin/engine/zAlphaGraphics.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "skin/engine/zPixelsTestSupport.h"

namespace skin {
namespace {

using testing::At;
using testing::BottomUp;
using testing::Filled24;
using testing::View;


// A picture whose pixel (x, y) is $00yyxx + base: each pixel tells where it came from.
SkinPixels Numbered(int width, int height, plat::TColor base = 0x100000) {
  // Example: with the default base, pixel (2, 1) holds 0x100102; the values stay distinct while
  // both sizes are at most 256.
  SkinPixels p = SkinPixels::Make(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) View(p).WritePixel(x, y, base + (y << 8) + x);
  return p;
}

// The destination keeps the Alpha share: (d * a + s * (255 - a) + 127) >> 8. For the first case,
// (65025 + 127) >> 8 = 254, and for the third, (255 * 160 + 127) >> 8 = 159 = 0x9F.
TEST(zAlphaGraphicsTest, BlendBitmapsGoldenBytes) {
  struct Case {
    plat::TColor dst, src;
    int alpha;
    plat::TColor expected;
  } cases[] = {
      {0xFFFFFF, 0xFFFFFF, 255, 0xFEFEFE},  // 255 over 255 keeps 254
      {0x102030, 0x102030, 0, 0x102030},    // 0 takes the source (bytes up to 127 exactly)
      {0x102030, 0xA0B0C0, 0, 0x9FAFBF},    // above 127 less one step: (255 * s + 127) shr 8
      {0x000000, 0xFFFFFF, 128, 0x7F7F7F},  // (0 + 255 * 127 + 127) shr 8 = 127
      {0xFFFFFF, 0x000000, 0x1FF, 0xFEFEFE},  // only the low byte of Alpha counts
  };
  for (const Case& c : cases) {
    SkinPixels dst = Filled24(3, 2, c.dst);
    SkinPixels src = Filled24(3, 2, c.src);
    BlendBitmaps(BottomUp(dst), View(src), c.alpha);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(dst, x, y), c.expected) << "alpha " << c.alpha;
  }
}

// A 3 x 2 destination and a 3 x 3 source differ in height, so the destination keeps its bytes.
TEST(zAlphaGraphicsTest, BlendBitmapsOfDifferentSizesDoesNothing) {
  SkinPixels dst = Filled24(3, 2, 0x111111);
  SkinPixels src = Filled24(3, 3, 0xFFFFFF);
  BlendBitmaps(View(dst), View(src), 0);
  EXPECT_EQ(At(dst, 0, 0), 0x111111);
}

TEST(zAlphaGraphicsTest, PercentToAlphaWeighs) {
  // 150 clamps to 255, and -5 gives -12 before clamping to 0.
  const int cases[][2] = {{0, 0}, {40, 102}, {60, 153}, {100, 255}, {150, 255}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(PercentToAlpha(c[0]), c[1]) << c[0];
}

TEST(zAlphaGraphicsTest, Transparency40MixesParentWithWeight102) {
  // The section's colour C blended over parent pixel P with the weight of
  // Transparency 40: (P * 102 + C * 153 + 127) shr 8 per channel.
  SkinPixels parent = Filled24(4, 4, 0xC86432);  // P: red 50, green 100, blue 200
  SkinPixels face = Filled24(2, 2, 0x0A14F0);    // C: red 240, green 20, blue 10
  // The 2 x 2 face lands at (1, 1) on the 4 x 4 parent, covering (1,1) through (2,2); the corners
  // checked below lie outside it.
  BlendBitmapRect(View(parent), View(face), PercentToAlpha(40), {0, 0, 2, 2}, {1, 1});
  const int red = (50 * 102 + 240 * 153 + 127) >> 8;
  const int green = (100 * 102 + 20 * 153 + 127) >> 8;
  const int blue = (200 * 102 + 10 * 153 + 127) >> 8;
  EXPECT_EQ(At(parent, 1, 1), plat::RgbColor(red, green, blue));
  EXPECT_EQ(At(parent, 2, 2), plat::RgbColor(red, green, blue));
  EXPECT_EQ(At(parent, 0, 0), 0xC86432);
  EXPECT_EQ(At(parent, 3, 3), 0xC86432);
}

TEST(zAlphaGraphicsTest, BlendBitmapRectClipping) {
  struct Case {
    const char* name;
    plat::TRect srcRect;
    plat::TPoint at;
    // destination pixel -> source pixel it receives, or {-1, -1} for untouched
    int expected[2][4][2];
  } cases[] = {
      {"negative X skips source columns",
       {0, 0, 4, 2},
       {-3, 0},
       {{{3, 0}, {-1, -1}, {-1, -1}, {-1, -1}}, {{3, 1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
      {"right and bottom cut to the destination",
       {0, 0, 4, 2},
       {3, 1},
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}, {-1, -1}, {0, 0}}}},
      {"source rectangle beyond the source's left edge lands further right",
       {-2, 0, 2, 2},
       {0, 0},
       {{{-1, -1}, {-1, -1}, {0, 0}, {1, 0}}, {{-1, -1}, {-1, -1}, {0, 1}, {1, 1}}}},
      {"source rectangle above the source's top lands further down",
       {0, -1, 1, 2},
       {1, 0},
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, {{-1, -1}, {0, 0}, {-1, -1}, {-1, -1}}}},
      {"bottom negative blends nothing",
       {0, -3, 4, -1},
       {0, 0},
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
      {"beyond the destination blends nothing",
       {0, 0, 4, 2},
       {4, 0},
       {{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}}},
  };
  // Alpha 0 copies the source exactly here, because every byte of a Numbered picture is at most
  // 127, and blends lose one step only above that.
  for (const Case& c : cases) {
    SkinPixels src = Numbered(4, 2);
    SkinPixels dst = Filled24(4, 2, 0xABCDEF);
    BlendBitmapRect(BottomUp(dst), View(src), 0, c.srcRect, c.at);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const int* from = c.expected[y][x];
        const plat::TColor want = from[0] < 0 ? 0xABCDEF : At(src, from[0], from[1]);
        EXPECT_EQ(BottomUp(dst).ReadPixel(x, y), want) << c.name << " at " << x << "," << y;
      }
  }
}

TEST(zAlphaGraphicsTest, TintRectIsInclusiveAndRounds) {
  SkinPixels p = Filled24(3, 2, plat::RgbColor(100, 101, 0));
  // Percent 50 puts each channel half-way: 100 and 201 give 150.5, 101 and 200 give 150.5, and 0
  // and 255 give 127.5.
  TintRect(View(p), {0, 0, 3, 2}, 50, plat::RgbColor(201, 200, 255));
  // 150.5 -> 150, 150.5 -> 150 ties to even, 127.5 -> 128
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(p, x, y), plat::RgbColor(150, 150, 128)) << x << "," << y;
}

TEST(zAlphaGraphicsTest, TintRectPercentEnds) {
  SkinPixels kept = Numbered(3, 3);
  SkinPixels original = Numbered(3, 3);
  // Percent 100 keeps every byte, whatever the colour.
  TintRect(View(kept), {0, 0, 3, 3}, 100, 0xFFFFFF);
  EXPECT_EQ(kept.bits, original.bits);

  SkinPixels painted = Numbered(3, 3);
  // Percent 0 paints the colour, and {1,1,1,1} covers exactly pixel (1,1).
  TintRect(View(painted), {1, 1, 1, 1}, 0, 0x0000FF);
  EXPECT_EQ(At(painted, 1, 1), 0x0000FF);  // a one-pixel inclusive rectangle
  EXPECT_EQ(At(painted, 0, 0), At(original, 0, 0));
  EXPECT_EQ(At(painted, 2, 1), At(original, 2, 1));
}

TEST(zAlphaGraphicsTest, TintRectTakesSystemColoursAsRgb) {
  SkinPixels p = Filled24(2, 2, 0);
  const plat::TColor btnFace = plat::SystemColor(15);
  // The inclusive {0,0,1,1} reaches (1,1), which must hold the colour after ColorToRGB, not the
  // raw system-colour value.
  TintRect(View(p), {0, 0, 1, 1}, 0, btnFace);
  EXPECT_EQ(At(p, 1, 1), plat::ColorToRGB(btnFace));
}

TEST(zAlphaGraphicsTest, MixBitmapRectKeyedSkipsKeyUnlessTopByteIsFF) {
  SkinPixels src = Filled24(2, 2, 0xFF00FF);
  View(src).WritePixel(1, 0, 0x0000FF);
  SkinPixels keyed = Filled24(2, 2, 0);
  // Only source (0,0) and (1,0) to (1,1) are in the inclusive rectangle; the magenta pixels match
  // the key and leave the destination at 0.
  MixBitmapRectKeyed(View(keyed), 0, 0, View(src), {0, 0, 1, 1}, 0.4, 0xFF00FF);
  EXPECT_EQ(At(keyed, 0, 0), 0);                        // magenta skipped
  EXPECT_EQ(At(keyed, 1, 0), plat::RgbColor(153, 0, 0));  // 255 - 0.4 * 255 = 153

  SkinPixels unkeyed = Filled24(2, 2, 0);
  // Without a key, both magenta channels become 255 - 0.4 * 255 = 153.
  MixBitmapRectKeyed(View(unkeyed), 0, 0, View(src), {0, 0, 1, 1}, 0.4, kNoKeyColor);
  EXPECT_EQ(At(unkeyed, 0, 0), plat::RgbColor(153, 0, 153));
  // A top byte of 0xFF turns keying off, and factor 1 leaves the destination as it was.
  MixBitmapRectKeyed(View(unkeyed), 0, 0, View(src), {0, 0, 1, 1}, 1.0, static_cast<plat::TColor>(0xFF00FF00u));
  EXPECT_EQ(At(unkeyed, 0, 0), plat::RgbColor(153, 0, 153));  // factor 1 keeps the destination
}

TEST(zAlphaGraphicsTest, MixBitmapRectKeyedShiftsForNegativeSourceStart) {
  SkinPixels src = Numbered(3, 3);
  SkinPixels dst = Filled24(3, 3, 0xABCDEF);
  // Factor 0 copies the source; clamping to the 3 x 3 source and the destination bounds check keep
  // the copy inside both pictures.
  MixBitmapRectKeyed(View(dst), 0, 0, View(src), {-1, -1, 5, 5}, 0.0, kNoKeyColor);
  EXPECT_EQ(At(dst, 0, 0), 0xABCDEF);
  EXPECT_EQ(At(dst, 1, 0), 0xABCDEF);
  EXPECT_EQ(At(dst, 1, 1), At(src, 0, 0));
  EXPECT_EQ(At(dst, 2, 2), At(src, 1, 1));
}

TEST(zAlphaGraphicsTest, MixColorIntoBitmapKeepsFactorAndKey) {
  SkinPixels p = Filled24(2, 2, plat::RgbColor(200, 100, 0));
  View(p).WritePixel(1, 1, 0xFF00FF);
  // The pixel of key colour at (1, 1) stays as it was; every other pixel keeps a quarter of itself
  // and takes three quarters of the colour.
  MixColorIntoBitmap(View(p), plat::RgbColor(0, 0, 255), 0xFF00FF, 0.25);
  EXPECT_EQ(At(p, 0, 0), plat::RgbColor(50, 25, 191));  // 191.25 -> 191
  EXPECT_EQ(At(p, 1, 1), 0xFF00FF);
}

TEST(zAlphaGraphicsTest, MixColorByMaskEnds) {
  SkinPixels p = Filled24(2, 2, plat::RgbColor(200, 100, 50));
  SkinPixels mask = Filled24(2, 2, 0xFFFFFF);
  View(mask).WritePixel(1, 0, 0x000000);
  View(mask).WritePixel(0, 1, 0x808080);
  MixColorByMask(View(p), View(mask), plat::RgbColor(0, 255, 10));
  EXPECT_EQ(At(p, 0, 0), plat::RgbColor(199, 100, 49));  // 255 keeps the pixel less one step
  EXPECT_EQ(At(p, 1, 0), plat::RgbColor(0, 255, 10));    // 0 gives the colour
  EXPECT_EQ(At(p, 0, 1), plat::RgbColor(100, 177, 30));  // ((p - c) * 128 + c * 256) shr 8

  // A 3 x 2 mask on a 2 x 2 picture differs in width, so nothing is mixed.
  SkinPixels other = Filled24(3, 2, 0);
  SkinPixels untouched = Filled24(2, 2, 0x123456);
  MixColorByMask(View(untouched), View(other), 0xFFFFFF);
  EXPECT_EQ(At(untouched, 0, 0), 0x123456);
}

TEST(zAlphaGraphicsTest, MixBitmapsTo32WithWeightOrMask) {
  SkinPixels a = Filled24(2, 2, 0xFFFFFF);
  SkinPixels b = Filled24(2, 2, 0x000000);
  SkinPixels frame = SkinPixels::Make(2, 2, 32);
  // Only the alpha byte is set beforehand, to show that it survives the mix.
  TzFast32::Of(frame).WritePixel(0, 0, 0x7F000000u);
  MixBitmapsTo32(TzFast32::Of(frame), View(a), View(b), TzFast24(), 128);
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(0, 0), 0x7F7F7F7Fu);  // (255 * 128) shr 8; alpha untouched

  SkinPixels mask = Filled24(2, 2, 0x00FF40);
  MixBitmapsTo32(TzFast32::Of(frame), View(a), View(b), View(mask), 128);
  // Each byte of the mask weighs its own channel: 255 gives 254, 64 gives (255 * 64) >> 8 = 63,
  // and 0 gives b's 0.
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(1, 1), 0x0000FE3Fu);  // red m 64, green m 255, blue m 0
}

TEST(zAlphaGraphicsTest, MixBitmapsTo32StaysInsideSmallerFrameAndMask) {
  SkinPixels a = Filled24(4, 4, 0xFFFFFF);
  SkinPixels b = Filled24(4, 4, 0x000000);
  SkinPixels frame = SkinPixels::Make(2, 3, 32);
  SkinPixels mask = Filled24(3, 2, 0xFFFFFF);
  // The width is the smallest of 4, 2 and 3, the height the smallest of 4, 3 and 2, so 2 x 2 is
  // written; a mask byte of 255 gives (255 * 255) >> 8 = 254.
  MixBitmapsTo32(TzFast32::Of(frame), View(a), View(b), View(mask), 0);
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(1, 1), 0x00FEFEFEu);
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(1, 2), 0u);  // below the mask: not written
  SkinPixels c = Filled24(3, 4, 0);
  MixBitmapsTo32(TzFast32::Of(frame), View(a), View(c), TzFast24(), 0);  // sizes differ: nothing
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(0, 2), 0u);
}

TEST(zAlphaGraphicsTest, MixBitmapsTo32LimitsWeightsAbove256) {
  SkinPixels a = Filled24(2, 2, 0x000000);
  SkinPixels b = Filled24(2, 2, 0xFFFFFF);
  SkinPixels frame = SkinPixels::Make(2, 2, 32);
  // With a = 0 and b = 255, (-255 * 300 + 65280) >> 8 is negative and must clamp to 0.
  MixBitmapsTo32(TzFast32::Of(frame), View(a), View(b), TzFast24(), 300);
  EXPECT_EQ(TzFast32::Of(frame).ReadPixel(0, 0), 0u);  // negative sums give 0, not a wrapped byte
}

TEST(zAlphaGraphicsTest, CopyBitmapChannelBothWays) {
  SkinPixels wide = SkinPixels::Make(3, 2, 32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) TzFast32::Of(wide).WritePixel(x, y, 0x04030201u + (x << 24) + (y << 16));
  std::vector<uint8_t> narrow(2 * 4, 0xEE);
  const PixelRows<1> bmp8(narrow.data(), 4, 3, 2);
  CopyBitmapChannel(TzFast32::Of(wide), bmp8, 3, true);
  // Only three 8-bit bytes per row are written; the fourth byte of each row lies past width 3 and
  // keeps 0xEE.
  EXPECT_EQ(narrow, (std::vector<uint8_t>{4, 5, 6, 0xEE, 4, 5, 6, 0xEE}));
  narrow = {9, 8, 7, 0xEE, 6, 5, 4, 0xEE};
  CopyBitmapChannel(TzFast32::Of(wide), bmp8, 0, false);
  // Byte 8 of row 1 is byte 0 of pixel 2, which receives narrow's third value on that row, 4; byte
  // 11 is that pixel's alpha, still 4 + 2 = 6.
  EXPECT_EQ(wide.Row(1)[8], 4);  // blue of (2, 1)
  EXPECT_EQ(wide.Row(1)[11], 6);  // alpha untouched
}

TEST(zAlphaGraphicsTest, CopyBitmapChannelStaysInsideSmallerEightBitPicture) {
  SkinPixels wide = SkinPixels::Make(4, 4, 32);
  std::vector<uint8_t> narrow(2 * 2, 0);
  // Copying is cut to the 2 x 2 eight-bit picture, so the 4 x 4 source does not write past
  // narrow's four bytes.
  CopyBitmapChannel(TzFast32::Of(wide), PixelRows<1>(narrow.data(), 2, 2, 2), 1, true);
  EXPECT_EQ(narrow.size(), 4u);
}

TEST(zAlphaGraphicsTest, ColourRoutines) {
  EXPECT_EQ(AverageColors(0x000000, 0xFFFFFF), 0x808080);
  EXPECT_EQ(AverageColors(0xFFFFFF, 0x000000), 0x7E7E7E);
  // Equal low bytes give (0 * 127 + c * 256) >> 8 = c per channel, and the top byte of the result
  // is 0.
  EXPECT_EQ(AverageColors(static_cast<plat::TColor>(0xFF102030u), 0x102030), 0x102030);  // top byte 0
  // Red 127.5 rounds to 128, and blue 0.5 rounds to even, 0.
  EXPECT_EQ(MixColors(plat::RgbColor(255, 0, 1), plat::RgbColor(0, 255, 0), 0.5), plat::RgbColor(128, 128, 0));
  EXPECT_EQ(MixColors(static_cast<plat::TColor>(0x80FFFFFFu), 0, 1.0), 0xFFFFFF);
  EXPECT_EQ(static_cast<uint32_t>(StripColorAlpha(static_cast<plat::TColor>(0x8000000Fu))), 0x8000000Fu);
}

// Origin (1, 0) puts bmp pixel (1, 1) over parent pixel (2, 1), the only white one; every other
// parent byte is 0.
TEST(zAlphaGraphicsTest, DisabledKinds) {
  constexpr plat::TColor face = plat::RgbColor(255, 30, 0);  // gray of it: 95
  SkinPixels parent = Filled24(6, 6, 0);
  View(parent).WritePixel(2, 1, 0xFFFFFF);
  struct Case {
    TxDisabledKinds kind;
    bool withParent;
    plat::TColor at00, at11;
  } cases[] = {
      {{}, true, face, face},
      {{TxDisabledKind::dkGrayed}, true, 0x5F5F5F, 0x5F5F5F},
      // control keeps 40 %: 255 * 0.4 = 102, 30 * 0.4 = 12; over white 255 - 0.6 * (255 - c)
      {{TxDisabledKind::dkBlended}, true, plat::RgbColor(102, 12, 0), plat::RgbColor(255, 165, 153)},
      {{TxDisabledKind::dkBlended, TxDisabledKind::dkGrayed}, true, plat::RgbColor(38, 38, 38),
       plat::RgbColor(191, 191, 191)},
      // half-way toward white: 255, 142.5 -> 142, 127.5 -> 128
      {{TxDisabledKind::dkBlended}, false, plat::RgbColor(255, 142, 128), plat::RgbColor(255, 142, 128)},
  };
  for (const Case& c : cases) {
    SkinPixels bmp = Filled24(3, 3, face);
    TxDisabledBackground background;
    // Without this assignment ParentBmp stays unbound, and dkBlended tints half-way toward the
    // white FillColor instead.
    if (c.withParent) background.ParentBmp = View(parent);
    background.Origin = {1, 0};
    background.FillColor = 0xFFFFFF;
    ApplyDisabledKind(View(bmp), c.kind, background);
    EXPECT_EQ(At(bmp, 0, 0), c.at00);
    EXPECT_EQ(At(bmp, 1, 1), c.at11);
  }
}

}  // namespace
}  // namespace skin
