// Reduction of 24-bit pixels to a palette of at most 256 colours by one of
// six colour mappings, and the BMP file image of the result. Plain buffers
// only: the bitmap layer and the GIF writer both call ReduceTo8Bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace storage {

enum TColorMapping : uint8_t {
  cmPopularity = 0,    // the most frequent colours, the rest mapped to the nearest
  cmMedianCut = 1,     // boxes of the 12-bit colour space split at the median
  cmFixed784 = 2,      // 7 red, 8 green and 4 blue levels
  cmFixed666 = 3,      // 6 levels per channel
  cmChannelCycle = 4,  // each pixel keeps one channel, chosen by its position
  cmGrayscale = 5,     // 256 greys
};

// The mapping used when none is given (cmPopularity at start).
extern TColorMapping DefaultColorMapping;

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// 24-bit pixels as a DIB stores them: blue, green, red per pixel, `stride`
// bytes from one row to the next (at least 3 x width). Rows are taken in
// buffer order; the channel cycle counts its row number in that order.
struct Bgr24Pixels {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  size_t stride = 0;
};

struct ReducedImage {
  int width = 0;
  int height = 0;
  std::array<RgbColor, 256> palette{};
  // The "colours used" of a BMP header: 216, 224 or the number of boxes for
  // the fixed palettes and median cut, 0 (all 256 entries) otherwise.
  uint32_t colorsUsed = 0;
  // One palette index per pixel, width x height, rows in the order given,
  // without padding.
  std::vector<uint8_t> indexes;
};

// Maps every pixel to one of at most 256 palette entries. An empty image
// (no width or height) gives an empty index buffer and the mapping's palette.
ReducedImage ReduceTo8Bit(const Bgr24Pixels& pixels, TColorMapping mapping);

// A complete BMP file: the 14-byte file header, a 40-byte info header, the
// 2^bitCount-entry colour table for up to 8 bits, then `rows` (bottom-up,
// each already padded to 32 bits). `palette` is zero-filled to the table's
// size.
std::vector<uint8_t> BuildBmpFile(int width, int height, uint16_t bitCount, uint32_t colorsUsed,
                                  std::span<const RgbColor> palette, std::span<const uint8_t> rows);

// The BMP file of a reduced image whose rows are in bottom-up order.
std::vector<uint8_t> BuildBmpFile(const ReducedImage& image);

// For each of the level sets (4, 6, 7 or 8 levels), the index of the level
// nearest to a channel value; the lower level wins a tie.
const std::array<uint8_t, 256>& NearestLevelTable(int levels);
// The channel value of a level of a set.
uint8_t LevelValue(int levels, int index);

}  // namespace storage
