// Colour transforms of the painting core beside the hue and saturation
// shifts of ColorShift.h: grayscale, a soft-edged tint and the exchange of
// red and blue.
#pragma once

#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

// Every pixel becomes gray: (B + G + R) div 3 in all three bytes.
void GrayscaleBitmap(const TzFast24& bmp);
// The same, except pixels whose blue, green and red are those of `color`
// (blue = color shr 16, green = (color shr 8) and $FF, red = color and $FF).
void GrayscaleExceptColor(const TzFast24& bmp, plat::TColor color);

// Mixes `color` into r of `bmp` (r clipped to the picture) through a
// rounded mask whose edge fades in steps of blurWidth rings: inside, a
// pixel keeps Percent * 255 div 100 / 256 of itself; toward the edge it
// keeps more. With blurWidth 0 and radius 0 the whole rectangle is tinted
// evenly.
void TintRectSoftEdged(const TzFast24& bmp, plat::TRect r, int percent, plat::TColor color, int blurWidth,
                       int radius);

// Exchanges the low and the third byte: (value mod 256) shl 16 +
// ((value shr 8) mod 256) shl 8 + (value shr 16), mod signed and shr
// logical, in 32 bits. A non-zero top byte ends up in the green byte.
int32_t SwapRedBlue(int32_t value);

}  // namespace skin
