/*
 * Turns a bitmap into the bytes of an 8-bit BMP file. It first collects the image's distinct
 * colours, then chooses a palette: 256 greys, the exact colours, or a 216-entry colour cube. It
 * then maps every pixel to an index in that palette.
 */
#include "storage/St/StGifColorReduction.h"

#include <unordered_map>

#include "platform/gdi/BmpFormat.h"

namespace storage {

std::vector<uint8_t> ReduceBitmapTo8Bits(plat::TBitmap& bitmap, bool grey) {
  plat::TBitmap deep;
  deep.Assign(&bitmap);
  // A 24-bit copy gives three bytes per pixel in blue, green, red order, which pixelAt swaps into
  // $00RRGGBB.
  deep.SetPixelFormat(plat::pf24bit);
  const int width = deep.Width();
  const int height = deep.Height();
  const size_t rowBytes = plat::bmp::RowBytes(width, 8);
  std::vector<uint8_t> rows(rowBytes * size_t(height), 0);
  std::vector<uint32_t> colors;  // $00RRGGBB

  const auto pixelAt = [&](int x, int y) {
    const auto* p = static_cast<const uint8_t*>(deep.ScanLine(y)) + size_t(x) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  // BMP rows run bottom-up, so pixel row y goes to stored row height-1-y.
  const auto put = [&](int x, int y, uint8_t index) { rows[size_t(height - 1 - y) * rowBytes + size_t(x)] = index; };

  std::unordered_map<uint32_t, uint8_t> exact;
  // Grey mode skips the colour scan.
  bool fits = !grey;
  for (int y = 0; y < height && fits; ++y)
    for (int x = 0; x < width && fits; ++x) {
      const uint32_t c = pixelAt(x, y);
      if (exact.contains(c)) continue;
      // A 257th distinct colour stops the scan and sends the image to the cube.
      if (exact.size() == 256) fits = false;
      else {
        // Indices follow the order in which colours first appear.
        exact.emplace(c, uint8_t(colors.size()));
        colors.push_back(c);
      }
    }

  if (grey) {
    for (uint32_t i = 0; i < 256; ++i) colors.push_back(i << 16 | i << 8 | i);
  } else if (!fits) {
    colors.clear();
    for (uint32_t r = 0; r < 6; ++r)
      for (uint32_t g = 0; g < 6; ++g)
        for (uint32_t b = 0; b < 6; ++b) colors.push_back((r * 51) << 16 | (g * 51) << 8 | b * 51);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = pixelAt(x, y);
      const uint32_t r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
      if (grey) put(x, y, uint8_t((77 * r + 150 * g + 29 * b) >> 8));
      else if (fits) put(x, y, exact.at(c));
      else put(x, y, uint8_t(36 * ((r + 25) / 51) + 6 * ((g + 25) / 51) + (b + 25) / 51));
    }
  return plat::bmp::WriteFile(width, height, 8, plat::bmp::kRgb, {}, colors, rows);
}

}  // namespace storage
