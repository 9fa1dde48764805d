// The storage's hooks that the console leaves idle: value encryption, the
// update bracket, objects that store themselves, property engines, ignored
// properties and wide strings.
#include "storage/St/StAppStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/classes/PropertyTable.h"
#include "platform/classes/TypeInfo.h"
#include "platform/text/CodePage.h"
#include "storage/St/StAppXmlStorage.h"
#include "storage/util/LibMime.h"

namespace storage {

// The Title property is registered with this wide-string type, so the walk stores it as a wide
// string; built once as a function-local static, the returned reference stays valid for the whole
// run.
const plat::TTypeInfo& TypeWideStringForTest() {
  static const plat::TTypeInfo type = plat::TTypeInfo::Plain("WideString", plat::tkWString);
  return type;
}

// Declaring the part's type as a class makes Part a class property, which the recursive walk
// either descends into or hands to a registered property engine.
const plat::TTypeInfo& TypeHookPartForTest() {
  static const plat::TTypeInfo type = plat::TTypeInfo::Plain("TStHookPart", plat::tkClass);
  return type;
}

// A part held by a class property.
class TStHookPart : public plat::TPersistent {
 public:
  const char* ClassName() const override { return "TStHookPart"; }
  int32_t Level() const { return level_; }
  void SetLevel(int32_t value) { level_ = value; }

 private:
  int32_t level_ = 0;
};

QV_PUBLISHED_PROPERTIES(TStHookPart, TPersistent) {
  props.Add("Level", plat::TypeInteger(), &TStHookPart::Level, &TStHookPart::SetLevel);
}

class TStHookSample : public plat::TPersistent {
 public:
  const char* ClassName() const override { return "TStHookSample"; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t value) { width_ = value; }
  std::u16string Title() const { return title_; }
  void SetTitle(std::u16string value) { title_ = std::move(value); }
  // A const getter that yields a non-const pointer, possible only because part_ is mutable;
  // reading fills this existing part in place.
  TStHookPart* Part() const { return &part_; }

