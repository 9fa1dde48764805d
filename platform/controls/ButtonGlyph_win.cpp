// Placing a picture and a caption on a button face, and drawing one cell of
// a glyph transparently, grey when it stands for a disabled button.
#include "platform/controls/ButtonGlyph.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/WinGeometry.h"

namespace plat {

ButtonFaceLayout LayoutButtonFace(const TRect& face, TSize glyph, TSize caption, TButtonLayout layout, int margin,
                                  int spacing) {
  // Left and right layouts work along the width, top and bottom along the height. On the other
  // axis each part is centred.
  const bool across = layout == blGlyphLeft || layout == blGlyphRight;
  const int room = across ? face.Width() : face.Height();
  const int g = across ? glyph.cx : glyph.cy;
  const int t = across ? caption.cx : caption.cy;
  // With only one part present there is no gap between parts.
  if (g == 0 || t == 0) spacing = 0;
  if (margin < 0) {
    if (spacing < 0) {
      // Example: room 80, glyph 16, caption 40: spacing = (80-16-40)/3 = 8 and margin = 8. The
      // glyph goes at 8 and the caption at 32, which leaves 8 pixels at the far end.
      spacing = (room - g - t) / 3;
      margin = spacing;
    } else {
      // Example: room 80, glyph 16, spacing 4, caption 40 gives margin = (80-16-4-40)/2 = 10,
      // centring the pair.
      margin = (room - g - spacing - t) / 2;
    }
  } else if (spacing < 0) {
    spacing = (room - margin - g - t) / 2;
  }

  // Positions along the layout's axis, from the face's near edge.
  int glyphAt = margin;
  int captionAt = margin + g + spacing;
  if (layout == blGlyphRight || layout == blGlyphBottom) {
    // For right and bottom layouts the margin counts from the far edge, and the caption is placed
    // before the glyph.
    glyphAt = room - margin - g;
    captionAt = glyphAt - spacing - t;
  }

  ButtonFaceLayout out;
  if (across) {
    // Centring on the cross axis uses integer division. It goes negative when a part is larger
    // than the face.
    out.glyph = {face.Left + glyphAt, face.Top + (face.Height() - glyph.cy) / 2};
    out.caption = Bounds(face.Left + captionAt, face.Top + (face.Height() - caption.cy) / 2, caption.cx, caption.cy);
  } else {
    out.glyph = {face.Left + (face.Width() - glyph.cx) / 2, face.Top + glyphAt};
    out.caption = Bounds(face.Left + (face.Width() - caption.cx) / 2, face.Top + captionAt, caption.cx, caption.cy);
  }
  return out;
}

TSize GlyphCellSize(TBitmap& glyph, int numGlyphs) {
  if (glyph.Empty()) return {};
  // The width is divided by the clamped cell count: a 64-wide glyph with 4 cells gives 16-wide
  // cells. Pixels left over from an uneven division are never drawn.
  return {glyph.Width() / std::clamp(numGlyphs, 1, 4), glyph.Height()};
}

namespace {

// Turns every pixel that is not `transparent` into a light grey of its
// brightness.
void MakeGrey(TBitmap& cell, TColor transparent) {
  // Pending GDI drawing into the bitmap must finish before its pixels are read directly.
  GdiFlush();
  for (int row = 0; row < cell.Height(); ++row) {
    // Each pixel is read as 3 bytes in blue, green, red order, which fits the 24-bit bitmap that
    // DrawGlyphCell makes.
    auto* pixel = static_cast<uint8_t*>(cell.ScanLine(row));
    for (int x = 0; x < cell.Width(); ++x, pixel += 3) {
      const TColor color = RgbColor(pixel[2], pixel[1], pixel[0]);
      if (color == transparent) continue;
      // Weighted brightness from 0 to 255 is mapped into 128 to 255. For example, brightness 100
      // becomes 178.
      const int brightness = (pixel[2] * 30 + pixel[1] * 59 + pixel[0] * 11) / 100;
      std::memset(pixel, 128 + brightness / 2, 3);
    }
  }
}

}  // namespace

void DrawGlyphCell(TCanvas& canvas, TBitmap& glyph, int numGlyphs, TButtonState state, int x, int y) {
  const TSize cell = GlyphCellSize(glyph, numGlyphs);
  if (cell.cx <= 0 || cell.cy <= 0) return;
  const int cells = std::clamp(numGlyphs, 1, 4);
  // A state with no cell falls back to the up cell. For example, with 2 cells, bsDown (2) draws
  // cell 0.
  int index = state < cells ? state : bsUp;
  // With three cells, the latched state borrows the pressed cell instead of the up cell.
  if (state == bsExclusive && cells == 3) index = bsDown;
  const TColor transparent = ColorToRGB(glyph.TransparentColor());
  HDC target = canvas.Handle();

  // Only a disabled state on a one-cell glyph gets the greyed copy. With 2 or more cells, disabled
  // has its own cell at index 1.
  if (state != bsDisabled || cells > 1) {
    TransparentBlt(target, x, y, cell.cx, cell.cy, glyph.Canvas().Handle(), index * cell.cx, 0, cell.cx, cell.cy,
                   static_cast<UINT>(transparent));
    return;
  }
  TBitmap grey;
  grey.SetPixelFormat(pf24bit);
  grey.SetSize(cell.cx, cell.cy);
  // Cell 0 is the only cell here, since cells is 1.
  BitBlt(grey.Canvas().Handle(), 0, 0, cell.cx, cell.cy, glyph.Canvas().Handle(), 0, 0, SRCCOPY);
  MakeGrey(grey, transparent);
  TransparentBlt(target, x, y, cell.cx, cell.cy, grey.Canvas().Handle(), 0, 0, cell.cx, cell.cy,
                 static_cast<UINT>(transparent));
}

void FillLatchedFace(HDC dc, const TRect& face) {
  if (face.IsEmpty()) return;
  TBitmap pattern;
  pattern.SetPixelFormat(pf24bit);
  pattern.SetSize(8, 8);
  // Alternating pixels make a checkerboard. An 8 x 8 bitmap is used for the pattern brush.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.Canvas().SetPixels(x, y, (x + y) % 2 ? clBtnHighlight : clBtnFace);
  UniqueHbrush brush(CreatePatternBrush(pattern.Handle()));
  const RECT fill = ToRECT(face);
  FillRect(dc, &fill, brush.get());
}

}  // namespace plat
