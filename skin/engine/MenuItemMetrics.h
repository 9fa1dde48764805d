// The arithmetic of skinned menu items: what kind an item is from its
// caption, and the sizes the skinned measurers give popup items, bar items
// and whole popup menus. No windows: the callers measure the texts.
#pragma once

#include <string_view>
#include <vector>

namespace skin {

// A divider is exactly "-"; a caption item starts and ends with "-"
// ("-Tools-"); anything else is a normal item.
enum class TxMenuItemKind { Normal, Divider, Caption };
TxMenuItemKind MenuItemKindOf(std::u16string_view caption);

// The options of the menus object that the sizes depend on.
struct MenuItemSpacing {
  int Margin = 2;
  int Spacing = 6;
};

// The text line of a popup item: the menu font's "W" height grown by a
// quarter, halves going to the even neighbour.
int MenuLineHeight(int textHeightOfW);

// Height of a popup item: 2 for a divider; line + 2 margins for a caption
// item; the larger of line and glyph + 2 margins for a normal item.
int PopupItemHeightFor(TxMenuItemKind kind, int textHeightOfW, int glyphHeight, const MenuItemSpacing& spacing);

// Width of a popup item whose text (caption and shortcut run together)
// measures textWidth: two glyph columns, three margins and the spacing;
// the extra line is added only in the first column.
int PopupItemWidthFor(int textWidth, int glyphWidth, const MenuItemSpacing& spacing, int extraLineWidth,
                      bool inLaterColumn);

// Width of a main-menu bar item: its caption width, plus image width + 6
// when it shows an image of the menu's image list.
int BarItemWidthFor(int captionWidth, bool hasImage, int imageWidth);

// The caption without its "&" marks (bar items are measured so).
std::u16string StripAmpersands(std::u16string_view caption);

// One visible item of a popup menu as the menu-size rules see it.
struct MenuColumnItem {
  int Width = 0;   // as measured
  int Height = 0;  // as measured
  bool Break = false;
};
// Client width of a popup menu: each column is as wide as its widest item +
// 12; every break closes a column and adds 4.
int PopupMenuWidthFor(const std::vector<MenuColumnItem>& items);
// Client height: the tallest column's item heights added up.
int PopupMenuHeightFor(const std::vector<MenuColumnItem>& items);

}  // namespace skin
