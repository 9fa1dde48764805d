// Where a button's picture and caption go inside its face: the picture on
// one side of the caption (or above or below it), margin and spacing given
// or worked out, the caption aligned left, right or centred. Pure
// arithmetic, shared by the bitmap and speed buttons.
#pragma once

#include <cstdint>

#include "platform/gdi/Geometry.h"

namespace skin {

// The same order as the platform's TButtonLayout and TAlignment.
enum class GlyphPlace : uint8_t { Left, Right, Top, Bottom };
enum class CaptionAlignment : uint8_t { Left, Right, Center };

// The text flag that marks right-to-left reading (DT_RIGHT): the picture
// then changes sides.
inline constexpr uint32_t kRightToLeftTextFlag = 0x0002;

// Places a picture of glyphSize and a caption of textSize (X width, Y
// height) inside `client`. Margin and spacing -1 mean automatic. glyphPos
// receives the picture's top-left corner and textBounds the caption's
// rectangle, both in the coordinates of `client`.
void CalcGlyphCaptionLayout(const plat::TRect& client, plat::TPoint glyphSize, plat::TPoint textSize,
                            GlyphPlace layout, CaptionAlignment alignment, int margin, int spacing,
                            plat::TPoint& glyphPos, plat::TRect& textBounds, uint32_t biDiFlags);

}  // namespace skin
