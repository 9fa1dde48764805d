// The pictures the mask painters work on: rows of either depth, 24 or 32
// bits, where the painting core's views (zFastPixels.h) have a fixed one;
// and the background behind a painted item in the same terms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "skin/engine/SkinPixels.h"
#include "skin/engine/zFastPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// 24- or 32-bit rows: `firstRow` is row 0 (the top) and `stride` the
// distance to the next row (negative for a bottom-up bitmap).
struct MaskPixels {
  uint8_t* firstRow = nullptr;
  ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;

  static MaskPixels Of(SkinPixels& picture) {
    return {picture.bits.data(), static_cast<ptrdiff_t>(picture.Stride()), picture.width, picture.height,
            picture.bitsPerPixel};
  }
  // Read-only use of a picture (the painters never write a source).
  static MaskPixels Of(const SkinPixels& picture) { return Of(const_cast<SkinPixels&>(picture)); }

  static MaskPixels Of(const TzFast24& rows) { return {rows.FirstRow, rows.RowStride, rows.Width, rows.Height, 24}; }
  static MaskPixels Of(const TzFast32& rows) { return {rows.FirstRow, rows.RowStride, rows.Width, rows.Height, 32}; }
  // The painting core's view of the same rows; empty for the other depth.
  TzFast24 As24() const { return bitsPerPixel == 24 ? TzFast24(firstRow, stride, width, height) : TzFast24(); }
  TzFast32 As32() const { return bitsPerPixel == 32 ? TzFast32(firstRow, stride, width, height) : TzFast32(); }

  bool Valid() const { return firstRow != nullptr && width > 0 && height > 0; }
  int BytesPerPixel() const { return bitsPerPixel / 8; }
  uint8_t* Pixel(int x, int y) const { return firstRow + stride * y + static_cast<ptrdiff_t>(x) * BytesPerPixel(); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool SameAs(const MaskPixels& other) const { return firstRow == other.firstRow && stride == other.stride; }
};

// What lies behind a painted item: with `ready`, the parent's picture with
// the item's origin at (x, y) in it; else the plain `fillColor`.
struct MaskBackdrop {
  const MaskPixels* picture = nullptr;
  int x = 0;
  int y = 0;
  TColor fillColor = 0;
  bool ready = false;
};

inline bool IsKeyPixel(const uint8_t* p) { return p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF; }

}  // namespace skin
