// Window regions from key-colour pixels and the layered-window entry.
// A skinned window with cut-out corners gets the region of its rectangle
// minus every pixel the skin paints in the key colour: the pixels are
// gathered as runs, one rectangle per horizontal run (a hole list).
#pragma once

#include <vector>

#include "platform/gdi/Geometry.h"
#include "skin/engine/SkinPixels.h"
#include "skin/engine/xSkinTypes.h"
#include "skin/engine/zFastPixels.h"

#ifdef _WIN32
#include "platform/win/WinApi.h"
#endif

namespace skin {

// Hole rectangles, right and bottom exclusive; a run of pixels on one row
// is one rectangle one pixel high.
using TAOR = std::vector<plat::TRect>;

// Appends one rectangle per horizontal run of pixels of `color` (its low
// 24 bits), row by row from the top. A picture that cannot be bound (below
// 2 x 2) adds nothing.
void AddColorRuns(TAOR& aor, const TzFast24& bmp, plat::TColor color);

// Appends the key-colour runs of the top corners (bottom false) or the
// bottom corners of state 0 of a border mask, placed for a window
// windowWidth pixels wide whose corner rows start at y. The pixels come
// from mask.Image, else from `master` (the manager's master bitmap).
// Nothing without a manager or images, or when the source is too low.
void AddMaskCornerHoles(TAOR& aor, int windowWidth, const TxMaskData& mask, const SkinPixels* master, int y,
                        bool bottom);

#ifdef _WIN32
// A new region (0, 0, width, height) of the picture minus all runs of
// transColor; the caller owns it. A picture below 2 x 2 gives the full
// rectangle.
HRGN MakeBitmapRegion(const TzFast24& bmp, plat::TColor transColor);
HRGN MakeBitmapRegion(plat::TBitmap& bmp, plat::TColor transColor);

// UpdateLayeredWindow of "USER32", looked up once per process; null when
// the library or the function is missing.
using UpdateLayeredWindowFunc = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                               DWORD);
UpdateLayeredWindowFunc UpdateLayeredWindowAddress();
// Translucent windows are on only when the function was found.
bool LayeredWindowsSupported();
#endif

}  // namespace skin
