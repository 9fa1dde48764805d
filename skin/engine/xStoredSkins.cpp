/*
 * Turns stored-skin collection items into the loader's plain StoredSkin records, and fills the
 * collection from a stored-skins blob. ToStoredSkin copies the item's own values, then the records
 * of its three item collections; IndexOf finds a skin by exact name.
 */
#include "skin/engine/xStoredSkins.h"

#include "platform/text/CodePage.h"
#include "skin/engine/StoredSkinsBlob.h"

namespace skin {

namespace {

// Copies the record part of each item in collection order, slicing off the collection-item base.
template <class Record, class Collection>
std::vector<Record> RecordsOf(const Collection& items) {
  std::vector<Record> records;
  records.reserve(items.Count());
  for (int i = 0; i < items.Count(); ++i) records.push_back(static_cast<const Record&>(*items.Items(i)));
  return records;
}

}  // namespace

StoredSkin TxStoredSkin::ToStoredSkin() const {
  StoredSkin skin;
  static_cast<StoredSkinValues&>(skin) = *this;
  skin.Images = RecordsOf<StoredSkinImage>(Images);
  skin.GeneralData = RecordsOf<StoredSkinGeneral>(GeneralData);
  skin.Patterns = RecordsOf<StoredSkinPattern>(Patterns);
  return skin;
}

TxStoredSkins::TxStoredSkins(plat::TPersistent* owner) : TOwnedCollection(owner, &plat::NewCollectionItem<TxStoredSkin>) {}

int TxStoredSkins::IndexOf(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (Items(i)->Name == name) return i;
  }
  return -1;
}

void TxStoredSkins::AddFromBlob(std::span<const uint8_t> blob) {
  std::vector<StoredSkinsBlobEntry> entries = ReadStoredSkinsBlob(blob);
  for (StoredSkinsBlobEntry& entry : entries) {
    TxStoredSkin* skin = Add();
    // Entries are appended in the blob's order; a name already present is added again, so IndexOf
    // finds the earlier one.
    skin->Name = plat::Utf8ToAnsi(entry.NameUtf8);
    skin->Data = std::move(entry.PackedData);
  }
}

}  // namespace skin
