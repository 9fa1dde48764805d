// Drawing helpers under the picture formats: an icon drawn at the size of
// the image it holds, and part of a bitmap stretched onto a canvas with one
// colour left out.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Icon.h"

namespace storage {

// A handle of the icon at its real size, decided by the icon's file header:
// no icon (type 0) gives the system's application icon, an icon file (type
// 1) is read again image by image, anything else (a cursor) is a copy of the
// icon's own handle. Raises EOutOfResources "Out of system resources" when
// the system makes no bitmap or icon, EInvalidGraphic for a damaged image.
plat::UniqueHicon CreateRealSizeIcon(plat::TIcon& icon);
// The icon at (x, y) at the size of its real-size handle.
void DrawRealSizeIcon(plat::TCanvas& canvas, plat::TIcon& icon, int x, int y);

// `source` of `bitmap` stretched into width x height at (x, y). A width or
// height below 1 takes the bitmap's; a source below 1 wide or high takes the
// whole bitmap. clNone copies with the canvas's CopyMode; any other colour
// is left out (clDefault: the bitmap's bottom-left pixel, white for a
// monochrome bitmap).
void StretchBitmapRectTransparent(plat::TCanvas& canvas, int x, int y, int width, int height,
                                  const plat::TRect& source, plat::TBitmap& bitmap, plat::TColor transparentColor);

}  // namespace storage
