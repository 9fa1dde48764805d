// A plain picture in memory: rows of blue, green, red (and alpha) bytes,
// top row first, each row padded to 32 bits as in a device-independent
// bitmap. Skin images, the master bitmap and decoded JPEG patterns live in
// it, so that loading, recolouring and pixel work build and run natively as
// well as on Windows, where a bitmap is made from it when one is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

struct SkinPixels {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;  // 24 (blue, green, red) or 32 (blue, green, red, alpha)
  std::vector<uint8_t> bits;

  static constexpr size_t StrideFor(int width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
  }
  size_t Stride() const { return StrideFor(width, bitsPerPixel); }
  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Row(int y) { return bits.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return bits.data() + static_cast<size_t>(y) * Stride(); }

  // A picture of the given size, every byte zero.
  static SkinPixels Make(int width, int height, int bitsPerPixel) {
    SkinPixels p;
    p.width = width > 0 ? width : 0;
    p.height = height > 0 ? height : 0;
    p.bitsPerPixel = bitsPerPixel;
    p.bits.assign(p.Stride() * static_cast<size_t>(p.height), 0);
    return p;
  }
};

}  // namespace skin
