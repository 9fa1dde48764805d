// Where the skinned page control paints: its tab strip and page frame, each
// tab's skinned rectangle grown out of the system's one, the row a tab lies
// in, its close button, and the tabs scrolled out of a single-line strip.
// Plain integer work on rectangles, so it needs no window.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/Geometry.h"

namespace skin {

enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };

// The whole control less the page frame; `display` is the client rectangle
// that the tab control leaves for the pages. Without tabs the whole control.
plat::TRect TabStripRect(int width, int height, bool hasTabs, const plat::TRect& display, TTabPosition position);
// The page frame: the display area with room for its border.
plat::TRect PageAreaRect(int width, int height, bool hasTabs, const plat::TRect& display, TTabPosition position);

// The rectangle a tab is painted in, from the system's rectangle of it: the
// active tab grows over its neighbours and the page frame, the others reach
// under the frame. Buttons and an empty rectangle stay as they are.
plat::TRect SkinTabRect(plat::TRect tab, TTabStyle style, TTabPosition position, bool active);

// The row (1 = nearest the pages' far side, as the tab control numbers
// them) of the tab whose system rectangle is `tab`.
int TabRow(const plat::TRect& tab, const plat::TRect& strip, int rows, TTabPosition position);

// A close button of width x height at the top right of a tab's rectangle.
plat::TRect CloseButtonRect(const plat::TRect& tab, int width, int height);

// The tabs of a single-line strip that lie out of view: not empty, and
// ending right of `limit` or no further right than 4 (scrolled off the left).
int CountHiddenTabs(std::span<const plat::TRect> tabs, int limit);

}  // namespace skin
