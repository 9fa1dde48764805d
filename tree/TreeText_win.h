// Text drawing and shortening for the tree's cells and hints.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/WinApi.h"

namespace lazytree {

// Draws or measures `text` the way DrawTextW would, for systems without a
// usable DrawTextW, with ExtTextOutW and GetTextExtentPoint32W. Understands
// DT_SINGLELINE, DT_CALCRECT, DT_NOCLIP, DT_RTLREADING, DT_CENTER, DT_RIGHT and
// DT_VCENTER and nothing else (no word breaking). Without DT_SINGLELINE lines
// end at CR, LF, CR LF, U+2028 or U+2028 LF, and a zero character ends the
// text. With DT_CALCRECT nothing is drawn: `bounds`.bottom becomes the bottom
// of the last line and, with `calcWidth`, `bounds`.right the right side of the
// widest line. A negative `length` means up to the terminating zero.
void DrawTextFallback(HDC dc, const char16_t* text, int length, bool calcWidth, UINT format, RECT& bounds);

// The longest proper prefix of `s` that fits `width` together with "...",
// followed by "..."; a surrogate pair is kept whole or dropped. The text is shortened even when it would fit whole:
// callers ask only for texts that are too wide. Empty when `s` is empty,
// `width` <= 0 or the ellipsis alone does not fit. `ellipsisWidth` 0: measure
// "..." in `dc`.
std::u16string ShortenWithEllipsis(HDC dc, std::u16string_view s, int width, int ellipsisWidth);

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
