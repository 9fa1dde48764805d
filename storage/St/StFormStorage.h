// TStFormStorage: the form placement extended by stored component
// properties ("Component.Property" lines) and named stored values that the
// program sets and reads itself, all below the same storage path and in the
// same save and restore as the window placement.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "storage/St/StFormPlacement.h"
#include "storage/St/StPropertyStorage.h"

namespace storage {

class TStFormStorage;

class TStStoredValue {
 public:
  using Event = std::function<void(TStStoredValue& sender, plat::Variant& value)>;

  TStStoredValue(TStFormStorage& owner, std::u16string name) : owner_(owner), name_(std::move(name)) {}

  const std::u16string& Name() const { return name_; }
  // A name another value of the storage has raises EStLibException
  // "String list does not allow duplicates".
  void SetName(const std::u16string& value);
  plat::Variant Value;
  // When set, the value is stored as XOR-encoded hexadecimal text.
  std::u16string KeyString;
  Event OnSave;
  Event OnRestore;

  // By the value's type: integers, floats, dates, Booleans, else text.
  void StoreToStorage();
  // The current value gives the type and the default.
  void LoadFromStorage();

 private:
  std::u16string Key() const;

  TStFormStorage& owner_;
  std::u16string name_;
};

class TStFormStorage : public TStFormPlacement {
 public:
  explicit TStFormStorage(plat::TComponent* owner);
  ~TStFormStorage() override;
  const char* ClassName() const override { return "TStFormStorage"; }

  // "Component.Property" lines; bound to the owner's components at load.
  std::vector<std::string> StoredProps() const;
  void SetStoredProps(const std::vector<std::string>& lines);
  std::u16string StoredPropsPath;
  std::u16string StoredValuesPath;

  // Changes the value of that name, or adds one at the end. Nothing is
  // written until the next save.
  void SetStoredValue(const std::u16string& name, const plat::Variant& value);
  TStStoredValue* StoredValue(const std::u16string& name);
  int FindByName(const std::u16string& name) const;
  int StoredValueCount() const { return static_cast<int>(values_.size()); }
  TStStoredValue& StoredValueAt(int index) { return *values_[static_cast<size_t>(index)]; }

  void SaveProperties();
  void RestoreProperties();

 protected:
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void SavePlacement() override;
  void RestorePlacement() override;

 private:
  void Bind();

  std::vector<TStStoredProp> storedProps_;
  std::vector<std::unique_ptr<TStStoredValue>> values_;
};

}  // namespace storage
