// The skinned page control's rectangles; see PageTabLayout.h.
#include "skin/controls/PageTabLayout.h"

namespace skin {

namespace {

// Grows the rectangle by dx on the left and right and by dy on the top and bottom; negative values
// shrink it.
void Inflate(plat::TRect& r, int dx, int dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}

}  // namespace

plat::TRect TabStripRect(int width, int height, bool hasTabs, const plat::TRect& display, TTabPosition position) {
  plat::TRect r = plat::Rect(0, 0, width, height);
  if (!hasTabs) return r;
  switch (position) {
    // The strip and the page area meet on the same line, display.Top - 4 here, so the strip's
    // bottom equals the page area's top.
    case tpTop: r.Bottom = display.Top - 4; break;
    case tpBottom: r.Top = display.Bottom + 1; break;
    case tpLeft: r.Right = display.Left - 1; break;
    case tpRight: r.Left = display.Right + 1; break;
  }
  return r;
}

plat::TRect PageAreaRect(int width, int height, bool hasTabs, const plat::TRect& display, TTabPosition position) {
  plat::TRect r = plat::Rect(0, 0, width, height);
  if (!hasTabs) return r;
  switch (position) {
    case tpTop: r.Top = display.Top - 4; break;
    case tpBottom: r.Bottom = display.Bottom + 1; break;
    case tpLeft: r.Left = display.Left - 1; break;
    case tpRight: r.Right = display.Right + 1; break;
  }
  return r;
}

plat::TRect SkinTabRect(plat::TRect r, TTabStyle style, TTabPosition position, bool active) {
  // Tabs drawn in other styles, and zero-width tab rectangles, come back unchanged.
  if (style != tsTabs || r.Left == r.Right) return r;
  const int a = active ? 1 : 0;
  if (active) {
    r.Bottom -= 1;
  } else {
    r.Bottom += 3;
    r.Right -= 1;
  }
  switch (position) {
    case tpTop:
      // Worked example on the top: an active tab {10, 0, 60, 20} becomes {8, -2, 62, 22}, while an
      // inactive one becomes {10, 0, 59, 24}.
      Inflate(r, 2 * a, 2 * a);
      r.Bottom += 1;
      break;
    case tpBottom:
      Inflate(r, 2 * a, a);
      r.Top -= 2;
      r.Bottom += active ? 1 : -3;
      break;
    case tpLeft:
      Inflate(r, 0, 1);
      r.Right += 2;
      if (active) {
        Inflate(r, 1, 1);
      } else {
        r.Bottom -= 4;
        r.Right += 2;
      }
      break;
    case tpRight:
      Inflate(r, 1, 0);
      // On the right, every tab shifts one pixel up and left before the active or inactive
      // adjustment.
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

int TabRow(const plat::TRect& tab, const plat::TRect& strip, int rows, TTabPosition position) {
  if (rows < 2) return 1;
  const int w = tab.Width(), h = tab.Height();
  // A degenerate rectangle has no row of its own.
  if (w <= 0 || h <= 0) return 1;
  switch (position) {
    // The tab's far edge plus half its size, divided by its size, gives the row counted from 1.
    // For example, height 20 and bottom 40 give (10 + 40) / 20 = 2.
    case tpTop: return (h / 2 + tab.Bottom) / h;
    case tpLeft: return (w / 2 + tab.Right) / w;
    // On the right and bottom, rows are counted from the strip's far side: rows minus the
    // offset-based row, plus 1.
    case tpRight: return rows - (tab.Right + w / 2 - strip.Left) / w + 1;
    case tpBottom: return rows - (tab.Bottom + h / 2 - strip.Top) / h + 1;
  }
  return 1;
}

plat::TRect CloseButtonRect(const plat::TRect& tab, int width, int height) {
  // The button sits 1 pixel inside the tab's right and top edges, width x height in size.
  return plat::Rect(tab.Right - width - 1, tab.Top + 1, tab.Right - 1, tab.Top + height + 1);
}

int CountHiddenTabs(std::span<const plat::TRect> tabs, int limit) {
  int hidden = 0;
  for (const plat::TRect& r : tabs)
    if (!r.IsEmpty() && (r.Right > limit || r.Right <= 4)) ++hidden;
  return hidden;
}

}  // namespace skin
