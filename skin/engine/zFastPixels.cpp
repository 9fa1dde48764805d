#include "skin/engine/zFastPixels.h"

#include <algorithm>

namespace skin {

bool TzFastSum24::BindBitmaps(const TzFast24& src, const TzFast24& dst) {
  if (!src.Bound() || !dst.Bound()) return false;
  Src = src;
  Dst = dst;
  MinWidth = std::min(src.Width, dst.Width);
  MinHeight = std::min(src.Height, dst.Height);
  return true;
}

void TzFastSum24::BlendRect() const {
  // Rectangles set by hand that leave either picture are not blended.
  const int width = DstX2 - DstX1;
  const int height = DstY2 - DstY1;
  if (DstX1 < 0 || DstY1 < 0 || DstX2 > Dst.Width || DstY2 > Dst.Height || SrcX1 < 0 || SrcY1 < 0 ||
      SrcX1 + width > Src.Width || SrcY1 + height > Src.Height) {
    return;
  }
  const uint32_t keep = Alpha;
  const uint32_t take = 255u - Alpha;
  const ptrdiff_t shift = static_cast<ptrdiff_t>(SrcX1 - DstX1) * 3;
  const ptrdiff_t first = static_cast<ptrdiff_t>(DstX1) * 3;
  // From the last byte of the rectangle back to its first, one address
  // computation per row.
  for (int y = DstY2 - 1; y >= DstY1; --y) {
    uint8_t* dst = Dst.Row(y);
    const uint8_t* src = Src.Row(SrcY1 + (y - DstY1)) + shift;
    for (ptrdiff_t i = static_cast<ptrdiff_t>(DstX2) * 3 - 1; i >= first; --i) {
      dst[i] = static_cast<uint8_t>((dst[i] * keep + src[i] * take + 127u) >> 8);
    }
  }
}

}  // namespace skin
