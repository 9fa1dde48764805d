/*
 * Checks the menu arithmetic against worked numbers: kinds read from captions, half-to-even line
 * rounding, item heights and widths for each kind and spacing, bar widths, and popup sizes across
 * column breaks.
 */
#include "skin/engine/MenuItemMetrics.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

TEST(MenuItemKind, DecidedFromTheCaptionAlone) {
  struct Case {
    const char16_t* caption;
    TxMenuItemKind kind;
  };
  const Case cases[] = {
      {u"-", TxMenuItemKind::Divider},        {u"-Tools-", TxMenuItemKind::Caption},
      {u"--", TxMenuItemKind::Caption},       {u"Save-as", TxMenuItemKind::Normal},
      {u"-Open", TxMenuItemKind::Normal},     {u"Open-", TxMenuItemKind::Normal},
      {u"", TxMenuItemKind::Normal},          {u"Open", TxMenuItemKind::Normal},
  };
  // The caption's length goes out as the failure label, since a u16string cannot be streamed
  // directly.
  for (const Case& c : cases) EXPECT_EQ(MenuItemKindOf(c.caption), c.kind) << std::u16string(c.caption).size();
}

TEST(MenuItemHeight, LineIsAQuarterTallerWithHalvesToEven) {
  EXPECT_EQ(MenuLineHeight(13), 16);  // 16.25
  EXPECT_EQ(MenuLineHeight(14), 18);  // 17.5 goes to 18
  EXPECT_EQ(MenuLineHeight(10), 12);  // 12.5 goes to 12
  EXPECT_EQ(MenuLineHeight(16), 20);
}

TEST(MenuItemHeight, TableOfKinds) {
  const MenuItemSpacing defaults;
  // An 8-point Tahoma menu font (TextHeight 13) gives a 20-pixel item.
  EXPECT_EQ(PopupItemHeightFor(TxMenuItemKind::Normal, 13, 16, defaults), 20);
  EXPECT_EQ(PopupItemHeightFor(TxMenuItemKind::Divider, 13, 16, defaults), 2);
  EXPECT_EQ(PopupItemHeightFor(TxMenuItemKind::Caption, 13, 32, defaults), 20);  // the glyph is not asked
  EXPECT_EQ(PopupItemHeightFor(TxMenuItemKind::Normal, 13, 24, defaults), 28);   // a taller glyph wins
  EXPECT_EQ(PopupItemHeightFor(TxMenuItemKind::Normal, 13, 16, MenuItemSpacing{5, 6}), 26);
}

TEST(MenuItemWidth, GlyphColumnsMarginsSpacingAndExtraLine) {
  const MenuItemSpacing defaults;
  EXPECT_EQ(PopupItemWidthFor(50, 16, defaults, 0, false), 2 * 16 + 50 + 3 * 2 + 6);
  EXPECT_EQ(PopupItemWidthFor(50, 16, defaults, 32, false), 94 + 32);
  EXPECT_EQ(PopupItemWidthFor(50, 16, defaults, 32, true), 94);  // later columns carry no extra line
  // Example: 48 for the glyph columns, 3 × 4 for the margins and 10 for the spacing add up to 70.
  EXPECT_EQ(PopupItemWidthFor(0, 24, MenuItemSpacing{4, 10}, 0, false), 48 + 12 + 10);
}

TEST(MenuBarItem, AmpersandsAreNotMeasuredAndImagesAddTheirWidthAndSix) {
  EXPECT_EQ(StripAmpersands(u"&File"), u"File");
  // Every "&" is removed, doubled ones too.
  EXPECT_EQ(StripAmpersands(u"A&&B&"), u"AB");
  EXPECT_EQ(BarItemWidthFor(30, false, 16), 30);
  EXPECT_EQ(BarItemWidthFor(30, true, 16), 52);
}

TEST(PopupMenuSize, ColumnsAndBreaks) {
  EXPECT_EQ(PopupMenuWidthFor({}), 0);
  EXPECT_EQ(PopupMenuHeightFor({}), 0);
  const std::vector<MenuColumnItem> one{{80, 20, false}, {100, 2, false}, {60, 20, false}};
  // A single column: the widest item, 100 + 12, gives 112; the heights 20 + 2 + 20 add up to 42.
  EXPECT_EQ(PopupMenuWidthFor(one), 112);
  EXPECT_EQ(PopupMenuHeightFor(one), 42);
  // Two columns: 90 + 12 and 70 + 12, with 4 for the break.
  const std::vector<MenuColumnItem> two{{90, 20, false}, {40, 20, false}, {70, 20, true}, {10, 2, false},
                                        {20, 20, false}, {30, 20, false}};
  EXPECT_EQ(PopupMenuWidthFor(two), 102 + 4 + 82);
  // The second column, 20 + 2 + 20 + 20 = 62, is taller than the first (40), so it decides.
  EXPECT_EQ(PopupMenuHeightFor(two), 62);
}

}  // namespace
}  // namespace skin
