/*
 * Loads a small skin with hue and saturation options and checks which colours recolouring changes:
 * master bitmap pixels, a 32-bit texture whose alpha must survive, section, font and gradient
 * colours, and the shadow and border colours. The key colour, grey pixels and the JPEG pattern
 * must stay as stored. Further tests check that every load starts again from the stored values,
 * how a Saturation value maps to the amount used, and that hue runs before saturation.
 */
#include "skin/engine/SkinRecolour.h"

#include <gtest/gtest.h>

#include "skin/engine/ColorShift.h"
#include "skin/engine/SkinLoaderTestSupport.h"

namespace skin {
namespace {

using testing::PixelAt;

// TColor values with red in the low byte, so 0x0000FF is red and 0x00FF00 green.
constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kGrey = 0x808080;

// A skin whose master bitmap holds a red, a key-colour and a grey pixel, with
// a 32-bit texture of its own and a large JPEG pattern.
LoadedSkin LoadColoured(int hueOffset, int saturation) {
  // The texture bytes are blue, green, red, alpha per pixel: the first pixel is red with alpha
  // 0x40, and the second, as the test later asserts, is the key colour with alpha 0x80.
  const PackedSkinSource files({
      {"MASTER.BMP", testing::Bmp24(3, 1, [](int x, int) { return x == 0 ? kRed : (x == 1 ? kSkinKeyColor : kGrey); })},
      {"TEX.BMP", plat::bmp::WriteFile(2, 1, 32, plat::bmp::kRgb, {}, {},
                                       std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x40, 0xFF, 0x00, 0xFF, 0x80})},
      {"BACK.JPG", testing::FakeImageFile("JPG", 300, 300)},
  });
  LoadOptions options;
  options.hueOffset = hueOffset;
  options.saturation = saturation;
  // Only FONTCOLOR and HOTTCLEFT are given among the font keys, so FontColor[1] stays -1.
  // GRADIENTDATA holds two stops of five numbers and HOTGRADIENTDATA one. GLOBALINFO comes first,
  // so BUTTON is section 1.
  return LoadSkinFromText(testing::Lines({
                              "[GLOBALINFO]", "MASTERBITMAP=MASTER.BMP", "SHADOW1COLOR=255", "BORDERCOLOR=255",
                              "[BUTTON]", "COLOR=255", "HOTCOLOR=255", "FONTCOLOR=255", "HOTTCLEFT=255",
                              "GRADIENTDATA=255;255;50;0;0;255;255;50;0;0", "HOTGRADIENTDATA=255;255;50;0;0",
                              "TEX=!TEX.BMP!1!0!1", "PATTERN=BACK.JPG",
                          }),
                          files, testing::FakeDecoders(), options);
}

TEST(SkinRecolour, HueMovesEveryColourButKeyColourAndGrey) {
  const LoadedSkin skin = LoadColoured(120, 0);
  // A precondition: a 120 hue shift turns red into exactly green, so every shifted colour below
  // can be compared with kGreen.
  ASSERT_EQ(ShiftHue(120, kRed), kGreen);
  EXPECT_EQ(PixelAt(skin.tables.MasterBitmap, 0, 0), kGreen);
  EXPECT_EQ(PixelAt(skin.tables.MasterBitmap, 1, 0), kSkinKeyColor);
  EXPECT_EQ(PixelAt(skin.tables.MasterBitmap, 2, 0), kGrey);
  const SkinPixels& tex = *skin.tables.Masks.at(0).Image;
  ASSERT_EQ(tex.bitsPerPixel, 32);
  EXPECT_EQ(PixelAt(tex, 0, 0), kGreen);
  EXPECT_EQ(tex.Row(0)[3], 0x40);  // alpha kept
  EXPECT_EQ(PixelAt(tex, 1, 0), kSkinKeyColor);
  EXPECT_EQ(tex.Row(0)[7], 0x80);
  // The pattern is not recoloured.
  const SkinPixels& back = *skin.tables.Patterns.at(0).Image;
  // Still the value the fake JPEG decoder produced.
  EXPECT_EQ(PixelAt(back, 1, 1), 0x804020u);

  const TxGeneralData& b = skin.tables.Sections.at(1);
  EXPECT_EQ(b.Color, kGreen);
  EXPECT_EQ(b.HotColor, kGreen);
  EXPECT_EQ(b.FontColor[0], kGreen);
  EXPECT_EQ(b.FontColor[1], -1);  // no contour stays no contour
  EXPECT_EQ(b.HotFontColor[1], kGreen);
  ASSERT_EQ(b.GradientArray.size(), 2u);
  for (const TxGradStop& s : b.GradientArray) {
    EXPECT_EQ(s.Color1, kGreen);
    EXPECT_EQ(s.Color2, kGreen);
  }
  EXPECT_EQ(b.HotGradientArray.at(0).Color2, kGreen);
  EXPECT_EQ(skin.info.Shadow1Color, kGreen);
  EXPECT_EQ(skin.info.BorderColor, kGreen);
}

// A shifted load in between must not leak into the next load: the third load matches the first bit
// for bit.
TEST(SkinRecolour, EachLoadStartsFromTheStoredColours) {
  const LoadedSkin plain = LoadColoured(0, 0);
  const LoadedSkin shifted = LoadColoured(30, 0);
  const LoadedSkin back = LoadColoured(0, 0);
  EXPECT_NE(shifted.tables.Sections.at(1).Color, kRed);
  EXPECT_EQ(back.tables.Sections.at(1).Color, kRed);
  EXPECT_EQ(back.tables.MasterBitmap.bits, plain.tables.MasterBitmap.bits);
  EXPECT_EQ(PixelAt(back.tables.MasterBitmap, 0, 0), kRed);
  EXPECT_EQ(back.info.Shadow1Color, kRed);
}

TEST(SkinRecolour, SaturationAmountTakesTheSignOfMinusSaturation) {
  struct Case {
    int saturation, amount;
  };
  // 49 and 150 both give -49, so the two loads below must come out identical.
  for (const Case c : {Case{0, 0}, Case{30, -30}, Case{-50, 50}, Case{150, -49}, Case{49, -49}, Case{101, 0},
                       Case{-101, 0}, Case{-150, 49}}) {
    EXPECT_EQ(SaturationAmount(c.saturation), c.amount) << c.saturation;
  }
  const LoadedSkin a = LoadColoured(0, 150);
  const LoadedSkin b = LoadColoured(0, 49);
  EXPECT_EQ(a.tables.Sections.at(1).Color, ShiftSaturation(kRed, -49));
  EXPECT_EQ(a.tables.Sections.at(1).Color, b.tables.Sections.at(1).Color);
  EXPECT_EQ(a.tables.MasterBitmap.bits, b.tables.MasterBitmap.bits);
  // The saturation pass leaves grey pixels as they are too.
  EXPECT_EQ(PixelAt(a.tables.MasterBitmap, 2, 0), kGrey);
}

TEST(SkinRecolour, HueThenSaturation) {
  const LoadedSkin skin = LoadColoured(120, 100);
  // Saturation is applied to the hue-shifted colour, not to the stored red.
  EXPECT_EQ(skin.tables.Sections.at(1).Color, ShiftSaturation(ShiftHue(120, kRed), -100));
}

}  // namespace
}  // namespace skin
