/*
 * Fits a mask's border widths to a target and lays out the nine parts of one state.
 * LayOutMaskSlices fits both axes through FitMaskBorders, which calls FitBorderWidths once per
 * axis. It then lists each part's source block and its place in the target.
 */
#include "skin/engine/MaskSliceLayout.h"

#include <algorithm>

namespace skin {

void FitBorderWidths(int size, int& nearSide, int& farSide) {
  if (size >= nearSide + farSide) return;
  // Half the excess, rounded toward zero. For size 9 with widths 6 and 4 the excess is 1 and d =
  // 0; the odd size then takes 1 from the far side, giving 6 and 3.
  const int d = (nearSide + farSide - size) / 2;
  nearSide -= d;
  farSide -= d;
  if (size % 2 != 0) farSide -= 1;
  // A share goes negative when its width is smaller than d, and is then raised to 0.
  nearSide = std::max(nearSide, 0);
  farSide = std::max(farSide, 0);
}

FittedBorders FitMaskBorders(const TxMaskData& mask, int width, int height) {
  FittedBorders b{mask.WL, mask.WT, mask.WR, mask.WB};
  FitBorderWidths(width, b.wl, b.wr);
  FitBorderWidths(height, b.wt, b.wb);
  return b;
}

std::vector<MaskSlice> LayOutMaskSlices(const TxMaskData& mask, const plat::TRect& target, int state,
                                        bool drawCentre) {
  std::vector<MaskSlice> slices;
  if (mask.ImageCount <= 0) return slices;
  const auto [wl, wt, wr, wb] = FitMaskBorders(mask, target.Width(), target.Height());
  const int stateWidth = mask.StateWidth();
  const int stateHeight = mask.StateHeight();
  const int column = std::clamp(state, 0, mask.ImageCount - 1);
  const int left = mask.R.Left + column * stateWidth;
  const int top = mask.R.Top;
  // The middle lengths use the fitted widths, so a narrow target takes more of the state for its
  // middle.
  const int midW = std::max(0, stateWidth - wl - wr);
  const int midH = std::max(0, stateHeight - wt - wb);
  // The bottom parts come from the last rows of the state image, which for
  // an image with a mask half lie above that half.
  const int bottom = top + stateHeight - wb;
  // The right parts start after the middle, so they are the last wr columns of the state: 20 wide
  // with fitted 4 and 3 gives midW 13 and right = 17.
  const int right = left + wl + midW;
  // Only MaskType 0 stretches; any other type tiles its sides.
  const bool stretch = (mask.StretchMode & 1) != 0 && mask.MaskType == 0;
  const plat::TRect& r = target;

  const auto add = [&](SlicePart part, int sx, int sy, int sw, int sh, plat::TRect t, bool stretched) {
    slices.push_back({part, plat::Bounds(sx, sy, sw, sh), t, stretched});
  };
  add(SlicePart::TopLeft, left, top, wl, wt, plat::Bounds(r.Left, r.Top, wl, wt), false);
  add(SlicePart::Left, left, top + wt, wl, midH, plat::Rect(r.Left, r.Top + wt, r.Left + wl, r.Bottom - wb), stretch);
  add(SlicePart::Top, left + wl, top, midW, wt, plat::Rect(r.Left + wl, r.Top, r.Right - wr, r.Top + wt), stretch);
  add(SlicePart::BottomLeft, left, bottom, wl, wb, plat::Bounds(r.Left, r.Bottom - wb, wl, wb), false);
  add(SlicePart::Bottom, left + wl, bottom, midW, wb, plat::Rect(r.Left + wl, r.Bottom - wb, r.Right - wr, r.Bottom),
      stretch);
  add(SlicePart::BottomRight, right, bottom, wr, wb, plat::Bounds(r.Right - wr, r.Bottom - wb, wr, wb), false);
  add(SlicePart::TopRight, right, top, wr, wt, plat::Bounds(r.Right - wr, r.Top, wr, wt), false);
  add(SlicePart::Right, right, top + wt, wr, midH, plat::Rect(r.Right - wr, r.Top + wt, r.Right, r.Bottom - wb),
      stretch);
  if (drawCentre && (mask.StretchMode & 4) != 0)
    add(SlicePart::Centre, left + wl, top + wt, midW, midH,
        plat::Rect(r.Left + wl, r.Top + wt, r.Right - wr, r.Bottom - wb), stretch);
  return slices;
}

}  // namespace skin
