// The picture and the placement of a glow window, worked out without any
// window: where the glow lies around the control and which part of its
// image remains when the control is partly hidden.
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/SkinPixels.h"
#include "skin/engine/SkinTables.h"

namespace skin {

struct GlowPlacement {
  int fullWidth = 0;  // the whole glow image
  int fullHeight = 0;
  int left = 0;  // the part of it that is shown
  int top = 0;
  int width = 0;
  int height = 0;
  int x = 0;  // where that part lies on screen
  int y = 0;
};

// `r` is the control on screen, `c` its visible part in its own
// coordinates, wl..wb the glow mask's border widths, `inset` how far the
// glow reaches inside the control.
GlowPlacement PlaceGlow(const plat::TRect& r, const plat::TRect& c, int wl, int wt, int wr, int wb, int inset);

// State 0 of the glow mask laid as a nine-part border over a transparent
// 32-bit picture of the given size: corners as they are, sides and centre
// tiled (stretched with stretch-mode bit 0; the centre only with bit 2).
// Key-colour pixels stay transparent; a 32-bit image keeps its alpha; an
// image with a mask half (MaskType 1 or more) takes its alpha from it.
SkinPixels DrawGlowImage(const SkinTables& tables, int maskIndex, int width, int height);

// The width x height part of a 32-bit picture at (left, top).
SkinPixels CropPixels(const SkinPixels& source, int left, int top, int width, int height);

}  // namespace skin
