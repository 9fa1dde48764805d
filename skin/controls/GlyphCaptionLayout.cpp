/*
 * Places a glyph and its caption inside a client rectangle and returns the glyph's top-left and
 * the caption's bounds through the reference parameters. A right-to-left flag first swaps the Left
 * and Right layouts. Both items are then centred across the layout's axis, an automatic margin
 * (-1) or spacing (below 0) is worked out, both are positioned along the axis, and the results are
 * moved from client-relative to the client's own coordinates.
 */
#include "skin/controls/GlyphCaptionLayout.h"

namespace skin {

namespace {

// The coordinate along the layout's axis.
int Along(bool horizontal, plat::TPoint p) { return horizontal ? p.X : p.Y; }

}  // namespace

void CalcGlyphCaptionLayout(const plat::TRect& client, plat::TPoint glyphSize, plat::TPoint textSize,
                            GlyphPlace layout, CaptionAlignment alignment, int margin, int spacing,
                            plat::TPoint& glyphPos, plat::TRect& textBounds, uint32_t biDiFlags) {
  // Only Left and Right are mirrored; Top and Bottom stay as they are.
  if ((biDiFlags & kRightToLeftTextFlag) != 0) {
    if (layout == GlyphPlace::Left) {
      layout = GlyphPlace::Right;
    } else if (layout == GlyphPlace::Right) {
      layout = GlyphPlace::Left;
    }
  }
  const bool horizontal = layout == GlyphPlace::Left || layout == GlyphPlace::Right;
  const plat::TPoint clientSize{client.Right - client.Left, client.Bottom - client.Top};
  textBounds = plat::TRect{0, 0, textSize.X, textSize.Y};
  plat::TPoint textPos{};
  glyphPos = plat::TPoint{};

  // Centred across the layout's axis.
  if (horizontal) {
    // The +1 rounds an odd leftover up. For example, client 21 and glyph 16 give (5 + 1) / 2 = 3.
    glyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
    textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
  } else {
    glyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
    textPos.X = (clientSize.X - textSize.X + 1) / 2;
  }

  // A missing glyph or an empty caption takes no gap.
  if (textSize.X == 0 || glyphSize.X == 0) spacing = 0;

  const int clientAlong = Along(horizontal, clientSize);
  const int glyphAlong = Along(horizontal, glyphSize);
  const int textAlong = Along(horizontal, textSize);
  if (margin == -1) {
    if (spacing < 0) {
      // The leftover is split into three equal parts used as both margin and spacing. For example,
      // client 100, glyph 16 and text 40 give 44 / 3 = 14.
      margin = (clientAlong - (glyphAlong + textAlong)) / 3;
      spacing = margin;
    } else if (alignment == CaptionAlignment::Center) {
      // The margin is half the leftover, rounded up.
      margin = (clientAlong - (glyphAlong + spacing + textAlong) + 1) / 2;
    } else {
      margin = 2;
    }
  } else if (spacing < 0) {
    // The spacing is half of whatever the given margin leaves.
    spacing = (clientAlong - (margin + glyphAlong) - textAlong) / 2;
  }

  // m is used only by centred horizontal layouts and v only by Top and Bottom, so the vertical
  // layouts ignore margin and alignment. Example: client 100, text 40, spacing 4 and glyph 16 give
  // m = 20, putting the glyph at 20 and the text at 40.
  const int m = (clientSize.X - textSize.X - spacing - glyphSize.X) / 2;
  const int v = (clientSize.Y - glyphSize.Y - spacing - textSize.Y) / 2;
  switch (layout) {
    case GlyphPlace::Left:
      if (alignment == CaptionAlignment::Left) {
        glyphPos.X = margin;
        textPos.X = margin + glyphSize.X + spacing;
      } else if (alignment == CaptionAlignment::Right) {
        // Right alignment is built from the right edge, so the text ends margin pixels before it.
        textPos.X = clientSize.X - margin - textSize.X;
        glyphPos.X = textPos.X - spacing - glyphSize.X;
      } else {
        glyphPos.X = m;
        textPos.X = m + spacing + glyphSize.X;
      }
      break;
    case GlyphPlace::Right:
      if (alignment == CaptionAlignment::Left) {
        glyphPos.X = margin + textSize.X + spacing;
        textPos.X = margin;
      } else if (alignment == CaptionAlignment::Right) {
        glyphPos.X = clientSize.X - margin - glyphSize.X;
        textPos.X = glyphPos.X - spacing - textSize.X;
      } else {
        glyphPos.X = m + spacing + textSize.X;
        textPos.X = m;
      }
      break;
    case GlyphPlace::Top:
      glyphPos.Y = v;
      textPos.Y = v + glyphSize.Y + spacing;
      break;
    case GlyphPlace::Bottom:
      // The glyph sits v pixels above the bottom, and the caption goes above it.
      glyphPos.Y = clientSize.Y - glyphSize.Y - v;
      textPos.Y = glyphPos.Y - spacing - textSize.Y;
      break;
  }

  // Until here the positions were relative to the client area; these lines move them into the
  // client rectangle's coordinates.
  glyphPos.X += client.Left;
  glyphPos.Y += client.Top;
  const int dx = client.Left + textPos.X;
  const int dy = client.Top + textPos.Y;
  // The caption bounds keep the text's size and move to their final place.
  textBounds = plat::TRect{textBounds.Left + dx, textBounds.Top + dy, textBounds.Right + dx, textBounds.Bottom + dy};
}

}  // namespace skin
