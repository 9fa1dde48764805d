/*
 * Checks the portable gradient code against hand-worked numbers: the parsing of ";"-separated text
 * in groups of five, the byte order of a colour, and the pixels the 24-bit painter writes for
 * vertical and horizontal bands. Filled, Stop and PixelAt build a picture of one byte value, build
 * a stop without parsing, and read a pixel back as an RGB colour from its blue, green and red
 * bytes. Each painting test fills a known background first, so untouched pixels can be told from
 * painted ones.
 */
#include "skin/engine/xGradient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Exceptions.h"

namespace skin {
namespace {

// Words 0 to 3 of each group of five become one stop, and the fifth word of each group is not
// stored.
TEST(xGradientTest, ParseGradientDataReadsGroupsOfFive) {
  const TxGradArray stops = ParseGradientData("15132390;13027014;100;0;0;13027014;13027014;0;0;0");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].Color1, 15132390);
  EXPECT_EQ(stops[0].Color2, 13027014);
  EXPECT_EQ(stops[0].Percent, 100);
  EXPECT_EQ(stops[0].Mode, 0);
  EXPECT_EQ(stops[1].Color1, 13027014);
  EXPECT_EQ(stops[1].Percent, 0);
}

// Each row gives a text, the expected stop count, and the first stop's Percent and Mode. "N/A" is
// one word, so 1 div 5 gives no groups and nothing is converted.
TEST(xGradientTest, ParseGradientDataEdgeCases) {
  const struct {
    const char* text;
    size_t count;
    int firstPercent;
    int firstMode;
  } cases[] = {
      {"N/A", 0, 0, 0},
      {"", 0, 0, 0},
      {" ", 0, 0, 0},
      {"1;2;250;1;0", 1, 100, 1},        // Percent above 100 is 100
      {"1;2;-1;0;0", 1, 255, 0},         // kept in 8 bits
      {"1;2;3;2;0;4;5;6;7", 1, 3, 2},    // an incomplete group is left out
      {"1;;2;;30;;0;;9", 1, 30, 0},      // empty words do not count
      {"1;2;3;4", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The -1 row expects 255 because the clamp only caps values above 100, and the cast to 8 bits
    // keeps the low byte of -1.
    const TxGradArray stops = ParseGradientData(c.text);
    ASSERT_EQ(stops.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(stops[0].Percent, c.firstPercent);
      EXPECT_EQ(stops[0].Mode, c.firstMode);
    }
  }
}

TEST(xGradientTest, ParseGradientDataRaisesOnAWordThatIsNotANumber) {
  EXPECT_THROW(ParseGradientData("1;2;x;0;0"), plat::EConvertError);
  // Here "N/A" is the first of five words, so it forms a group and is converted, unlike the
  // one-word text in the table.
  EXPECT_THROW(ParseGradientData("N/A;1;2;3;4"), plat::EConvertError);
  EXPECT_NO_THROW(ParseGradientData("1;2;3;0;junk"));  // the fifth word is read past
}

// TColor keeps red in the low byte and blue in bits 16 to 23, so 0x123456 has blue 0x12, and blue
// comes first.
TEST(xGradientTest, ColorToBGRBytes) {
  uint8_t bytes[3] = {};
  ColorToBGRBytes(0x123456, bytes);
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x56);
}

// Rebuilds a TColor from the memory order: px[2] (red) goes to the low byte and px[0] (blue) to
// the high byte.
TColor PixelAt(const SkinPixels& p, int x, int y) {
  const uint8_t* px = p.Row(y) + 3 * x;
  return px[2] | (px[1] << 8) | (px[0] << 16);
}

// Every byte is set, row padding included, which lets the clipping test check that padding stays
// untouched.
SkinPixels Filled(int width, int height, uint8_t value) {
  SkinPixels p = SkinPixels::Make(width, height, 24);
  std::fill(p.bits.begin(), p.bits.end(), value);
  return p;
}

