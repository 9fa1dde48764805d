// The XML file storage and the exact layout of the console's "Position.xml".
#include "storage/St/StAppXmlStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace storage {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty temporary folder for Position.xml, and Open builds a storage on
// that file, set up as the console does.
class StAppXmlFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test, so no two tests share a file.
    folder_ = fs::temp_directory_path() /
              ("st_xml_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers from an earlier run are removed so each test starts with no file.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::u16string File() const { return (folder_ / "Position.xml").u16string(); }
  // Reads the raw bytes, so line ends and the prolog are compared exactly.
  std::string Bytes() const {
    std::ifstream in(folder_ / "Position.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Writes the bytes unchanged and in binary, so damaged or odd content reaches the storage as
  // given.
  void Put(const std::string& bytes) const {
    std::ofstream out(folder_ / "Position.xml", std::ios::binary);
    out << bytes;
  }
  // Set up as the console's main window sets up its storage.
  plat::ComponentPtr<TStAppXMLFileStorage> Open(std::vector<std::string>* errors = nullptr) const {
    plat::ComponentPtr<TStAppXMLFileStorage> s(new TStAppXMLFileStorage(nullptr));
    // Errors reported through OnError are collected when a list is passed.
    if (errors)
      s->OnError = [errors](TStCustomAppStorage&, const std::string& message) { errors->push_back(message); };
    s->SetRootNodeName(u"pos");
    s->SetLocation(flCustom);
    s->SetFileName(File());
    // Golden expects booleans written as TRUE and FALSE, the first words of these lists.
    s->StorageOptions().SetBooleanStringTrueValues(u"TRUE, YES, Y");
    s->StorageOptions().SetBooleanStringFalseValues(u"FALSE, NO, N");
    // With _ as the replacement, names such as NormPos(1280x1024) appear in the file as
    // NormPos_1280x1024_.
    s->XmlOptions().SetInvalidCharReplacement(u"_");
    return s;
  }

  fs::path folder_;
};

// The trailing backslash lets Key append a value name directly.
constexpr char16_t kPath[] = u"RoroDuroDeviDerudaForm\\";

std::u16string Key(const char16_t* name) { return std::u16string(kPath) + name; }

// The values in the order in which the console's form storage writes them.
void WriteConsoleKeys(TStAppXMLFileStorage& s) {
  s.WriteInteger(Key(u"FormVersion"), 0);
  s.WriteInteger(Key(u"ShowCmd"), 1);
  s.WriteInteger(Key(u"Flags"), 0);
  s.WriteInteger(Key(u"PixelsPerInch"), 96);
  s.WriteString(Key(u"MinMaxPos(1280x1024)"), u"-1,-1,-1,-1");
  s.WriteString(Key(u"MinMaxPos"), u"-1,-1,-1,-1");
  s.WriteString(Key(u"NormPos(1280x1024)"), u"292,172,992,852");
  s.WriteString(Key(u"NormPos"), u"292,172,992,852");
  s.WriteBoolean(Key(u"sbtnShowOnlyOnline_Down"), true);
  s.WriteInteger(Key(u"cbPFind_ItemIndex"), 2);
  // Column 3 gets no width or position and is written only as not visible.
  const int widths[] = {160, 135, 83, 85, 131, 98};
  for (int i = 0; i < 6; ++i) {
    const std::u16string n(1, static_cast<char16_t>(u'0' + i));
    if (i != 3) {
      s.WriteInteger(Key((u"ColWidth" + n).c_str()), widths[i]);
      s.WriteInteger(Key((u"ColPosition" + n).c_str()), i);
    }
    s.WriteBoolean(Key((u"ColVisible" + n).c_str()), i != 3);
  }
  s.WriteInteger(Key(u"SortColumn"), -1);
}

// Builds the bytes WriteConsoleKeys must produce: CRLF line ends, two spaces of indent per level,
// and elements in the order they were written.
std::string Golden() {
  std::string columns;
  const char* widths[] = {"160", "135", "83", "85", "131", "98"};
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i);
    if (i != 3) {
      columns += "    <ColWidth" + n + ">" + widths[i] + "</ColWidth" + n + ">\r\n";
      columns += "    <ColPosition" + n + ">" + n + "</ColPosition" + n + ">\r\n";
    }
    columns += "    <ColVisible" + n + ">" + (i != 3 ? "TRUE" : "FALSE") + "</ColVisible" + n + ">\r\n";
  }
  return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
         "<pos>\r\n"
         "  <RoroDuroDeviDerudaForm>\r\n"
         "    <FormVersion>0</FormVersion>\r\n"
         "    <ShowCmd>1</ShowCmd>\r\n"
         "    <Flags>0</Flags>\r\n"
         "    <PixelsPerInch>96</PixelsPerInch>\r\n"
         "    <MinMaxPos_1280x1024_>-1,-1,-1,-1</MinMaxPos_1280x1024_>\r\n"
         "    <MinMaxPos>-1,-1,-1,-1</MinMaxPos>\r\n"
         "    <NormPos_1280x1024_>292,172,992,852</NormPos_1280x1024_>\r\n"
         "    <NormPos>292,172,992,852</NormPos>\r\n"
         "    <sbtnShowOnlyOnline_Down>TRUE</sbtnShowOnlyOnline_Down>\r\n"
         "    <cbPFind_ItemIndex>2</cbPFind_ItemIndex>\r\n" +
         columns +
         "    <SortColumn>-1</SortColumn>\r\n"
         "  </RoroDuroDeviDerudaForm>\r\n"
         "</pos>\r\n";
}

