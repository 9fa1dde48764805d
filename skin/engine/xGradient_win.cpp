// Gradients on Windows bitmaps: the bands of modes 0 and 1 through the
// portable painter on the bitmap's own rows, and the triangle mesh of mode 2
// through the system's GradientFill.
#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "skin/engine/xGradient.h"

namespace skin {
namespace {

TRIVERTEX Vertex(int x, int y, TColor color) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  // 16-bit channels: the 8-bit value in the high byte.
  v.Red = static_cast<COLOR16>((color & 0xFF) << 8);
  v.Green = static_cast<COLOR16>(((color >> 8) & 0xFF) << 8);
  v.Blue = static_cast<COLOR16>(((color >> 16) & 0xFF) << 8);
  v.Alpha = 0;
  return v;
}

}  // namespace

void PaintTriangleGradient(plat::TBitmap& bitmap, const TRect& r, const TxGradArray& stops) {
  if (stops.empty()) return;
  // A vertex without a stop of its own takes the previous vertex's colour.
  TColor colors[5];
  for (size_t i = 0; i < 5; ++i) colors[i] = i < stops.size() ? stops[i].Color1 : colors[i - 1];
  const int width = r.Right - r.Left;
  const int height = r.Bottom - r.Top;
  TRIVERTEX vertices[5] = {
      Vertex(r.Left, r.Top, colors[0]),
      Vertex(r.Left + width / 2, r.Top + height / 2, colors[1]),
      Vertex(r.Right, r.Top, colors[2]),
      Vertex(r.Right, r.Bottom, colors[3]),
      Vertex(r.Left, r.Bottom, colors[4]),
  };
  GRADIENT_TRIANGLE triangles[4] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
  GradientFill(bitmap.Canvas().Handle(), vertices, 5, triangles, 4, GRADIENT_FILL_TRIANGLE);
}

void PaintGradient(plat::TBitmap& bitmap24, const TRect& r, const TxGradArray& stops) {
  if (stops.empty() || bitmap24.Empty()) return;
  if (stops[0].Mode == 2) {
    PaintTriangleGradient(bitmap24, r, stops);
    return;
  }
  if (bitmap24.PixelFormat() != plat::pf24bit) return;
  // The view flushes the canvas's drawing into the rows first.
  PaintGradient(PixelRows24::Of(bitmap24), r, stops);
}

}  // namespace skin
