/*
 * Checks the frame pixel code against GIF bytes built on their own by GifBuilder and
 * LiteralRaster: interlace placement, index masking, damaged and malformed raster data, the size
 * limit, BMP output for each table depth and BMP encoding. Most tests parse the built bytes with
 * ReadImage and then decode the frame. The bitmap tests also send FrameBitmapFile's output back
 * through EncodeFrame and DecodeFrame. The last test writes a whole image and reads it back.
 */
#include "storage/St/StGifPixels.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/GraphicsErrors.h"
#include "storage/St/StGifTestFiles.h"

namespace storage::gif {
namespace {

using testing::Bytes;
using testing::GifBuilder;
using testing::LiteralRaster;
using testing::Rgb;

// Entry i is (i, i, 255 − i), so every entry is distinct.
std::vector<Rgb> Grey(size_t count) {
  std::vector<Rgb> table;
  for (size_t i = 0; i < count; ++i) table.push_back({uint8_t(i), uint8_t(i), uint8_t(255 - i)});
  return table;
}

// Index 3x + 5y + xy masked to bits: with 4 bits, x = 2 and y = 1 give 6 + 5 + 2 = 13.
std::vector<uint8_t> Pattern(size_t width, size_t height, int bits) {
  std::vector<uint8_t> pixels(width * height);
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < width; ++x) pixels[y * width + x] = uint8_t((x * 3 + y * 5 + x * y) & ((1u << bits) - 1));
  return pixels;
}

Image Read(const Bytes& bytes) {
  Image image;
  ReadImage(bytes, image);
  return image;
}

// The strict decoder's message, or an empty string when nothing was thrown.
std::string DecodeError(const Frame& frame) {
  try {
    DecodeFrame(frame, false);
  } catch (const plat::EInvalidGraphicOperation& e) {
    return e.Message();
  }
  return "";
}

TEST(GifPixels, InterlacedRowsLandInTheirPlace) {
  // Stored in pass order, each row's pixels carry the row number it
  // belongs in: rows 0, 8 / 4 / 2, 6, 10 / 1, 3, 5, 7, 9.
  const size_t width = 3;
  const size_t order[] = {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9};
  std::vector<uint8_t> stored;
  for (size_t row : order) stored.insert(stored.end(), width, uint8_t(row));
  // Code size 4 lets each row number up to 10 be one literal code; the final true marks the frame
  // interlaced.
  const Image image = Read(GifBuilder("GIF89a", width, 11, Grey(16)).Image(0, 0, width, 11, LiteralRaster(stored, 4), {}, true).Finish());
  const DecodedFrame decoded = DecodeFrame(image.frames.at(0), false);
  for (size_t y = 0; y < 11; ++y)
    for (size_t x = 0; x < width; ++x) EXPECT_EQ(decoded.indexes[y * width + x], y) << y;
}

TEST(GifPixels, IndexesAreMaskedToTheTableBits) {
  // A two-entry table: index 3 shows as 1.
  const Image image = Read(GifBuilder("GIF89a", 4, 1, Grey(2)).Image(0, 0, 4, 1, LiteralRaster({0, 1, 2, 3}, 2)).Finish());
  EXPECT_EQ(DecodeFrame(image.frames.at(0), false).indexes, (std::vector<uint8_t>{0, 1, 0, 1}));
}

TEST(GifPixels, DamageIsToleratedWithWhatWasDecoded) {
  const auto pixels = Pattern(40, 30, 4);
  // SoFar leaves off the trailer, so the cut below falls inside the raster data.
  Bytes file = GifBuilder("GIF89a", 40, 30, Grey(16)).Image(0, 0, 40, 30, LiteralRaster(pixels, 4)).SoFar();
  file.resize(file.size() - 200);  // the file ends in the middle of the data
  const Image image = Read(file);
  const Frame& frame = image.frames.at(0);
  EXPECT_TRUE(frame.damaged);
  // At code size 4 the writer sends a clear before every 14 pixels at 5 bits a code, about 805
  // bytes for 1200 pixels. Dropping 200 bytes leaves roughly 607, near 900 pixels, well past the
  // 400 checked.
  const DecodedFrame decoded = DecodeFrame(frame, true);
  EXPECT_TRUE(decoded.damaged);
  // The first rows are there, the last are index 0.
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 400, decoded.indexes.begin()));
  EXPECT_TRUE(std::all_of(decoded.indexes.end() - 40, decoded.indexes.end(), [](uint8_t i) { return i == 0; }));
  // Strict decoding of the same data fails on the early end.
  EXPECT_EQ(DecodeError(frame), "Stream read error");
}

