// Form storage: stored component properties and stored values, with a
// speed button and a combo box on a real form.
#include "storage/St/StFormStorage.h"

#include <gtest/gtest.h>

#include "platform/controls/ComboBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/win/TestSupport_win.h"
#include "storage/St/StAppXmlStorage.h"

namespace storage {
namespace {

// A form that keeps a state of its own in the form storage's storage.
class AwareForm : public plat::TForm, public IStStorageAwareOwner {
 public:
  using TForm::TForm;
  // Stays "made" until the form storage reads it at restore; readAt records the path it was given.
  std::u16string state = u"made";
  std::u16string readAt;
  // Called by the form storage at restore with the storage's path; the test checks that path and
  // the read value.
  void ReadFromAppStorage(TStCustomAppStorage& storage, const std::u16string& path) override {
    readAt = path;
    state = storage.ReadString(TStCustomAppStorage::ConcatPaths({path, u"State"}), u"none");
  }
  void WriteToAppStorage(TStCustomAppStorage& storage, const std::u16string& path) override {
    storage.WriteString(TStCustomAppStorage::ConcatPaths({path, u"State"}), state);
  }
};

class FormStorageTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    storage_.reset(new TStAppXMLFileStorage(nullptr));
    storage_->SetRootNodeName(u"pos");
  }
  void TearDown() override {
    if (form_) plat::FreeComponent(form_);
    storage_.reset();
    WinTest::TearDown();
  }
  // With aware set, the form also keeps a state of its own in the storage.
  TStFormStorage* MakeForm(const std::vector<std::string>& props, bool aware = false) {
    form_ = aware ? new AwareForm(nullptr) : new plat::TForm(nullptr);
    form_->SetBounds(100, 100, 400, 300);
    button_ = new plat::TSpeedButton(form_);
    button_->SetName("sbtnShowOnlyOnline");
    button_->SetParent(form_);
    button_->SetGroupIndex(1);
    button_->SetAllowAllUp(true);
    combo_ = new plat::TComboBox(form_);
    combo_->SetName("cbPFind");
    combo_->SetParent(form_);
    // Owned by the form; the path is set outside loading, so it is used as given, with its
    // trailing "\".
    formStorage_ = new TStFormStorage(form_);
    formStorage_->SetAppStorage(storage_.get());
    formStorage_->SetAppStoragePath(u"RoroDuroDeviDerudaForm\\");
    // Set before FormCreated, so the lines are bound at load, when both named components exist.
    formStorage_->SetStoredProps(props);
    form_->FormCreated();
    // Items are added after loading, so the combo starts at index 0 with four entries.
    for (const char* item : {"a", "b", "c", "d"}) combo_->Items().Add(item);
    combo_->SetItemIndex(0);
    return formStorage_;
  }
  void Show() {
    form_->Show();
    plat::test::PumpUntil([&] { return IsWindowVisible(form_->Handle()) != 0; });
  }
  std::u16string Text(const char16_t* name) {
    return storage_->ReadString(std::u16string(u"RoroDuroDeviDerudaForm\\") + name, u"<none>");
  }

  plat::ComponentPtr<TStAppXMLFileStorage> storage_;
  plat::TForm* form_ = nullptr;
  plat::TSpeedButton* button_ = nullptr;
  plat::TComboBox* combo_ = nullptr;
  TStFormStorage* formStorage_ = nullptr;
};

TEST_F(FormStorageTest, AnOwnerThatStoresItselfIsReadAtRestoreAndWrittenAtSave) {
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\State", u"stored");
  MakeForm({}, true);
  auto* form = static_cast<AwareForm*>(form_);
  // Nothing is read before the first show.
  EXPECT_EQ(form->state, u"made");
  Show();
  EXPECT_EQ(form->state, u"stored");
  EXPECT_EQ(form->readAt, u"RoroDuroDeviDerudaForm\\");
  form->state = u"changed";
  // A save also calls the form's WriteToAppStorage at the same path.
  formStorage_->SaveFormPlacement();
  EXPECT_EQ(Text(u"State"), u"changed");
}

TEST_F(FormStorageTest, StoredPropertiesAreWrittenAsComponentUnderscoreProperty) {
  // The second line has spaces and lower case, yet it binds, and its key uses the property's own
  // spelling "ItemIndex".
  MakeForm({"sbtnShowOnlyOnline.Down", " cbPFind . itemindex "});
  Show();
  button_->SetDown(true);
  combo_->SetItemIndex(2);
  formStorage_->SaveFormPlacement();
  // A Boolean is stored as "TRUE"; the "." becomes "_" in the key.
  EXPECT_EQ(Text(u"sbtnShowOnlyOnline_Down"), u"TRUE");
  EXPECT_EQ(Text(u"cbPFind_ItemIndex"), u"2");
}

