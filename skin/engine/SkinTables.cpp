/*
 * Lookups and derived values over a loaded skin's tables. Sections are found by exact name, and
 * image, texture and pattern records for a section by name and property, falling back through the
 * section's PARENTCLASS chain. Mask border widths and state sizes are worked out from their own
 * values or from the picture's size. CacheConstSectionIndexes stores in FixedIndexes the section
 * and image indexes the painters use most, so it has to run after Sections and Masks are filled;
 * the global colour getters then read GLOBALINFO's index from that cache, with system colours as
 * fallbacks.
 */
#include "skin/engine/SkinTables.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Color.h"

namespace skin {
namespace {

// The inherited lookup shared by images, textures and patterns: the first
// record of (sectionName, propertyName) that `accepts`, else the same
// lookup from the section's PARENTCLASS. A section met before in the same
// walk ends it, so that a chain that loops (A names B, B names A) reads as
// missing instead of climbing for ever.
template <class Table, class Accepts>
int InheritedIndexOf(const SkinTables& tables, const Table& table, int sectionIndex, std::string sectionName,
                     const std::string& propertyName, Accepts accepts) {
  // Indexes of the sections whose records have already been searched in this walk.
  std::vector<int> visited;
  for (;;) {
    if (sectionIndex < 0 || sectionName.empty()) return -1;
    // A linear scan in table order: the first matching record that `accepts` wins.
    for (size_t i = 0; i < table.size(); ++i) {
      const auto& record = table[i];
      if (record.SectionName == sectionName && record.PropertyName == propertyName && accepts(record))
        return static_cast<int>(i);
    }
    // The section's own records can still match, but without a valid index there is no parent to
    // climb to.
    if (sectionIndex >= static_cast<int>(tables.Sections.size())) return -1;
    visited.push_back(sectionIndex);
    const std::string parent = tables.Sections[static_cast<size_t>(sectionIndex)].ParentClass;
    // A section naming itself as parent ends the walk as well as an empty parent.
    if (parent.empty() || parent == sectionName) return -1;
    const int parentIndex = tables.SectionIndexOf(parent);
    // A parent that is missing or already visited ends the walk: with A (0) naming B (1) and B
    // naming A, visited becomes [0, 1], A is found in it and the result is -1.
    if (parentIndex < 0 || std::find(visited.begin(), visited.end(), parentIndex) != visited.end()) return -1;
    sectionIndex = parentIndex;
    sectionName = parent;
  }
}

bool AnyImage(const TxMaskData&) { return true; }
// A record of the right name that is not a texture is skipped, and the search goes on down the
// list and up the chain.
bool TextureImage(const TxMaskData& mask) { return mask.ImgType == TzImgType::itisaTexture; }
bool AnyPattern(const TxPatternData&) { return true; }

// -1, the key colour and white count as "no colour" for the selection colours below.
bool IsNoColour(TColor color) { return color == -1 || color == kSkinKeyColor || color == 0xFFFFFF; }

}  // namespace

// An exact, case-sensitive match; with duplicate names the first one wins.
int SkinTables::SectionIndexOf(const std::string& name) const {
  for (size_t i = 0; i < Sections.size(); ++i)
    if (Sections[i].SectionName == name) return static_cast<int>(i);
  return -1;
}

int SkinTables::MaskIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const {
  return InheritedIndexOf(*this, Masks, sectionIndex, sectionName, propertyName, AnyImage);
}

int SkinTables::TextureIndexOf(int sectionIndex, const std::string& sectionName,
                               const std::string& propertyName) const {
  // An early exit: with no masks the walk could find nothing either.
  if (Masks.empty()) return -1;
  return InheritedIndexOf(*this, Masks, sectionIndex, sectionName, propertyName, TextureImage);
}

int SkinTables::PatternIndexOf(int sectionIndex, const std::string& sectionName,
                               const std::string& propertyName) const {
  if (Patterns.empty()) return -1;
  return InheritedIndexOf(*this, Patterns, sectionIndex, sectionName, propertyName, AnyPattern);
}

// No PARENTCLASS fallback, so a section index is not needed.
int SkinTables::MaskIndexOfExact(const std::string& sectionName, const std::string& propertyName) const {
  if (sectionName.empty()) return -1;
  for (size_t i = 0; i < Masks.size(); ++i)
    if (Masks[i].SectionName == sectionName && Masks[i].PropertyName == propertyName) return static_cast<int>(i);
  return -1;
}

bool SkinTables::IsValidMaskIndex(int index) const { return index >= 0 && index < static_cast<int>(Masks.size()); }

namespace {

// Integer division: with no own width and no BorderWidth, a mask 120 wide with ImageCount 2 gives
// 120 / (2 * 3) = 20.
int SideWidth(const TxMaskData& mask, int16_t own) {
  if (own > 0) return own;
  if (mask.BorderWidth > 0) return mask.BorderWidth;
  const int count = mask.ImageCount == 0 ? 1 : mask.ImageCount;
  return mask.R.Width() / (count * 3);
}

int SideHeight(const TxMaskData& mask, int16_t own) {
  if (own > 0) return own;
  if (mask.BorderWidth > 0) return mask.BorderWidth;
  // A MaskType of 0 divides the height by 3 and 1 by 6, so a height of 90 gives 30 or 15; a
  // MaskType of -1 makes the divisor 0 and the result 0.
  const int divisor = (mask.MaskType + 1) * 3;
  return divisor == 0 ? 0 : mask.R.Height() / divisor;
}

}  // namespace

// A side's own width, else BorderWidth, else a third of one state, an
// ImageCount of 0 counting as 1. An index outside the table gives 0.
int SkinTables::MaskWL(int index) {
  if (!IsValidMaskIndex(index)) return 0;
  TxMaskData& mask = Masks[static_cast<size_t>(index)];
  // Unlike the other three sides, this one writes ImageCount = 1 back into the table when it would
  // otherwise divide by a count of 0; that is why it is not const.
  if (mask.WL <= 0 && mask.BorderWidth <= 0 && mask.ImageCount == 0) mask.ImageCount = 1;
  return SideWidth(mask, mask.WL);
}

int SkinTables::MaskWT(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TxMaskData& mask = Masks[static_cast<size_t>(index)];
  return SideHeight(mask, mask.WT);
}

int SkinTables::MaskWR(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TxMaskData& mask = Masks[static_cast<size_t>(index)];
  return SideWidth(mask, mask.WR);
}

int SkinTables::MaskWB(int index) const {
  if (!IsValidMaskIndex(index)) return 0;
  const TxMaskData& mask = Masks[static_cast<size_t>(index)];
  return SideHeight(mask, mask.WB);
}

plat::TPoint SkinTables::GetMaskStateSize(int index) const {
  if (!IsValidMaskIndex(index)) return {};
  const TxMaskData& mask = Masks[static_cast<size_t>(index)];
  // An image of its own always holds three states by two rows.
  if (mask.Image) return {mask.Image->width / 3, mask.Image->height / 2};
  return {mask.StateWidth(), mask.StateHeight()};
}

void SkinTables::CacheConstSectionIndexes() {
  TxFixedIndexes& f = FixedIndexes;
  // The FixedIndexes fields are 16-bit, so every index is narrowed on the way in.
  auto idx16 = [](int value) { return static_cast<int16_t>(value); };
  auto mask = [&](int section, const char* sectionName, const char* property) {
    return idx16(MaskIndexOf(section, sectionName, property));
  };

  f.GlobalInfo = idx16(SectionIndexOf("GLOBALINFO"));
  int16_t* const glyphs[] = {&f.BoxChecked,   &f.BoxUnchecked,   &f.BoxGrayed,
                             &f.RadioChecked, &f.RadioUnchecked, &f.RadioGrayed,
                             &f.SmallChecked, &f.SmallUnchecked, &f.SmallGrayed};
  const char* const glyphNames[] = {"BOXCHECKED",   "BOXUNCHECKED",   "BOXGRAYED",
                                    "RADIOCHECKED", "RADIOUNCHECKED", "RADIOGRAYED",
                                    "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"};
  for (size_t i = 0; i < std::size(glyphs); ++i)
    *glyphs[i] = f.GlobalInfo < 0 ? int16_t{-1} : mask(f.GlobalInfo, "GLOBALINFO", glyphNames[i]);

  f.ComboBtn = SectionIndexOf("COMBOBTN");
  // The combo button's mask and the combo box glyph are taken only from their own section, without
  // inheritance.
  f.ComboBtnMask = MaskIndexOfExact("COMBOBTN", "BORDERSMASK");
  // The combo button's patterns come from Masks and must be textures; the scroll PATTERN and
  // HOTPATTERN indexes below come from Masks too, but any image type is accepted there.
  f.ComboBtnPattern = TextureIndexOf(f.ComboBtn, "COMBOBTN", "PATTERN");
  f.ComboBtnHotPattern = TextureIndexOf(f.ComboBtn, "COMBOBTN", "HOTPATTERN");
  f.ComboBoxGlyph = MaskIndexOfExact("COMBOBOX", "GLYPHMASK");

  f.TabTop = idx16(SectionIndexOf("TABTOP"));
  f.TabBottom = idx16(SectionIndexOf("TABBOTTOM"));
  f.TabLeft = idx16(SectionIndexOf("TABLEFT"));
  f.TabRight = idx16(SectionIndexOf("TABRIGHT"));
  // A section that was not found gives -1 here, and every lookup given -1 returns -1.
  f.TabTopMask = mask(f.TabTop, "TABTOP", "BORDERSMASK");
  f.TabBottomMask = mask(f.TabBottom, "TABBOTTOM", "BORDERSMASK");
  f.TabLeftMask = mask(f.TabLeft, "TABLEFT", "BORDERSMASK");
  f.TabRightMask = mask(f.TabRight, "TABRIGHT", "BORDERSMASK");

  f.ScrollBtnTop = idx16(SectionIndexOf("SCROLLBTNTOP"));
  f.ScrollBtnBottom = idx16(SectionIndexOf("SCROLLBTNBOTTOM"));
  f.ScrollBtnLeft = idx16(SectionIndexOf("SCROLLBTNLEFT"));
  f.ScrollBtnRight = idx16(SectionIndexOf("SCROLLBTNRIGHT"));
  f.ScrollSliderV = idx16(SectionIndexOf("SCROLLSLIDERV"));
  f.ScrollSliderH = idx16(SectionIndexOf("SCROLLSLIDERH"));
  f.ScrollBtnTopMask = mask(f.ScrollBtnTop, "SCROLLBTNTOP", "BORDERSMASK");
  f.ScrollBtnTopGlyph = mask(f.ScrollBtnTop, "SCROLLBTNTOP", "GLYPHMASK");
  f.ScrollBtnBottomMask = mask(f.ScrollBtnBottom, "SCROLLBTNBOTTOM", "BORDERSMASK");
  f.ScrollBtnBottomGlyph = mask(f.ScrollBtnBottom, "SCROLLBTNBOTTOM", "GLYPHMASK");
  f.ScrollBtnLeftMask = mask(f.ScrollBtnLeft, "SCROLLBTNLEFT", "BORDERSMASK");
  f.ScrollBtnLeftGlyph = mask(f.ScrollBtnLeft, "SCROLLBTNLEFT", "GLYPHMASK");
  f.ScrollBtnRightMask = mask(f.ScrollBtnRight, "SCROLLBTNRIGHT", "BORDERSMASK");
  f.ScrollBtnRightGlyph = mask(f.ScrollBtnRight, "SCROLLBTNRIGHT", "GLYPHMASK");
  f.ScrollSliderVMask = mask(f.ScrollSliderV, "SCROLLSLIDERV", "BORDERSMASK");
  f.ScrollSliderVGlyph = mask(f.ScrollSliderV, "SCROLLSLIDERV", "GLYPHMASK");
  f.ScrollSliderHMask = mask(f.ScrollSliderH, "SCROLLSLIDERH", "BORDERSMASK");
  f.ScrollSliderHGlyph = mask(f.ScrollSliderH, "SCROLLSLIDERH", "GLYPHMASK");
  f.ScrollBtnTopPattern = mask(f.ScrollBtnTop, "SCROLLBTNTOP", "PATTERN");
  f.ScrollBtnTopHotPattern = mask(f.ScrollBtnTop, "SCROLLBTNTOP", "HOTPATTERN");
  f.ScrollBtnBottomPattern = mask(f.ScrollBtnBottom, "SCROLLBTNBOTTOM", "PATTERN");
  f.ScrollBtnBottomHotPattern = mask(f.ScrollBtnBottom, "SCROLLBTNBOTTOM", "HOTPATTERN");
  f.ScrollBtnLeftPattern = mask(f.ScrollBtnLeft, "SCROLLBTNLEFT", "PATTERN");
  f.ScrollBtnLeftHotPattern = mask(f.ScrollBtnLeft, "SCROLLBTNLEFT", "HOTPATTERN");
  f.ScrollBtnRightPattern = mask(f.ScrollBtnRight, "SCROLLBTNRIGHT", "PATTERN");
  f.ScrollBtnRightHotPattern = mask(f.ScrollBtnRight, "SCROLLBTNRIGHT", "HOTPATTERN");
  f.ScrollSliderHPattern = mask(f.ScrollSliderH, "SCROLLSLIDERH", "PATTERN");
  f.ScrollSliderHHotPattern = mask(f.ScrollSliderH, "SCROLLSLIDERH", "HOTPATTERN");
  f.ScrollSliderVPattern = mask(f.ScrollSliderV, "SCROLLSLIDERV", "PATTERN");
  f.ScrollSliderVHotPattern = mask(f.ScrollSliderV, "SCROLLSLIDERV", "HOTPATTERN");

  f.ScrollBar1H = idx16(SectionIndexOf("SCROLLBAR1H"));
  f.ScrollBar1V = idx16(SectionIndexOf("SCROLLBAR1V"));
  f.ScrollBar2H = idx16(SectionIndexOf("SCROLLBAR2H"));
  f.ScrollBar2V = idx16(SectionIndexOf("SCROLLBAR2V"));
  f.ScrollBar1HMask = mask(f.ScrollBar1H, "SCROLLBAR1H", "BORDERSMASK");
  f.ScrollBar1VMask = mask(f.ScrollBar1V, "SCROLLBAR1V", "BORDERSMASK");
  f.ScrollBar2HMask = mask(f.ScrollBar2H, "SCROLLBAR2H", "BORDERSMASK");
  f.ScrollBar2VMask = mask(f.ScrollBar2V, "SCROLLBAR2V", "BORDERSMASK");
  f.ScrollBar1HPattern = mask(f.ScrollBar1H, "SCROLLBAR1H", "PATTERN");
  f.ScrollBar1VPattern = mask(f.ScrollBar1V, "SCROLLBAR1V", "PATTERN");
  f.ScrollBar2HPattern = mask(f.ScrollBar2H, "SCROLLBAR2H", "PATTERN");
  f.ScrollBar2VPattern = mask(f.ScrollBar2V, "SCROLLBAR2V", "PATTERN");
  f.ScrollBar1HHotPattern = mask(f.ScrollBar1H, "SCROLLBAR1H", "HOTPATTERN");
  f.ScrollBar1VHotPattern = mask(f.ScrollBar1V, "SCROLLBAR1V", "HOTPATTERN");
  f.ScrollBar2HHotPattern = mask(f.ScrollBar2H, "SCROLLBAR2H", "HOTPATTERN");
  f.ScrollBar2VHotPattern = mask(f.ScrollBar2V, "SCROLLBAR2V", "HOTPATTERN");
}

TColor SkinTables::GlobalColorRGB() const {
  const int g = FixedIndexes.GlobalInfo;
  // The cached index is checked against the current table, so a cache left from an earlier, larger
  // skin falls back to the button-face colour instead of reading past the end.
  if (g < 0 || g >= static_cast<int>(Sections.size())) return plat::ColorToRGB(plat::clBtnFace);
  return Sections[static_cast<size_t>(g)].Color;  // made RGB when the skin was loaded
}

TColor SkinTables::GlobalFontColorRGB() const {
  const int g = FixedIndexes.GlobalInfo;
  // Without GLOBALINFO the key colour stands for "no font colour".
  if (g < 0 || g >= static_cast<int>(Sections.size())) return kSkinKeyColor;
  return plat::ColorToRGB(Sections[static_cast<size_t>(g)].FontColor[0]);
}

TColor SkinTables::GlobalHotColorRGB() const {
  const int g = FixedIndexes.GlobalInfo;
  if (g < 0 || g >= static_cast<int>(Sections.size())) return plat::ColorToRGB(plat::clWindow);
  return plat::ColorToRGB(Sections[static_cast<size_t>(g)].HotColor);
}

TColor SkinTables::EditHotFontColorRGB() const {
  // Looked up by name on each call rather than through the cache.
  const int edit = SectionIndexOf("EDIT");
  if (edit < 0) return kSkinKeyColor;
  return plat::ColorToRGB(Sections[static_cast<size_t>(edit)].HotFontColor[0]);
}

TColor SkinTables::SelectionColorRGB() const {
  const int item = SectionIndexOf("MENUITEM");
  // Only a real colour is used; -1, the key colour or white fall back to the system highlight.
  if (item >= 0 && !IsNoColour(Sections[static_cast<size_t>(item)].HotColor))
    return plat::ColorToRGB(Sections[static_cast<size_t>(item)].HotColor);
  return plat::clHighlight;
}

TColor SkinTables::SelectionTextColorRGB() const {
  const int item = SectionIndexOf("MENUITEM");
  if (item >= 0) {
    const TxGeneralData& s = Sections[static_cast<size_t>(item)];
    // The text colour is used only when it is a real colour, not black (0), and the menu item's
    // hot colour is real too; otherwise the system highlight-text colour is used.
    if (!IsNoColour(s.HotFontColor[0]) && s.HotFontColor[0] != 0 && !IsNoColour(s.HotColor))
      return plat::ColorToRGB(s.HotFontColor[0]);
  }
  return plat::clHighlightText;
}

// FixedIndexes is left as it was, so CacheConstSectionIndexes must run again once the tables are
// refilled.
void SkinTables::Clear() {
  Sections.clear();
  Masks.clear();
  Patterns.clear();
  MasterBitmap = SkinPixels{};
}

}  // namespace skin
