#include "skin/engine/PngAlphaBlend.h"

#include <gtest/gtest.h>

#include <vector>

namespace skin {
namespace {

// One source pixel over one destination pixel, channel by channel.
struct BlendCase {
  uint8_t src, dst, alpha, expected;
};

TEST(BlendStraightAlpha, EachChannelFollowsTheIntegerMix) {
  const BlendCase cases[] = {
      {200, 100, 0, 100},    // transparent: the destination stays
      {200, 100, 255, 199},  // opaque loses a little: (100 x 255 + 100 x 256) shr 8
      {255, 0, 255, 254},
      {0, 255, 255, 0},
      {200, 100, 128, 150},  // (100 x 128 + 25600) shr 8
      {0, 255, 1, 254},      // (-255 + 65280) shr 8
      {17, 17, 77, 17},
  };
  for (const BlendCase& c : cases) {
    uint8_t src[4] = {c.src, c.src, c.src, c.alpha};
    uint8_t dst[4] = {c.dst, c.dst, c.dst, 0xEE};
    BlendStraightAlpha(PngRows{src, 4, 1, 1}, PngRows{dst, 3, 1, 1});
    EXPECT_EQ(dst[0], c.expected) << int(c.src) << " over " << int(c.dst) << " at " << int(c.alpha);
    EXPECT_EQ(dst[2], c.expected);
    EXPECT_EQ(dst[3], 0xEE) << "byte behind the pixel";
  }
}

TEST(BlendStraightAlpha, ChannelsKeepTheirOrderAndBottomUpRowsWork) {
  // 2 x 2 source, top-down; destination bottom-up with padded rows of 8 bytes.
  const std::vector<uint8_t> source = {10, 20, 30, 255, 0, 0, 0, 0,   // row 0
                                       40, 50, 60, 255, 0, 0, 0, 128};  // row 1
  std::vector<uint8_t> dest(16, 0);
  for (int i = 0; i < 16; ++i) dest[i] = static_cast<uint8_t>(100 + i);
  // Row 0 of the destination is its last stored row.
  BlendStraightAlpha(PngRows{const_cast<uint8_t*>(source.data()), 8, 2, 2}, PngRows{dest.data() + 8, -8, 2, 2});
  auto mix = [](int s, int d, int a) { return static_cast<uint8_t>(((s - d) * a + d * 256) >> 8); };
  EXPECT_EQ(dest[8], mix(10, 108, 255));
  EXPECT_EQ(dest[9], mix(20, 109, 255));
  EXPECT_EQ(dest[10], mix(30, 110, 255));
  EXPECT_EQ(dest[11], 111);  // alpha 0
  EXPECT_EQ(dest[0], mix(40, 100, 255));
  EXPECT_EQ(dest[3], mix(0, 103, 128));
  EXPECT_EQ(dest[6], 106);  // padding untouched
  EXPECT_EQ(dest[7], 107);
}

TEST(BlendStraightAlpha, OnlyTheCommonPartIsDrawn) {
  std::vector<uint8_t> source(3 * 3 * 4, 255);  // 3 x 3 opaque white
  std::vector<uint8_t> dest(2 * 1 * 3, 0);      // 2 x 1 black
  BlendStraightAlpha(PngRows{source.data(), 12, 3, 3}, PngRows{dest.data(), 6, 2, 1});
  EXPECT_EQ(dest, std::vector<uint8_t>(6, 254));
  std::vector<uint8_t> wide(5 * 3, 0);
  BlendStraightAlpha(PngRows{source.data(), 12, 3, 1}, PngRows{wide.data(), 15, 5, 1});
  EXPECT_EQ(wide[8], 254);
  EXPECT_EQ(wide[9], 0);
}

}  // namespace
}  // namespace skin
