#include "skin/engine/SkinBmp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "skin/engine/SkinTestFiles.h"

namespace skin {
namespace {

using plat::bmp::WriteFile;
using testing::PixelAt;

const uint32_t kTable[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};  // $00RRGGBB: black, red, green, blue
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;  // $00BBGGRR

void PatchHeight(std::vector<uint8_t>& file, int32_t height) { std::memcpy(&file[22], &height, 4); }

TEST(SkinBmp, TwentyFourBitsInBothRowOrders) {
  const auto file = testing::Bmp24(3, 2, [](int x, int y) { return y == 0 ? kRed : (x == 2 ? kBlue : kGreen); });
  auto p = DecodeSkinBmp(file);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, 3);
  EXPECT_EQ(p->height, 2);
  EXPECT_EQ(p->bitsPerPixel, 24);
  EXPECT_EQ(PixelAt(*p, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*p, 1, 1), kGreen);
  EXPECT_EQ(PixelAt(*p, 2, 1), kBlue);

  // The same bytes marked top-down: the stored first row is now the top one.
  auto topDown = file;
  PatchHeight(topDown, -2);
  p = DecodeSkinBmp(topDown);
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 0), kGreen);
  EXPECT_EQ(PixelAt(*p, 0, 1), kRed);
}

TEST(SkinBmp, PalettedDepths) {
  // 8 bits: indexes 1, 2, 3, 0 in the only row.
  auto p = DecodeSkinBmp(WriteFile(4, 1, 8, plat::bmp::kRgb, {}, kTable, std::vector<uint8_t>{1, 2, 3, 0}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->bitsPerPixel, 24);
  EXPECT_EQ((std::vector<uint32_t>{PixelAt(*p, 0, 0), PixelAt(*p, 1, 0), PixelAt(*p, 2, 0), PixelAt(*p, 3, 0)}),
            (std::vector<uint32_t>{kRed, kGreen, kBlue, 0}));
  // 4 bits: high nibble first.
  p = DecodeSkinBmp(WriteFile(3, 1, 4, plat::bmp::kRgb, {}, kTable, std::vector<uint8_t>{0x31, 0x20, 0, 0}));
  ASSERT_TRUE(p);
  EXPECT_EQ((std::vector<uint32_t>{PixelAt(*p, 0, 0), PixelAt(*p, 1, 0), PixelAt(*p, 2, 0)}),
            (std::vector<uint32_t>{kBlue, kRed, kGreen}));
  // 1 bit: the highest bit first.
  const uint32_t mono[] = {0x000000, 0xFFFFFF};
  p = DecodeSkinBmp(WriteFile(3, 1, 1, plat::bmp::kRgb, {}, mono, std::vector<uint8_t>{0xA0, 0, 0, 0}));
  ASSERT_TRUE(p);
  EXPECT_EQ((std::vector<uint32_t>{PixelAt(*p, 0, 0), PixelAt(*p, 1, 0), PixelAt(*p, 2, 0)}),
            (std::vector<uint32_t>{0xFFFFFFu, 0u, 0xFFFFFFu}));
}

TEST(SkinBmp, AnIndexPastTheTableIsBlack) {
  const uint32_t two[] = {0xFF0000, 0x00FF00};
  auto file = WriteFile(2, 1, 8, plat::bmp::kRgb, {}, two, std::vector<uint8_t>{1, 200, 0, 0});
  const auto p = DecodeSkinBmp(file);
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 0), kGreen);
  EXPECT_EQ(PixelAt(*p, 1, 0), 0u);
}

TEST(SkinBmp, SixteenBitsPlainAndWithBitFields) {
  // 5-5-5: pure red 0x7C00, then pure blue 0x001F.
  auto p = DecodeSkinBmp(WriteFile(2, 1, 16, plat::bmp::kRgb, {}, {}, std::vector<uint8_t>{0x00, 0x7C, 0x1F, 0x00}));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*p, 1, 0), kBlue);
  // 5-6-5 through bit fields: pure green 0x07E0, then half green 0x0400.
  const uint32_t masks[] = {0xF800, 0x07E0, 0x001F};
  p = DecodeSkinBmp(WriteFile(2, 1, 16, plat::bmp::kBitFields, masks, {}, std::vector<uint8_t>{0xE0, 0x07, 0x00, 0x04}));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 0), kGreen);
  EXPECT_EQ(PixelAt(*p, 1, 0), 0x008200u);  // 32 of 63 scaled to 130
}

