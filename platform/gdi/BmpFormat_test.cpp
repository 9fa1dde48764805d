// BMP headers: what the reader accepts and describes, what it refuses, and
// the file the writer makes.
#include "platform/gdi/BmpFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace plat::bmp {
namespace {

// Width 5 at 8 bits pads each row to 8 bytes, so two rows take 16 bytes. The pixel values 0 to 2
// all index the three-colour table.
std::vector<uint8_t> File8x2() {
  const uint32_t colors[] = {0x000000, 0xFF0000, 0x00FF00};
  std::vector<uint8_t> pixels(8 * 2);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 3);
  return WriteFile(5, 2, 8, kRgb, {}, colors, pixels);
}

// Copies the value's bytes in the host's order, over the little-endian fields the writer made.
void Patch32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
void Patch16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) { std::memcpy(&bytes[at], &value, 2); }

TEST(BmpFormat, WrittenFileReadsBackWithItsLayout) {
  const std::vector<uint8_t> file = File8x2();
  uint32_t size = 0;
  uint32_t offset = 0;
  ASSERT_EQ(ReadFileHeader(file, size, offset), Status::Ok);
  EXPECT_EQ(size, file.size());
  // The two headers plus three four-byte entries: 14 + 40 + 12 = 66.
  EXPECT_EQ(offset, kFileHeaderSize + kInfoHeaderSize + 3 * 4);

  DibLayout layout;
  const std::span<const uint8_t> dib(file.data() + kFileHeaderSize, file.size() - kFileHeaderSize);
  ASSERT_EQ(ParseDib(dib, offset - kFileHeaderSize, layout), Status::Ok);
  EXPECT_EQ(layout.width, 5);
  EXPECT_EQ(layout.height, 2);
  EXPECT_FALSE(layout.topDown);
  EXPECT_EQ(layout.bitCount, 8);
  EXPECT_EQ(layout.colors, (std::vector<uint32_t>{0x000000, 0xFF0000, 0x00FF00}));
  // Counted from the start of the packed DIB: 40 + 12 = 52.
  EXPECT_EQ(layout.pixelOffset, kInfoHeaderSize + 12);
  EXPECT_EQ(layout.pixelBytes, 16u);
}

TEST(BmpFormat, RowsArePaddedToFourBytes) {
  struct Case {
    int32_t width;
    int bits;
    size_t bytes;
  };
  // Each case is a width, a bit count and the padded row length; 33 pixels at 1 bit need two
  // 32-bit words, so 8 bytes.
  const Case cases[] = {{1, 1, 4}, {33, 1, 8}, {7, 4, 4}, {9, 4, 8}, {5, 8, 8}, {3, 24, 12}, {1, 24, 4}, {3, 32, 12}};
  for (const Case& c : cases) EXPECT_EQ(RowBytes(c.width, c.bits), c.bytes) << c.width << "x" << c.bits;
}

TEST(BmpFormat, NegativeHeightMeansTopDownRows) {
  std::vector<uint8_t> file = File8x2();
  // The height sits 8 bytes into the info header; -2 means two top-down rows.
  Patch32(file, kFileHeaderSize + 8, static_cast<uint32_t>(-2));
  DibLayout layout;
  ASSERT_EQ(ParseDib({file.data() + kFileHeaderSize, file.size() - kFileHeaderSize}, 0, layout), Status::Ok);
  EXPECT_TRUE(layout.topDown);
  EXPECT_EQ(layout.height, 2);
}

