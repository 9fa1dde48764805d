// Composites a picture of straight (not premultiplied) alpha onto 24-bit
// rows, the way a PNG picture draws itself over what lies beneath it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace skin {

// Rows in memory: `firstRow` is row 0 and `stride` the distance to the next
// row (negative for a bottom-up bitmap).
struct PngRows {
  uint8_t* firstRow = nullptr;
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  uint8_t* Row(int y) const { return firstRow + stride * y; }
};

// Each pixel of `source32` (blue, green, red, alpha) over the pixel of
// `dest24` (blue, green, red) at the same place, per channel:
// dst := ((src - dst) x alpha + dst x 256) shr 8. Only the part both rows
// cover is drawn.
void BlendStraightAlpha(const PngRows& source32, const PngRows& dest24);

}  // namespace skin
