// The skinned page control's rectangles: tab strip and page frame for each
// tab position, the skinned tab grown from the system's one, tab rows,
// close buttons and the tabs out of view.
#include "skin/controls/PageTabLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace skin {
namespace {

using plat::Rect;
using plat::TRect;

TEST(PageTabLayout, StripAndPageFrameShareTheEdgeByTabPosition) {
  const TRect display = Rect(4, 26, 286, 189);
  struct Case {
    TTabPosition position;
    TRect strip, page;
  };
  const Case cases[] = {
      {tpTop, Rect(0, 0, 290, 22), Rect(0, 22, 290, 193)},
      {tpBottom, Rect(0, 190, 290, 193), Rect(0, 0, 290, 190)},
      {tpLeft, Rect(0, 0, 3, 193), Rect(3, 0, 290, 193)},
      {tpRight, Rect(287, 0, 290, 193), Rect(0, 0, 287, 193)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TabStripRect(290, 193, true, display, c.position), c.strip) << int(c.position);
    EXPECT_EQ(PageAreaRect(290, 193, true, display, c.position), c.page) << int(c.position);
  }
  // Without tabs both are the whole control.
  EXPECT_EQ(TabStripRect(290, 193, false, display, tpTop), Rect(0, 0, 290, 193));
  EXPECT_EQ(PageAreaRect(290, 193, false, display, tpTop), Rect(0, 0, 290, 193));
}

TEST(PageTabLayout, SkinnedTabGrowsFromTheSystemsRectangle) {
  const TRect tab = Rect(60, 2, 120, 22);
  struct Case {
    TTabStyle style;
    TTabPosition position;
    bool active;
    TRect expected;
  };
  const Case cases[] = {
      // Tabs on top: the active one two pixels larger each way, its bottom
      // where the page frame starts; the others reach four pixels under it.
      {tsTabs, tpTop, true, Rect(58, 0, 122, 24)},
      {tsTabs, tpTop, false, Rect(60, 2, 119, 26)},
      {tsTabs, tpBottom, true, Rect(58, -1, 122, 23)},
      {tsTabs, tpBottom, false, Rect(60, 0, 119, 22)},
      {tsTabs, tpLeft, true, Rect(59, 0, 123, 23)},
      {tsTabs, tpLeft, false, Rect(60, 1, 123, 22)},
      {tsTabs, tpRight, true, Rect(57, 0, 121, 24)},
      {tsTabs, tpRight, false, Rect(58, 1, 119, 22)},
      // Buttons keep the system's rectangle.
      {tsButtons, tpTop, true, tab},
      {tsFlatButtons, tpLeft, false, tab},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SkinTabRect(tab, c.style, c.position, c.active), c.expected)
        << int(c.style) << " " << int(c.position) << " " << c.active;
  // An empty rectangle (a tab the system has not laid out) stays empty.
  EXPECT_EQ(SkinTabRect(Rect(5, 2, 5, 22), tsTabs, tpTop, true), Rect(5, 2, 5, 22));
}

TEST(PageTabLayout, RowsCountFromTheStripsEdge) {
  const TRect strip = Rect(0, 0, 290, 60);
  // Three rows of 18-pixel tabs on top.
  EXPECT_EQ(TabRow(Rect(2, 2, 60, 20), strip, 3, tpTop), 1);
  EXPECT_EQ(TabRow(Rect(2, 20, 60, 38), strip, 3, tpTop), 2);
  EXPECT_EQ(TabRow(Rect(2, 38, 60, 56), strip, 3, tpTop), 3);
  // At the bottom the row nearest the pages is the last.
  const TRect bottomStrip = Rect(0, 140, 290, 193);
  EXPECT_EQ(TabRow(Rect(2, 140, 60, 158), bottomStrip, 3, tpBottom), 3);
  EXPECT_EQ(TabRow(Rect(2, 176, 60, 194), bottomStrip, 3, tpBottom), 1);
  // Left and right count columns.
  EXPECT_EQ(TabRow(Rect(2, 2, 20, 60), strip, 2, tpLeft), 1);
  EXPECT_EQ(TabRow(Rect(20, 2, 38, 60), strip, 2, tpLeft), 2);
  const TRect rightStrip = Rect(250, 0, 290, 193);
  EXPECT_EQ(TabRow(Rect(250, 2, 268, 60), rightStrip, 2, tpRight), 2);
  EXPECT_EQ(TabRow(Rect(268, 2, 286, 60), rightStrip, 2, tpRight), 1);
  // One row, or a rectangle of no size: row 1, no division by zero.
  EXPECT_EQ(TabRow(Rect(2, 40, 60, 58), strip, 1, tpTop), 1);
  EXPECT_EQ(TabRow(Rect(2, 40, 2, 40), strip, 3, tpTop), 1);
}

TEST(PageTabLayout, CloseButtonSitsAtTheTabsTopRight) {
  EXPECT_EQ(CloseButtonRect(Rect(60, 2, 120, 24), 15, 15), Rect(104, 3, 119, 18));
  EXPECT_EQ(CloseButtonRect(Rect(0, 0, 30, 20), 9, 8), Rect(20, 1, 29, 9));
}

TEST(PageTabLayout, HiddenTabsAreThosePastTheLimitOrScrolledOff) {
  const std::vector<TRect> tabs = {Rect(-50, 2, 2, 20), Rect(2, 2, 80, 20), Rect(80, 2, 160, 20),
                                   Rect(160, 2, 240, 20), Rect(240, 2, 320, 20), Rect(0, 0, 0, 0)};
  EXPECT_EQ(CountHiddenTabs(tabs, 250), 2);
  EXPECT_EQ(CountHiddenTabs(tabs, 320), 1);
  EXPECT_EQ(CountHiddenTabs(tabs, 100), 4);
  EXPECT_EQ(CountHiddenTabs({}, 100), 0);
}

}  // namespace
}  // namespace skin
