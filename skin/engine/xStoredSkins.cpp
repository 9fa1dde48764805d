#include "skin/engine/xStoredSkins.h"

#include "platform/text/CodePage.h"
#include "skin/engine/StoredSkinsBlob.h"

namespace skin {

namespace {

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
  skin.Images = RecordsOf<StoredSkinImage>(Images);
  skin.Name = Name;
  skin.GeneralData = RecordsOf<StoredSkinGeneral>(GeneralData);
  skin.Patterns = RecordsOf<StoredSkinPattern>(Patterns);
  skin.MasterBitmap = MasterBitmap;
  skin.Version = Version;
  skin.Description = Description;
  skin.Author = Author;
  skin.Shadow1Offset = Shadow1Offset;
  skin.Shadow1Color = Shadow1Color;
  skin.Shadow1Blur = Shadow1Blur;
  skin.Shadow1Transparency = Shadow1Transparency;
  skin.BorderColor = BorderColor;
  skin.Data = Data;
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
    skin->Name = plat::Utf8ToAnsi(entry.NameUtf8);
    skin->Data = std::move(entry.PackedData);
  }
}

}  // namespace skin