// Builds a stop directly, so Percent can take values the parser would clamp. The cast keeps only
// the low 8 bits.
TxGradStop Stop(TColor c1, TColor c2, int percent, int mode) {
  TxGradStop s;
  s.Color1 = c1;
  s.Color2 = c2;
  s.Percent = static_cast<uint8_t>(percent);
  s.Mode = mode;
  return s;
}

// Empty arrays, modes 3 and -1, and mode 2 must leave every byte as it was, because the portable
// painter handles only modes 0 and 1.
TEST(xGradientTest, NothingToPaintLeavesThePicture) {
  const std::vector<TxGradArray> arrays = {ParseGradientData("N/A"), ParseGradientData(""),
                                           {Stop(0x112233, 0x445566, 100, 3)},
                                           {Stop(0x112233, 0x445566, 100, -1)},
                                           {Stop(0x112233, 0x445566, 100, 2)}};  // triangles: Windows only
  for (const TxGradArray& stops : arrays) {
    SkinPixels p = Filled(7, 5, 0xAB);
    const std::vector<uint8_t> before = p.bits;
    PaintGradient(p, {0, 0, 7, 5}, stops);
    EXPECT_EQ(p.bits, before);
  }
  // On a 32-bit picture, a nonzero stop colour would show if anything were written.
  SkinPixels p32 = SkinPixels::Make(4, 4, 32);
  PaintGradient(p32, {0, 0, 4, 4}, {Stop(0x112233, 0x112233, 100, 0)});
  EXPECT_EQ(p32.bits, std::vector<uint8_t>(p32.bits.size(), 0));
}

// Stop 0 ends at y = 0 + 50 * 100 / 100 = 50 and paints rows 0 to 50 in 50 steps. Stop 1 is last,
// so it runs from row 50 to row 99 in 49 steps and repaints row 50 with its Color1.
TEST(xGradientTest, TwoVerticalStopsShareTheirMiddleRow) {
  SkinPixels p = Filled(3, 100, 0);
  PaintGradient(p, {0, 0, 3, 100}, {Stop(0x000000, 0x000064, 50, 0), Stop(0xC80000, 0x000000, 50, 0)});
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(PixelAt(p, x, 0), 0x000000);
    EXPECT_EQ(PixelAt(p, x, 1), 0x000002);    // red steps by 100 / 50 rows
    // Row 49 is 49 steps of 2, which gives red 98 = 0x62.
    EXPECT_EQ(PixelAt(p, x, 49), 0x000062);
    EXPECT_EQ(PixelAt(p, x, 50), 0xC80000);   // stop 0 ended here, stop 1 painted over it
    EXPECT_EQ(PixelAt(p, x, 99), 0x000000);
  }
  // Stop 1 runs over 49 steps: row 51 is 200 - 200/49 = 195.9 -> 196 blue.
  EXPECT_EQ(PixelAt(p, 0, 51), 0xC40000);
}

// A single last stop over rows 0 to 2 gives 2 steps: green moves 0.5 and red 1.5 per row, and row
// 2 lands exactly on Color2.
TEST(xGradientTest, RunningColourRoundsHalfToEven) {
  SkinPixels p = Filled(1, 3, 0);
  PaintGradient(p, {0, 0, 1, 3}, {Stop(0x000000, 0x000103, 100, 0)});
  EXPECT_EQ(PixelAt(p, 0, 0), 0x000000);
  EXPECT_EQ(PixelAt(p, 0, 1), 0x000002);  // green 0.5 -> 0, red 1.5 -> 2
  EXPECT_EQ(PixelAt(p, 0, 2), 0x000103);
}

// The rectangle covers rows 5 to 19. Because the stop is last, its end is set to row 19 whatever
// Percent computes, so all three percents paint the same rows, and row 4 keeps the background.
TEST(xGradientTest, ASingleVerticalStopRunsToTheBottomWhateverItsPercent) {
  for (int percent : {0, 10, 100}) {
    SkinPixels p = Filled(2, 20, 0xEE);
    PaintGradient(p, {0, 5, 2, 20}, {Stop(0x0000FF, 0x0000FF, percent, 0)});
    EXPECT_EQ(PixelAt(p, 1, 4), 0xEEEEEE) << percent;
    EXPECT_EQ(PixelAt(p, 1, 5), 0x0000FF) << percent;
    EXPECT_EQ(PixelAt(p, 1, 19), 0x0000FF) << percent;
  }
}

