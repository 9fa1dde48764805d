// Tests of the colour and cursor identifier maps.
#include "platform/classes/IdentMaps.h"

#include <gtest/gtest.h>

#include <set>

namespace plat {
namespace {

// Each case makes a round trip: value to name, then name back to value. The cases cover plain RGB
// colours, system colours and the two non-colours clNone and clDefault. For example, 0xFF00000F is
// flag byte $FF with index 15, which is clBtnFace.
TEST(IdentMaps, ColoursBothWays) {
  struct Case {
    TColor value;
    const char* name;
  };
  const Case cases[] = {
      {0x000000, "clBlack"},
      {0xFFFFFF, "clWhite"},
      {0x0000FF, "clRed"},
      {0xFF0000, "clBlue"},
      {static_cast<TColor>(0xF0CAA6), "clSkyBlue"},
      {static_cast<TColor>(0xFF000000), "clScrollBar"},
      {static_cast<TColor>(0xFF000005), "clWindow"},
      {static_cast<TColor>(0xFF00000F), "clBtnFace"},
      {static_cast<TColor>(0xFF000018), "clInfoBk"},
      {static_cast<TColor>(0xFF00001D), "clMenuHighlight"},
      {static_cast<TColor>(0xFF00001E), "clMenuBar"},
      {0x1FFFFFFF, "clNone"},
      {0x20000000, "clDefault"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_TRUE(ColorToIdent(c.value, name)) << c.name;
    EXPECT_EQ(name, c.name);
    TColor value = 0;
    EXPECT_TRUE(IdentToColor(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

// set::insert reports a repeated value, which flags duplicates. With unique values, ColorToIdent's
// first-match lookup must land on this very entry, so both directions are checked per entry.
TEST(IdentMaps, EveryColourNameAndValueIsUnique) {
  std::set<TColor> values;
  for (const TIdentMapEntry& e : ColorIdents()) {
    EXPECT_TRUE(values.insert(e.value).second) << e.name;
    std::string name;
    TColor value = 0;
    ASSERT_TRUE(ColorToIdent(e.value, name));
    EXPECT_EQ(name, e.name);
    ASSERT_TRUE(IdentToColor(e.name, value));
    EXPECT_EQ(value, e.value);
  }
  // 52 is the number of entries in the colour table; adding a colour means raising this count.
  EXPECT_EQ(values.size(), 52u);
}

// Name lookup ignores case, and a failed ColorToIdent must leave the out string as it was.
TEST(IdentMaps, ColourNamesIgnoreCaseAndUnknownOnesFail) {
  TColor value = 0;
  EXPECT_TRUE(IdentToColor("CLBTNFACE", value));
  EXPECT_EQ(value, clBtnFace);
  EXPECT_FALSE(IdentToColor("clBrown", value));
  std::string name = "unchanged";
  EXPECT_FALSE(ColorToIdent(0x123456, name));
  EXPECT_EQ(name, "unchanged");
}

TEST(IdentMaps, ColourTextsUseHexForUnnamedValues) {
  EXPECT_EQ(ColorToString(clWindowText), "clWindowText");
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  // Index 25 has no named system colour, so it prints in hex with the $FF flag byte.
  EXPECT_EQ(ColorToString(SystemColor(25)), "$FF000019");

  EXPECT_EQ(StringToColor("clHighlight"), clHighlight);
  EXPECT_EQ(StringToColor("$00123456"), 0x00123456);
  EXPECT_EQ(StringToColor("$FF00000F"), clBtnFace);
  // Decimal 255 is 0x0000FF, which is the value of clRed.
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNotAColour"), EConvertError);
  EXPECT_THROW(StringToColor(""), EConvertError);
}

TEST(IdentMaps, CursorsBothWays) {
  struct Case {
    TCursor value;
    const char* name;
  };
  const Case cases[] = {
      {0, "crDefault"},   {-1, "crNone"},        {-2, "crArrow"},     {-4, "crIBeam"},
      {-6, "crSizeNESW"}, {-11, "crHourGlass"},  {-14, "crHSplit"},   {-16, "crMultiDrag"},
      {-17, "crSQLWait"}, {-21, "crHandPoint"},  {-22, "crSizeAll"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_TRUE(CursorToIdent(c.value, name)) << c.name;
    EXPECT_EQ(name, c.name);
    // value starts at 1 rather than 0, so reading back crDefault (0) proves the write happened.
    TCursor value = 1;
    EXPECT_TRUE(IdentToCursor(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value);
  }
  std::string name;
  // -5 falls in the gap of the cursor table and 368 is positive, so neither has a name.
  EXPECT_FALSE(CursorToIdent(-5, name));
  EXPECT_FALSE(CursorToIdent(368, name));
  TCursor value = 0;
  EXPECT_TRUE(IdentToCursor("crhandpoint", value));
  EXPECT_EQ(value, crHandPoint);
  EXPECT_FALSE(IdentToCursor("crWait", value));
  EXPECT_EQ(CursorIdents().size(), 22u);
}

TEST(IdentMaps, ColourAndCursorTypesCarryTheirMaps) {
  const TTypeInfo& color = TypeColor();
  ASSERT_NE(color.IntToIdent(), nullptr);
  std::string name;
  EXPECT_TRUE(color.IntToIdent()(clBtnFace, name));
  EXPECT_EQ(name, "clBtnFace");
  // 2^40 lies outside int32_t. The converter rejects it instead of wrapping it to 0 (clBlack).
  EXPECT_FALSE(color.IntToIdent()(int64_t{1} << 40, name));
  int64_t value = 0;
  EXPECT_TRUE(color.IdentToInt()("clWindow", value));
  EXPECT_EQ(value, clWindow);
  EXPECT_EQ(color.Kind(), tkInteger);

  const TTypeInfo& cursor = TypeCursor();
  EXPECT_TRUE(cursor.IntToIdent()(crHourGlass, name));
  EXPECT_EQ(name, "crHourGlass");
  // 70000 exceeds int16_t, so the cursor converter rejects it before any narrowing.
  EXPECT_FALSE(cursor.IntToIdent()(70000, name));
  EXPECT_TRUE(cursor.IdentToInt()("crDrag", value));
  EXPECT_EQ(value, crDrag);
  EXPECT_EQ(cursor.OrdType(), otSWord);
  // A plain integer type carries no identifier map, so its converter is null.
  EXPECT_EQ(TypeInteger().IntToIdent(), nullptr);
}

}  // namespace
}  // namespace plat
