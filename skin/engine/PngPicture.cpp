/*
 * Reads pixels out of the reader's picture. PixelColor decodes one pixel from BGR bytes or packed
 * palette indices, and ToPixels32 uses it for every format except 32-bit, which it copies row by
 * row.
 */
#include "skin/engine/PngPicture.h"

#include <cstring>

#include "platform/gdi/Color.h"

namespace skin {

plat::TColor PngPicture::PixelColor(int x, int y) const {
  const uint8_t* row = Row(y);
  if (PixelBits == 24 || PixelBits == 32) {
    const uint8_t* p = row + static_cast<size_t>(x) * (PixelBits / 8);
    return plat::RgbColor(p[2], p[1], p[0]);
  }
  const size_t bit = static_cast<size_t>(x) * PixelBits;
  // Indices are packed from the high bits: a 4-bit pixel at x = 3 starts at bit 12 in byte 1, with
  // shift 8 - 4 - 4 = 0, so it is the low nibble.
  const int shift = 8 - PixelBits - static_cast<int>(bit & 7);
  const size_t index = (row[bit >> 3] >> shift) & ((1u << PixelBits) - 1);
  return index < Palette.size() ? Palette[index] : plat::RgbColor(0, 0, 0);
}

SkinPixels PngPicture::ToPixels32() const {
  SkinPixels out = SkinPixels::Make(Width, Height, 32);
  if (Empty()) return out;
  for (int y = 0; y < Height; ++y) {
    uint8_t* target = out.Row(y);
    // 32-bit rows keep their alpha; other formats leave the alpha that SkinPixels::Make gave.
    if (PixelBits == 32) {
      std::memcpy(target, Row(y), static_cast<size_t>(Width) * 4);
      continue;
    }
    for (int x = 0; x < Width; ++x, target += 4) {
      const plat::TColor color = PixelColor(x, y);
      target[0] = plat::ColorBlue(color);
      target[1] = plat::ColorGreen(color);
      target[2] = plat::ColorRed(color);
    }
  }
  return out;
}

void ClearWhitePixels(SkinPixels& pixels) {
  if (pixels.bitsPerPixel != 32 || pixels.width < 2 || pixels.height < 2) return;
  for (int y = 0; y < pixels.height; ++y) {
    uint8_t* p = pixels.Row(y);
    for (int x = 0; x < pixels.width; ++x, p += 4) {
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) std::memset(p, 0, 4);
    }
  }
}

}  // namespace skin