TEST(GifPixels, BadCodeSizeAndCorruptCodes) {
  Frame frame;
  frame.width = 4;
  frame.height = 1;
  frame.tableBits = 8;
  frame.rasterData = LiteralRaster({1, 2, 3, 4}, 8);
  frame.rasterData[0] = 11;  // read as 9
  EXPECT_EQ(DecodeError(frame), "GIF code size not in range 2 to 9");
  // Tolerated, the size is clamped and the frame still decodes, but flagged.
  EXPECT_TRUE(DecodeFrame(frame, true).damaged);

  frame.rasterData = {2, 2, 0xFC, 0x01, 0};  // clear, then code 7 with nothing before it
  EXPECT_EQ(DecodeError(frame), "GIF encoded data is corrupt");
  const DecodedFrame tolerated = DecodeFrame(frame, true);
  EXPECT_TRUE(tolerated.damaged);
  // Nothing was decoded before the bad code, so every pixel keeps its initial 0.
  EXPECT_EQ(tolerated.indexes, (std::vector<uint8_t>{0, 0, 0, 0}));

  // Without even the code size byte, the message matches a short stream.
  frame.rasterData.clear();
  EXPECT_EQ(DecodeError(frame), "Stream read error");
}

TEST(GifPixels, HugeFramesAreRefused) {
  Frame frame;
  frame.width = 65535;
  frame.height = 65535;
  // 65535 × 65535 is far above 2^26, so the frame is refused even with damage tolerated.
  frame.rasterData = {8, 0};
  EXPECT_THROW(DecodeFrame(frame, true), plat::EInvalidGraphicOperation);
}

TEST(GifPixels, BitmapFileHasTheFrameDepthPaletteAndRows) {
  struct Case {
    int tableBits;
    int bmpBits;
  };
  // Table bits 2 and 4 both give 4-bit bitmaps, 5 and 8 both 8-bit ones.
  for (const Case c : {Case{1, 1}, Case{2, 4}, Case{4, 4}, Case{5, 8}, Case{8, 8}}) {
    Frame frame;
    frame.width = 13;
    frame.height = 5;
    frame.tableBits = c.tableBits;
    frame.table.count = 1u << c.tableBits;
    // Entry i has red i + 1 and no green or blue, so colour 0 reads back as 0x010000.
    for (size_t i = 0; i < frame.table.count; ++i) frame.table.rgb[i * 3] = uint8_t(i + 1);
    const auto pixels = Pattern(13, 5, c.tableBits);
    const Bytes file = FrameBitmapFile(frame, pixels);
    plat::bmp::DibLayout layout;
    // Skips the 14-byte file header to parse the DIB on its own.
    ASSERT_EQ(plat::bmp::ParseDib(std::span(file).subspan(14), 0, layout), plat::bmp::Status::Ok);
    EXPECT_EQ(layout.bitCount, c.bmpBits);
    EXPECT_FALSE(layout.topDown);
    ASSERT_EQ(layout.colors.size(), size_t{1} << c.bmpBits);
    EXPECT_EQ(layout.colors[0], 0x010000u);  // red 1
    // Only a palette wider than the table has padding entries, and they read 0x808080.
    if (c.bmpBits > c.tableBits) EXPECT_EQ(layout.colors.back(), 0x808080u);
    // Back through the encoder: the same indexes come out.
    Frame again;
    Image owner;
    // The round trip covers FrameBitmapFile's packing and EncodeFrame's unpacking at each depth.
    EncodeFrame(file, again, owner);
    EXPECT_EQ(DecodeFrame(again, false).indexes, pixels) << c.tableBits;
  }
  // A frame with no columns still makes a well-formed (empty) file.
  Frame narrow;
  narrow.height = 3;
  narrow.tableBits = 1;
  // Width stays 0: headers plus a 2-entry palette of 8 bytes, and no pixel rows.
  EXPECT_EQ(FrameBitmapFile(narrow, {}).size(), 14u + 40u + 8u);
  Frame bad;
  // Nine table bits have no bitmap depth.
  bad.tableBits = 9;
  EXPECT_THROW(FrameBitmapFile(bad, {}), plat::EInvalidGraphicOperation);
}

