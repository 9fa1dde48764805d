// The tab, tool and status bar arithmetic: tab rectangles by position and
// state, body and strip, tab rows, and the tool caption's line break.
#include "skin/windows/BarGeometry.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using plat::TRect;

// Each row gives a style and the position and drawing style it must produce; 0x108 checks that
// flat buttons win over buttons.
TEST(TabStyle, PositionAndStyleComeFromTheWindowStyle) {
  struct Case {
    uint32_t style;
    TabPosition position;
    int tabStyle;
  };
  const Case cases[] = {
      {0x0, TabPosition::Top, 0},       {0x2, TabPosition::Bottom, 0},      {0x80, TabPosition::Left, 0},
      {0x82, TabPosition::Right, 0},    {0x100, TabPosition::Top, 1},       {0x108, TabPosition::Top, 2},
      {0x8, TabPosition::Top, 2},       {0x102, TabPosition::Bottom, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(TabPositionOfStyle(c.style), c.position);
    EXPECT_EQ(TabStyleOfStyle(c.style), c.tabStyle);
  }
}

// For item {10,2,60,22}, an active top tab grows 2 pixels left, up and right and also 2 down,
// giving {8,0,62,24}, while an inactive one keeps its left and top, loses a pixel on the right and
// reaches down to 26.
TEST(TabPaintRect, EachPositionAndStateHasItsOwnShape) {
  const TRect item{10, 2, 60, 22};
  struct Case {
    TabPosition position;
    bool active;
    TRect expected;
  };
  const Case cases[] = {
      {TabPosition::Top, true, {8, 0, 62, 24}},     {TabPosition::Top, false, {10, 2, 59, 26}},
      {TabPosition::Bottom, true, {8, -1, 62, 23}}, {TabPosition::Bottom, false, {10, 0, 59, 22}},
      {TabPosition::Left, true, {9, 0, 63, 23}},    {TabPosition::Left, false, {10, 1, 63, 22}},
      {TabPosition::Right, true, {7, 0, 61, 24}},   {TabPosition::Right, false, {8, 1, 59, 22}},
  };
  for (const Case& c : cases) {
    // position * 2 + active gives each row its own trace number.
    SCOPED_TRACE(static_cast<int>(c.position) * 2 + c.active);
    EXPECT_EQ(TabPaintRect(item, c.active, c.position, 0), c.expected);
  }
}

TEST(TabPaintRect, ButtonsAndEmptyItemsKeepTheItemRectangle) {
  const TRect item{10, 2, 60, 22};
  for (int tabStyle : {1, 2})
    for (bool active : {false, true}) EXPECT_EQ(TabPaintRect(item, active, TabPosition::Left, tabStyle), item);
  const TRect empty{5, 5, 5, 20};
  EXPECT_EQ(TabPaintRect(empty, true, TabPosition::Top, 0), empty);
}

// Display {20,30,180,120} inside a 200 by 150 control: the top strip ends at 26, four pixels above
// the display top, while on the other sides the strip ends one pixel beyond the display edge: 121,
// 19 and 181.
TEST(TabBodyAndStrip, TheStripLiesOnTheTabSideOfTheDisplayRectangle) {
  const TRect whole{0, 0, 200, 150};
  const TRect display{20, 30, 180, 120};
  struct Case {
    TabPosition position;
    TRect body, strip;
  };
  const Case cases[] = {
      {TabPosition::Top, {0, 26, 200, 150}, {0, 0, 200, 26}},
      {TabPosition::Bottom, {0, 0, 200, 121}, {0, 121, 200, 150}},
      {TabPosition::Left, {19, 0, 200, 150}, {0, 0, 19, 150}},
      {TabPosition::Right, {0, 0, 181, 150}, {181, 0, 200, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    EXPECT_EQ(TabBodyRect(whole, display, c.position, true), c.body);
    EXPECT_EQ(TabStripRect(whole, display, c.position, true), c.strip);
    // Without tabs the body is the whole control for every position.
    EXPECT_EQ(TabBodyRect(whole, display, c.position, false), whole) << "no tabs: the body is everything";
  }
}

// With two rows, the row farther from the body is 1: for top tabs the item at y 2..22 lies above
// the one at 22..42, and for bottom tabs the item at 120..140 is the farther one.
TEST(TabRow, RowOneIsFarthestFromTheBody) {
  struct Case {
    TabPosition position;
    TRect item, strip;
    int rows, expected;
  };
  const Case cases[] = {
      {TabPosition::Top, {0, 2, 50, 22}, {0, 0, 200, 42}, 2, 1},
      {TabPosition::Top, {0, 22, 50, 42}, {0, 0, 200, 42}, 2, 2},
      {TabPosition::Bottom, {0, 100, 50, 120}, {0, 100, 200, 140}, 2, 2},
      {TabPosition::Bottom, {0, 120, 50, 140}, {0, 100, 200, 140}, 2, 1},
      {TabPosition::Left, {2, 0, 32, 20}, {0, 0, 62, 100}, 2, 1},
      {TabPosition::Left, {32, 0, 62, 20}, {0, 0, 62, 100}, 2, 2},
      {TabPosition::Right, {200, 0, 230, 20}, {200, 0, 260, 100}, 2, 2},
      {TabPosition::Right, {230, 0, 260, 20}, {200, 0, 260, 100}, 2, 1},
      {TabPosition::Top, {0, 22, 50, 42}, {0, 0, 200, 42}, 1, 1},
      {TabPosition::Top, {0, 22, 50, 22}, {0, 0, 200, 42}, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.position) << " item top " << c.item.Top);
    // The last two rows give 1: one row always does, and so does an empty item even with three
    // rows.
    EXPECT_EQ(TabRowOf(c.item, c.strip, c.rows, c.position), c.expected);
  }
}

TEST(ToolCaption, LongCaptionsPutTheirLastTwoWordsOnTheSecondLine) {
  // Six pixels a character, so "Export the", ten characters, is exactly 60 wide: it fits a
  // 60-pixel button but not a 59-pixel one.
  const auto width = [](std::u16string_view s) { return static_cast<int>(s.size()) * 6; };
  struct Case {
    const char16_t* text;
    int buttonWidth;
    ToolCaptionLines expected;
  };
  const Case cases[] = {
      {u"Open", 60, {}},
      {u"Save all", 60, {}},
      {u"Save all files", 60, {u"Save", u"all files"}},
      {u"Export the whole list", 60, {u"Export the", u"whole list"}},
      {u"Export the whole list", 59, {}},
      {u"  Go  to  the end ", 60, {u"Go  to", u"the end"}},
      {u"", 60, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.buttonWidth);
    EXPECT_EQ(SplitToolCaption(c.text, c.buttonWidth, width), c.expected);
  }
}

}  // namespace
}  // namespace skin
