// Small image files and pictures for the loader's tests and fuzz targets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/BmpFormat.h"
#include "skin/engine/SkinPixels.h"

namespace skin::testing {

using ColorAt = std::function<uint32_t(int x, int y)>;  // $00BBGGRR

// A 24-bit BMP file, rows stored bottom-up as usual.
inline std::vector<uint8_t> Bmp24(int width, int height, const ColorAt& color) {
  const size_t stride = plat::bmp::RowBytes(width, 24);
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels.data() + stride * static_cast<size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = color(x, y);
      row[3 * x] = static_cast<uint8_t>(c >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c);
    }
  }
  return plat::bmp::WriteFile(width, height, 24, plat::bmp::kRgb, {}, {}, pixels);
}

inline std::vector<uint8_t> Bmp24(int width, int height, uint32_t color = 0x336699) {
  return Bmp24(width, height, [color](int, int) { return color; });
}

// A picture of one colour ($00BBGGRR); 32-bit pictures get `alpha`.
inline SkinPixels Filled(int width, int height, int bitsPerPixel, uint32_t color, uint8_t alpha = 255) {
  SkinPixels p = SkinPixels::Make(width, height, bitsPerPixel);
  const int step = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* q = p.Row(y) + step * x;
      q[0] = static_cast<uint8_t>(color >> 16);
      q[1] = static_cast<uint8_t>(color >> 8);
      q[2] = static_cast<uint8_t>(color);
      if (step == 4) q[3] = alpha;
    }
  }
  return p;
}

// The $00BBGGRR colour of a pixel.
inline uint32_t PixelAt(const SkinPixels& p, int x, int y) {
  const uint8_t* q = p.Row(y) + (p.bitsPerPixel / 8) * x;
  return q[2] | (q[1] << 8) | (q[0] << 16);
}

}  // namespace skin::testing