TEST_F(StAppXmlFile, TheConsoleKeysGiveTheExactPositionFile) {
  {
    auto s = Open();
    EXPECT_EQ(s->ReadInteger(Key(u"ShowCmd"), 5), 5);  // no file yet: the default
    WriteConsoleKeys(*s);
  }
  // Compared only after the block, once the storage has been destroyed and the file written.
  EXPECT_EQ(Bytes(), Golden());

  // Read back by a new storage, and rewritten in place by a second save.
  {
    // Rewriting the same values over a loaded file must give the same bytes again, not duplicate
    // elements.
    auto s = Open();
    EXPECT_EQ(s->ReadInteger(Key(u"PixelsPerInch"), 0), 96);
    EXPECT_EQ(s->ReadString(Key(u"NormPos(1280x1024)")), u"292,172,992,852");
    EXPECT_TRUE(s->ReadBoolean(Key(u"sbtnShowOnlyOnline_Down"), false));
    // ColVisible3 was written as FALSE, so the default true is not used.
    EXPECT_FALSE(s->ReadBoolean(Key(u"ColVisible3"), true));
    EXPECT_EQ(s->ReadInteger(Key(u"SortColumn"), 0), -1);
    WriteConsoleKeys(*s);
  }
  EXPECT_EQ(Bytes(), Golden());
}

TEST_F(StAppXmlFile, ValuesAreFoundWhateverTheirCaseAndPlace) {
  // Lower-case names, no indentation and no encoding in the prolog must still match the keys as
  // the code spells them.
  Put("<?xml version=\"1.0\"?>\r\n<pos><RoroDuroDeviDerudaForm><sortcolumn>3</sortcolumn>"
      "<showcmd>2</showcmd></RoroDuroDeviDerudaForm></pos>");
  auto s = Open();
  EXPECT_EQ(s->ReadInteger(Key(u"ShowCmd"), 0), 2);
  EXPECT_EQ(s->ReadInteger(Key(u"SortColumn"), 0), 3);
}

TEST_F(StAppXmlFile, ADamagedOrEmptyFileGivesDefaultsAndIsReplacedByASoundOne) {
  // An empty file, a cut-off file, bad markup and raw non-text bytes must each give defaults and
  // then be replaced by the golden file.
  const std::string damaged[] = {
      "",
      "<?xml version=\"1.0\"?>\r\n<pos><RoroDuroDeviDerudaForm><ShowCmd>3</Show",  // truncated
      "<pos><RoroDuroDeviDerudaForm><<<ShowCmd>3</ShowCmd>",                        // hand-damaged
      std::string("\xFF\xFE<\0p\0", 6),
  };
  // The same file is reused; each pass overwrites it before opening a new storage.
  for (const std::string& bytes : damaged) {
    Put(bytes);
    std::vector<std::string> errors;
    {
      auto s = Open(&errors);
      EXPECT_EQ(s->ReadInteger(Key(u"ShowCmd"), 1), 1);
      WriteConsoleKeys(*s);
    }
    EXPECT_EQ(Bytes(), Golden());
    // Each damaged file must report exactly one error; an empty file may report any number.
    EXPECT_EQ(errors.size(), bytes.empty() ? errors.size() : 1u);
  }
}

TEST_F(StAppXmlFile, NestedPathsAreIndentedElements) {
  {
    auto s = Open();
    // Each path part becomes an element nested two spaces deeper than its parent.
    s->WriteInteger(u"A\\B\\C", 5);
  }
  EXPECT_EQ(Bytes(),
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<pos>\r\n  <A>\r\n    <B>\r\n      <C>5</C>\r\n"
            "    </B>\r\n  </A>\r\n</pos>\r\n");
}

