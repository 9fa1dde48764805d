/*
 * Implements the fill and frame helpers on raw GDI. Solid fills create a brush per call, which its
 * owning wrapper releases. Border strips are filled so that none overlaps another. Bevel frames
 * draw inside a rectangle that excludes its right and bottom edges, and shrink it as they go. The
 * dotted focus frame sets single pixels through the canvas.
 */
#include "skin/engine/xSkinFrames.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/WinControl.h"

namespace skin {

namespace {

// FillRect excludes the right and bottom edges of the rectangle.
void FillWith(HDC dc, HBRUSH brush, int left, int top, int right, int bottom) {
  const RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, brush);
}

}  // namespace

void FillRectSolid(HDC dc, const plat::TRect& r, TColor color) {
  const int saved = SaveDC(dc);
  const plat::UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(color))));
  FillWith(dc, brush.get(), r.Left, r.Top, r.Right, r.Bottom);
  // SaveDC returns 0 on failure, and then there is nothing to restore.
  if (saved != 0) RestoreDC(dc, saved);
}

void FillBorderSolid(HDC dc, const plat::TRect& r, int wl, int wt, int wr, int wb, TColor color) {
  const plat::UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(color))));
  // The top strip spans the full width. The left and right strips start below it, and the bottom
  // strip starts right of the left strip, so no two strips overlap.
  FillWith(dc, brush.get(), r.Left, r.Top, r.Right, r.Top + wt);
  FillWith(dc, brush.get(), r.Left, r.Top + wt, r.Left + wl, r.Bottom);
  FillWith(dc, brush.get(), r.Left + wl, r.Bottom - wb, r.Right, r.Bottom);
  FillWith(dc, brush.get(), r.Right - wr, r.Top + wt, r.Right, r.Bottom - wb);
}

void CopyBorderStrips(HDC dstDC, int x, int y, int w, int h, HDC srcDC, int srcX, int srcY, int borderWidth) {
  const int bw = borderWidth;
  const auto strip = [&](int dx, int dy, int width, int height) {
    BitBlt(dstDC, x + dx, y + dy, width, height, srcDC, srcX + dx, srcY + dy, SRCCOPY);
  };
  strip(0, 0, bw, h);
  strip(bw, 0, w, bw);
  // The right strip starts at row bw and the bottom strip at column bw, so the corners the top and
  // left strips already copied are not copied again.
  strip(w - bw, bw, bw, h);
  strip(bw, h - bw, w - bw, h);
}

void ExcludeGraphicChildren(HDC dc, plat::TWinControl* container, int extra, int x, int y) {
  if (container == nullptr) return;
  for (int i = 0; i < container->ControlCount(); ++i) {
    plat::TControl* child = container->Controls(i);
    // Only visible children without their own window are excluded, and null entries are skipped.
    if (child == nullptr || !child->Visible() || dynamic_cast<plat::TWinControl*>(child) != nullptr) continue;
    ExcludeClipRect(dc, child->Left() + x, child->Top() + y, child->Left() + child->Width() + x,
                    child->Top() + child->Height() + y);
  }
}

void DrawBevelFrame(HDC dc, plat::TRect& r, TColor topLeftColor, TColor bottomRightColor, int& count) {
  const plat::UniqueHpen topLeft(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(plat::ColorToRGB(topLeftColor))));
  const plat::UniqueHpen bottomRight(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(bottomRightColor)));
  const plat::SelectGuard noBrush(dc, GetStockObject(NULL_BRUSH));
  const plat::SelectGuard pen(dc, topLeft.get());
  // Right and Bottom are pulled in by one so the lines land on the last pixels inside r. They are
  // added back at the end, so (0, 0, 10, 10) with count 2 draws at 0 and 9, then 1 and 8, and
  // returns (2, 2, 8, 8).
  r.Right -= 1;
  r.Bottom -= 1;
  while (count > 0) {
    count -= 1;
    const POINT upper[] = {{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}};
    SelectObject(dc, topLeft.get());
    Polyline(dc, upper, 3);
    // Polyline leaves out its last point, so ending at Left - 1 makes the bottom line reach
    // r.Left. The upper line, likewise, stops short of (Right, Top), which the lower line draws.
    const POINT lower[] = {{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left - 1, r.Bottom}};
    SelectObject(dc, bottomRight.get());
    Polyline(dc, lower, 3);
    r.Left += 1;
    r.Top += 1;
    r.Right -= 1;
    r.Bottom -= 1;
  }
  r.Right += 1;
  r.Bottom += 1;
}

void DrawDottedFocusRect(plat::TCanvas& canvas, const plat::TRect& r) {
  // i runs up to Width / 3 inclusive, so dots are drawn on r.Right and r.Bottom themselves. For a
  // width of 6 the dots fall at Left, Left + 3 and Left + 6.
  for (int i = 0; i <= r.Width() / 3; ++i) {
    const int x = r.Left + 3 * i;
    canvas.SetPixels(x, r.Top, plat::clBlack);
    canvas.SetPixels(x, r.Bottom, plat::clBlack);
    canvas.SetPixels(x - 1, r.Top - 1, plat::clWhite);
    canvas.SetPixels(x - 1, r.Bottom - 1, plat::clWhite);
  }
  for (int j = 0; j <= r.Height() / 3; ++j) {
    const int y = r.Top + 3 * j;
    canvas.SetPixels(r.Left, y, plat::clBlack);
    canvas.SetPixels(r.Right, y, plat::clBlack);
    canvas.SetPixels(r.Left - 1, y - 1, plat::clWhite);
    canvas.SetPixels(r.Right - 1, y - 1, plat::clWhite);
  }
}

}  // namespace skin
