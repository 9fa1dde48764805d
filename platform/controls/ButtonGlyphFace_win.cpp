// Glyph button faces: the properties that repaint the button and the
// caption measured, placed and drawn beside the picture.
#include "platform/controls/ButtonGlyphFace.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"

namespace plat {

ButtonGlyphFace::ButtonGlyphFace() {
  // Every change to the glyph bitmap, including the Assign in SetGlyph, reaches FaceChanged, so
  // the button repaints.
  glyph_.OnChange = [this](TPersistent*) { FaceChanged(); };
}

void ButtonGlyphFace::SetNumGlyphs(int value) {
  // Counts outside 1 to 4 are clamped: 0 becomes 1 and 7 becomes 4. An unchanged value repaints
  // nothing.
  value = std::clamp(value, 1, 4);
  if (numGlyphs_ == value) return;
  numGlyphs_ = value;
  FaceChanged();
}

void ButtonGlyphFace::SetLayout(TButtonLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  FaceChanged();
}

void ButtonGlyphFace::SetMargin(int value) {
  // Anything below -1 becomes -1, the automatic value in LayoutButtonFace.
  value = std::max(value, -1);
  if (margin_ == value) return;
  margin_ = value;
  FaceChanged();
}

void ButtonGlyphFace::SetSpacing(int value) {
  value = std::max(value, -1);
  if (spacing_ == value) return;
  spacing_ = value;
  FaceChanged();
}

ButtonFaceLayout ButtonGlyphFace::PlaceFace(TCanvas& canvas, const TFont& font, const TRect& face,
                                            const std::u16string& caption, TSize picture) const {
  // The font is set first so that the measured size matches the size the caption is later drawn
  // at.
  canvas.Font().Assign(&font);
  TSize text{};
  if (!caption.empty()) {
    TRect measured = Rect(0, 0, face.Width(), 0);
    // DT_CALCRECT only measures the single-line caption into `measured` and draws nothing. An
    // empty caption keeps a zero size, so LayoutButtonFace drops the spacing.
    canvas.TextRect(measured, caption, DT_SINGLELINE | DT_CALCRECT);
    text = {measured.Width(), measured.Height()};
  }
  return LayoutButtonFace(face, picture, text, layout_, margin_, spacing_);
}

void ButtonGlyphFace::DrawCaption(TCanvas& canvas, const ButtonFaceLayout& place, const std::u16string& caption,
                                  bool disabled) {
  if (caption.empty()) return;
  TRect at = place.caption;
  // The clear brush draws the text over the painted face with no background box. The grey of a
  // disabled caption stays on the canvas font.
  canvas.Brush().SetStyle(bsClear);
  if (disabled) canvas.Font().SetColor(clGrayText);
  canvas.TextRect(at, caption, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

}  // namespace plat
