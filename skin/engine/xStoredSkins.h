// Skins carried inside the program: a collection of stored skins, each
// either a packed skin (Data) or a skin spelled out in three collections
// and a master bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

class TxSkinManager;

// One section of a spelled-out skin.
class TxSkinGeneral : public plat::TCollectionItem {
 public:
  explicit TxSkinGeneral(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinGeneral"; }

  std::string Name;
  bool ShowFocus = false;
  bool FadingEnabled = false;
  int32_t HotImagePercent = 0;
  int32_t Transparency = 0;
  int32_t HotTransparency = 0;
  int32_t FadingIterations = 0;
  std::string HotFontColor;  // five blank-separated numbers
  int32_t HotGradientPercent = 0;
  int32_t GradientPercent = 0;
  int32_t ImagePercent = 0;
  std::string HotGradientData;
  std::string GradientData;
  std::string ParentClass;
  TColor HotColor = 0;
  TColor Color = 0;
  std::string SectionName;
  std::string FontColor;  // five blank-separated numbers
  bool ReservedBoolean = false;
  bool GiveOwnFont = false;
  int32_t GlowCount = 0;
  int32_t GlowMargin = 0;
};

// One image of a spelled-out skin: its own picture (Name not empty) or a
// rectangle of the master bitmap.
class TxSkinImage : public plat::TCollectionItem {
 public:
  explicit TxSkinImage(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinImage"; }

  std::string Name;
  SkinPixels Image;
  std::string SectionName;
  std::string PropertyName;
  int32_t MaskType = 0;
  int32_t ImageCount = 0;
  int32_t Top = 0, Left = 0, Right = 0, Bottom = 0;
  int32_t BorderWidth = 0;
  int32_t StretchMode = 0;
  TzImgType ImgType = TzImgType::itisaBorder;
  int32_t WR = 0, WT = 0, WL = 0, WB = 0;
};

// One pattern of a spelled-out skin, kept as the JPEG bytes the skin stores.
class TxSkinPattern : public plat::TCollectionItem {
 public:
  explicit TxSkinPattern(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinPattern"; }

  std::string Name;
  std::vector<uint8_t> Image;  // JPEG file bytes; empty for none
  std::string SectionName;
  std::string PropertyName;
};

// The three item collections give their stored skin as owner.
template <class Item>
class TxStoredSkinItems : public plat::TOwnedCollection {
 public:
  explicit TxStoredSkinItems(plat::TPersistent* owner) : TOwnedCollection(owner, &plat::NewCollectionItem<Item>) {}
  Item* Items(int index) const { return static_cast<Item*>(TCollection::Items(index)); }
  Item* Add() { return static_cast<Item*>(TCollection::Add()); }
};

class TxSkinGenerals : public TxStoredSkinItems<TxSkinGeneral> {
 public:
  using TxStoredSkinItems::TxStoredSkinItems;
  const char* ClassName() const override { return "TxSkinGenerals"; }
};
class TxSkinImages : public TxStoredSkinItems<TxSkinImage> {
 public:
  using TxStoredSkinItems::TxStoredSkinItems;
  const char* ClassName() const override { return "TxSkinImages"; }
};
class TxSkinPatterns : public TxStoredSkinItems<TxSkinPattern> {
 public:
  using TxStoredSkinItems::TxStoredSkinItems;
  const char* ClassName() const override { return "TxSkinPatterns"; }
};

class TxStoredSkin : public plat::TCollectionItem {
 public:
  explicit TxStoredSkin(plat::TCollection* collection);
  const char* ClassName() const override { return "TxStoredSkin"; }

  TxSkinImages Images{this};
  std::string Name;  // compared exactly with the manager's SkinName
  TxSkinGenerals GeneralData{this};
  TxSkinPatterns Patterns{this};
  SkinPixels MasterBitmap;
  double Version = 0;
  std::string Description;
  std::string Author;
  int32_t Shadow1Offset = 0;
  TColor Shadow1Color = 0;
  int32_t Shadow1Blur = -1;
  int32_t Shadow1Transparency = 0;
  TColor BorderColor = kSkinKeyColor;
  std::vector<uint8_t> Data;  // a packed skin; empty for a spelled-out one
};

class TxStoredSkins : public plat::TOwnedCollection {
 public:
  explicit TxStoredSkins(TxSkinManager* owner);
  const char* ClassName() const override { return "TxStoredSkins"; }
  // The collection is filled by the program's resource, not copied.
  void Assign(const plat::TPersistent*) override {}

  TxStoredSkin* Items(int index) const { return static_cast<TxStoredSkin*>(TCollection::Items(index)); }
  TxStoredSkin* Add() { return static_cast<TxStoredSkin*>(TCollection::Add()); }
  // The first item named exactly `name`; -1 when none.
  int IndexOf(const std::string& name) const;
};

}  // namespace skin
