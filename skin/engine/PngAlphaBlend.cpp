/*
 * Blends 4-byte source pixels over 3-byte destination pixels within the shared area; a negative
 * stride walks bottom-up rows.
 */
#include "skin/engine/PngAlphaBlend.h"

#include <algorithm>

namespace skin {

void BlendStraightAlpha(const PngRows& source32, const PngRows& dest24) {
  const int width = std::min(source32.width, dest24.width);
  const int height = std::min(source32.height, dest24.height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = source32.Row(y);
    uint8_t* dst = dest24.Row(y);
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
      // Even at alpha 255 the result falls short: 200 over 100 gives 199.
      const int alpha = src[3];
      // Never negative: (src - dst) x alpha >= -dst x 255.
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(((src[c] - dst[c]) * alpha + dst[c] * 256) >> 8);
    }
  }
}

}  // namespace skin
