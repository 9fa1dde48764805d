#include "skin/windows/BarGeometry.h"

#include <vector>

namespace skin {

namespace {

constexpr uint32_t kTcsVertical = 0x80;
constexpr uint32_t kTcsRightOrBottom = 0x2;
constexpr uint32_t kTcsFlatButtons = 0x8;
constexpr uint32_t kTcsButtons = 0x100;

void Inflate(plat::TRect& r, int dx, int dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}

}  // namespace

TabPosition TabPositionOfStyle(uint32_t style) {
  if (style & kTcsVertical) return (style & kTcsRightOrBottom) ? TabPosition::Right : TabPosition::Left;
  return (style & kTcsRightOrBottom) ? TabPosition::Bottom : TabPosition::Top;
}

int TabStyleOfStyle(uint32_t style) {
  if (style & kTcsFlatButtons) return 2;
  if (style & kTcsButtons) return 1;
  return 0;
}

plat::TRect TabPaintRect(plat::TRect r, bool active, TabPosition position, int tabStyle) {
  if (tabStyle != 0 || r.IsEmpty()) return r;
  const int a = active ? 1 : 0;
  if (active) {
    r.Bottom -= 1;
  } else {
    r.Bottom += 3;
    r.Right -= 1;
  }
  switch (position) {
    case TabPosition::Top:
      Inflate(r, 2 * a, 2 * a);
      r.Bottom += 1;
      break;
    case TabPosition::Bottom:
      Inflate(r, 2 * a, a);
      r.Top -= 2;
      r.Bottom += active ? 1 : -3;
      break;
    case TabPosition::Left:
      Inflate(r, 0, 1);
      r.Right += 2;
      if (active) {
        Inflate(r, 1, 1);
      } else {
        r.Bottom -= 4;
        r.Right += 2;
      }
      break;
    case TabPosition::Right:
      Inflate(r, 1, 0);
      r.Offset(-1, -1);
      if (active) {
        Inflate(r, 1, 1);
        r.Bottom += 3;
      } else {
        r.Bottom -= 2;
      }
      break;
  }
  return r;
}

plat::TRect TabBodyRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs) {
  if (!hasTabs) return whole;
  switch (position) {
    case TabPosition::Top: whole.Top = display.Top - 4; break;
    case TabPosition::Bottom: whole.Bottom = display.Bottom + 1; break;
    case TabPosition::Left: whole.Left = display.Left - 1; break;
    case TabPosition::Right: whole.Right = display.Right + 1; break;
  }
  return whole;
}

plat::TRect TabStripRect(plat::TRect whole, plat::TRect display, TabPosition position, bool hasTabs) {
  if (!hasTabs) return whole;
  switch (position) {
    case TabPosition::Top: whole.Bottom = display.Top - 4; break;
    case TabPosition::Bottom: whole.Top = display.Bottom + 1; break;
    case TabPosition::Left: whole.Right = display.Left - 1; break;
    case TabPosition::Right: whole.Left = display.Right + 1; break;
  }
  return whole;
}

int TabRowOf(plat::TRect item, plat::TRect strip, int rowCount, TabPosition position) {
  if (rowCount < 2) return 1;
  const int w = item.Width(), h = item.Height();
  if (w <= 0 || h <= 0) return 1;
  switch (position) {
    case TabPosition::Top: return (item.Bottom + h / 2) / h;
    case TabPosition::Left: return (item.Right + w / 2) / w;
    case TabPosition::Right: return rowCount - (item.Right + w / 2 - strip.Left) / w + 1;
    case TabPosition::Bottom: return rowCount - (item.Bottom + h / 2 - strip.Top) / h + 1;
  }
  return 1;
}

ToolCaptionLines SplitToolCaption(std::u16string_view text, int buttonWidth,
                                  const std::function<int(std::u16string_view)>& widthOf) {
  // Start of every blank-separated word.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != u' ' && (i == 0 || text[i - 1] == u' ')) starts.push_back(i);
  if (starts.size() < 3) return {};
  const size_t secondStart = starts[starts.size() - 2];
  std::u16string_view first = text.substr(starts[0], secondStart - starts[0]);
  while (!first.empty() && first.back() == u' ') first.remove_suffix(1);
  if (first.empty() || widthOf(first) > buttonWidth) return {};
  std::u16string_view second = text.substr(secondStart);
  while (!second.empty() && second.back() == u' ') second.remove_suffix(1);
  return {std::u16string(first), std::u16string(second)};
}

}  // namespace skin
