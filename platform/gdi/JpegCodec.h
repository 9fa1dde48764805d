// JPEG compression and decompression over libjpeg, on plain rows of blue,
// green and red bytes; libjpeg's errors come out as EJPEG.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace plat::jpeg {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;  // rows top to bottom, width * 3 bytes each, unpadded
};

// Grey images come out as equal blue, green and red. Damaged or
// unsupported data (CMYK, arithmetic coding) raises EJPEG; warnings about
// damaged scan data are not errors and the image decodes as far as it can.
Image Decode(std::span<const uint8_t> data);

// `row(y)` gives width * 3 bytes of blue, green, red for row y (top first).
// `quality` is clamped to 1..100.
std::vector<uint8_t> Encode(int width, int height, const std::function<const uint8_t*(int row)>& row, int quality);

}  // namespace plat::jpeg
