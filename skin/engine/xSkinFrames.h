// Small fill and frame routines that skinned controls use around their
// faces: solid fills and borders, strips copied between DCs, windowless
// children kept out of a DC, bevel frames and a dotted focus frame.
#pragma once

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"
#include "skin/engine/xSkinTypes.h"

namespace plat {
class TWinControl;
}

namespace skin {

// r filled with a new solid brush of `color` (as RGB); the DC's state is
// restored.
void FillRectSolid(HDC dc, const plat::TRect& r, TColor color);

// The four strips of a border inside r: top (full width), left, bottom and
// right, with one brush.
void FillBorderSolid(HDC dc, const plat::TRect& r, int wl, int wt, int wr, int wb, TColor color);

// Four block copies from the same relative places of srcDC: left strip
// (borderWidth x h), top (w x borderWidth), right and bottom. The right and
// bottom strips reach beyond w x h; the destination's clipping cuts them.
void CopyBorderStrips(HDC dstDC, int x, int y, int w, int h, HDC srcDC, int srcX, int srcY, int borderWidth);

// Every visible windowless child of `container` is taken out of the DC's
// clip region, moved by (x, y). `extra` is not used.
void ExcludeGraphicChildren(HDC dc, plat::TWinControl* container, int extra, int x, int y);

// `count` frames of one pixel, top-left lines in topLeftColor (as RGB),
// bottom-right lines in bottomRightColor (as given); r comes back shrunk by
// the frames drawn and count comes back 0.
void DrawBevelFrame(HDC dc, plat::TRect& r, TColor topLeftColor, TColor bottomRightColor, int& count);

// A focus frame of single black pixels every third pixel, each with a
// white pixel up and to the left of it.
void DrawDottedFocusRect(plat::TCanvas& canvas, const plat::TRect& r);

}  // namespace skin
