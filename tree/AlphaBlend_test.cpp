#include "tree/AlphaBlend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Color.h"

namespace lazytree {
namespace {

// A pixel with the same value in all four bytes.
constexpr uint32_t Splat(uint32_t v) { return v * 0x01010101u; }

struct ChannelCase {
  uint32_t s;
  uint32_t d;
  int alpha;
  int bias;
  uint32_t expected;
};

// D := sat8(sat16(((D * 256 + A * (S - D)) mod 65536) shr 8 + Bias)).
constexpr ChannelCase kConstantCases[] = {
    {200, 10, 256, 0, 200},     // 256 copies the source
    {0, 255, 256, 0, 0},
    {200, 10, 0, 0, 10},        // 0 keeps the destination
    {200, 100, 128, 0, 150},
    {100, 200, 128, 0, 150},
    {255, 0, 255, 0, 254},      // 255 is not quite a copy
    {0, 250, 0, 20, 255},       // bias saturates at 255
    {0, 10, 0, -20, 0},         // and at 0
    {255, 0, 300, 0, 42},       // 300 * 255 = 76500 wraps to 10964
    {0, 255, 300, 0, 212},      // 65280 - 76500 wraps to 54316
    {0, 255, 0, 32767, 255},    // signed saturation, not wrap, before 0..255
    {0, 0, 0, -32768, 0},
};

TEST(AlphaBlendKernels, ConstantAlphaChannelArithmetic) {
  for (const ChannelCase& c : kConstantCases) {
    SCOPED_TRACE(testing::Message() << "S=" << c.s << " D=" << c.d << " A=" << c.alpha << " bias=" << c.bias);
    const uint32_t source[] = {Splat(c.s)};
    uint32_t destination[] = {Splat(c.d)};
    BlendLineConstant(source, destination, 1, c.alpha, c.bias);
    EXPECT_EQ(destination[0], Splat(c.expected));
  }
}

TEST(AlphaBlendKernels, ChannelsAreBlendedIndependently) {
  const uint32_t source[] = {0x11FF8000, 0xFF000000};
  uint32_t destination[] = {0xFF0080FF, 0x00FFFFFF};
  BlendLineConstant(source, destination, 2, 128, 0);
  // Per byte: (D * 256 + 128 * (S - D)) shr 8, i.e. the rounded-down mean.
  EXPECT_EQ(destination[0], 0x887F807Fu);
  EXPECT_EQ(destination[1], 0x7F7F7F7Fu);
}

TEST(AlphaBlendKernels, CountLimitsThePixelsTouched) {
  const std::vector<uint32_t> source(4, 0xFFFFFFFF);
  std::vector<uint32_t> destination(4, 0);
  BlendLineConstant(source.data(), destination.data(), 3, 256, 0);
  EXPECT_EQ(destination, (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}));
  BlendLineConstant(source.data(), destination.data() + 3, 0, 256, 0);
  EXPECT_EQ(destination[3], 0u);
}

TEST(AlphaBlendKernels, PerPixelTakesTheSourceAlphaByte) {
  // Alpha 128 red over opaque blue; the alpha bytes themselves blend too.
  const uint32_t source[] = {0x80FF0000, 0x00123456, 0xFF123456};
  uint32_t destination[] = {0x000000FF, 0xFFABCDEF, 0x00ABCDEF};
  BlendLinePerPixel(source, destination, 3, 0);
  EXPECT_EQ(destination[0], 0x407F007Fu);
  EXPECT_EQ(destination[1], 0xFFABCDEFu);  // alpha 0 keeps the destination
  // Alpha 255: D + 255 * (S - D) / 256, one short of the source where S > D.
  EXPECT_EQ(destination[2], 0xFE123456u);
}

TEST(AlphaBlendKernels, PerPixelAddsTheBias) {
  const uint32_t source[] = {0x00000000};
  uint32_t destination[] = {0x00F00A80};
  BlendLinePerPixel(source, destination, 1, -16);
  EXPECT_EQ(destination[0], 0x00E00070u);
}

TEST(AlphaBlendKernels, MasterScalesTheSourceAlpha) {
  const struct {
    uint32_t sourceAlpha;
    int master;
    uint32_t expected;  // red channel: source 255 over destination 0
  } cases[] = {
      {255, 256, 254},  // A = 255
      {255, 128, 126},  // A = 127
      {128, 128, 63},   // A = 64
      {0, 256, 0},      // A = 0 keeps the destination
      {255, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha=" << c.sourceAlpha << " master=" << c.master);
    const uint32_t source[] = {c.sourceAlpha << 24 | 0x00FF0000};
    uint32_t destination[] = {0};
    BlendLineMaster(source, destination, 1, c.master, 0);
    EXPECT_EQ((destination[0] >> 16) & 0xFF, c.expected);
  }
}

TEST(AlphaBlendKernels, ColorBlendOfWhiteOverBlackAtHalf) {
  uint32_t destination[] = {0x00000000, 0xFF000000};
  BlendLineColor(destination, 2, 128, plat::clWhite);
  EXPECT_EQ(destination[0], 0x007F7F7Fu);
  // The colour's fourth byte is 0 and is blended like the others.
  EXPECT_EQ(destination[1], 0x7F7F7F7Fu);
}

TEST(AlphaBlendKernels, ColorBlendLaysTheColourOutAsBlueGreenRed) {
  const struct {
    plat::TColor color;
    uint32_t expected;
  } cases[] = {
      {plat::RgbColor(0xFF, 0, 0), 0x00FF0000},
      {plat::RgbColor(0, 0xFF, 0), 0x0000FF00},
      {plat::RgbColor(0, 0, 0xFF), 0x000000FF},
      {plat::RgbColor(0x12, 0x34, 0x56), 0x00123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    uint32_t destination[] = {0xFF808080};
    BlendLineColor(destination, 1, 256, c.color);
    EXPECT_EQ(destination[0], c.expected);
  }
  uint32_t kept[] = {0xFF808080};
  BlendLineColor(kept, 1, 0, plat::clWhite);
  EXPECT_EQ(kept[0], 0xFF808080u);
}

TEST(AlphaBlendKernels, DibRowsCountFromTheBottomForAPositiveHeight) {
  uint32_t pixels[3 * 4] = {};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(DibRow(pixels, 3, 4, row), pixels + 3 * (3 - row));  // bottom-up
    EXPECT_EQ(DibRow(pixels, 3, -4, row), pixels + 3 * row);       // top-down
  }
}

}  // namespace
}  // namespace lazytree
