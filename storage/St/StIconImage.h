// One image of an icon file as stored: an info header whose height counts
// the colour rows and the mask rows together, a colour table, the colour
// (XOR) rows and the monochrome mask (AND) rows. Splitting it checks every
// length against the bytes there are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace storage {

struct IconImageParts {
  int32_t width = 0;
  int32_t height = 0;  // the image's own height: half the header's
  uint16_t bitCount = 0;
  std::span<const uint8_t> header;  // the info header and its colour table
  std::span<const uint8_t> colorBits;
  std::span<const uint8_t> maskBits;
};

// False for an image that is not an uncompressed 1-, 4-, 8-, 16-, 24- or
// 32-bit DIB, or whose parts do not fit in `image`.
bool SplitIconImage(std::span<const uint8_t> image, IconImageParts& out);

}  // namespace storage
