/*
 * Keeps named values and a list of component property lines for a form, and saves and loads them
 * through the application storage alongside the form placement. Each stored value uses its owner's
 * StoredValuesPath and picks its writer and reader from the Variant type of its current value.
 * Property lines are bound to components of the owning form once loading ends or whenever they are
 * set, and an entry is dropped when its component is removed. SavePlacement does nothing until
 * RestorePlacement has run. Both handle the placement, a storage-aware owner, the properties and
 * then the values, in that order.
 */
#include "storage/St/StFormStorage.h"

#include "storage/St/StCodeUtils.h"

namespace storage {

// ---- Stored values ----

void TStStoredValue::SetName(const std::u16string& value) {
  // An empty name is ignored. So is the current name, which would otherwise fail the duplicate
  // check by finding this entry.
  if (value.empty() || value == name_) return;
  // Names stay unique within the owner. FindByName compares exact strings, so names differing only
  // in case count as different.
  if (owner_.FindByName(value) >= 0) throw EStLibException("String list does not allow duplicates");
  name_ = value;
}

std::u16string TStStoredValue::Key() const {
  // Without application storage the key is empty.
  return owner_.AppStorage() ? TStCustomAppStorage::ConcatPaths({owner_.StoredValuesPath, name_}) : std::u16string();
}

void TStStoredValue::StoreToStorage() {
  const std::u16string key = Key();
  // This is a copy, so OnSave can change what gets written without touching Value.
  plat::Variant v = Value;
  if (OnSave) OnSave(*this, v);
  // A non-empty KeyString writes every type as encoded text. Such values therefore come back from
  // LoadFromStorage as strings.
  if (!KeyString.empty()) return owner_.WriteString(key, XorEncodeText(KeyString, v.ToWide()));
  // Integer variants are cast to 32 bits before writing.
  if (VariantIsInteger(v)) return owner_.WriteInt(key, static_cast<int32_t>(v.AsRawInteger()));
  switch (v.Type()) {
    case plat::varSingle: case plat::varDouble: case plat::varCurrency:
      return owner_.WriteFloat(key, v.ToFloat());
    case plat::varDate:
      // Dates are written from the raw floating value of the variant.
      return owner_.WriteDateTime(key, v.AsRawFloat());
    case plat::varBoolean:
      return owner_.WriteBool(key, v.ToBool());
    default:
      return owner_.WriteString(key, v.ToWide());
  }
}

void TStStoredValue::LoadFromStorage() {
  const std::u16string key = Key();
  plat::Variant result;
  if (!KeyString.empty()) {
    // The default is the current Value, encoded the same way. A missing key therefore decodes back
    // to the current value.
    const std::u16string stored = owner_.ReadString(key, XorEncodeText(KeyString, Value.ToWide()));
    result = plat::Variant::FromUString(XorDecodeText(KeyString, stored));
  } else if (VariantIsInteger(Value)) {
    result = plat::Variant::FromInteger(owner_.ReadInt(key, static_cast<int32_t>(Value.AsRawInteger())));
  } else {
    switch (Value.Type()) {
      case plat::varSingle: case plat::varDouble: case plat::varCurrency:
        result = plat::Variant::FromDouble(static_cast<double>(owner_.ReadFloat(key, Value.ToFloat())));
        break;
      case plat::varDate:
        result = plat::Variant::FromDate(owner_.ReadDateTime(key, Value.AsRawFloat()));
        break;
      case plat::varBoolean:
        result = plat::Variant::FromBoolean(owner_.ReadBool(key, Value.ToBool()));
        break;
      default:
        result = plat::Variant::FromUString(owner_.ReadString(key, Value.ToWide()));
        break;
    }
  }
  // OnRestore sees the loaded result and may change it before it replaces Value.
  if (OnRestore) OnRestore(*this, result);
  Value = result;
}

// ---- Form storage ----

TStFormStorage::TStFormStorage(plat::TComponent* owner) : TStFormPlacement(owner) {}

TStFormStorage::~TStFormStorage() = default;

// Only the text lines are returned; the bound objects are left out.
std::vector<std::string> TStFormStorage::StoredProps() const {
  std::vector<std::string> lines;
  for (const TStStoredProp& p : storedProps_) lines.push_back(p.Line);
  return lines;
}

void TStFormStorage::SetStoredProps(const std::vector<std::string>& lines) {
  storedProps_.clear();
  // New entries start unbound. During loading, binding waits for Loaded.
  for (const std::string& line : lines) storedProps_.push_back({line, nullptr});
  if (!(ComponentState() & plat::csLoading)) Bind();
}

void TStFormStorage::Bind() {
  if (!Owner()) return;
  // BindStoredProps resolves the lines against the owning form. FreeNotification then makes
  // Notification hear when a bound component is freed.
  BindStoredProps(*Owner(), storedProps_);
  for (const TStStoredProp& p : storedProps_) p.Object->FreeNotification(this);
}

void TStFormStorage::Loaded() {
  TStFormPlacement::Loaded();
  Bind();
}

void TStFormStorage::Notification(plat::TComponent* component, plat::TOperation operation) {
  TStFormPlacement::Notification(component, operation);
  // Removals that arrive while this storage is itself being destroyed leave the list alone.
  if (operation == plat::opRemove && !(ComponentState() & plat::csDestroying))
    std::erase_if(storedProps_, [component](const TStStoredProp& p) { return p.Object == component; });
}

// This is a linear search that returns the index of the first equal name, or -1.
int TStFormStorage::FindByName(const std::u16string& name) const {
  for (size_t i = 0; i < values_.size(); ++i)
    if (values_[i]->Name() == name) return static_cast<int>(i);
  return -1;
}

TStStoredValue* TStFormStorage::StoredValue(const std::u16string& name) {
  const int index = FindByName(name);
  return index < 0 ? nullptr : values_[static_cast<size_t>(index)].get();
}

void TStFormStorage::SetStoredValue(const std::u16string& name, const plat::Variant& value) {
  if (TStStoredValue* existing = StoredValue(name)) {
    existing->Value = value;
    return;
  }
  // The new value is owned by values_ and takes this storage as its owner.
  values_.push_back(std::make_unique<TStStoredValue>(*this, name));
  values_.back()->Value = value;
}

void TStFormStorage::SaveProperties() {
  if (!Owner()) return;
  // The property path is StoredPropsPath under AppStoragePath, or empty without application
  // storage.
  const std::u16string path =
      AppStorage() ? TStCustomAppStorage::ConcatPaths({AppStoragePath(), StoredPropsPath}) : std::u16string();
  TStPropertyStorage(AppStorage(), path).SaveComponentProperties(*Owner(), storedProps_);
}

void TStFormStorage::RestoreProperties() {
  if (!Owner()) return;
  const std::u16string path =
      AppStorage() ? TStCustomAppStorage::ConcatPaths({AppStoragePath(), StoredPropsPath}) : std::u16string();
  // Errors derived from std::exception are swallowed, so a bad stored property does not stop
  // RestorePlacement from loading the values after it.
  try {
    TStPropertyStorage(AppStorage(), path).RestoreComponentProperties(*Owner(), storedProps_);
  } catch (const std::exception&) {
  }
}

void TStFormStorage::SavePlacement() {
  // A storage never restored keeps what the file holds.
  if (!Restored()) return;
  TStFormPlacement::SavePlacement();
  if (auto* aware = dynamic_cast<IStStorageAwareOwner*>(Owner()); aware && AppStorage())
    aware->WriteToAppStorage(*AppStorage(), AppStoragePath());
  SaveProperties();
  for (auto& value : values_) value->StoreToStorage();
}

void TStFormStorage::RestorePlacement() {
  TStFormPlacement::RestorePlacement();
  // Marking the storage restored here is what lets later SavePlacement calls write.
  SetRestored(true);
  if (auto* aware = dynamic_cast<IStStorageAwareOwner*>(Owner()); aware && AppStorage())
    aware->ReadFromAppStorage(*AppStorage(), AppStoragePath());
  RestoreProperties();
  for (auto& value : values_) value->LoadFromStorage();
}

}  // namespace storage
