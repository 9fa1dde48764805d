/*
 * Sorts menu items into kinds by caption and turns text sizes that the caller has measured into
 * item and popup-menu sizes in pixels. The item functions take one item at a time.
 * PopupMenuWidthFor and PopupMenuHeightFor read a list of items already measured, where each Break
 * flag starts a new column.
 */
#include "skin/engine/MenuItemMetrics.h"

#include <algorithm>
#include <string>

#include "skin/engine/SkinMath.h"

namespace skin {

// The "-" test comes first, so a single dash is a divider while "--" is a caption item; the
// empty() guard keeps an empty caption Normal.
TxMenuItemKind MenuItemKindOf(std::u16string_view caption) {
  if (caption == u"-") return TxMenuItemKind::Divider;
  if (!caption.empty() && caption.front() == u'-' && caption.back() == u'-') return TxMenuItemKind::Caption;
  return TxMenuItemKind::Normal;
}

// Examples: 13 gives 16.25, which becomes 16; 14 gives 17.5, which becomes 18; 10 gives 12.5,
// which becomes 12.
int MenuLineHeight(int textHeightOfW) { return static_cast<int>(RoundHalfEven(textHeightOfW * 1.25)); }

int PopupItemHeightFor(TxMenuItemKind kind, int textHeightOfW, int glyphHeight, const MenuItemSpacing& spacing) {
  const int line = MenuLineHeight(textHeightOfW);
  switch (kind) {
    case TxMenuItemKind::Divider:
      return 2;
    case TxMenuItemKind::Caption:
      return line + 2 * spacing.Margin;
    case TxMenuItemKind::Normal:
      break;
  }
  // With the default spacing, text height 13 and glyph 16 give max(16, 16) + 4 = 20.
  return std::max(line, glyphHeight) + 2 * spacing.Margin;
}

int PopupItemWidthFor(int textWidth, int glyphWidth, const MenuItemSpacing& spacing, int extraLineWidth,
                      bool inLaterColumn) {
  // Example: text 50 and glyph 16 with the defaults give 32 + 50 + 6 + 6 = 94.
  int width = 2 * glyphWidth + textWidth + 3 * spacing.Margin + spacing.Spacing;
  if (!inLaterColumn) width += extraLineWidth;
  return width;
}

int BarItemWidthFor(int captionWidth, bool hasImage, int imageWidth) {
  return hasImage ? captionWidth + imageWidth + 6 : captionWidth;
}

std::u16string StripAmpersands(std::u16string_view caption) {
  std::u16string text(caption);
  std::erase(text, u'&');
  return text;
}

int PopupMenuWidthFor(const std::vector<MenuColumnItem>& items) {
  int total = 0;
  int column = 0;
  for (const MenuColumnItem& item : items) {
    if (item.Break) {
      // A break closes the running column with 4 added; a break on the first item still adds 4 to
      // a column of width 0.
      total += column + 4;
      column = 0;
    }
    column = std::max(column, item.Width + 12);
  }
  return total + column;
}

int PopupMenuHeightFor(const std::vector<MenuColumnItem>& items) {
  int tallest = 0;
  int column = 0;
  for (const MenuColumnItem& item : items) {
    // The breaking item opens the new column, so its own height counts there.
    if (item.Break) column = 0;
    column += item.Height;
    tallest = std::max(tallest, column);
  }
  return tallest;
}

}  // namespace skin
