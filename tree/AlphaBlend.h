// Alpha blending of 32-bit pixel rows, used for translucent selection, hint
// fading, shadows and the drag image.
#pragma once

#include <cstdint>

#include "platform/classes/IdentMaps.h"

#ifdef _WIN32
#include "platform/win/WinApi.h"
#endif

namespace lazytree {

enum class TBlendMode : int {
  Constant = 0,   // one alpha for every pixel
  PerPixel = 1,   // the source pixel's own alpha
  Master = 2,     // the source pixel's alpha scaled by a constant
  ColorFill = 3,  // a solid colour at one alpha, destination only
};

// The line kernels. A pixel is four bytes, blue, green, red and a fourth
// (alpha) byte, and every kernel treats all four alike. Each channel is worked
// out in a 16-bit lane as the blending code has always done it (it replaces
// MMX code), so values outside the intended ranges wrap the same way:
//   D := sat8(sat16(((D * 256 + A * (S - D)) mod 65536) shr 8 + Bias))
// ConstantAlpha is meant to be 0..256 (256 copies the source), Bias a small
// signed brightness shift.
void BlendLineConstant(const uint32_t* source, uint32_t* destination, int count, int constantAlpha, int bias);
// A is the source pixel's fourth byte.
void BlendLinePerPixel(const uint32_t* source, uint32_t* destination, int count, int bias);
// A is (the source pixel's fourth byte * ConstantAlpha) div 256.
void BlendLineMaster(const uint32_t* source, uint32_t* destination, int count, int constantAlpha, int bias);
// D := (A * C + (256 - A) * D) div 256 with A = ConstantAlpha and C the
// channel of `color` ($00BBGGRR as the bytes blue, green, red, 0).
void BlendLineColor(uint32_t* destination, int count, int constantAlpha, plat::TColor color);

// Row `row` of a 32-bit DIB of `width` pixels whose pixels start at `bits`:
// counted from the bottom when `height` is positive (a bottom-up DIB), from
// the top otherwise.
uint32_t* DibRow(void* bits, int width, int height, int row);

#ifdef _WIN32
// Blends rectangle `r` of the source DC's DIB section onto the destination
// DC's DIB section at `target`; in ColorFill mode rectangle `r` of the
// destination is blended with `bias` taken as the colour and the source is
// not used. Both bitmaps must be 32-bit DIB sections (asserted), and
// bottom-up: GetObject reports a top-down DIB section with a positive height
// too, so its rows would be taken upside down. The rectangles are not
// clipped: the caller keeps them inside the bitmaps.
void AlphaBlend(HDC source, HDC destination, RECT r, POINT target, TBlendMode mode, int constantAlpha, int bias);
#endif

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
