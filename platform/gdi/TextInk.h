// Where the ink of text ends when DrawText paints it. Wine draws the Cyrillic
// letters of the font that stands in for Tahoma a little wider than it
// measures them, so a box cut at the measured width loses part of the last
// letter of a line.
#pragma once

#include <string_view>

#include "platform/win/WinApi.h"

namespace plat {

// The column just past the rightmost ink of `text` painted by DrawTextW in
// `font` with `format` (DT_CALCRECT and alignment dropped: left aligned) in a
// box `width` x `height` from the origin; at least `width` when the ink
// keeps inside. Word-wrapped text breaks its lines at `width` as it would.
int TextInkRight(HFONT font, std::u16string_view text, UINT format, int width, int height);

}  // namespace plat
