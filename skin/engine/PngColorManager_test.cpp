/*
 * gtest cases for TColorManager cover the gamma table, masked row conversion, refused conversions,
 * palette spreading and the pixel-format mapping. Each case builds a fresh manager and sets its
 * public fields directly, so the converter is chosen on the first ConvertPixelRow call.
 */
#include "skin/engine/PngColorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gdi/Color.h"

namespace skin {
namespace {

using plat::RgbColor;

// (128/255)^(1/2.2) x 255 = 186.4, which rounds to 186.
TEST(PngColorManager, GammaOfOneAndScreenGammaMapsHalfTo186) {
  TColorManager colors;
  colors.BuildGammaMap(1.0f, 2.2f);
  EXPECT_EQ(colors.GammaMap(0), 0);
  EXPECT_EQ(colors.GammaMap(128), 186);
  EXPECT_EQ(colors.GammaMap(255), 255);
}

TEST(PngColorManager, FileGammaOfAPngWrittenForTheScreenIsNearlyLinear) {
  TColorManager colors;
  // 0.45455 x 2.2 is almost exactly 1, so the exponent is about 1 and each entry stays within 1 of
  // its index.
  colors.BuildGammaMap(45455 / 100000.0f, 2.2f);
  for (int i = 0; i < 256; ++i) EXPECT_LE(std::abs(colors.GammaMap(static_cast<uint8_t>(i)) - i), 1) << i;
}

TEST(PngColorManager, GammaValuesNotAboveZeroFallBackToOneAndScreen) {
  TColorManager colors;
  // Both values fall back to the defaults, so the table matches the one built at creation.
  colors.BuildGammaMap(0.0f, -1.0f);
  EXPECT_EQ(colors.FileGamma(), 1.0f);
  EXPECT_EQ(colors.GammaMap(128), 186);
}

TEST(PngColorManager, SmallSourcesGetAGammaTableOfTheTargetSize) {
  TColorManager colors;
  colors.SourceSampleBits = 2;
  colors.TargetSampleBits = 4;
  // Rebuilt after the bit sizes change, so sourceTop is 15.
  colors.BuildGammaMap(1.0f, 2.2f);
  // Entries 0..15 on a 0..15 scale; (8/15)^(1/2.2) x 15 = 11.2.
  EXPECT_EQ(colors.GammaMap(15), 15);
  EXPECT_EQ(colors.GammaMap(8), 11);
  // Entries above keep the table built at creation (8 bits in and out).
  EXPECT_EQ(colors.GammaMap(128), 186);
}

TEST(PngColorManager, TwoBitGreyWidensToFourBitsAndAGreyRampShowsIt) {
  TColorManager colors;
  colors.SourceScheme = SchemeGrey;
  colors.TargetScheme = SchemeGrey;
  colors.SourceSampleCount = colors.TargetSampleCount = 1;
  colors.SourceSampleBits = 2;
  colors.TargetSampleBits = 4;
  const uint8_t source[] = {0b00011011};  // 0, 1, 2, 3
  uint8_t target[2] = {0, 0};
  // Each 2-bit value v widens to 5v and is packed two per byte, high nibble first: 0 and 5 give
  // 0x05, 10 and 15 give 0xAF.
  colors.ConvertPixelRow(source, 0xFF, 4, target);
  EXPECT_EQ(target[0], 0x05);  // 0, 5
  EXPECT_EQ(target[1], 0xAF);  // 10, 15
  // 4 target bits give 16 levels in steps of 17.
  const std::vector<plat::TColor> ramp = colors.MakeGrayPalette();
  ASSERT_EQ(ramp.size(), 16u);
  EXPECT_EQ(ramp[0], RgbColor(0, 0, 0));
  EXPECT_EQ(ramp[5], RgbColor(85, 85, 85));
  EXPECT_EQ(ramp[10], RgbColor(170, 170, 170));
  EXPECT_EQ(ramp[15], RgbColor(255, 255, 255));
}

TEST(PngColorManager, MaskFillsOnlyItsPixelsAndLeavesTheOthers) {
  TColorManager colors;
  colors.SourceScheme = colors.TargetScheme = SchemeIndexed;
  colors.SourceSampleCount = colors.TargetSampleCount = 1;
  colors.SourceSampleBits = colors.TargetSampleBits = 8;
  const uint8_t source[] = {1, 2, 3, 4};
  uint8_t target[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // 0xAA sets pixels 0, 2, 4 and 6, which take source pixels 1 to 4 in order; the clear pixels
  // keep 9.
  colors.ConvertPixelRow(source, 0xAA, 8, target);
  EXPECT_EQ(std::vector<uint8_t>(target, target + 8), (std::vector<uint8_t>{1, 9, 2, 9, 3, 9, 4, 9}));

  // Packed 4-bit targets keep the other nibble of a byte they write into.
  colors.SourceSampleBits = colors.TargetSampleBits = 4;
  const uint8_t nibbles[] = {0x12, 0x34};
  uint8_t packed[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // 0x55 sets the odd pixels, each a low nibble, so each byte keeps its high F and gets 1 to 4
  // below.
  colors.ConvertPixelRow(nibbles, 0x55, 8, packed);
  EXPECT_EQ(std::vector<uint8_t>(packed, packed + 4), (std::vector<uint8_t>{0xF1, 0xF2, 0xF3, 0xF4}));
}

TEST(PngColorManager, SixteenBitRgbaBecomesBgraScaledDownTruncating) {
  TColorManager colors;
  colors.SourceScheme = SchemeRgba;
  colors.TargetScheme = SchemeBgra;
  colors.SourceSampleCount = colors.TargetSampleCount = 4;
  colors.SourceSampleBits = 16;
  colors.TargetSampleBits = 8;
  // FlagByteSwap makes the first byte of each sample the high one. Blue 0x8080 is 32896 x 255 /
  // 65535 = 128 exactly. The output is ordered blue, green, red, alpha.
  colors.SourceFlags = FlagByteSwap;
  // Red 0x01FF (511 x 255 / 65535 = 1.99), green 0xFFFF, blue 0x8080, alpha 0x7FFF (127.99).
  const uint8_t source[] = {0x01, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x7F, 0xFF};
  uint8_t target[4] = {};
  colors.ConvertPixelRow(source, 0xFF, 1, target);
  EXPECT_EQ(std::vector<uint8_t>(target, target + 4), (std::vector<uint8_t>{128, 255, 1, 127}));
}

TEST(PngColorManager, GammaTouchesColourButNeverAlpha) {
  TColorManager colors;
  colors.SourceScheme = SchemeRgba;
  colors.TargetScheme = SchemeBgra;
  colors.SourceSampleCount = colors.TargetSampleCount = 4;
  // Default 8-bit RGBA to BGRA: red 128 maps to 186, blue 0 stays 0, and alpha 128 passes
  // unchanged.
  colors.TargetFlags = FlagApplyGamma;
  const uint8_t source[] = {128, 64, 0, 128};
  uint8_t target[4] = {};
  colors.ConvertPixelRow(source, 0xFF, 1, target);
  EXPECT_EQ(target[2], 186);
  EXPECT_EQ(target[1], colors.GammaMap(64));
  EXPECT_EQ(target[0], 0);
  EXPECT_EQ(target[3], 128);
}

// The first two cases fail the indexed check; SchemeNone and code 8 pass it but find no converter
// at the default 8 bits.
TEST(PngColorManager, MismatchedOrMissingConversionsAreRefused) {
  struct Case {
    uint8_t source, target;
    const char* message;
  } cases[] = {
      {SchemeRgb, SchemeGrey, "Conversion between indexed and non-indexed pixel formats is not supported."},
      {SchemeGrey, SchemeBgr, "Conversion between indexed and non-indexed pixel formats is not supported."},
      {SchemeNone, SchemeBgr, "Color conversion failed. Could not find a proper method."},
      {8, SchemeBgr, "Color conversion failed. Could not find a proper method."},
  };
  for (const Case& c : cases) {
    TColorManager colors;
    colors.SourceScheme = c.source;
    colors.TargetScheme = c.target;
    uint8_t row[8] = {};
    try {
      colors.ConvertPixelRow(row, 0xFF, 1, row);
      ADD_FAILURE() << "no error for " << int(c.source);
    } catch (const EColorConversionError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(PngColorManager, TwoBitPaletteIsSpreadToMatchTheWidenedIndices) {
  TColorManager colors;
  colors.SourceScheme = colors.TargetScheme = SchemeIndexed;
  colors.SourceSampleCount = colors.TargetSampleCount = 1;
  colors.SourceSampleBits = 2;
  colors.TargetSampleBits = 4;
  const uint8_t triples[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Entry 4 reads 4 x 3 / 15 = 0 and entry 9 reads 27 / 15 = 1, so they repeat entries 0 and 5.
  const std::vector<plat::TColor> palette = colors.MakeColorPalette(triples, 4);
  ASSERT_EQ(palette.size(), 16u);
  for (int v = 0; v < 4; ++v) {
    const plat::TColor expected = RgbColor(triples[3 * v], triples[3 * v + 1], triples[3 * v + 2]);
    EXPECT_EQ(palette[5 * v], expected) << v;
  }
  EXPECT_EQ(palette[4], palette[0]);
  EXPECT_EQ(palette[9], palette[5]);
}

TEST(PngColorManager, EightBitPaletteKeepsItsLengthUpTo256) {
  TColorManager colors;
  colors.SourceScheme = colors.TargetScheme = SchemeIndexed;
  colors.SourceSampleCount = colors.TargetSampleCount = 1;
  std::vector<uint8_t> triples(300 * 3, 7);
  // 8 bits on both sides means no spreading, so the length is min(count, 256).
  EXPECT_EQ(colors.MakeColorPalette(triples.data(), 3).size(), 3u);
  EXPECT_EQ(colors.MakeColorPalette(triples.data(), 300).size(), 256u);
}

TEST(PngColorManager, PixelFormatFollowsSamplesAndBits) {
  struct Case {
    uint8_t samples, bits;
    int expected;
  } cases[] = {{1, 1, 1}, {1, 2, 4}, {1, 4, 4}, {1, 8, 8}, {1, 16, 8}, {3, 5, 15},
               {3, 8, 24}, {4, 8, 32}, {4, 16, 32}, {4, 4, 0}, {2, 8, 0}};
  // Only the target side is set; PixelFormatFor(1) reads it.
  for (const Case& c : cases) {
    TColorManager colors;
    colors.TargetSampleCount = c.samples;
    colors.TargetSampleBits = c.bits;
    EXPECT_EQ(colors.PixelFormatFor(1), c.expected) << int(c.samples) << "x" << int(c.bits);
  }
}

}  // namespace
}  // namespace skin