 private:
  int32_t width_ = 0;
  std::u16string title_;
  mutable TStHookPart part_;
};

QV_PUBLISHED_PROPERTIES(TStHookSample, TPersistent) {
  props.Add("Width", plat::TypeInteger(), &TStHookSample::Width, &TStHookSample::SetWidth);
  props.Add("Title", TypeWideStringForTest(), &TStHookSample::Title, &TStHookSample::SetTitle);
  // Registered with no setter, so reading Part can only change the object the getter returns,
  // never replace it.
  props.Add("Part", TypeHookPartForTest(), &TStHookSample::Part);
}

// Keeps a note of its own; with `withProperties` its published ones too.
class TStAwareSample : public TStHookSample, public IStStorageAwareOwner {
 public:
  std::u16string note;
  // The note sits one level below the object's path, beside its properties: path "Obj" gives
  // "Obj\\Note"; a missing note reads as empty.
  void ReadFromAppStorage(TStCustomAppStorage& storage, const std::u16string& path) override {
    note = storage.ReadString(TStCustomAppStorage::ConcatPaths({path, u"Note"}), u"");
  }
  void WriteToAppStorage(TStCustomAppStorage& storage, const std::u16string& path) override {
    storage.WriteString(TStCustomAppStorage::ConcatPaths({path, u"Note"}), note);
  }
};

// Differs from TStAwareSample only by the marker interface, which makes the walk store the
// published properties as well as the note.
class TStAwareWithProperties : public TStAwareSample, public IStStorageWithProperties {};

namespace {

using Storage = plat::ComponentPtr<TStAppXMLFileStorage>;
Storage NewStorage() { return Storage(new TStAppXMLFileStorage(nullptr)); }

// The stored text, read past the encryption.
std::u16string Raw(TStCustomAppStorage& s, std::u16string_view path) {
  // DisableCrypt lowers the nesting count by one, so after a single EnableCrypt this reads the
  // stored base-64 text as it is; "?" shows a missing value, and EnableCrypt restores the count.
  s.DisableCrypt();
  std::u16string raw = s.ReadString(path, u"?");
  s.EnableCrypt();
  return raw;
}

std::u16string Reversed(std::u16string v) {
  std::reverse(v.begin(), v.end());
  return v;
}

// The expected stored form: the base 64 of the ANSI text, widened so it compares with what
// ReadString returns.
std::u16string Base64(const char* ansi) { return plat::AnsiToWide(MimeEncodeText(ansi)); }

TEST(StAppStorageHooks, EncryptedValuesAreStoredAsBase64OfWhatTheEventMadeAndReadBack) {
  Storage s = NewStorage();
  // Reversal undoes itself, so one function serves both events and the stored text is easy to
  // predict: "abc" becomes the base 64 of "cba".
  s->OnEncryptPropertyValue = [](std::u16string& v) { v = Reversed(v); };
  s->OnDecryptPropertyValue = [](std::u16string& v) { v = Reversed(v); };
  s->EnableCrypt();
  ASSERT_TRUE(s->IsCryptEnabled());
  struct Case {
    const char* name;
    const char16_t* path;
    std::function<void(TStCustomAppStorage&)> write;
    std::function<bool(TStCustomAppStorage&)> readsBack;
    std::u16string raw;
  } cases[] = {
      {"string", u"S", [](auto& st) { st.WriteString(u"S", u"abc"); },
       [](auto& st) { return st.ReadString(u"S", u"") == u"abc"; }, Base64("cba")},
      {"boolean", u"B", [](auto& st) { st.WriteBoolean(u"B", true); },
       [](auto& st) { return st.ReadBoolean(u"B", false); }, Base64("EURT")},
      {"enumeration name", u"E", [](auto& st) { st.WriteEnumeration(u"E", plat::TypeBoolean(), 0); },
       [](auto& st) { return st.ReadEnumeration(u"E", plat::TypeBoolean(), 1) == 0; }, Base64("ESLAF")},
      {"long text, past one base-64 line", u"L",
       [](auto& st) { st.WriteString(u"L", std::u16string(100, u'x')); },
       [](auto& st) { return st.ReadString(u"L", u"") == std::u16string(100, u'x'); },
       Base64(std::string(100, 'x').c_str())},
  };
  // Booleans are written as the text "TRUE", reversed to "EURT"; enumeration 0 of the Boolean type
  // is written by its name "FALSE", giving "ESLAF"; 100 x's reverse to themselves, so that case
  // checks only the base-64 form of a text longer than one encoded line.
  for (const Case& c : cases) {
    c.write(*s);
    EXPECT_EQ(Raw(*s, c.path), c.raw) << c.name;
    EXPECT_TRUE(c.readsBack(*s)) << c.name;
  }
  // A missing value gives its default unchanged.
  EXPECT_EQ(s->ReadString(u"Missing", u"plain"), u"plain");
  // Off again: values are written as they are.
  s->DisableCrypt();
  EXPECT_FALSE(s->IsCryptEnabled());
  // With the count back at zero the text is written and read without the events.
  s->WriteString(u"S", u"abc");
  EXPECT_EQ(s->ReadString(u"S", u""), u"abc");
}

TEST(StAppStorageHooks, WithoutTheEventEnablingChangesNothing) {
  Storage s = NewStorage();
  // Enabled but with no OnEncryptPropertyValue set, the value is written plain, so it reads back
  // the same once encryption is off again.
  s->EnableCrypt();
  s->WriteString(u"S", u"abc");
  s->DisableCrypt();
  EXPECT_EQ(s->ReadString(u"S", u""), u"abc");
}

TEST(StAppStorageHooks, UpdateBracketsNestAndAnUnmatchedCloseIsIgnored) {
  Storage s = NewStorage();
  s->EndUpdate();  // nothing open: must not leave the storage stuck inside a bracket
  EXPECT_FALSE(s->IsUpdating());
  // Two opens need two closes: the count goes 2, 1, then 0.
  s->BeginUpdate();
  s->BeginUpdate();
  s->EndUpdate();
  EXPECT_TRUE(s->IsUpdating());
  s->EndUpdate();
  EXPECT_FALSE(s->IsUpdating());
}

TEST(StAppStorageHooks, ObjectsThatStoreThemselves) {
  struct Case {
    const char* name;
    bool withProperties;
    bool widthStored;
  } cases[] = {
      {"storage-aware only: its own state alone", false, false},
      {"storage-aware with properties: both", true, true},
  };
  for (const Case& c : cases) {
    Storage s = NewStorage();
    std::unique_ptr<TStAwareSample> written(c.withProperties ? new TStAwareWithProperties : new TStAwareSample);
    written->note = u"kept";
    written->SetWidth(7);
    // The walk calls WriteToAppStorage with "Obj", giving "Obj\\Note"; Width is stored only when
    // the marker interface is present.
    s->WriteStoredObject(u"Obj", written.get());
    EXPECT_EQ(s->ReadString(u"Obj\\Note", u""), u"kept") << c.name;
    EXPECT_EQ(s->ValueStored(u"Obj\\Width"), c.widthStored) << c.name;

    std::unique_ptr<TStAwareSample> read(c.withProperties ? new TStAwareWithProperties : new TStAwareSample);
    // Width starts at 1 while the stored value is 9, so the result shows whether the published
    // properties were read: 9 with the marker, 1 left untouched without it.
    read->SetWidth(1);
    s->WriteInteger(u"Obj\\Width", 9);
    s->ReadStoredObject(u"Obj", read.get());
    EXPECT_EQ(read->note, u"kept") << c.name;
    EXPECT_EQ(read->Width(), c.withProperties ? 9 : 1) << c.name;
  }
}

TEST(StAppStorageHooks, IgnoredPropertiesAreLeftOutWhateverTheirCase) {
  Storage s = NewStorage();
  TStHookSample sample;
  sample.SetWidth(5);
  sample.SetTitle(u"t");
  // Lower case "width" still matches the property "Width", which shows the ignore list ignores
  // case.
  const std::string ignore[] = {"width"};
  s->WriteStoredObject(u"Obj", &sample, true, ignore);
  EXPECT_FALSE(s->ValueStored(u"Obj\\Width"));
  EXPECT_TRUE(s->ValueStored(u"Obj\\Title"));
  // After the stored value is changed to 8, a read that ignores Width keeps 5, and a plain read
  // then picks up 8.
  s->WriteInteger(u"Obj\\Width", 8);
  s->ReadStoredObject(u"Obj", &sample, true, true, ignore);
  EXPECT_EQ(sample.Width(), 5);
  s->ReadStoredObject(u"Obj", &sample);
  EXPECT_EQ(sample.Width(), 8);
}

// Stores a part's level as "L=<level>" in one value.
class LevelEngine : public TStPropertyEngine {
 public:
  bool Supports(plat::TPersistent* object, const plat::TPropInfo&) override {
    // Only the held part qualifies; the sample itself is not a TStHookPart, so its own properties
    // still go through the storage's walk.
    return dynamic_cast<TStHookPart*>(object) != nullptr;
  }
  void ReadProperty(TStCustomAppStorage& storage, const std::u16string& path, bool, bool, const plat::TPropInfo&,
                    plat::TPersistent* object) override {
    const std::u16string text = storage.ReadString(path, u"L=0");
    // substr(2) drops the "L=" prefix; a missing value falls back to "L=0" and so gives level 0.
    static_cast<TStHookPart*>(object)->SetLevel(std::stoi(plat::WideToAnsi(text.substr(2))));
  }
  void WriteProperty(TStCustomAppStorage& storage, const std::u16string& path, bool, const plat::TPropInfo&,
                     plat::TPersistent* object) override {
    // The whole part becomes one text value at the property's own path, so no "Part\\Level" value
    // is made.
    storage.WriteString(path, u"L=" + plat::AnsiToWide(std::to_string(static_cast<TStHookPart*>(object)->Level())));
  }
};

TEST(StAppStorageHooks, ARegisteredEngineStoresTheObjectsItSupportsInRecursiveWalks) {
  struct Case {
    const char* name;
    bool engine;
    bool recursive;
    bool levelAsFolder;  // the storage's own walk: Part\Level
    bool levelAsText;    // the engine: Part = "L=4"
  } cases[] = {
      {"no engine, recursive", false, true, true, false},
      {"engine, recursive", true, true, false, true},
      {"engine, not recursive: nothing for the part", true, false, false, false},
  };
  for (const Case& c : cases) {
    // Stays null when no engine is registered; the registry owns the engine, and this pointer is
    // kept only to unregister it.
    LevelEngine* engine = nullptr;
    if (c.engine) {
      auto owned = std::make_unique<LevelEngine>();
      engine = owned.get();
      RegisterPropertyEngine(std::move(owned));
    }
    Storage s = NewStorage();
    TStHookSample sample;
    sample.Part()->SetLevel(4);
    // Without recursion neither the walk nor the engine stores anything for the part, so both
    // checks below are false.
    s->WriteStoredObject(u"Obj", &sample, c.recursive);
    EXPECT_EQ(s->ValueStored(u"Obj\\Part\\Level"), c.levelAsFolder) << c.name;
    EXPECT_EQ(s->ReadString(u"Obj\\Part", u"") == u"L=4", c.levelAsText) << c.name;
    TStHookSample read;
    s->ReadStoredObject(u"Obj", &read, true, c.recursive);
    // A recursive read restores level 4 through the engine or through the walk; a non-recursive
    // read leaves the fresh part at 0.
    EXPECT_EQ(read.Part()->Level(), c.recursive ? 4 : 0) << c.name;
    // Unregistered every pass, so the engine does not carry over into the next case or into other
    // tests.
    UnregisterPropertyEngine(engine);
  }
}

TEST(StAppStorageHooks, WideStringsReadBackAsWritten) {
  // Cyrillic, umlauts and the euro sign, plus the empty text, which must read back as empty rather
  // than as the default.
  const std::u16string cases[] = {u"plain", u"Привет", u"ÄÖÜ €", u""};
  for (const std::u16string& text : cases) {
    Storage s = NewStorage();
    s->WriteWideString(u"W", text);
    EXPECT_EQ(s->ReadWideString(u"W", u"default"), text);
    // The same stored value also reads back through plain ReadString.
    EXPECT_EQ(s->ReadString(u"W", u"default"), text);
    // The same through a published wide-string property.
    TStHookSample sample;
    sample.SetTitle(text);
    s->WriteStoredObject(u"Obj", &sample);
    TStHookSample read;
    read.SetTitle(u"other");
    // Title starts as "other", so a match shows the property was really read from storage.
    s->ReadStoredObject(u"Obj", &read);
    EXPECT_EQ(read.Title(), text);
  }
  Storage s = NewStorage();
  // A missing value returns the default unchanged, even when it holds non-ASCII text.
  EXPECT_EQ(s->ReadWideString(u"Missing", u"Привет"), u"Привет");
}

}  // namespace
}  // namespace storage
