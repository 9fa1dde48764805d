#include "skin/engine/xStoredSkins.h"

#include "skin/engine/xSkinManager.h"

namespace skin {

TxStoredSkin::TxStoredSkin(plat::TCollection* collection) : TCollectionItem(collection) {}

TxStoredSkins::TxStoredSkins(TxSkinManager* owner) : TOwnedCollection(owner, &plat::NewCollectionItem<TxStoredSkin>) {}

int TxStoredSkins::IndexOf(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (Items(i)->Name == name) return i;
  }
  return -1;
}

}  // namespace skin
