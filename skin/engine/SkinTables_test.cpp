/*
 * Checks SkinTables against small tables built by hand. Each test makes its own copy, so no state
 * is shared between tests. The helpers fill only the name fields of a section, image or pattern.
 * InheritanceFixture adds a PARENTCLASS chain with cycles, a self-reference, a dangling parent and
 * a duplicate image. The tests cover name lookups with and without inheritance, border-width
 * fallbacks, state sizes, the fixed-index cache, the colour fallbacks, and what Clear keeps.
 */
#include "skin/engine/SkinTables.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"

namespace skin {
namespace {

// Every other field keeps its default, so only the name and PARENTCLASS take part in a lookup.
TxGeneralData Section(const std::string& name, const std::string& parent = "") {
  TxGeneralData s;
  s.SectionName = name;
  s.ParentClass = parent;
  return s;
}

// The kind matters: as the BUTTON PATTERN case shows, TextureIndexOf passes over an image that is
// not a texture.
TxMaskData Image(const std::string& section, const std::string& property, TzImgType type = TzImgType::itisaBorder) {
  TxMaskData m;
  m.SectionName = section;
  m.PropertyName = property;
  m.ImgType = type;
  return m;
}

TxPatternData Pattern(const std::string& section, const std::string& property) {
  TxPatternData p;
  p.SectionName = section;
  p.PropertyName = property;
  return p;
}

// BUTTON inherits from PANEL, which has the images; LOOP1 and LOOP2 name
// each other; SELF names itself; "edit" is written in lower case.
SkinTables InheritanceFixture() {
  SkinTables t;
  // Resulting indexes are PANEL 0, BUTTON 1, LOOP1 2, LOOP2 3, SELF 4, edit 5, ORPHAN 6, A3 7, B3
  // 8 and C3 9; MISSING names no section.
  t.Sections = {Section("PANEL"), Section("BUTTON", "PANEL"), Section("LOOP1", "LOOP2"), Section("LOOP2", "LOOP1"),
                Section("SELF", "SELF"), Section("edit"), Section("ORPHAN", "MISSING"),
                Section("A3", "B3"), Section("B3", "C3"), Section("C3", "A3")};
  // Mask 3 repeats mask 0, so a lookup must return the first match. Mask 2 is a border image
  // sharing the name PATTERN with PANEL's texture at 1.
  t.Masks = {Image("PANEL", "BORDERSMASK"), Image("PANEL", "PATTERN", TzImgType::itisaTexture),
             Image("BUTTON", "PATTERN", TzImgType::itisaBorder), Image("PANEL", "BORDERSMASK")};
  t.Patterns = {Pattern("PANEL", "PATTERN"), Pattern("BUTTON", "HOTPATTERN")};
  return t;
}

TEST(SkinTablesTest, SectionIndexOfComparesExactlyAndTakesTheFirst) {
  SkinTables t = InheritanceFixture();
  // A second PANEL at index 10 must not replace the first.
  t.Sections.push_back(Section("PANEL"));
  EXPECT_EQ(t.SectionIndexOf("PANEL"), 0);
  EXPECT_EQ(t.SectionIndexOf("BUTTON"), 1);
  EXPECT_EQ(t.SectionIndexOf("EDIT"), -1);  // the skin wrote "edit"
  EXPECT_EQ(t.SectionIndexOf("edit"), 5);
  EXPECT_EQ(t.SectionIndexOf(""), -1);
  EXPECT_EQ(SkinTables{}.SectionIndexOf("PANEL"), -1);
}

struct LookupCase {
  const char* what;
  const char* section;
  int sectionIndex;  // -2: take SectionIndexOf(section)
  const char* property;
  int mask, texture, pattern;
};

TEST(SkinTablesTest, InheritedLookupsFollowParentClass) {
  const SkinTables t = InheritanceFixture();
  // In the PATTERN row, BUTTON's own mask 2 answers MaskIndexOf. Being a border, it is skipped by
  // TextureIndexOf, which walks on to PANEL's texture 1. PatternIndexOf likewise inherits PANEL's
  // pattern 0. With index -1, or with an empty name, nothing is found even though PANEL owns
  // BORDERSMASK.
  const LookupCase cases[] = {
      {"own image, first match", "PANEL", -2, "BORDERSMASK", 0, -1, -1},
      {"inherited from PANEL", "BUTTON", -2, "BORDERSMASK", 0, -1, -1},
      {"border mask named PATTERN: mask yes, texture from parent", "BUTTON", -2, "PATTERN", 2, 1, 0},
      {"own pattern", "BUTTON", -2, "HOTPATTERN", -1, -1, 1},
      {"missing everywhere", "BUTTON", -2, "GLYPHMASK", -1, -1, -1},
      {"section index -1", "PANEL", -1, "BORDERSMASK", -1, -1, -1},
      {"empty section name", "", 0, "BORDERSMASK", -1, -1, -1},
      {"PARENTCLASS names itself", "SELF", -2, "BORDERSMASK", -1, -1, -1},
      {"PARENTCLASS names no section", "ORPHAN", -2, "BORDERSMASK", -1, -1, -1},
      {"two-step cycle", "LOOP1", -2, "BORDERSMASK", -1, -1, -1},
      {"three-step cycle", "A3", -2, "PATTERN", -1, -1, -1},
      {"section index past the table", "PANEL", 99, "GLYPHMASK", -1, -1, -1},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int index = c.sectionIndex == -2 ? t.SectionIndexOf(c.section) : c.sectionIndex;
    EXPECT_EQ(t.MaskIndexOf(index, c.section, c.property), c.mask);
    EXPECT_EQ(t.TextureIndexOf(index, c.section, c.property), c.texture);
    EXPECT_EQ(t.PatternIndexOf(index, c.section, c.property), c.pattern);
  }
}

TEST(SkinTablesTest, CycleOfSectionsThatAllHaveTheImageStillFindsTheFirst) {
  SkinTables t = InheritanceFixture();
  t.Masks.push_back(Image("LOOP2", "GLYPHMASK"));
  // LOOP1 lacks GLYPHMASK and finds LOOP2's at 4 through its parent. The cycle stops the walk only
  // once a section comes round again, so an image inside the loop is reached from either end.
  EXPECT_EQ(t.MaskIndexOf(t.SectionIndexOf("LOOP1"), "LOOP1", "GLYPHMASK"), 4);
  EXPECT_EQ(t.MaskIndexOf(t.SectionIndexOf("LOOP2"), "LOOP2", "GLYPHMASK"), 4);
}

TEST(SkinTablesTest, EmptyTablesGiveMinusOne) {
  SkinTables t;
  t.Sections = {Section("PANEL")};
  EXPECT_EQ(t.MaskIndexOf(0, "PANEL", "PATTERN"), -1);
  EXPECT_EQ(t.TextureIndexOf(0, "PANEL", "PATTERN"), -1);
  EXPECT_EQ(t.PatternIndexOf(0, "PANEL", "PATTERN"), -1);
  EXPECT_EQ(t.MaskIndexOfExact("PANEL", "PATTERN"), -1);
}

TEST(SkinTablesTest, MaskIndexOfExactHasNoInheritanceAndNeedsNoSectionIndex) {
  const SkinTables t = InheritanceFixture();
  // MaskIndexOf needs a real section index even where the names match. MaskIndexOfExact takes
  // names alone and, as the BUTTON BORDERSMASK row shows, does not look at PANEL.
  EXPECT_EQ(t.MaskIndexOf(-1, "PANEL", "BORDERSMASK"), -1);
  EXPECT_EQ(t.MaskIndexOfExact("PANEL", "BORDERSMASK"), 0);
  EXPECT_EQ(t.MaskIndexOfExact("BUTTON", "BORDERSMASK"), -1);
  EXPECT_EQ(t.MaskIndexOfExact("BUTTON", "PATTERN"), 2);
  EXPECT_EQ(t.MaskIndexOfExact("", "BORDERSMASK"), -1);
}

TEST(SkinTablesTest, IsValidMaskIndex) {
  const SkinTables t = InheritanceFixture();
  EXPECT_FALSE(t.IsValidMaskIndex(-1));
  EXPECT_TRUE(t.IsValidMaskIndex(0));
  EXPECT_TRUE(t.IsValidMaskIndex(3));
  EXPECT_FALSE(t.IsValidMaskIndex(4));
}

struct WidthCase {
  const char* what;
  int16_t wl, wt, wr, wb, borderWidth, imageCount, maskType;
  TRect r;
  int left, top, right, bottom;
};

TEST(SkinTablesTest, BorderWidthsTakeOwnThenBorderWidthThenAThirdOfAState) {
  // Worked numbers: R 90x60 with three states gives states 30 wide, so left and right are 10;
  // MaskType 0 keeps the full height 60, so top and bottom are 20. MaskType 1 halves 60 to 30,
  // whose third is 10. A negative own width counts as unset, so 9 / 3 = 3.
  const WidthCase cases[] = {
      {"a third of a state", 0, 0, 0, 0, 0, 3, 0, {0, 0, 90, 60}, 10, 20, 10, 20},
      {"BorderWidth", 0, 0, 0, 0, 4, 3, 0, {0, 0, 90, 60}, 4, 4, 4, 4},
      {"own sides", 1, 2, 3, 5, 4, 3, 0, {0, 0, 90, 60}, 1, 2, 3, 5},
      {"mask rows halve the height", 0, 0, 0, 0, 0, 1, 1, {10, 10, 40, 70}, 10, 10, 10, 10},
      {"ImageCount 0 counts as 1", 0, 0, 0, 0, 0, 0, 0, {0, 0, 30, 30}, 10, 10, 10, 10},
      {"two states over mask rows", 0, 0, 0, 0, 0, 2, 1, {0, 0, 12, 12}, 2, 2, 2, 2},
      {"MaskType -1 has no rows", 0, 0, 0, 0, 0, 1, -1, {0, 0, 12, 12}, 4, 0, 4, 0},
      {"negative own width falls through", -3, -1, 0, 0, 0, 1, 0, {0, 0, 9, 9}, 3, 3, 3, 3},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.what);
    SkinTables t;
    TxMaskData m;
    m.WL = c.wl, m.WT = c.wt, m.WR = c.wr, m.WB = c.wb;
    m.BorderWidth = c.borderWidth, m.ImageCount = c.imageCount, m.MaskType = c.maskType, m.R = c.r;
    t.Masks = {m};
    // The three read-only queries run before MaskWL, which may write ImageCount back, so they see
    // the image as given.
    EXPECT_EQ(t.MaskWT(0), c.top);
    EXPECT_EQ(t.MaskWR(0), c.right);
    EXPECT_EQ(t.MaskWB(0), c.bottom);
    EXPECT_EQ(t.MaskWL(0), c.left);
  }
}

TEST(SkinTablesTest, MaskWLWritesAnImageCountOfOneBack) {
  SkinTables t;
  TxMaskData m;
  m.R = {0, 0, 30, 30};
  t.Masks = {m, m};
  t.Masks[1].BorderWidth = 2;
  EXPECT_EQ(t.MaskWR(0), 10);
  EXPECT_EQ(t.Masks[0].ImageCount, 0);  // the others only read
  EXPECT_EQ(t.MaskWL(0), 10);
  EXPECT_EQ(t.Masks[0].ImageCount, 1);
  // BorderWidth 2 decides the width before the third-of-a-state fallback, so ImageCount stays 0;
  // index 7, past both masks, gives 0.
  EXPECT_EQ(t.MaskWL(1), 2);
  EXPECT_EQ(t.Masks[1].ImageCount, 0);  // BorderWidth decided: nothing written
  EXPECT_EQ(t.MaskWL(7), 0);
}

TEST(SkinTablesTest, StateSizeOfOwnBitmapIsAThirdByAHalf) {
  SkinTables t;
  TxMaskData own;
  own.Image = std::make_shared<SkinPixels>(SkinPixels::Make(288, 192, 24));
  own.R = {0, 0, 288, 192};
  own.ImageCount = 4;
  own.MaskType = 0;
  TxMaskData master;
  master.R = {10, 20, 10 + 288, 20 + 192};
  master.ImageCount = 4;
  master.MaskType = 1;
  TxMaskData noCount = master;
  noCount.ImageCount = 0;
  t.Masks = {own, master, noCount};
  // An image with its own bitmap gets a third of R's width by half its height, 288 / 3 by 192 / 2,
  // although ImageCount is 4 and MaskType 0.
  EXPECT_EQ(t.GetMaskStateSize(0), plat::Point(96, 96));
  EXPECT_EQ(t.Masks[0].StateWidth(), 72);  // StateWidth always uses R
  // Images cut from the master bitmap divide the width by ImageCount, 288 / 4 = 72, and MaskType 1
  // halves 192 to 96. With ImageCount 0 the width is 0.
  EXPECT_EQ(t.GetMaskStateSize(1), plat::Point(72, 96));
  EXPECT_EQ(t.GetMaskStateSize(2), plat::Point(0, 96));
  EXPECT_EQ(t.GetMaskStateSize(3), plat::Point(0, 0));
}

TEST(SkinTablesTest, CacheConstSectionIndexesFillsEveryField) {
  SkinTables t;
  t.Sections = {Section("GLOBALINFO"), Section("COMBOBTN", "BUTTON"), Section("BUTTON"),
                Section("TABTOP", "TABBASE"), Section("TABBASE"), Section("SCROLLBTNTOP"),
                Section("SCROLLSLIDERH"), Section("SCROLLBAR1V")};
  t.Masks = {Image("GLOBALINFO", "BOXCHECKED", TzImgType::itisaGlyph),    // 0
             Image("GLOBALINFO", "SMALLGRAYED", TzImgType::itisaGlyph),   // 1
             Image("BUTTON", "BORDERSMASK"),                              // 2: not taken for COMBOBTN
             Image("BUTTON", "PATTERN", TzImgType::itisaTexture),         // 3
             Image("COMBOBTN", "HOTPATTERN", TzImgType::itisaBorder),     // 4: not a texture
             Image("COMBOBOX", "GLYPHMASK", TzImgType::itisaGlyph),       // 5
             Image("TABBASE", "BORDERSMASK"),                             // 6
             Image("SCROLLBTNTOP", "GLYPHMASK", TzImgType::itisaGlyph),   // 7
             Image("SCROLLBTNTOP", "PATTERN", TzImgType::itisaBorder),    // 8: any kind counts
             Image("SCROLLSLIDERH", "HOTPATTERN", TzImgType::itisaTexture),  // 9
             Image("SCROLLBAR1V", "BORDERSMASK")};                        // 10
  t.CacheConstSectionIndexes();
  const TxFixedIndexes& f = t.FixedIndexes;
  EXPECT_EQ(f.GlobalInfo, 0);
  EXPECT_EQ(f.BoxChecked, 0);
  EXPECT_EQ(f.BoxUnchecked, -1);
  EXPECT_EQ(f.SmallGrayed, 1);
  EXPECT_EQ(f.ComboBtn, 1);
  // ComboBtnMask stays -1 although the parent BUTTON has a BORDERSMASK, yet ComboBtnPattern does
  // inherit BUTTON's texture 3. The HOTPATTERN at 4 is a border, so ComboBtnHotPattern is -1.
  EXPECT_EQ(f.ComboBtnMask, -1);
  EXPECT_EQ(f.ComboBtnPattern, 3);
  EXPECT_EQ(f.ComboBtnHotPattern, -1);
  // COMBOBOX has no section, yet its glyph is found at 5 by names alone; TabTopMask, by contrast,
  // is inherited from TABBASE.
  EXPECT_EQ(f.ComboBoxGlyph, 5);
  EXPECT_EQ(f.TabTop, 3);
  EXPECT_EQ(f.TabTopMask, 6);
  EXPECT_EQ(f.TabBottom, -1);
  EXPECT_EQ(f.TabBottomMask, -1);
  EXPECT_EQ(f.ScrollBtnTop, 5);
  EXPECT_EQ(f.ScrollBtnTopGlyph, 7);
  // The border image at 8 still fills ScrollBtnTopPattern, so for this field the kind does not
  // matter.
  EXPECT_EQ(f.ScrollBtnTopPattern, 8);
  EXPECT_EQ(f.ScrollBtnTopMask, -1);
  EXPECT_EQ(f.ScrollBtnLeftGlyph, -1);
  EXPECT_EQ(f.ScrollSliderH, 6);
  EXPECT_EQ(f.ScrollSliderV, -1);
  EXPECT_EQ(f.ScrollSliderHHotPattern, 9);
  EXPECT_EQ(f.ScrollSliderHPattern, -1);
  EXPECT_EQ(f.ScrollBar1V, 7);
  EXPECT_EQ(f.ScrollBar1VMask, 10);
  EXPECT_EQ(f.ScrollBar2H, -1);
}

TEST(SkinTablesTest, WithoutGlobalInfoTheGlyphsAreMinusOne) {
  SkinTables t;
  t.Masks = {Image("GLOBALINFO", "BOXCHECKED", TzImgType::itisaGlyph)};
  t.CacheConstSectionIndexes();
  // The GLOBALINFO glyphs are searched only once the section itself is found, so with no sections
  // the glyph image at 0 is ignored.
  EXPECT_EQ(t.FixedIndexes.GlobalInfo, -1);
  EXPECT_EQ(t.FixedIndexes.BoxChecked, -1);
  EXPECT_EQ(t.FixedIndexes.RadioGrayed, -1);
}

TEST(SkinTablesTest, ColourQueriesWithoutSectionsFallBack) {
  SkinTables t;
  t.CacheConstSectionIndexes();
  EXPECT_EQ(t.GlobalColorRGB(), plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(t.GlobalFontColorRGB(), 0xFF00FF);
  EXPECT_EQ(t.GlobalHotColorRGB(), plat::ColorToRGB(plat::clWindow));
  EXPECT_EQ(t.EditHotFontColorRGB(), 0xFF00FF);
  EXPECT_EQ(t.SelectionColorRGB(), plat::clHighlight);  // the system colour itself
  EXPECT_EQ(t.SelectionTextColorRGB(), plat::clHighlightText);
}

TEST(SkinTablesTest, ColourQueriesReadTheirSections) {
  SkinTables t;
  TxGeneralData global = Section("GLOBALINFO");
  global.Color = 0x123456;
  global.FontColor[0] = plat::clWindow;  // a system colour is converted
  global.HotColor = 0x654321;
  TxGeneralData edit = Section("EDIT");
  edit.HotFontColor[0] = 0x0000AA;
  TxGeneralData item = Section("MENUITEM");
  item.HotColor = 0x00AA00;
  item.HotFontColor[0] = 0x0A0B0C;
  // GLOBALINFO sits at 1, not 0, so a query that simply took the first section would read EDIT's
  // values instead.
  t.Sections = {edit, global, item};
  t.CacheConstSectionIndexes();
  EXPECT_EQ(t.GlobalColorRGB(), 0x123456);
  EXPECT_EQ(t.GlobalFontColorRGB(), plat::ColorToRGB(plat::clWindow));
  EXPECT_EQ(t.GlobalHotColorRGB(), 0x654321);
  EXPECT_EQ(t.EditHotFontColorRGB(), 0x0000AA);
  EXPECT_EQ(t.SelectionColorRGB(), 0x00AA00);
  EXPECT_EQ(t.SelectionTextColorRGB(), 0x0A0B0C);
}

TEST(SkinTablesTest, SelectionColoursIgnoreNoColourValues) {
  struct Case {
    TColor hotColor, hotFontColor;
    TColor selection, selectionText;
  };
  const TColor hl = plat::clHighlight, hlt = plat::clHighlightText;
  // HotColor of -1, 0xFF00FF or 0xFFFFFF counts as no colour and gives clHighlight. HotFontColor
  // counts those three and 0 as none. No cache is built in this test, so the selection queries
  // find MENUITEM on their own.
  const Case cases[] = {
      {-1, 0x111111, hl, hlt},        {0xFF00FF, 0x111111, hl, hlt},  {0xFFFFFF, 0x111111, hl, hlt},
      {0x222222, -1, 0x222222, hlt},  {0x222222, 0xFF00FF, 0x222222, hlt},
      {0x222222, 0xFFFFFF, 0x222222, hlt}, {0x222222, 0, 0x222222, hlt},
      {0x222222, 0x111111, 0x222222, 0x111111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.hotColor << " " << c.hotFontColor);
    SkinTables t;
    TxGeneralData item = Section("MENUITEM");
    item.HotColor = c.hotColor;
    item.HotFontColor[0] = c.hotFontColor;
    t.Sections = {item};
    EXPECT_EQ(t.SelectionColorRGB(), c.selection);
    EXPECT_EQ(t.SelectionTextColorRGB(), c.selectionText);
  }
}

TEST(SkinTablesTest, GlobalInfoIndexOutsideTheTableFallsBack) {
  SkinTables t;
  t.Sections = {Section("GLOBALINFO")};
  t.FixedIndexes.GlobalInfo = 5;  // left over from a larger skin
  // An index past the end of Sections is treated as no GLOBALINFO, and the defaults come back.
  EXPECT_EQ(t.GlobalColorRGB(), plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(t.GlobalFontColorRGB(), 0xFF00FF);
}

TEST(SkinTablesTest, ClearEmptiesTablesAndMasterBitmap) {
  SkinTables t = InheritanceFixture();
  t.MasterBitmap = SkinPixels::Make(4, 4, 24);
  t.FixedIndexes.GlobalInfo = 3;
  // Clear leaves FixedIndexes alone, so they keep the previous skin's values until
  // CacheConstSectionIndexes runs again.
  t.Clear();
  EXPECT_TRUE(t.Sections.empty());
  EXPECT_TRUE(t.Masks.empty());
  EXPECT_TRUE(t.Patterns.empty());
  EXPECT_TRUE(t.MasterBitmap.Empty());
  EXPECT_EQ(t.FixedIndexes.GlobalInfo, 3);  // refilled only when a skin is announced
}

}  // namespace
}  // namespace skin