TEST(GifPixels, EncodingTakesTheFirstTableAsGlobalAndLaterOnesAsLocal) {
  // A 7 × 3 bitmap whose palette entry i is i × 0x010203.
  const auto bmp = [](int bits, size_t colors) {
    std::vector<uint32_t> table;
    for (size_t i = 0; i < colors; ++i) table.push_back(uint32_t(i * 0x010203));
    const size_t rowBytes = plat::bmp::RowBytes(7, bits);
    std::vector<uint8_t> rows(rowBytes * 3, 0);
    rows[0] = 0x80;  // first pixel of the bottom row is 1 (or 8 or 128)
    return plat::bmp::WriteFile(7, 3, uint16_t(bits), plat::bmp::kRgb, {}, table, rows);
  };
  Image image;
  Frame first;
  EncodeFrame(bmp(1, 2), first, image);
  EXPECT_EQ(first.rasterData[0], 2);  // a 1-bit bitmap codes with 2 bits
  EXPECT_FALSE(first.localPalette);
  EXPECT_EQ(image.globalTable.count, 2u);
  EXPECT_EQ(image.tableBits, 1);
  EXPECT_EQ(image.logicalWidth, 7);

  Frame second;
  second.left = 10;
  // 10 colours in an 8-bit bitmap: the table takes 4 bits but the codes keep 8.
  EncodeFrame(bmp(8, 10), second, image);
  EXPECT_EQ(second.rasterData[0], 8);
  EXPECT_TRUE(second.localPalette);
  EXPECT_EQ(second.tableBits, 4);
  EXPECT_EQ(second.table.Color(9), plat::TColor(0x1B1209));  // $00RRGGBB 0x09121B
  // Frame left 10 plus width 7.
  EXPECT_EQ(image.logicalWidth, 17);
  // The bottom stored row is row 2 from the top, so its first pixel is index 14; 128 masked to 4
  // table bits is 0.
  EXPECT_EQ(DecodeFrame(second, false).indexes[14], 128 & 15);

  // 24-bit and compressed bitmaps are not taken.
  const Bytes deep = plat::bmp::WriteFile(2, 2, 24, plat::bmp::kRgb, {}, {}, std::vector<uint8_t>(16, 0));
  Frame third;
  try {
    EncodeFrame(deep, third, image);
    ADD_FAILURE();
  } catch (const plat::EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "GIF image encoding error");
  }
  // Three bytes are too short for a BMP file header.
  EXPECT_THROW(EncodeFrame(Bytes{'B', 'M', 1}, third, image), plat::EInvalidGraphicOperation);
}

TEST(GifPixels, WholeFileRoundTripGivesTheSamePixels) {
  Image image;
  std::vector<std::vector<uint8_t>> frames;
  std::mt19937 random(3);
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> rows(plat::bmp::RowBytes(50, 8) * 40);
    // Indexes stay below 200, inside each frame's 200-entry table.
    for (uint8_t& b : rows) b = uint8_t(random() % 200);
    std::vector<uint32_t> table(200);
    for (size_t k = 0; k < table.size(); ++k) table[k] = uint32_t(k * 0x010101 + i);
    Frame frame;
    // Frames 5 apart; the first supplies the global table, the other two keep local ones.
    frame.left = i * 5;
    frame.interlaced = true;  // cleared by encoding
    EncodeFrame(plat::bmp::WriteFile(50, 40, 8, plat::bmp::kRgb, {}, table, rows), frame, image);
    EXPECT_FALSE(frame.interlaced);
    frames.push_back(DecodeFrame(frame, false).indexes);
    image.frames.push_back(std::move(frame));
  }
  // Pixels are compared after a full write and read, and each table at its last entry.
  const Image back = Read(WriteImage(image));
  ASSERT_EQ(back.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DecodeFrame(back.frames[i], false).indexes, frames[i]) << i;
    EXPECT_EQ(back.frames[i].table.Color(199), image.frames[i].table.Color(199));
  }
}

}  // namespace
}  // namespace storage::gif
