// Per-colour transforms the skin manager runs over a skin's pixels and
// colours to shift its hue and saturation. Colours are $00BBGGRR.
#pragma once

#include "platform/classes/IdentMaps.h"

namespace skin {

// Offset degrees added to the colour's hue (HSV). A gray (white and black
// included) comes back unchanged; the result's top byte is 0.
plat::TColor ShiftHue(int offset, plat::TColor color);

// Amount percent: positive moves every channel toward the colour's gray,
// negative away from it. Amount 0 returns the colour as it is.
plat::TColor ShiftSaturation(plat::TColor color, int amount);

}  // namespace skin
