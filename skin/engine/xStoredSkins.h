// Skins carried inside the program: a collection of stored skins, each
// either a packed skin (Data) or a skin spelled out in three collections
// and a master bitmap. The items carry the loader's plain records, so a
// stored skin hands the loader a StoredSkin as it is.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "skin/engine/StoredSkin.h"

namespace skin {

// One section of a spelled-out skin.
class TxSkinGeneral : public plat::TCollectionItem, public StoredSkinGeneral {
 public:
  explicit TxSkinGeneral(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinGeneral"; }
};

// One image of a spelled-out skin: its own picture (Name not empty) or a
// rectangle of the master bitmap.
class TxSkinImage : public plat::TCollectionItem, public StoredSkinImage {
 public:
  explicit TxSkinImage(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinImage"; }
};

// One pattern of a spelled-out skin, its JPEG decoded.
class TxSkinPattern : public plat::TCollectionItem, public StoredSkinPattern {
 public:
  explicit TxSkinPattern(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxSkinPattern"; }
};

// The three item collections give their stored skin as owner.
template <class Item>
class TxStoredSkinItems : public plat::TOwnedCollection {
 public:
  explicit TxStoredSkinItems(plat::TPersistent* owner) : TOwnedCollection(owner, &plat::NewCollectionItem<Item>) {}
  Item* Items(int index) const { return static_cast<Item*>(TCollection::Items(index)); }
  Item* Add() override { return static_cast<Item*>(TCollection::Add()); }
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

class TxStoredSkin : public plat::TCollectionItem, public StoredSkinValues {
 public:
  explicit TxStoredSkin(plat::TCollection* collection) : TCollectionItem(collection) {}
  const char* ClassName() const override { return "TxStoredSkin"; }

  TxSkinImages Images{this};
  TxSkinGenerals GeneralData{this};
  TxSkinPatterns Patterns{this};

  // The record the loader reads.
  StoredSkin ToStoredSkin() const;
};

class TxStoredSkins : public plat::TOwnedCollection {
 public:
  explicit TxStoredSkins(plat::TPersistent* owner);
  const char* ClassName() const override { return "TxStoredSkins"; }
  // The collection is filled from the program's resource, not copied.
  void Assign(const plat::TPersistent*) override {}

  TxStoredSkin* Items(int index) const { return static_cast<TxStoredSkin*>(TCollection::Items(index)); }
  TxStoredSkin* Add() override { return static_cast<TxStoredSkin*>(TCollection::Add()); }
  // The first item named exactly `name`; -1 when none.
  int IndexOf(const std::string& name) const;
  // Adds one packed stored skin per entry of a stored-skins blob (names in
  // UTF-8 become ANSI). Raises EStoredSkinsError for a damaged blob, and
  // then adds nothing.
  void AddFromBlob(std::span<const uint8_t> blob);
};

}  // namespace skin
