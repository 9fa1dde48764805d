/*
 * Blends rows of 32-bit pixels one byte at a time, keeping each intermediate to 16 bits as a
 * packed 16-bit lane would. BlendChannel holds the formula, and BlendPixel applies it with one
 * alpha and bias to all four bytes. The three source line functions differ only in where each
 * pixel's alpha comes from. BlendLineColor has its own formula with no source and no bias, and
 * DibRow finds a row for either DIB order.
 */
#include "tree/AlphaBlend.h"

#include <algorithm>
#include <cstddef>

#include "platform/gdi/Color.h"

namespace lazytree {
namespace {

// One 16-bit lane: the low 16 bits of a difference, product or sum, as the
// lane keeps them. Negative values arrive in two's complement.
constexpr uint16_t Lane(uint32_t value) { return static_cast<uint16_t>(value); }

constexpr uint32_t Channel(uint32_t pixel, int index) { return (pixel >> (8 * index)) & 0xFF; }

// One channel of the three alpha kernels.
constexpr uint32_t BlendChannel(uint32_t s, uint32_t d, uint16_t alpha, int16_t bias) {
  // For S = 100, D = 200, A = 128: the difference wraps to 65436, and D * 256 + 128 * 65436 =
  // 8427008, which mod 65536 is 38400; shifted by 8 that gives 150.
  const uint32_t difference = Lane(s - d);
  const uint16_t sum = Lane(d * 256 + alpha * difference);
  const int shifted = sum >> 8;
  const int biased = std::clamp(shifted + bias, -32768, 32767);
  return static_cast<uint32_t>(std::clamp(biased, 0, 255));
}

uint32_t BlendPixel(uint32_t s, uint32_t d, uint16_t alpha, int16_t bias) {
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    result |= BlendChannel(Channel(s, i), Channel(d, i), alpha, bias) << (8 * i);
  }
  return result;
}

}  // namespace

uint32_t* DibRow(void* bits, int width, int height, int row) {
  const int line = height > 0 ? height - row - 1 : row;
  return static_cast<uint32_t*>(bits) + static_cast<ptrdiff_t>(width) * line;
}

void BlendLineConstant(const uint32_t* source, uint32_t* destination, int count, int constantAlpha, int bias) {
  const uint16_t alpha = Lane(constantAlpha);
  const auto b = static_cast<int16_t>(bias);
  for (int i = 0; i < count; ++i) destination[i] = BlendPixel(source[i], destination[i], alpha, b);
}

void BlendLinePerPixel(const uint32_t* source, uint32_t* destination, int count, int bias) {
  const auto b = static_cast<int16_t>(bias);
  for (int i = 0; i < count; ++i) {
    const uint16_t alpha = Lane(Channel(source[i], 3));
    destination[i] = BlendPixel(source[i], destination[i], alpha, b);
  }
}

void BlendLineMaster(const uint32_t* source, uint32_t* destination, int count, int constantAlpha, int bias) {
  const uint16_t master = Lane(constantAlpha);
  const auto b = static_cast<int16_t>(bias);
  for (int i = 0; i < count; ++i) {
    // The product is kept to 16 bits before the shift: source alpha 255 with master 128 gives
    // 32640 >> 8 = 127.
    const auto alpha = static_cast<uint16_t>(Lane(Channel(source[i], 3) * master) >> 8);
    destination[i] = BlendPixel(source[i], destination[i], alpha, b);
  }
}

void BlendLineColor(uint32_t* destination, int count, int constantAlpha, plat::TColor color) {
  const uint16_t alpha = Lane(constantAlpha);
  const uint16_t rest = Lane(256 - constantAlpha);
  // $00BBGGRR as pixel bytes: blue first, then green, red and a zero.
  const uint32_t c = static_cast<uint32_t>(plat::ColorBlue(color)) |
                     static_cast<uint32_t>(plat::ColorGreen(color)) << 8 |
                     static_cast<uint32_t>(plat::ColorRed(color)) << 16;
  for (int i = 0; i < count; ++i) {
    const uint32_t d = destination[i];
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
      // The colour's fourth byte is 0, so the alpha byte becomes (256 - A) * D >> 8.
      const uint16_t sum = Lane(alpha * Channel(c, k) + rest * Channel(d, k));
      result |= static_cast<uint32_t>(sum >> 8) << (8 * k);
    }
    destination[i] = result;
  }
}

}  // namespace lazytree
