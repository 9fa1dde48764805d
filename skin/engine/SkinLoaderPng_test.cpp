// The loader with the real PNG reader wired into its decoder hook.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/SkinLoader.h"
#include "skin/engine/zPNG.h"

namespace skin {
namespace {

// Plugs the real PNG reader into the hook, so these tests go through actual PNG decoding instead
// of the fake size-named files.
SkinDecoders RealPng() {
  SkinDecoders d;
  d.png = [](std::span<const uint8_t> bytes) -> std::optional<SkinPixels> {
    plat::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    PngPicture picture;
    // The reader reports damaged data by throwing; turning that into nothing lets the loader skip
    // the key and go on.
    try {
      LoadPng(stream, picture);
    } catch (const plat::Exception&) {
      return std::nullopt;
    }
    return picture.ToPixels32();
  };
  d.clearWhitePixels = ClearWhitePixels;
  return d;
}

TEST(SkinLoaderPng, AnOwnPngImageKeepsItsAlphaAndLosesItsWhitePixels) {
  // 3 x 2 RGBA: white half-transparent at (0, 0), the rest red with alpha 200.
  const auto png = pngtest::EncodePng(pngtest::TestImage::Make(3, 2, 8, 6, [](uint32_t x, uint32_t y, int c) {
    if (x == 0 && y == 0) return c == 3 ? 128u : 255u;
    return c == 0 ? 255u : (c == 3 ? 200u : 0u);
  }));
  // BAD.PNG holds three bytes that are no PNG, so the reader throws for it and only GLOW0 gives an
  // image.
  const PackedSkinSource files({{"Glow.png", png}, {"BAD.PNG", {1, 2, 3}}});
  const LoadedSkin skin =
      LoadSkinFromText("[BUTTON]\r\nGLOW0=!GLOW.PNG!1!0!3\r\nBAD=!BAD.PNG!1!0!3\r\n", files, RealPng(), LoadOptions{});
  ASSERT_EQ(skin.tables.Masks.size(), 1u);  // the damaged file gives nothing
  const TxMaskData& glow = skin.tables.Masks[0];
  ASSERT_TRUE(glow.Image);
  EXPECT_EQ(glow.Image->bitsPerPixel, 32);
  EXPECT_EQ(glow.R, plat::Rect(0, 0, 3, 2));
  EXPECT_EQ(glow.ImgType, TzImgType::itisaGlow);
  const uint8_t* top = glow.Image->Row(0);
  // Pixels are stored blue, green, red, alpha: the white pixel was cleared to all zero, and the
  // red one keeps red 255 with its alpha of 200.
  EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{top[4], top[5], top[6], top[7]}), (std::vector<int>{0, 0, 255, 200}));
}

}  // namespace
}  // namespace skin