// Stop 0 ends where it starts (y - y0 = 0) and is skipped. Stop 1 is last and covers rows 0 to 9.
TEST(xGradientTest, VerticalStopOfZeroPercentPaintsNothingOfItsOwn) {
  SkinPixels p = Filled(1, 10, 0);
  PaintGradient(p, {0, 0, 1, 10}, {Stop(0x0000FF, 0x0000FF, 0, 0), Stop(0x00FF00, 0x00FF00, 0, 0)});
  for (int y = 0; y < 10; ++y) EXPECT_EQ(PixelAt(p, 0, y), 0x00FF00) << y;
}

// The rectangle is clipped to 0,0,5,4. Five pixels take 15 bytes, so byte 15 of each row is
// padding.
TEST(xGradientTest, PaintingIsClippedToThePicture) {
  SkinPixels p = Filled(5, 4, 0xEE);  // rows padded to 16 bytes
  PaintGradient(p, {-3, -3, 50, 50}, {Stop(0x010203, 0x010203, 100, 0)});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelAt(p, x, y), 0x010203);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(p.Row(y)[15], 0xEE);  // padding untouched

  // Horizontal painting covers columns 1 to 2 (lastColumn = min(3, 5) - 1) and rows 1 to 2 (row <
  // 3).
  SkinPixels q = Filled(5, 4, 0xEE);
  PaintGradient(q, {1, 1, 3, 3}, {Stop(0x010203, 0x010203, 100, 1)});
  EXPECT_EQ(PixelAt(q, 1, 1), 0x010203);
  EXPECT_EQ(PixelAt(q, 2, 2), 0x010203);
  EXPECT_EQ(PixelAt(q, 0, 1), 0xEEEEEE);
  EXPECT_EQ(PixelAt(q, 3, 1), 0xEEEEEE);
  EXPECT_EQ(PixelAt(q, 1, 3), 0xEEEEEE);
  EXPECT_EQ(PixelAt(q, 1, 0), 0xEEEEEE);
}

// Only stops[0].Mode is read, so stop 1's mode 0 is ignored. Band 0 ends at round(50 * 1.0 + 0) =
// 50, and the last band runs from column 50 to 99.
TEST(xGradientTest, HorizontalStopsRunLeftToRightOnEveryRow) {
  SkinPixels p = Filled(100, 3, 0);
  PaintGradient(p, {0, 0, 100, 3}, {Stop(0x000000, 0x000064, 50, 1), Stop(0xC80000, 0x000000, 50, 0)});
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(PixelAt(p, 0, y), 0x000000);
    EXPECT_EQ(PixelAt(p, 1, y), 0x000002);
    EXPECT_EQ(PixelAt(p, 49, y), 0x000062);
    EXPECT_EQ(PixelAt(p, 50, y), 0xC80000);
    EXPECT_EQ(PixelAt(p, 99, y), 0x000000);
  }
}

TEST(xGradientTest, HorizontalBandEndsAreRoundedHalfToEven) {
  // 25% of 10 pixels is 2.5: the first band ends at column 2, not 3.
  SkinPixels p = Filled(10, 1, 0);
  // Stop 1 has Percent 0 but is last, so it still runs from column 2 to column 9.
  PaintGradient(p, {0, 0, 10, 1}, {Stop(0x000000, 0x0000FF, 25, 1), Stop(0x00FF00, 0x00FF00, 0, 0)});
  // Column 2 ends band 0 and starts band 1, and band 1 paints it last.
  EXPECT_EQ(PixelAt(p, 2, 0), 0x00FF00);
  EXPECT_EQ(PixelAt(p, 1, 0), 0x000080);  // 127.5 -> 128
  EXPECT_EQ(PixelAt(p, 0, 0), 0x000000);
}

}  // namespace
}  // namespace skin
