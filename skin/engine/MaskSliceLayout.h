// Where the nine parts of a border mask go: the border widths fitted to the
// target, each part's source block in the skin image and its place in the
// target, and the tiles a side or the centre is made of. The mask painters
// and the glow picture lay their parts out through this one piece.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/Geometry.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// Border widths that do not fit `size` share it: both lose half the excess
// (rounded toward zero), the far side one pixel more when the size is odd,
// neither below 0. Equal widths thus split the size exactly.
void FitBorderWidths(int size, int& nearSide, int& farSide);

struct FittedBorders {
  int wl = 0, wt = 0, wr = 0, wb = 0;
};
// The mask's WL, WT, WR, WB fitted to a target of width x height.
FittedBorders FitMaskBorders(const TxMaskData& mask, int width, int height);

enum class SlicePart { TopLeft, Left, Top, BottomLeft, Bottom, BottomRight, TopRight, Right, Centre };

inline bool IsCorner(SlicePart part) {
  return part == SlicePart::TopLeft || part == SlicePart::BottomLeft || part == SlicePart::BottomRight ||
         part == SlicePart::TopRight;
}

// One part: the block `source` of the skin image (absolute, in the source
// picture) goes over `target`, as it is (corners), stretched, or tiled.
struct MaskSlice {
  SlicePart part = SlicePart::TopLeft;
  plat::TRect source;
  plat::TRect target;
  bool stretch = false;
};

// The parts of state `state` of `mask` over `target`, in drawing order:
// top-left, left, top, bottom-left, bottom, bottom-right, top-right, right,
// centre. The centre is listed only when `drawCentre` and StretchMode bit 2
// are both set; sides stretch with bit 0 and MaskType 0 only. Empty for a
// mask without states.
std::vector<MaskSlice> LayOutMaskSlices(const TxMaskData& mask, const plat::TRect& target, int state,
                                        bool drawCentre);

// One tile of a part: `target` is filled from the top-left of the part's
// source, the last tile of a row or column cut short.
struct SliceTile {
  plat::TRect source;
  plat::TRect target;
};

// Calls `draw(tile)` for the tiles that cover `target` with copies of
// `source`: whole tiles while they fit, then a cut one, row by row. No
// tiles in a direction whose source size is 0.
template <typename DrawTile>
void ForEachTile(const plat::TRect& source, const plat::TRect& target, DrawTile&& draw) {
  const int w = source.Width();
  const int h = source.Height();
  if (w <= 0 || h <= 0) return;
  for (int y = target.Top; y < target.Bottom; y += h) {
    const int th = std::min(h, target.Bottom - y);
    for (int x = target.Left; x < target.Right; x += w) {
      const int tw = std::min(w, target.Right - x);
      draw(SliceTile{plat::Bounds(source.Left, source.Top, tw, th), plat::Bounds(x, y, tw, th)});
    }
  }
}

}  // namespace skin
