/*
 * Computes a glyph button's picture and caption rectangles from a GlyphButtonFace using integer
 * arithmetic only. Both computations start from the same Sizes, where m is the margin offset. dx
 * and dy are half the room left over along the layout's axis, less m; C++ division truncates them
 * toward zero, so a negative leftover rounds up. Pressed moves either rectangle down and right by
 * one pixel.
 */
#include "skin/controls/GlyphButtonPlacement.h"

namespace skin {

// For example, margin 2 gives 5, while -1 (automatic) gives 0.
int GlyphMarginOffset(int margin) { return margin >= 0 ? margin + 3 : 0; }

namespace {

// The sizes both rectangles start from.
struct Sizes {
  explicit Sizes(const GlyphButtonFace& f)
      : gw(f.glyphWidth), gh(f.glyphHeight), tx(f.textSize.X), ty(f.textSize.Y), m(GlyphMarginOffset(f.margin)),
        aw(f.arrowWidth) {}
  int gw, gh, tx, ty, m, aw;
};

}  // namespace

// This uses the raw Margin, not its offset. Example: width 100, arrow 16, margin 2, glyph 16 and
// spacing 4 give 100 - 16 - 4 - 20 = 60.
int SpeedButtonTextWidthLimit(const GlyphButtonFace& f) {
  if (!f.showCaption || !f.hasCaption) return 0;
  int limit = f.width - f.arrowWidth - 2 * f.margin;
  if (f.glyphWidth != 0) limit -= f.glyphWidth + f.spacing;
  return limit;
}

plat::TRect SpeedButtonCaptionRect(const GlyphButtonFace& f) {
  const Sizes z(f);
  const int gw = z.gw, gh = z.gh, tx = z.tx, ty = z.ty, m = z.m, aw = z.aw;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  if (f.layout == GlyphSide::Left || f.layout == GlyphSide::Right) {
    // Spacing counts only when there is both a glyph and a caption.
    const int s = gw > 0 && f.hasCaption ? f.spacing : 0;
    // Example: width 100, glyph 16, spacing 4, caption 40 and automatic margin give dx = (100 - 16
    // - 4 - 40) / 2 = 20.
    const int dx = (f.width - aw - gw - s - tx) / 2 - m;
    // Beside a glyph the caption keeps the full Spacing from it.
    const int gap = gw > 0 ? f.spacing : 0;
    top = (f.height - ty) / 2;
    bottom = f.height - top;
    if (f.layout == GlyphSide::Left) {
      switch (f.alignment) {
        case BlockAlign::Left:
          // Left alignment measures from the raw Margin, not m. With margin 2 the left edge is 16
          // + 2 + 4 = 22, which the widening below turns into 21.
          left = gw + f.margin + gap;
          right = f.width - aw - m - 2 * dx;
          break;
        case BlockAlign::Right:
          left = m + 2 * dx + gw + gap;
          right = f.width - aw - m;
          break;
        case BlockAlign::Center:
          left = gw + m + dx + gap;
          right = f.width - aw - m - dx;
          break;
      }
    } else {
      switch (f.alignment) {
        case BlockAlign::Left: left = m; break;
        case BlockAlign::Right: left = m + 2 * dx; break;
        case BlockAlign::Center: left = m + dx; break;
      }
      // With the glyph on the right, the caption is exactly as wide as its text.
      right = left + tx;
    }
  } else {
    const int s = gh > 0 && f.hasCaption ? f.spacing : 0;
    const int dy = (f.height - gh - s - ty) / 2 - m;
    left = (f.width - tx - aw) / 2;
    right = f.width - left - aw;
    if (f.layout == GlyphSide::Top) {
      top = gh + m + dy + s;
      bottom = f.height - dy - m;
    } else {
      top = m + dy;
      bottom = f.height - dy - m - gh - s;
    }
  }
  // The caption is widened by 1 on the left and 2 on the right: text from 40 to 80 becomes {39,
  // ..., 82, ...}.
  plat::TRect r{left + f.textOffset - 1, top, right + f.textOffset + 2, bottom};
  if (f.pressed) r.Offset(1, 1);
  return r;
}

plat::TRect GlyphButtonPictureRect(const GlyphButtonFace& f) {
  const Sizes z(f);
  const int gw = z.gw, gh = z.gh, tx = z.tx, ty = z.ty, m = z.m, aw = z.aw;
  // Unlike the caption rectangle, this also needs showCaption to count spacing. The caption width
  // tx is still subtracted when the caption is hidden.
  const int s = f.showCaption && gw > 0 && f.hasCaption ? f.spacing : 0;
  const int dx = (f.width - aw - gw - s - tx) / 2 - m;
  const int dy = (f.height - gh - s - ty) / 2 - m;
  int x = 0;
  // This centres the picture vertically for the horizontal layouts, e.g. (30 - 16) / 2 = 7.
  int y = (f.height - gh) / 2;
  switch (f.layout) {
    case GlyphSide::Left:
      x = f.alignment == BlockAlign::Left ? m : f.alignment == BlockAlign::Center ? m + dx : m + 2 * dx;
      break;
    case GlyphSide::Right:
      x = f.alignment == BlockAlign::Left     ? f.width - aw - m - 2 * dx - s - gw
          : f.alignment == BlockAlign::Center ? (tx + f.width + s - aw - gw) / 2
                                              : f.width - aw - gw - m;
      break;
    case GlyphSide::Top:
      // The vertical layouts add 1 to x. For example, width 60 with glyph 16 gives 22 + 1 = 23.
      x = (f.width - aw - gw) / 2 + 1;
      y = dy + m;
      break;
    case GlyphSide::Bottom:
      x = (f.width - aw - gw) / 2 + 1;
      y = f.height - m - dy - gh;
      break;
  }
  if (f.pressed) {
    ++x;
    ++y;
  }
  return plat::TRect{x, y, x + gw, y + gh};
}

}  // namespace skin
