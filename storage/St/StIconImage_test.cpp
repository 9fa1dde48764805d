/*
 * Builds icon images with chosen header fields and byte counts, and checks which ones
 * SplitIconImage accepts and where it puts their rows.
 */
#include "storage/St/StIconImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace storage {
namespace {

// An info header of `width` x 2*`height` at `bits` per pixel, its colour
// table and `extra` more bytes than the image needs (negative: fewer).
std::vector<uint8_t> Image(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colorsUsed,
                           int extra) {
  // A 40-byte header, with 1 plane at offset 12. For 16 x 16 at 24 bits the body is 16 x (48 + 4)
  // = 832 bytes, 872 in all.
  std::vector<uint8_t> out(40, 0);
  const uint32_t size = 40;
  const int32_t doubled = height * 2;
  std::memcpy(&out[0], &size, 4);
  std::memcpy(&out[4], &width, 4);
  std::memcpy(&out[8], &doubled, 4);
  out[12] = 1;
  std::memcpy(&out[14], &bits, 2);
  std::memcpy(&out[16], &compression, 4);
  std::memcpy(&out[32], &colorsUsed, 4);
  size_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : 0;
  const size_t colorRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t maskRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  // The absolute height sizes the body, so a negative height still has bytes for its rows and is
  // refused for its height alone.
  const size_t body = colors * 4 + (colorRow + maskRow) * static_cast<size_t>(std::abs(height));
  out.resize(static_cast<size_t>(static_cast<int64_t>(out.size() + body) + extra));
  return out;
}

// A header declaring 16 x 16 but with none of the rows it needs.
std::vector<uint8_t> HeaderOnly() {
  std::vector<uint8_t> bytes = Image(16, 16, 24, 0, 0, 0);
  bytes.resize(40);
  return bytes;
}

// A 4-bit 32-pixel row is 16 bytes and an 8-bit 8-pixel row is 8. The 1-bit case asks for 3
// colours where the depth allows 2.
TEST(StIconImage, SplitsOnlyImagesWhosePartsFit) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    size_t colorBytes, maskBytes;
  } cases[] = {
      {"24-bit 16 x 16", Image(16, 16, 24, 0, 0, 0), true, 48 * 16, 4 * 16},
      {"bytes after the image are not part of it", Image(16, 16, 24, 0, 0, 9), true, 48 * 16, 4 * 16},
      {"4-bit with its 16-colour table", Image(32, 32, 4, 0, 0, 0), true, 16 * 32, 4 * 32},
      {"8-bit with 2 colours used", Image(8, 8, 8, 0, 2, 0), true, 8 * 8, 4 * 8},
      {"one byte of mask short", Image(16, 16, 24, 0, 0, -1), false, 0, 0},
      {"compressed", Image(16, 16, 8, 1, 0, 0), false, 0, 0},
      {"3 bits per pixel", Image(16, 16, 3, 0, 0, 0), false, 0, 0},
      {"more colours than the depth allows", Image(4, 4, 1, 0, 3, 0), false, 0, 0},
      {"no width", Image(0, 16, 24, 0, 0, 0), false, 0, 0},
      {"negative height", Image(16, -16, 24, 0, 0, 0), false, 0, 0},
      {"header alone", HeaderOnly(), false, 0, 0},
      {"shorter than a header", std::vector<uint8_t>(39, 0), false, 0, 0},
  };
  for (const Case& c : cases) {
    IconImageParts parts;
    ASSERT_EQ(SplitIconImage(c.bytes, parts), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(parts.colorBits.size(), c.colorBytes) << c.name;
    EXPECT_EQ(parts.maskBits.size(), c.maskBytes) << c.name;
    // The mask rows must start right after the header, its table and the colour rows.
    EXPECT_EQ(parts.maskBits.data(), c.bytes.data() + parts.header.size() + c.colorBytes) << c.name;
  }
}

TEST(StIconImage, AHugeDeclaredSizeIsRefusedWithoutReadingPastTheBytes) {
  std::vector<uint8_t> bytes = Image(16, 16, 24, 0, 0, 0);
  // A width of 32768 over bytes sized for 16 pixels must be refused.
  const int32_t width = 32768;
  std::memcpy(&bytes[4], &width, 4);
  IconImageParts parts;
  EXPECT_FALSE(SplitIconImage(bytes, parts));
}

}  // namespace
}  // namespace storage
