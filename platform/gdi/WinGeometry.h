// Conversions between the geometry types and the Windows POINT, SIZE and
// RECT, which have the same layout.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"

namespace plat {

static_assert(sizeof(TRect) == sizeof(RECT) && sizeof(TPoint) == sizeof(POINT) && sizeof(TSize) == sizeof(SIZE));

inline RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
inline TRect FromRECT(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }
inline POINT ToPOINT(TPoint p) { return POINT{p.X, p.Y}; }
inline TPoint FromPOINT(POINT p) { return TPoint{p.x, p.y}; }

}  // namespace plat