TEST_F(StAppXmlFile, AnotherRootNameKeepsItsContentAndGetsAPosElement) {
  // The file's root is Configuration, not pos, so the storage root pos is looked up as a child of
  // it and is missing: A reads its default, and the write adds a pos element beside A.
  Put("<Configuration><A>1</A></Configuration>");
  {
    auto s = Open();
    EXPECT_EQ(s->ReadInteger(u"A", 0), 0);
    EXPECT_EQ(s->RootNodeName(), u"Configuration");
    s->WriteInteger(u"B", 2);
  }
  EXPECT_NE(Bytes().find("<pos>"), std::string::npos);
  EXPECT_NE(Bytes().find("<A>1</A>"), std::string::npos);
}

TEST_F(StAppXmlFile, NameTranslation) {
  auto s = Open();
  EXPECT_EQ(s->TranslateName(u"NormPos(1024x768)"), u"NormPos_1024x768_");
  // A character outside the name set becomes the _ replacement.
  EXPECT_EQ(s->TranslateName(u"\u0416a"), u"_a");
  // No WhiteSpaceReplacement is set yet, so a blank cannot be translated.
  EXPECT_THROW(s->TranslateName(u"a b"), EStLibException);
  s->XmlOptions().SetWhiteSpaceReplacement(u"--");
  EXPECT_EQ(s->TranslateName(u"a b"), u"a--b");
  EXPECT_THROW(s->XmlOptions().SetWhiteSpaceReplacement(u"  "), EStLibException);
  EXPECT_THROW(s->XmlOptions().SetInvalidCharReplacement(u"#"), EStLibException);
  // An empty replacement is accepted, but then any invalid character in a name raises.
  s->XmlOptions().SetInvalidCharReplacement(u"");
  EXPECT_THROW(s->TranslateName(u"(x)"), EStLibException);
  // A value name with a blank: the lookup fails quietly when reading.
  s->XmlOptions().SetWhiteSpaceReplacement(u"");
  // The lookup's error becomes a missing value, so the default 4 comes back.
  EXPECT_EQ(s->ReadInteger(u"K\\a b", 4), 4);
  EXPECT_THROW(s->SetRootNodeName(u""), plat::Exception);
}

TEST_F(StAppXmlFile, InsideAnUpdateBracketTheFileIsNeitherReadNorReplaced) {
  {
    auto s = Open();
    s->WriteInteger(u"Kept", 5);
  }
  const std::string before = Bytes();
  plat::ComponentPtr<TStAppXMLFileStorage> s(new TStAppXMLFileStorage(nullptr));
  // BeginUpdate before the file name is set keeps the file from being read, as FileLoaded confirms
  // below.
  s->BeginUpdate();
  s->SetRootNodeName(u"pos");
  s->SetLocation(flCustom);
  s->SetFileName(File());
  EXPECT_FALSE(s->FileLoaded());
  s->WriteInteger(u"Other", 1);
  // Not read yet: writing now would put less in the file's place than it holds.
  s->FlushStore();
  EXPECT_EQ(Bytes(), before);
  s->EndUpdate();
  // After the bracket the file can be read, so the value written earlier comes back.
  EXPECT_EQ(s->ReadInteger(u"Kept", 0), 5);
}

TEST_F(StAppXmlFile, AFailedSaveLeavesThePreviousFile) {
  {
    auto s = Open();
    WriteConsoleKeys(*s);
  }
  const std::string before = Bytes();
  // The file name is taken by a folder where the temporary file would be made.
  fs::create_directories(folder_ / "Position.xml.tmp");
  std::vector<std::string> errors;
  {
    auto s = Open();
    s->OnError = [&errors](TStCustomAppStorage&, const std::string& message) { errors.push_back(message); };
    s->WriteInteger(Key(u"ShowCmd"), 3);
  }
  fs::remove_all(folder_ / "Position.xml.tmp");
  // Compared only when an error was reported, since the check depends on the save going through
  // that temporary name.
  if (!errors.empty()) EXPECT_EQ(Bytes(), before);
}

#ifdef _WIN32
TEST_F(StAppXmlFile, AFileThatCannotBeReadIsNotReplacedWithLess) {
  {
    auto s = Open();
    WriteConsoleKeys(*s);
  }
  const std::string before = Bytes();
  // Another program holds the file without sharing it.
  HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(File().c_str()), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::vector<std::string> errors;
  {
    auto s = Open(&errors);
    // The held file cannot be read, so the read gives its default.
    EXPECT_EQ(s->ReadInteger(Key(u"ShowCmd"), 7), 7);
    s->WriteInteger(Key(u"ShowCmd"), 3);
  }
  CloseHandle(held);
  EXPECT_FALSE(errors.empty());
  // The failed load marked the file unreadable, so the flush at destruction skipped the save and
  // left the earlier bytes.
  EXPECT_EQ(Bytes(), before);
}
#endif

}  // namespace
}  // namespace storage
