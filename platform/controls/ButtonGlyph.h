// Button pictures: glyph bitmaps that hold up to four state cells side by
// side, drawn with their bottom-left colour transparent, and the placement
// of a picture and a caption on a button face.
#pragma once

#include <cstdint>

#include "platform/gdi/Bitmap.h"
#include "platform/win/WinApi.h"

namespace plat {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The look of a button, also the order of a glyph's cells: up, disabled,
// pressed and latched down.
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

struct ButtonFaceLayout {
  TPoint glyph;   // top-left corner of the picture
  TRect caption;  // the caption's own size, placed
};

// `margin`: pixels from the face's edge to the picture on the layout's side;
// -1 centres picture and caption together. `spacing`: pixels between the
// two; -1 spreads the free space evenly. Either part may be empty.
ButtonFaceLayout LayoutButtonFace(const TRect& face, TSize glyph, TSize caption, TButtonLayout layout, int margin,
                                  int spacing);

// One cell of a glyph cut into `numGlyphs` cells (1 to 4); empty for an
// empty glyph.
TSize GlyphCellSize(TBitmap& glyph, int numGlyphs);

// Fills `face` on `dc` with the dither of clBtnFace and clBtnHighlight that
// marks a latched button.
void FillLatchedFace(HDC dc, const TRect& face);

// Draws the cell for `state` at (x, y). The up cell stands in for a cell
// the glyph lacks; without a disabled cell the up cell is drawn grey.
void DrawGlyphCell(TCanvas& canvas, TBitmap& glyph, int numGlyphs, TButtonState state, int x, int y);

}  // namespace plat
