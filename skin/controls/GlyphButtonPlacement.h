// Where the picture and the caption of a skinned glyph button go: the
// arithmetic of the speed button's caption and picture rectangles and of the
// bitmap button's picture rectangle. Plain integer work on the button's
// sizes, so it needs no window.
#pragma once

#include "platform/gdi/Geometry.h"

namespace skin {

// The same numbers as the platform's button layout and text alignment.
enum class GlyphSide : int { Left, Right, Top, Bottom };
enum class BlockAlign : int { Left, Right, Center };

// What a glyph button's face is made of, as the button sees it now.
struct GlyphButtonFace {
  int width = 0;
  int height = 0;
  int arrowWidth = 0;  // the drop-down part on the right (speed buttons)
  int glyphWidth = 0;
  int glyphHeight = 0;
  plat::TPoint textSize;  // the measured caption
  int margin = -1;        // the button's Margin property
  int spacing = 4;
  GlyphSide layout = GlyphSide::Left;
  BlockAlign alignment = BlockAlign::Center;
  bool hasCaption = false;   // the caption is not empty
  bool showCaption = true;
  int textOffset = 0;        // horizontal shift of the caption only
  bool pressed = false;      // state 2: both move by one pixel
};

// Margin + 3 for a given margin, 0 for an automatic one (below 0).
int GlyphMarginOffset(int margin);

// The width a speed button's caption may wrap in: 0 without a shown
// caption; else the room left of Width less the arrow and twice Margin,
// less the glyph and Spacing when there is a glyph (in any layout).
int SpeedButtonTextWidthLimit(const GlyphButtonFace& face);

// The speed button's caption rectangle.
plat::TRect SpeedButtonCaptionRect(const GlyphButtonFace& face);

// The picture rectangle of a speed button; of a bitmap button too, with an
// arrow width of 0.
plat::TRect GlyphButtonPictureRect(const GlyphButtonFace& face);

}  // namespace skin
