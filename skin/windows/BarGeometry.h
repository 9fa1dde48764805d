// The arithmetic of the tab, tool and status bar wrappers that needs no
// window: where a tab is drawn for its state, the page body and the tab
// strip of a tab control, the row a tab sits in, and where a tool button's
// caption breaks into two lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gdi/Geometry.h"

namespace skin {

enum class TabPosition : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Tab position from the tab control's window style.
TabPosition TabPositionOfStyle(uint32_t style);
// 0 tabs, 1 buttons, 2 flat buttons.
int TabStyleOfStyle(uint32_t style);

// The rectangle a tab is painted in, from the system's item rectangle:
// the selected (active) tab stands out towards the strip and overlaps the
// body; the others are drawn a little smaller. Buttons and empty
// rectangles keep the item rectangle.
plat::TRect TabPaintRect(plat::TRect item, bool active, TabPosition position, int tabStyle);

// The page body and the tab strip of a control of `size`, from its display
// rectangle (the system's adjusted client area); with no tabs both are the
// whole control.
plat::TRect TabBodyRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs);
plat::TRect TabStripRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs);

// The 1-based row of a tab with several rows: row 1 lies farthest from
// the body and is painted first. One row (or none) gives 1.
int TabRowOf(plat::TRect item, plat::TRect strip, int rowCount, TabPosition position);

// A tool button's caption on two lines: `first` empty means one line.
struct ToolCaptionLines {
  std::u16string first;
  std::u16string second;
  friend bool operator==(const ToolCaptionLines&, const ToolCaptionLines&) = default;
};
// Texts of one or two words stay on one line; with three or more words the
// last two go to the second line when the words before them fit into
// `buttonWidth` (measured by `widthOf`).
ToolCaptionLines SplitToolCaption(std::u16string_view text, int buttonWidth,
                                  const std::function<int(std::u16string_view)>& widthOf);

}  // namespace skin
