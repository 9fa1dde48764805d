/*
 * Turns a tab control's style bits into a tab position and a drawing style, and adapts the skinned
 * page control's tab geometry to this header's types. Each wrapper casts TabPosition to
 * TTabPosition by value, and the body and strip rectangles, computed from the control's width and
 * height at 0,0, are moved back to the whole rectangle's corner. SplitToolCaption works only on
 * the text and a caller-supplied width function.
 */
#include "skin/windows/BarGeometry.h"

#include <vector>

#include "skin/controls/PageTabLayout.h"

namespace skin {

namespace {

constexpr uint32_t kTcsVertical = 0x80;
constexpr uint32_t kTcsRightOrBottom = 0x2;
constexpr uint32_t kTcsFlatButtons = 0x8;
constexpr uint32_t kTcsButtons = 0x100;

}  // namespace

TabPosition TabPositionOfStyle(uint32_t style) {
  // The vertical bit chooses between left and right, and the same right-or-bottom bit picks the
  // far side: 0x82 is Right, 0x2 is Bottom.
  if (style & kTcsVertical) return (style & kTcsRightOrBottom) ? TabPosition::Right : TabPosition::Left;
  return (style & kTcsRightOrBottom) ? TabPosition::Bottom : TabPosition::Top;
}

int TabStyleOfStyle(uint32_t style) {
  // Flat buttons are tested first, so a style with both button bits, 0x108, gives 2.
  if (style & kTcsFlatButtons) return 2;
  if (style & kTcsButtons) return 1;
  return 0;
}

// The tab rules are the skinned page control's; only the types differ.
namespace {
// A value-for-value cast: both enums must list the four positions in the same order.
TTabPosition Pos(TabPosition position) { return static_cast<TTabPosition>(position); }
// The page layout works from a control at 0,0; offsetting by whole's corner puts the result in
// whole's coordinates.
plat::TRect AtOrigin(plat::TRect r, const plat::TRect& whole) {
  r.Offset(whole.Left, whole.Top);
  return r;
}
}  // namespace

plat::TRect TabPaintRect(plat::TRect item, bool active, TabPosition position, int tabStyle) {
  // An empty item is returned as it is, before the skin's tab rules see it.
  if (item.IsEmpty()) return item;
  return SkinTabRect(item, static_cast<TTabStyle>(tabStyle), Pos(position), active);
}

plat::TRect TabBodyRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs) {
  return AtOrigin(PageAreaRect(whole.Width(), whole.Height(), hasTabs, display, Pos(position)), whole);
}

plat::TRect TabStripRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs) {
  return AtOrigin(skin::TabStripRect(whole.Width(), whole.Height(), hasTabs, display, Pos(position)), whole);
}

int TabRowOf(plat::TRect item, plat::TRect strip, int rowCount, TabPosition position) {
  return TabRow(item, strip, rowCount, Pos(position));
}

ToolCaptionLines SplitToolCaption(std::u16string_view text, int buttonWidth,
                                  const std::function<int(std::u16string_view)>& widthOf) {
  // Start of every blank-separated word.
  std::vector<size_t> starts;
  // A word starts at a non-blank character that is first or follows a blank.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != u' ' && (i == 0 || text[i - 1] == u' ')) starts.push_back(i);
  if (starts.size() < 3) return {};
  // The second line starts at the second-to-last word; for "Save all files" the starts are 0, 5
  // and 9, so it begins at 5.
  const size_t secondStart = starts[starts.size() - 2];
  std::u16string_view first = text.substr(starts[0], secondStart - starts[0]);
  while (!first.empty() && first.back() == u' ') first.remove_suffix(1);
  // The first line keeps its inner blanks but loses trailing ones, and must fit the button or the
  // caption stays on one line.
  if (first.empty() || widthOf(first) > buttonWidth) return {};
  std::u16string_view second = text.substr(secondStart);
  while (!second.empty() && second.back() == u' ') second.remove_suffix(1);
  return {std::u16string(first), std::u16string(second)};
}

}  // namespace skin
