// The arithmetic of a progress gauge's picture, apart from any window: the
// shown percentage, the filled part of a bar, and the points of the pie and
// the needle.
#pragma once

#include "platform/gdi/Geometry.h"

namespace plat::gauge {

// Part as a whole percentage of Whole, truncated towards zero; 0 when Whole
// is 0. Computed in floating point, so no range of 32-bit values overflows.
int PercentOf(double part, double whole);
// The part of `length` that `percent` covers, truncated towards zero.
int ScaleByPercent(int percent, int length);

// The filled part of a skinned bar over r (r.Left and r.Top are the
// control's own origin): a horizontal bar fills from the left up to the
// percentage of r's width, a vertical one from `controlHeight` upwards by
// the percentage of r's height. Empty when nothing is filled.
TRect SkinnedBarFill(const TRect& r, int controlHeight, int percent, bool vertical);

// Where the pie of `percent` starts on its ellipse, whose half axes are
// (mx, my): the slice runs from there to (mx, 0). Rounded half to even.
TPoint PieStart(int mx, int my, int percent);
// The needle's tip: the needle turns from the left (0 %) over the top to the
// right (100 %) around (mx, baseY).
TPoint NeedleTip(int mx, int baseY, int percent);

}  // namespace plat::gauge