TEST(BmpFormat, DamagedHeadersAreRefused) {
  constexpr size_t h = kFileHeaderSize;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    Status expected;
  };
  // Each damage is applied to a fresh copy of the file, and pixel offset 0 lets the parser find
  // the pixels after the table.
  const Case cases[] = {
      {"header size", [](auto& f) { Patch32(f, h, 20); }, Status::Invalid},
      {"zero width", [](auto& f) { Patch32(f, h + 4, 0); }, Status::Invalid},
      {"huge width", [](auto& f) { Patch32(f, h + 4, 100000); }, Status::Invalid},
      {"zero height", [](auto& f) { Patch32(f, h + 8, 0); }, Status::Invalid},
      {"two planes", [](auto& f) { Patch16(f, h + 12, 2); }, Status::Invalid},
      {"seven bits", [](auto& f) { Patch16(f, h + 14, 7); }, Status::Unsupported},
      {"unknown compression", [](auto& f) { Patch32(f, h + 16, 9); }, Status::Unsupported},
      {"more rows than data", [](auto& f) { Patch32(f, h + 8, 40); }, Status::Truncated},
      {"top-down run lengths",
       [](auto& f) {
         Patch32(f, h + 8, static_cast<uint32_t>(-2));
         Patch32(f, h + 16, kRle8);
       },
       Status::Invalid},
      {"bit fields on 8 bits", [](auto& f) { Patch32(f, h + 16, kBitFields); }, Status::Invalid},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = File8x2();
    c.damage(file);
    DibLayout layout;
    EXPECT_EQ(ParseDib({file.data() + h, file.size() - h}, 0, layout), c.expected) << c.what;
  }
}

TEST(BmpFormat, EveryTruncationIsReportedNotRead) {
  const std::vector<uint8_t> file = File8x2();
  // Every cut from the end of the file header up to one byte short of the whole file must fail,
  // whichever check catches it first.
  for (size_t cut = kFileHeaderSize; cut < file.size(); ++cut) {
    DibLayout layout;
    const Status s = ParseDib({file.data() + kFileHeaderSize, cut - kFileHeaderSize}, 0, layout);
    EXPECT_NE(s, Status::Ok) << cut;
  }
  uint32_t size = 0;
  uint32_t offset = 0;
  EXPECT_EQ(ReadFileHeader({file.data(), 13}, size, offset), Status::Truncated);
  // The second byte is wrong; the rest is zero.
  const uint8_t notBmp[14] = {'B', 'N'};
  EXPECT_EQ(ReadFileHeader(notBmp, size, offset), Status::NotBmp);
}

TEST(BmpFormat, CoreHeadersHaveThreeByteColourEntries) {
  // A core header: size 12, width 2, height 1, one plane and 1 bit per pixel.
  std::vector<uint8_t> dib = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0};  // 2x1, 1 bit
  dib.insert(dib.end(), {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});     // red, white (blue, green, red)
  // One padded row: the top bits 0 and 1 give the first pixel index 0 and the second index 1.
  dib.insert(dib.end(), {0x40, 0, 0, 0});
  DibLayout layout;
  ASSERT_EQ(ParseDib(dib, 0, layout), Status::Ok);
  EXPECT_EQ(layout.colors, (std::vector<uint32_t>{0xFF0000, 0xFFFFFF}));
  // The 12-byte header plus two 3-byte entries gives 18.
  EXPECT_EQ(layout.pixelOffset, 18u);
}

TEST(BmpFormat, BitFieldMasksFollowAShortInfoHeader) {
  const uint32_t masks[] = {0xF800, 0x07E0, 0x001F};
  const std::vector<uint8_t> pixels(4, 0xFF);
  // Two 16-bit pixels make one 4-byte row, and the writer puts the three masks after the 40-byte
  // header.
  const std::vector<uint8_t> file = WriteFile(2, 1, 16, kBitFields, masks, {}, pixels);
  DibLayout layout;
  ASSERT_EQ(ParseDib({file.data() + kFileHeaderSize, file.size() - kFileHeaderSize}, 0, layout), Status::Ok);
  EXPECT_EQ(layout.masks[0], 0xF800u);
  EXPECT_EQ(layout.masks[2], 0x001Fu);
  // The masks move the pixels 12 bytes past the header, to 52.
  EXPECT_EQ(layout.pixelOffset, kInfoHeaderSize + 12);
}

}  // namespace
}  // namespace plat::bmp
