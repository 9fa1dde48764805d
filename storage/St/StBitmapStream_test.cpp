// Bitmaps turned into BMP files under Wine: the system's conversions, the
// colour mappings on a real bitmap, and the files read back as bitmaps.
#include "storage/St/StBitmapStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"
#include "storage/St/StAppStorage.h"

namespace storage {
namespace {

// One pixel in red, green, blue order; Fill24 swaps it into the blue, green, red byte order of a
// 24-bit scan line.
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kGrey{128, 128, 128}, kOrange{200, 100, 50}, kDark{10, 20, 30};

// Rows listed from the bottom up, as the BMP file stores them.
void Fill24(plat::TBitmap& bitmap, int width, const std::vector<std::vector<Rgb>>& bottomUp) {
  // The writes below step three bytes per pixel, so the bitmap must be 24-bit before any scan line
  // is touched.
  bitmap.SetPixelFormat(plat::pf24bit);
  bitmap.SetSize(width, static_cast<int>(bottomUp.size()));
  const int height = static_cast<int>(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(bitmap.ScanLine(height - 1 - y));
    for (int x = 0; x < width; ++x) {
      const Rgb c = bottomUp[static_cast<size_t>(y)][static_cast<size_t>(x)];
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
}

// A 4 by 3 picture with eight distinct colours; red appears four times and green twice, which
// gives the popularity and median-cut mappings uneven counts to work on.
void SmallImage(plat::TBitmap& bitmap) {
  Fill24(bitmap, 4, {{kRed, kGreen, kBlue, kWhite}, {kBlack, kGrey, kOrange, kRed}, {kRed, kDark, kGreen, kRed}});
}

std::vector<uint8_t> BytesOf(plat::TMemoryStream& stream) { return stream.Bytes(); }

// The four bytes at `at` copied into a host-order integer, used for file offsets and colour
// counts.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}
// Offset 28 is the bit count: the 14-byte file header plus 14 bytes into the 40-byte info header,
// read low byte first.
uint16_t Bits(const std::vector<uint8_t>& file) { return static_cast<uint16_t>(file[28] | file[29] << 8); }

// Each golden vector is the 12 pixel bytes in file order, bottom row first. That is 4 pixels per
// row, already a multiple of 4, times 3 rows.
TEST(StBitmapStream, EightBitsFromARealBitmapGiveTheGoldenIndexes) {
  plat::TBitmap bitmap;
  SmallImage(bitmap);
  struct Case {
    TColorMapping mapping;
    std::vector<uint8_t> indexes;
  } cases[] = {
      {cmChannelCycle, {63, 127, 191, 63, 64, 160, 50, 64, 128, 2, 127, 128}},
      {cmPopularity, {0, 1, 2, 4, 3, 7, 5, 0, 0, 6, 1, 0}},
      {cmMedianCut, {1, 2, 7, 6, 0, 5, 4, 1, 1, 3, 2, 1}},
      {cmGrayscale, {76, 149, 28, 255, 0, 128, 124, 76, 76, 18, 149, 76}},
  };
  for (const Case& c : cases) {
    auto stream = BitmapToMemoryStream(bitmap, plat::pf8bit, c.mapping);
    EXPECT_EQ(stream->Position(), 0);
    const std::vector<uint8_t> file = BytesOf(*stream);
    // 14 + 40 header bytes, plus 256 four-byte palette entries, plus 12 pixel bytes; so the pixels
    // start at 1078.
    ASSERT_EQ(file.size(), 14u + 40 + 1024 + 12);
    EXPECT_EQ(Bits(file), 8);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1078, file.end()), c.indexes) << int(c.mapping);
  }
}

// Pixels(x, y) counts y from the top, so (0, 0) is the first colour of the last bottom-up row. (2,
// 1) is orange in the middle row.
TEST(StBitmapStream, TheFileReadsBackAsTheSamePicture) {
  plat::TBitmap bitmap;
  SmallImage(bitmap);
  auto stream = BitmapToMemoryStream(bitmap, plat::pf8bit, cmPopularity);
  plat::TBitmap back;
  back.LoadFromStream(*stream);
  EXPECT_EQ(back.PixelFormat(), plat::pf8bit);
  ASSERT_EQ(back.Width(), 4);
  ASSERT_EQ(back.Height(), 3);
  // Eight colours fit: every pixel comes back exactly.
  EXPECT_EQ(back.Canvas().Pixels(0, 0), plat::RgbColor(255, 0, 0));      // top-left: red
  EXPECT_EQ(back.Canvas().Pixels(1, 0), plat::RgbColor(10, 20, 30));
  EXPECT_EQ(back.Canvas().Pixels(2, 1), plat::RgbColor(200, 100, 50));
  EXPECT_EQ(back.Canvas().Pixels(3, 2), plat::RgbColor(255, 255, 255));  // bottom-right: white
}

// A 5 by 2 picture. Its rows need 5 bits, 20 bits or 15 bytes, each padded to 4, 4 or 16 bytes.
TEST(StBitmapStream, SystemConversionsToOneFourAndTwentyFourBits) {
  plat::TBitmap bitmap;
  Fill24(bitmap, 5, {{kBlack, kWhite, kBlack, kWhite, kWhite}, {kRed, kRed, kBlue, kBlue, kGreen}});
  struct Case {
    plat::TPixelFormat format;
    uint16_t bits;
    uint32_t colorsUsed;
    size_t rowBytes;
  } cases[] = {{plat::pf1bit, 1, 2, 4}, {plat::pf4bit, 4, 16, 4}, {plat::pf24bit, 24, 0, 16}};
  for (const Case& c : cases) {
    auto stream = BitmapToMemoryStream(bitmap, c.format, cmPopularity);
    const std::vector<uint8_t> file = BytesOf(*stream);
    // Four bytes per palette entry, so 8 bytes at 1 bit and 64 at 4 bits; a 24-bit file has no
    // table.
    const size_t table = c.bits <= 8 ? 4u << c.bits : 0;
    EXPECT_EQ(Bits(file), c.bits);
    // Offset 10 is where the pixels start, and offset 46 is the colour count field (14 + 32).
    EXPECT_EQ(U32(file, 10), 54 + table);
    EXPECT_EQ(U32(file, 46), c.colorsUsed);
    EXPECT_EQ(file.size(), 54 + table + 2 * c.rowBytes);
    plat::TBitmap back;
    back.LoadFromStream(*stream);
    EXPECT_EQ(back.PixelFormat(), c.format);
    // Row 1 from the top is the black and white row. Blue at (3, 0) is checked only above 1 bit,
    // since one bit cannot hold it.
    EXPECT_EQ(back.Canvas().Pixels(1, 1), plat::clWhite) << c.bits;
    EXPECT_EQ(back.Canvas().Pixels(0, 1), plat::clBlack) << c.bits;
    if (c.bits > 1) {
      EXPECT_EQ(back.Canvas().Pixels(3, 0), plat::RgbColor(0, 0, 255)) << c.bits;
    }
  }
  // One bit: the bottom row, stored first, is black white black white
  // white in the top bits of its first byte.
  auto mono = BitmapToMemoryStream(bitmap, plat::pf1bit, cmPopularity);
  const std::vector<uint8_t> file = BytesOf(*mono);
  // Byte 58 is the blue byte of palette entry 1. If it is 0xFF, white is index 1 and black white
  // black white white reads 01011, i.e. 0x58 under the 0xF8 mask; otherwise it reads 10100, i.e.
  // 0xA0.
  const bool whiteIsOne = file[58] == 0xFF;
  EXPECT_EQ(file[62] & 0xF8, whiteIsOne ? 0x58 : 0xA0);
}

// The 1-bit bitmap asked for 1 bit with cmMedianCut must come back byte for byte as its own
// SaveToStream file.
TEST(StBitmapStream, ABitmapOfTheRequestedFormatSavesItselfExceptForGrey) {
  plat::TBitmap mono;
  mono.SetPixelFormat(plat::pf1bit);
  mono.SetSize(9, 3);
  mono.Canvas().SetPixels(2, 1, plat::clBlack);
  plat::TMemoryStream own;
  mono.SaveToStream(own);
  auto same = BitmapToMemoryStream(mono, plat::pf1bit, cmMedianCut);
  EXPECT_EQ(same->Bytes(), own.Bytes());
  EXPECT_EQ(same->Position(), 0);

  auto grey = BitmapToMemoryStream(mono, plat::pf1bit, cmGrayscale);
  EXPECT_EQ(Bits(grey->Bytes()), 1);  // converted by the system, still 1 bit
  auto grey8 = BitmapToMemoryStream(mono, plat::pf8bit, cmGrayscale);
  const std::vector<uint8_t> file = grey8->Bytes();
  EXPECT_EQ(Bits(file), 8);
  // Row 1 from the top is the middle row; its third pixel is black.
  const size_t row = 12;  // 9 pixels padded
  EXPECT_EQ(file[1078 + row * 1 + 2], 0);
  EXPECT_EQ(file[1078 + row * 1 + 3], 255);
}

// The thresholds are inclusive: 2, 16 and 256 stay in the smaller format, and 17 already needs 8
// bits.
TEST(StBitmapStream, ColourCountChoosesTheFormat) {
  plat::TBitmap bitmap;
  SmallImage(bitmap);
  const std::pair<int, uint16_t> cases[] = {{2, 1}, {16, 4}, {17, 8}, {256, 8}, {300, 24}};
  for (const auto& [colors, bits] : cases) EXPECT_EQ(Bits(BitmapToMemory(bitmap, colors)->Bytes()), bits) << colors;
  // 24 bits asked of a 24-bit bitmap: the bitmap's own file.
  plat::TMemoryStream own;
  bitmap.SaveToStream(own);
  EXPECT_EQ(BitmapToMemory(bitmap, 300)->Bytes(), own.Bytes());
}

TEST(StBitmapStream, BadRequestsRaiseClearErrors) {
  // A default bitmap has no handle, so the first check raises before any conversion is tried.
  plat::TBitmap empty;
  try {
    BitmapToMemoryStream(empty, plat::pf8bit, cmPopularity);
    ADD_FAILURE() << "no error";
  } catch (const plat::EInvalidGraphic& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
  plat::TBitmap bitmap;
  SmallImage(bitmap);
  // These formats pass the same-format test, since the bitmap is 24-bit, and reach the switch
  // default.
  for (plat::TPixelFormat format : {plat::pf15bit, plat::pf16bit, plat::pf32bit, plat::pfDevice}) {
    try {
      BitmapToMemoryStream(bitmap, format, cmPopularity);
      ADD_FAILURE() << "no error for " << int(format);
    } catch (const EStLibException& e) {
      EXPECT_STREQ(e.what(), "BitmapToMemoryStream: pixel format not implemented");
    }
  }
}

}  // namespace
}  // namespace storage
