// The loader with its default PNG decoder, the portable PNG reader.
#include "skin/engine/SkinPngDecoder.h"

#include <gtest/gtest.h>

#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/SkinLoader.h"

namespace skin {
namespace {

// 3 x 2 RGBA: white half-transparent at (0, 0), the rest red with alpha 200.
std::vector<uint8_t> RedPngWithAWhiteCorner() {
  // Channel c is 0 red, 1 green, 2 blue and 3 alpha: the corner is white with alpha 128, every
  // other pixel red with alpha 200.
  return pngtest::EncodePng(pngtest::TestImage::Make(3, 2, 8, 6, [](uint32_t x, uint32_t y, int c) {
    if (x == 0 && y == 0) return c == 3 ? 128u : 255u;
    return c == 0 ? 255u : (c == 3 ? 200u : 0u);
  }));
}

TEST(SkinPngDecoder, DecodesToThirtyTwoBitsOrNothing) {
  const auto p = DecodeSkinPng(RedPngWithAWhiteCorner());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  EXPECT_EQ(p->bitsPerPixel, 32);
  EXPECT_FALSE(DecodeSkinPng(std::vector<uint8_t>{1, 2, 3}));
  const auto whole = RedPngWithAWhiteCorner();
  // Half of a valid file is refused as well; it is not decoded in part.
  EXPECT_FALSE(DecodeSkinPng(std::span<const uint8_t>(whole.data(), whole.size() / 2)));
}

TEST(SkinPngDecoder, TransparencyKeptAndWhiteCleared) {
  // The text names GLOW.PNG while the file is stored as Glow.png, and the test expects it to be
  // found. The three-byte file decodes to nothing, so it adds no mask.
  const PackedSkinSource files({{"Glow.png", RedPngWithAWhiteCorner()}, {"BAD.PNG", {1, 2, 3}}});
  const LoadedSkin skin =
      LoadSkinFromText("[BUTTON]\r\nGLOW0=!GLOW.PNG!1!0!3\r\nBAD=!BAD.PNG!1!0!3\r\n", files, SkinDecoders{}, LoadOptions{});
  ASSERT_EQ(skin.tables.Masks.size(), 1u);  // the damaged file gives nothing
  const TxMaskData& glow = skin.tables.Masks[0];
  ASSERT_TRUE(glow.Image);
  EXPECT_EQ(glow.Image->bitsPerPixel, 32);
  EXPECT_EQ(glow.R, plat::Rect(0, 0, 3, 2));
  EXPECT_EQ(glow.ImgType, TzImgType::itisaGlow);
  const uint8_t* top = glow.Image->Row(0);
  // The white corner comes out all zero, alpha included, while the red pixel keeps its alpha 200;
  // the bytes run blue, green, red, alpha.
  EXPECT_EQ((std::vector<int>{top[0], top[1], top[2], top[3]}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{top[4], top[5], top[6], top[7]}), (std::vector<int>{0, 0, 255, 200}));
}

}  // namespace
}  // namespace skin
