// The abstract storage's paths, option layer and sub-storages, over the XML
// backend kept in memory (no file name).
#include "storage/St/StAppStorage.h"

#include <gtest/gtest.h>

#include "platform/classes/Collection.h"
#include "platform/classes/PropertyTable.h"
#include "platform/classes/TypeInfo.h"
#include "platform/lists/StringList.h"
#include "storage/St/StAppXmlStorage.h"

namespace storage {

// A collection item with one published integer, Size, so collections can be written and read
// through the property walk.
class TStTestNamedItem : public plat::TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  const char* ClassName() const override { return "TStTestNamedItem"; }
  int32_t Size() const { return size_; }
  void SetSize(int32_t value) { size_ = value; }

 private:
  int32_t size_ = 0;
};

// Registers Size with its getter and setter so the property list of TStTestNamedItem contains it.
QV_PUBLISHED_PROPERTIES(TStTestNamedItem, TCollectionItem) {
  props.Add("Size", plat::TypeInteger(), &TStTestNamedItem::Size, &TStTestNamedItem::SetSize);
}

namespace {

using Storage = plat::ComponentPtr<TStAppXMLFileStorage>;

// Each test starts from a fresh, empty storage.
Storage NewStorage() { return Storage(new TStAppXMLFileStorage(nullptr)); }

TEST(StAppStorage, ConcatPathsNormalises) {
  // Trailing and repeated backslashes collapse. "." is dropped, ".." goes up one level and "..."
  // goes up two. A part starting with a backslash restarts from the root, so a plus \b gives b.
  // Climbing above the root yields the empty path.
  struct Case {
    std::vector<std::u16string> parts;
    std::u16string path;
  } cases[] = {
      {{u"RoroDuroDeviDerudaForm\\", u"ShowCmd"}, u"RoroDuroDeviDerudaForm\\ShowCmd"},
      {{u"a\\b", u"..\\c"}, u"a\\c"},
      {{u"a", u"\\b"}, u"b"},
      {{u"a\\.\\b"}, u"a\\b"},
      {{u"a\\b\\c", u"...\\d"}, u"a\\d"},
      {{u"\\x\\y"}, u"x\\y"},
      {{u"a\\..\\.."}, u""},
      {{u"\\a", u"b"}, u"a\\b"},
      {{u"a\\\\\\b\\"}, u"a\\b"},
  };
  for (const Case& c : cases) {
    std::u16string result;
    // ConcatPaths takes a braced list, so one-part and two-part cases are called separately.
    if (c.parts.size() == 1) result = TStCustomAppStorage::ConcatPaths({c.parts[0]});
    else result = TStCustomAppStorage::ConcatPaths({c.parts[0], c.parts[1]});
    EXPECT_EQ(result, c.path);
  }
}

TEST(StAppStorage, MissingValuesGiveTheDefaultAndTypedValuesRoundTrip) {
  Storage s = NewStorage();
  // Nothing is stored yet, so each read returns the default passed to it.
  EXPECT_EQ(s->ReadInteger(u"A\\B", 7), 7);
  EXPECT_EQ(s->ReadString(u"A\\S", u"d"), u"d");
  EXPECT_TRUE(s->ReadBoolean(u"A\\T", true));
  s->WriteInteger(u"A\\B", -5);
  s->WriteString(u"A\\S", u"x<y \u0416");
  s->WriteBoolean(u"A\\T", false);
  s->WriteFloat(u"A\\F", 1.0L / 3);
  EXPECT_EQ(s->ReadInteger(u"A\\B", 7), -5);
  EXPECT_EQ(s->ReadString(u"A\\S"), u"x<y \u0416");
  EXPECT_FALSE(s->ReadBoolean(u"A\\T", true));
  // A Boolean written with BooleanAsString on is stored as the first true or false word.
  EXPECT_EQ(s->ReadString(u"A\\T"), u"FALSE");
  // The float is kept as 20 characters of text, enough to read 1/3 back unchanged.
  EXPECT_EQ(s->ReadFloat(u"A\\F"), 1.0L / 3);  // all 80 bits
  EXPECT_EQ(s->ReadString(u"A\\F").size(), 20u);
}

TEST(StAppStorage, BooleanWords) {
  Storage s = NewStorage();
  struct Case {
    std::u16string text;
    bool def, expected;
  } cases[] = {{u"yes", false, true}, {u"Y", false, true}, {u"n", true, false}, {u"TRUE", false, true},
               {u"-1", false, true},  // neither list: the element's Boolean value
               {u"0", true, false}};
  for (const Case& c : cases) {
    s->WriteString(u"K\\V", c.text);
    EXPECT_EQ(s->ReadBoolean(u"K\\V", c.def), c.expected) << std::string(c.text.begin(), c.text.end());
  }
  // Emptying the true list switches BooleanAsString off, and true is then written as -1.
  s->StorageOptions().SetBooleanStringTrueValues(u"");
  EXPECT_FALSE(s->StorageOptions().BooleanAsString());
  s->WriteBoolean(u"K\\W", true);
  EXPECT_EQ(s->ReadString(u"K\\W"), u"-1");
}

TEST(StAppStorage, IntegerTextThatIsNoNumberReadsMinusOne) {
  Storage s = NewStorage();
  s->WriteString(u"K\\I", u"abc");
  // Non-numeric text reads as -1, not as the default 9.
  EXPECT_EQ(s->ReadInteger(u"K\\I", 9), -1);
}

TEST(StAppStorage, EnumerationsBySomeNameOrOrdinal) {
  static const plat::TTypeInfo kind = plat::TTypeInfo::Enumeration("TKind", {"kOne", "kTwo", "kThree"});
  Storage s = NewStorage();
  // Ordinal 2 is written by its name kThree. It reads back from the name or from ordinal text, and
  // an unknown name gives the default.
  s->WriteEnumeration(u"E\\V", kind, 2);
  EXPECT_EQ(s->ReadString(u"E\\V"), u"kThree");
  EXPECT_EQ(s->ReadEnumeration(u"E\\V", kind, 0), 2);
  s->WriteInteger(u"E\\V", 1);
  EXPECT_EQ(s->ReadEnumeration(u"E\\V", kind, 0), 1);
  s->WriteString(u"E\\V", u"nothing");
  EXPECT_EQ(s->ReadEnumeration(u"E\\V", kind, 0), 0);
  s->WriteEnumeration(u"E\\B", plat::TypeBoolean(), 1);
  // The Boolean type is written with the configured true word rather than its enumeration name.
  EXPECT_EQ(s->ReadString(u"E\\B"), u"TRUE");
}

TEST(StAppStorage, SetsAsOneBooleanPerElementOrAsText) {
  static const plat::TTypeInfo kind = plat::TTypeInfo::Enumeration("TKind2", {"kA", "kB", "kC"});
  static const plat::TTypeInfo set = plat::TTypeInfo::SetOf("TKinds2", kind);
  Storage s = NewStorage();
  // With SetAsString off, 0b101 becomes one Boolean per element: bits 0 and 2 make kA and kC true,
  // and kB is false.
  s->WriteSet(u"S\\V", set, 0b101);
  EXPECT_EQ(s->ReadString(u"S\\V\\kA"), u"TRUE");
  EXPECT_EQ(s->ReadString(u"S\\V\\kB"), u"FALSE");
  EXPECT_EQ(s->ReadSet(u"S\\V", set, 0), 0b101u);
  s->StorageOptions().SetAsString = true;
  s->WriteSet(u"S\\T", set, 0b011);
  // With SetAsString on, 0b011 becomes the bracketed names of bits 0 and 1.
  EXPECT_EQ(s->ReadString(u"S\\T"), u"[kA,kB]");
  EXPECT_EQ(s->ReadSet(u"S\\T", set, 0), 0b011u);
}

TEST(StAppStorage, StringListsShrinkWithoutLeftovers) {
  Storage s = NewStorage();
  plat::TStringList five;
  for (const char* line : {"a", "b", "c", "d", "e"}) five.Add(line);
  s->WriteStringList(u"L", five);
  plat::TStringList three;
  for (const char* line : {"x", "y", "z"}) three.Add(line);
  // Writing three lines over five updates Count and removes Item3 and Item4.
  s->WriteStringList(u"L", three);
  EXPECT_EQ(s->ReadInteger(u"L\\Count"), 3);
  EXPECT_FALSE(s->ValueStored(u"L\\Item3"));
  EXPECT_FALSE(s->ValueStored(u"L\\Item4"));
  plat::TStringList back;
  EXPECT_EQ(s->ReadStringList(u"L", back), 3);
  EXPECT_EQ(back.Strings(2), "z");
}

TEST(StAppStorage, SubStoragesTakeThePathsBelowTheirRoot) {
  Storage main = NewStorage();
  Storage sub = NewStorage();
  main->AddSubStorage(u"Sub", sub.get());
  // The root name matches case-insensitively. A path below it goes to the sub-storage and leaves
  // main's XML empty, while the root path itself stays in main.
  main->WriteString(u"sub\\key", u"v");
  EXPECT_EQ(sub->ReadString(u"key"), u"v");
  EXPECT_FALSE(main->Xml().Root().HasItems());
  main->WriteString(u"Sub", u"own");
  EXPECT_EQ(main->ReadString(u"Sub"), u"own");
  // Both registrations throw EStLibAppStorageError: one adds a root below the existing Sub root,
  // the other makes the sub-storage register its own owner.
  EXPECT_THROW(main->AddSubStorage(u"Sub\\B", sub.get()), EStLibAppStorageError);
  EXPECT_THROW(sub->AddSubStorage(u"Back", main.get()), EStLibAppStorageError);
  Storage other = NewStorage();
  other->AddSubStorage(u"A\\B", sub.get());
  // Here a root above an existing sub-storage root is accepted.
  EXPECT_NO_THROW(other->AddSubStorage(u"A", main.get()));
}

TEST(StAppStorage, ReadOnlySkipsWritesAndDeletes) {
  Storage s = NewStorage();
  s->WriteInteger(u"K\\A", 1);
  s->SetReadOnly(true);
  s->WriteInteger(u"K\\A", 2);
  // The write and the delete are both ignored, so the first value remains.
  s->DeleteValue(u"K\\A");
  EXPECT_EQ(s->ReadInteger(u"K\\A"), 1);
}

TEST(StAppStorage, DeletingValuesAndSubTrees) {
  Storage s = NewStorage();
  s->WriteInteger(u"K\\A", 1);
  s->WriteInteger(u"K\\B", 2);
  s->DeleteValue(u"K\\A");
  EXPECT_FALSE(s->ValueStored(u"K\\A"));
  EXPECT_TRUE(s->ValueStored(u"K\\B"));
  // An empty path clears everything below the root, yet the root element keeps its name.
  s->DeleteSubTree(u"");
  EXPECT_FALSE(s->Xml().Root().HasItems() && s->Xml().Root().Items().Count() > 0);
  EXPECT_EQ(s->RootNodeName(), u"Configuration");
}

TEST(StAppStorage, CollectionsReadWithoutClearingAppend) {
  Storage s = NewStorage();
  plat::TCollection written(plat::NewCollectionItem<TStTestNamedItem>);
  for (int size : {3, 4, 5}) static_cast<TStTestNamedItem*>(written.Add())->SetSize(size);
  s->WriteCollection(u"C", written);
  EXPECT_EQ(s->ReadInteger(u"C\\Count"), 3);
  EXPECT_EQ(s->ReadInteger(u"C\\Item2\\Size"), 5);
  plat::TCollection read(plat::NewCollectionItem<TStTestNamedItem>);
  read.Add();
  read.Add();
  // Reading without clearing appends: two existing items plus three stored make five. The return
  // value counts only the stored items.
  EXPECT_EQ(s->ReadCollection(u"C", read, false), 3);
  ASSERT_EQ(read.Count(), 5);
  EXPECT_EQ(static_cast<TStTestNamedItem*>(read.Items(4))->Size(), 5);
  // Two items written over three leave no third.
  written.Delete(0);
  // Rewriting with two items deletes the folder of the former third item.
  s->WriteCollection(u"C", written);
  EXPECT_FALSE(s->IsFolder(u"C\\Item2"));
}

TEST(StAppStorage, TheNewerItemFormatCountsTheItemElements) {
  Storage s = NewStorage();
  // In the newer format there is no Count value. Items are repeated Item elements, addressed by a
  // zero-based index in brackets.
  s->StorageOptions().UseOldItemNameFormat = false;
  plat::TStringList lines;
  for (const char* line : {"a", "b", "c"}) lines.Add(line);
  s->WriteStringList(u"L", lines);
  EXPECT_FALSE(s->ValueStored(u"L\\Count"));
  EXPECT_EQ(s->ReadString(u"L\\Item[2]"), u"c");
  EXPECT_NE(s->ContentText().find("<Item>c</Item>"), std::string::npos);
  plat::TStringList back;
  EXPECT_EQ(s->ReadStringList(u"L", back), 3);
  EXPECT_EQ(back.Strings(1), "b");
  // PathExists accepts the bare Item name but not the indexed form, even though reads accept the
  // index.
  EXPECT_TRUE(s->PathExists(u"L\\Item"));
  EXPECT_FALSE(s->PathExists(u"L\\Item[0]"));
}

TEST(StAppStorage, FoldersAndValuesOfAPath) {
  Storage s = NewStorage();
  s->WriteInteger(u"P\\A", 1);
  s->WriteInteger(u"P\\B", 2);
  s->WriteInteger(u"P\\Sub\\X", 3);
  plat::TStringList list;
  list.Add("x");
  s->WriteStringList(u"P\\L", list);
  std::vector<std::u16string> names;
  s->EnumFolders(u"P", names);
  // Folders and values come in document order, and a string list counts as a folder.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Sub", u"L"}));
  s->EnumValues(u"P", names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"B"}));
  s->EnumValues(u"P\\L", names);
  // By default a list's item and count entries are hidden from its values; passing false lists
  // them.
  EXPECT_TRUE(names.empty());
  s->EnumValues(u"P\\L", names, false);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Item0", u"Count"}));
}

}  // namespace
}  // namespace storage