TEST_F(FormStorageTest, StoredPropertiesComeBackAtTheFirstShow) {
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\sbtnShowOnlyOnline_Down", u"TRUE");
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\cbPFind_ItemIndex", u"3");
  MakeForm({"sbtnShowOnlyOnline.Down", "cbPFind.ItemIndex"});
  Show();
  EXPECT_TRUE(button_->Down());
  EXPECT_EQ(combo_->ItemIndex(), 3);
}

TEST_F(FormStorageTest, ABadStoredValueLeavesThePropertyAndTheRestIsRead) {
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\cbPFind_ItemIndex", u"zz");
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\sbtnShowOnlyOnline_Down", u"Y");
  MakeForm({"cbPFind.ItemIndex", "sbtnShowOnlyOnline.Down"});
  Show();
  // A text that is no number reads as -1, and the reading goes on to the next line.
  EXPECT_EQ(combo_->ItemIndex(), -1);  // a text that is no number reads as -1
  // "Y" is read as true.
  EXPECT_TRUE(button_->Down());
}

TEST_F(FormStorageTest, MalformedOrUnknownLinesAreDroppedAtLoad) {
  // Dropped lines: no dot, no component, no property, and a component the form lacks.
  MakeForm({"sbtnShowOnlyOnline.Down", "noDot", ".Down", "cbPFind.", "nobody.Down"});
  EXPECT_EQ(formStorage_->StoredProps(), std::vector<std::string>{"sbtnShowOnlyOnline.Down"});
}

TEST_F(FormStorageTest, StoredValuesByTypeAndInTheirFirstOrder) {
  MakeForm({});
  Show();
  formStorage_->SetStoredValue(u"ColWidth0", plat::Variant::FromInteger(160));
  formStorage_->SetStoredValue(u"ColPosition0", plat::Variant::FromLongWord(2));
  formStorage_->SetStoredValue(u"ColVisible0", plat::Variant::FromBoolean(false));
  // Setting a name that already exists changes its value in place and keeps its index 0.
  formStorage_->SetStoredValue(u"ColWidth0", plat::Variant::FromInteger(170));
  EXPECT_EQ(formStorage_->FindByName(u"ColWidth0"), 0);
  formStorage_->SaveFormPlacement();
  EXPECT_EQ(Text(u"ColWidth0"), u"170");
  EXPECT_EQ(Text(u"ColPosition0"), u"2");
  EXPECT_EQ(Text(u"ColVisible0"), u"FALSE");
  // Renaming value 1 to a name already in use throws.
  EXPECT_THROW(formStorage_->StoredValueAt(1).SetName(u"ColWidth0"), EStLibException);
}

TEST_F(FormStorageTest, AKeyStringStoresXorHex) {
  MakeForm({});
  Show();
  formStorage_->SetStoredValue(u"Secret", plat::Variant::FromUString(u"abc"));
  formStorage_->StoredValue(u"Secret")->KeyString = u"k";
  formStorage_->SaveFormPlacement();
  // Traced: 'a' 0x61 XOR 'k' 0x6B is 0x0A, then 'b' gives 0x09 and 'c' gives 0x08.
  EXPECT_EQ(Text(u"Secret"), u"0a0908");
  // An empty text makes the value a string with an empty default, and the load decodes the hex
  // back to "abc".
  formStorage_->StoredValue(u"Secret")->Value = plat::Variant::FromUString(u"");
  formStorage_->StoredValue(u"Secret")->LoadFromStorage();
  EXPECT_EQ(formStorage_->StoredValue(u"Secret")->Value.ToWide(), u"abc");
}

TEST_F(FormStorageTest, ANeverRestoredStorageWritesOnlyTheVersion) {
  storage_->WriteString(u"RoroDuroDeviDerudaForm\\sbtnShowOnlyOnline_Down", u"TRUE");
  MakeForm({"sbtnShowOnlyOnline.Down"});
  // Saved without a show: with the restore never done, only FormVersion is written, and the stored
  // property keeps its earlier value.
  formStorage_->SaveFormPlacement();
  EXPECT_EQ(Text(u"FormVersion"), u"0");
  EXPECT_EQ(Text(u"NormPos"), u"<none>");
  EXPECT_EQ(Text(u"sbtnShowOnlyOnline_Down"), u"TRUE");
}

}  // namespace
}  // namespace storage
