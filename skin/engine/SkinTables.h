// The three tables of a loaded skin with its master bitmap, and the lookups
// every painter uses: by section name, by (section, property) along the
// PARENTCLASS chain, and through the cache of fixed indexes.
//
// Names are compared exactly (letter case counts). Index -1 means "none" in
// every table and lookup. A PARENTCLASS chain that comes back to a section
// already visited ends there, as if the property were missing.
#pragma once

#include <string>

#include "skin/engine/xSkinTypes.h"

namespace skin {

class SkinTables {
 public:
  TxGeneralDataArray Sections;
  TxMaskArray Masks;
  TxPatternArray Patterns;
  SkinPixels MasterBitmap;  // 24-bit; empty when the skin names none
  TxFixedIndexes FixedIndexes;

  int SectionIndexOf(const std::string& name) const;
  int MaskIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
  int TextureIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
  int PatternIndexOf(int sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
  int MaskIndexOfExact(const std::string& sectionName, const std::string& propertyName) const;
  bool IsValidMaskIndex(int index) const;

  // Border widths of image `index`: its own side width, else BorderWidth,
  // else a third of one state. MaskWL turns an ImageCount of 0 into 1.
  int MaskWL(int index);
  int MaskWT(int index) const;
  int MaskWR(int index) const;
  int MaskWB(int index) const;
  // Width and height of one state image.
  plat::TPoint GetMaskStateSize(int index) const;

  void CacheConstSectionIndexes();

  // Colours of the skin as a whole, as RGB (see each query's fallback).
  TColor GlobalColorRGB() const;
  TColor GlobalFontColorRGB() const;
  TColor GlobalHotColorRGB() const;
  TColor EditHotFontColorRGB() const;
  TColor SelectionColorRGB() const;
  TColor SelectionTextColorRGB() const;

  // Empties all three tables and the master bitmap.
  void Clear();
};

}  // namespace skin
