/*
 * Checks each colour table's row count, first and last constant names and non-empty descriptions.
 * It also spot-checks values by constant name, and checks that the system rows up to index 24
 * follow their indexes.
 */
#include "storage/St/StColorNames.h"

#include <gtest/gtest.h>

#include <string>

namespace storage {
namespace {

// A linear search returning the first row with that constant, or null when the table has none.
const TDefColorItem* Find(std::span<const TDefColorItem> table, const std::string& constant) {
  for (const TDefColorItem& item : table)
    if (constant == item.Constant) return &item;
  return nullptr;
}

TEST(StColorNames, TablesHoldTheirRowsInOrder) {
  struct Case {
    std::span<const TDefColorItem> table;
    size_t rows;
    const char* first;
    const char* last;
  } cases[] = {
      {StandardColors(), 20, "clBlack", "clMedGray"},
      {PaletteColors(), 40, "clBlack", "clWhite"},
      {SystemColors(), 30, "clScrollBar", "clMenuHighlight"},
  };
  for (const Case& c : cases) {
    // ASSERT stops this test at a wrong size, so the endpoint checks never read from an unexpected
    // table.
    ASSERT_EQ(c.table.size(), c.rows);
    EXPECT_STREQ(c.table.front().Constant, c.first);
    EXPECT_STREQ(c.table.back().Constant, c.last);
    for (const TDefColorItem& item : c.table) EXPECT_NE(std::string(item.Description), "") << item.Constant;
  }
}

TEST(StColorNames, ValuesAndDescriptions) {
  struct Case {
    std::span<const TDefColorItem> table;
    const char* constant;
    plat::TColor value;
    const char* description;
  } cases[] = {
      {StandardColors(), "clBlack", 0x000000, "Black"},
      {StandardColors(), "clOlive", 0x008080, "Olive green"},
      {StandardColors(), "clNavy", 0x800000, "Navy blue"},
      {StandardColors(), "clMoneyGreen", 0xC0DCC0, "Money green"},
      {StandardColors(), "clMedGray", 0xA4A0A0, "Medium gray"},
      {PaletteColors(), "clBrown", 0x003399, "Brown"},
      {PaletteColors(), "clOrange", 0x0066FF, "Orange"},
      {PaletteColors(), "clGold", 0x00CCFF, "Gold"},
      {PaletteColors(), "clRose", 0xCC99FF, "Rose"},
      {PaletteColors(), "clLavender", 0xFF99CC, "Lavender"},
      {PaletteColors(), "clGray80", 0x333333, "Gray 80%"},
      {PaletteColors(), "clGray25", 0xC0C0C0, "Gray 25%"},
      {PaletteColors(), "clLightOrange", 0x0099FF, "Light Orange"},
      {PaletteColors(), "clSeaGreen", 0x669933, "Sea Green"},
      {SystemColors(), "clScrollBar", static_cast<plat::TColor>(0xFF000000), "Scrollbar"},
      {SystemColors(), "clBackground", static_cast<plat::TColor>(0xFF000001), "Desktop background"},
      {SystemColors(), "clInfoText", static_cast<plat::TColor>(0xFF000017), "Tooltip text"},
      {SystemColors(), "clInfoBk", static_cast<plat::TColor>(0xFF000018), "Tooltip background"},
      {SystemColors(), "clHotLight", static_cast<plat::TColor>(0xFF00001A), "Hot Light"},
      {SystemColors(), "clMenuBar", static_cast<plat::TColor>(0xFF00001E), "Menu Bar"},
      {SystemColors(), "clMenuHighlight", static_cast<plat::TColor>(0xFF00001D), "Menu Highlight"},
  };
  for (const Case& c : cases) {
    const TDefColorItem* item = Find(c.table, c.constant);
    ASSERT_NE(item, nullptr) << c.constant;
    EXPECT_EQ(item->Value, c.value) << c.constant;
    EXPECT_STREQ(item->Description, c.description) << c.constant;
  }
}

TEST(StColorNames, SystemRowsFollowTheirIndexesUpToTheInfoColours) {
  const auto table = SystemColors();
  // Only rows 0 to 24 are checked, because from row 25 on the table skips index 25 and reorders
  // the rest.
  for (int i = 0; i <= 24; ++i) EXPECT_EQ(table[i].Value, plat::SystemColor(i)) << table[i].Constant;
}

}  // namespace
}  // namespace storage
