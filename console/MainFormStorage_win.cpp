// The main window's form storage: "Position.xml" keeps the window placement,
// the only-online button, the filter item and the user list's column layout.
#include "console/MainForm.h"

namespace console {

namespace {

std::u16string Wide(const std::string& name) { return std::u16string(name.begin(), name.end()); }

// Reads go straight to the storage; writes register stored values, which
// the form storage writes after its placement and properties.
class FormLayoutStore : public TLayoutStore {
 public:
  explicit FormLayoutStore(storage::TStFormStorage& storage) : storage_(storage) {}
  bool ReadBool(const std::string& name, bool defaultValue) override {
    return storage_.ReadBool(Wide(name), defaultValue);
  }
  int32_t ReadInteger(const std::string& name, int32_t defaultValue) override {
    return storage_.ReadInt(Wide(name), defaultValue);
  }
  void WriteBool(const std::string& name, bool value) override {
    storage_.SetStoredValue(Wide(name), plat::Variant::FromBoolean(value));
  }
  void WriteInteger(const std::string& name, int32_t value) override {
    // Positions are unsigned, widths and the sort column signed.
    const bool position = name.rfind("ColPosition", 0) == 0;
    storage_.SetStoredValue(Wide(name), position ? plat::Variant::FromLongWord(static_cast<uint32_t>(value))
                                                 : plat::Variant::FromInteger(value));
  }

 private:
  storage::TStFormStorage& storage_;
};

}  // namespace

void TRoroDuroDeviDerudaForm::BuildFormStorage() {
  AppXMLFileStorage = new storage::TStAppXMLFileStorage(this);
  AppXMLFileStorage->SetName("AppXMLFileStorage");
  AppXMLFileStorage->SetRootNodeName(u"pos");
  AppXMLFileStorage->StorageOptions().SetBooleanStringTrueValues(u"TRUE, YES, Y");
  AppXMLFileStorage->StorageOptions().SetBooleanStringFalseValues(u"FALSE, NO, N");
  AppXMLFileStorage->XmlOptions().SetInvalidCharReplacement(u"_");

  FormStorage = new storage::TStFormStorage(this);
  FormStorage->SetName("FormStorage");
  FormStorage->SetAppStorage(AppXMLFileStorage);
  FormStorage->SetAppStoragePath(u"RoroDuroDeviDerudaForm\\");
  FormStorage->SetStoredProps({"sbtnShowOnlyOnline.Down", "cbPFind.ItemIndex"});
  FormStorage->OnRestorePlacement = [this](plat::TPersistent*) { FormStorageRestorePlacement(); };
  FormStorage->OnSavePlacement = [this](plat::TPersistent*) { FormStorageSavePlacement(); };
}

void TRoroDuroDeviDerudaForm::FormStorageRestorePlacement() {
  FormLayoutStore store(*FormStorage);
  userList_->RestoreLayout(store);
}

void TRoroDuroDeviDerudaForm::FormStorageSavePlacement() {
  FormLayoutStore store(*FormStorage);
  userList_->SaveLayout(store);
}

}  // namespace console
