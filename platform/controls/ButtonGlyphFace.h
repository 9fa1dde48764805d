// The glyph and caption face that glyph buttons share: the glyph with its
// cells, where it sits beside the caption, and drawing both on a face.
#pragma once

#include <string>

#include "platform/controls/ButtonGlyph.h"

namespace plat {

class TFont;

class ButtonGlyphFace {
 public:
  ButtonGlyphFace();
  virtual ~ButtonGlyphFace() = default;
  ButtonGlyphFace(const ButtonGlyphFace&) = delete;
  ButtonGlyphFace& operator=(const ButtonGlyphFace&) = delete;

  // Cells side by side in TButtonState order; a button uses the cells its
  // states need.
  TBitmap& Glyph() { return glyph_; }
  void SetGlyph(const TBitmap& value) { glyph_.Assign(&value); }
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout value);
  // See LayoutButtonFace.
  int Margin() const { return margin_; }
  void SetMargin(int value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);

 protected:
  // The look changed: the button repaints.
  virtual void FaceChanged() = 0;

  TSize GlyphSize() { return GlyphCellSize(glyph_, numGlyphs_); }
  void DrawGlyph(TCanvas& canvas, int x, int y, TButtonState state) {
    DrawGlyphCell(canvas, glyph_, numGlyphs_, state, x, y);
  }
  // Takes `font` for the caption and places a picture of `picture`'s size
  // and the caption on `face`.
  ButtonFaceLayout PlaceFace(TCanvas& canvas, const TFont& font, const TRect& face, const std::u16string& caption,
                             TSize picture) const;
  // Draws the caption where PlaceFace put it, grey on a disabled button.
  static void DrawCaption(TCanvas& canvas, const ButtonFaceLayout& place, const std::u16string& caption,
                          bool disabled);

 private:
  TBitmap glyph_;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

}  // namespace plat