TEST(SkinBmp, ThirtyTwoBitsKeepTheirAlpha) {
  auto p = DecodeSkinBmp(WriteFile(1, 1, 32, plat::bmp::kRgb, {}, {}, std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80}));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->bitsPerPixel, 32);
  EXPECT_EQ(PixelAt(*p, 0, 0), 0x102030u);
  EXPECT_EQ(p->Row(0)[3], 0x80);
  const SkinPixels narrow = To24Bit(*p);
  EXPECT_EQ(narrow.bitsPerPixel, 24);
  EXPECT_EQ(PixelAt(narrow, 0, 0), 0x102030u);
  const SkinPixels wide = To32Bit(narrow);
  EXPECT_EQ(wide.bitsPerPixel, 32);
  EXPECT_EQ(PixelAt(wide, 0, 0), 0x102030u);
  EXPECT_EQ(wide.Row(0)[3], 0);

  const uint32_t masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  p = DecodeSkinBmp(WriteFile(1, 1, 32, plat::bmp::kBitFields, masks, {}, std::vector<uint8_t>{0x10, 0x20, 0x30, 0x40}));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 0), 0x102030u);
  EXPECT_EQ(p->Row(0)[3], 0x40);
}

TEST(SkinBmp, RunLengthEightBits) {
  // 5 x 2, bottom row first: a run of two reds, three literal indexes
  // (green, blue, green; padded to an even count of bytes), end of row; then
  // move one right, one blue, end of picture.
  const std::vector<uint8_t> rle = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1};
  const auto p = DecodeSkinBmp(WriteFile(5, 2, 8, plat::bmp::kRle8, {}, kTable, rle));
  ASSERT_TRUE(p);
  std::vector<uint32_t> bottom, top;
  for (int x = 0; x < 5; ++x) {
    bottom.push_back(PixelAt(*p, x, 1));
    top.push_back(PixelAt(*p, x, 0));
  }
  EXPECT_EQ(bottom, (std::vector<uint32_t>{kRed, kRed, kGreen, kBlue, kGreen}));
  // The move skipped pixel 0 of the top row, and no run reached the rest:
  // they keep colour 0 of the table.
  EXPECT_EQ(top, (std::vector<uint32_t>{0u, kBlue, 0u, 0u, 0u}));
}

TEST(SkinBmp, RunLengthFourBits) {
  // A run of three alternating red/green, then three literal indexes.
  const std::vector<uint8_t> rle = {3, 0x12, 0, 3, 0x31, 0x20, 0, 1};
  const auto p = DecodeSkinBmp(WriteFile(6, 1, 4, plat::bmp::kRle4, {}, kTable, rle));
  ASSERT_TRUE(p);
  std::vector<uint32_t> row;
  for (int x = 0; x < 6; ++x) row.push_back(PixelAt(*p, x, 0));
  EXPECT_EQ(row, (std::vector<uint32_t>{kRed, kGreen, kRed, kBlue, kRed, kGreen}));
}

TEST(SkinBmp, RunsThatReachPastThePictureOrTheDataStopSafely) {
  // Runs longer than the row, moves past the picture and a literal run cut
  // short by the end of the data.
  const std::vector<uint8_t> rle = {200, 1, 0, 2, 250, 250, 5, 2, 0, 9, 1};
  const auto p = DecodeSkinBmp(WriteFile(2, 2, 8, plat::bmp::kRle8, {}, kTable, rle));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixelAt(*p, 0, 1), kRed);
  EXPECT_EQ(PixelAt(*p, 1, 1), kRed);
  EXPECT_EQ(PixelAt(*p, 0, 0), 0u);
}

TEST(SkinBmp, DamagedFilesGiveNothing) {
  const auto good = testing::Bmp24(4, 4);
  EXPECT_FALSE(DecodeSkinBmp({}));
  EXPECT_FALSE(DecodeSkinBmp(std::vector<uint8_t>{'B', 'M'}));
  auto notBmp = good;
  notBmp[0] = 'X';
  EXPECT_FALSE(DecodeSkinBmp(notBmp));
  for (size_t cut : {size_t{13}, size_t{20}, size_t{54}, good.size() - 1}) {
    EXPECT_FALSE(DecodeSkinBmp(std::span<const uint8_t>(good.data(), cut))) << cut;
  }
  // A header that claims a huge picture over a few bytes of run-length data.
  auto huge = WriteFile(30000, 30000, 8, plat::bmp::kRle8, {}, kTable, std::vector<uint8_t>{0, 1});
  EXPECT_FALSE(DecodeSkinBmp(huge));
}

}  // namespace
}  // namespace skin
