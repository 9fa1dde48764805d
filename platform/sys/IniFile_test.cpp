// INI files: typed reads and their defaults, name matching, the layout of
// written files, section and key removal, and write failures.
#include "platform/sys/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The random suffix keeps the folders of repeated or parallel runs apart.
    dir_ = fs::temp_directory_path() / (std::string("qv-ini-") + info->name() + "-" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // Uses the error_code overload so that a cleanup failure does not throw in TearDown.
    fs::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void Create(const std::string& path, const std::string& text) {
    // Writes the bytes exactly as given, so each test controls its own line endings.
    TFileStream s(path, FileMode::Create);
    s.WriteBuffer(text.data(), text.size());
  }

  static std::string Contents(const std::string& path) {
    TFileStream s(path, FileMode::OpenRead, FileShare::DenyNone);
    std::string text(static_cast<size_t>(s.Size()), '\0');
    s.ReadBuffer(text.data(), text.size());
    return text;
  }

  fs::path dir_;
};

// The spaced "Padded" line, the quoted values and the blank line before [Strings] exercise
// trimming, unquoting and the dropping of blank lines.
const char kSample[] =
    "[Numbers]\r\n"
    "Dec = 42\r\n"
    "Neg=-7\r\n"
    "Dollar=$1F\r\n"
    "Prefixed=0x1f\r\n"
    "Trailing=12abc\r\n"
    "Empty=\r\n"
    "Huge=99999999999\r\n"
    "[Flags]\r\n"
    "Zero=0\r\n"
    "One=1\r\n"
    "Two=-2\r\n"
    "Word=yes\r\n"
    "\r\n"
    "[Strings]\r\n"
    "  Padded  =   some value  \r\n"
    "Quoted=\"  kept  \"\r\n"
    "Single='x'\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n";

TEST_F(IniFileTest, ReadIntegerTakesDecimalOrHexElseTheDefault) {
  const std::string path = Path("sample.ini");
  Create(path, kSample);
  TIniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    int32_t expected;
  };
  // 5 is the default. "Trailing", "Empty", "Huge", the missing key, the missing section and the
  // non-numeric "Word" all fall back to it. "$1F" and "0x1f" both give 31, and "numbers"/"DEC"
  // match regardless of case.
  const Case cases[] = {
      {"Numbers", "Dec", 42},      {"Numbers", "Neg", -7},      {"Numbers", "Dollar", 31},
      {"Numbers", "Prefixed", 31}, {"Numbers", "Trailing", 5},  {"Numbers", "Empty", 5},
      {"Numbers", "Huge", 5},      {"Numbers", "Missing", 5},   {"Nowhere", "Dec", 5},
      {"numbers", "DEC", 42},      {"Flags", "Word", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadInteger(c.section, c.key, 5), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(IniFileTest, ReadBoolIsZeroOrAnyOtherNumberElseTheDefault) {
  const std::string path = Path("sample.ini");
  Create(path, kSample);
  TIniFile ini(path);
  struct Case {
    const char* key;
    bool def;
    bool expected;
  };
  // "Word" is not a number, so the default wins either way, while -2 is non-zero and reads as
  // true.
  const Case cases[] = {
      {"Zero", true, false},  {"One", false, true},   {"Two", false, true},
      {"Word", true, true},   {"Word", false, false}, {"Missing", true, true},
      {"Missing", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadBool("Flags", c.key, c.def), c.expected) << c.key << " default " << c.def;
  }
}

TEST_F(IniFileTest, ReadStringTrimsUnquotesAndMatchesNamesInAnyCase) {
  const std::string path = Path("sample.ini");
  Create(path, kSample);
  TIniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // "Quoted" keeps its inner blanks because only the text outside the quotes is trimmed. "Inner"
  // keeps quotes that do not enclose the whole value.
  const Case cases[] = {
      {"Strings", "Padded", "some value"},
      {"STRINGS", "padded", "some value"},
      {"Strings", "Quoted", "  kept  "},
      {"Strings", "Single", "x"},
      {"Strings", "Inner", "a \"b\" c"},
      {"Strings", "Empty", ""},  // present but empty: not the default
      {"Strings", "Missing", "def"},
      {"Missing", "Padded", "def"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreated) {
  const std::string path = Path("absent.ini");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("ConnectOptions", "ServerName", "Server"), "Server");
  EXPECT_TRUE(ini.ReadBool("ViewOptions", "ShowZeroArrears", true));
  EXPECT_FALSE(ini.ReadBool("ViewOptions", "ViewPassColum", false));
  EXPECT_EQ(ini.ReadInteger("Options", "Count", -1), -1);
  EXPECT_FALSE(ini.SectionExists("Options"));
  EXPECT_TRUE(ini.ReadSection("Options").empty());
  // DeleteKey on a missing file must not create it, which FileExists checks below.
  ini.DeleteKey("Options", "Popup");
  EXPECT_FALSE(FileExists(path));
}

TEST_F(IniFileTest, WritesLinesInTheAnsiCodePageAndReadsThemBack) {
  const std::string path = Path("written.ini");
  Create(path, "");  // the console creates its file empty first
  TIniFile ini(path);
  ini.WriteString("ConnectOptions", "ServerName", "srv01");
  ini.WriteBool("Options", "WriteJournal", true);
  ini.WriteBool("Options", "Popup", false);
  ini.WriteInteger("Options", "Count", -12);
  // The file is expected to hold these bytes unchanged, and ReadString must return them byte for
  // byte.
  const std::string currency = Ansi("руб.");
  ini.WriteString("Options", "CURRf", currency);
  ini.WriteString("connectoptions", "SERVERNAME", "srv02");  // replaces, keeps the stored name
  ini.UpdateFile();

  // Sections appear in the order of their first write, and keys within a section in write order,
  // each line ended by CRLF.
  EXPECT_EQ(Contents(path),
            "[ConnectOptions]\r\nServerName=srv02\r\n"
            "[Options]\r\nWriteJournal=1\r\nPopup=0\r\nCount=-12\r\nCURRf=" +
                currency + "\r\n");
  EXPECT_EQ(ini.ReadString("ConnectOptions", "ServerName", ""), "srv02");
  EXPECT_TRUE(ini.ReadBool("Options", "WriteJournal", false));
  EXPECT_FALSE(ini.ReadBool("Options", "Popup", true));
  EXPECT_EQ(ini.ReadInteger("Options", "Count", 0), -12);
  EXPECT_EQ(ini.ReadString("Options", "CURRf", ""), currency);
}

// A write stores the whole file again as the system keeps it: names and
// values trimmed (quotes kept), blank lines dropped, other lines kept.
TEST_F(IniFileTest, WriteTidiesTheFileAndPutsNewKeysAtTheEndOfTheirSection) {
  const std::string path = Path("layout.ini");
  // The input holds a comment, an indented header, a spaced and quoted value, stray text, a blank
  // line and a last line without a line end.
  Create(path, "; settings\r\n  [ A ]\r\n  x = \"1\" \r\nnote\r\n\r\n[B]\r\ny=2");
  TIniFile ini(path);
  ini.WriteString("A", "z", "  3");
  ini.UpdateFile();
  // z lands after "note", the last non-blank line of A. The blank line is gone, and y=2 gains a
  // CRLF.
  EXPECT_EQ(Contents(path), "; settings\r\n[A]\r\nx=\"1\"\r\nnote\r\nz=3\r\n[B]\r\ny=2\r\n");
  // The quotes stay in the file, but the read strips them.
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
}

TEST_F(IniFileTest, LongValuesAndLongKeyListsComeBackWhole) {
  const std::string path = Path("long.ini");
  Create(path, "");
  TIniFile ini(path);
  // 5000 characters exceed the 1024-character starting buffer of the Windows reader, so the buffer
  // must grow. The 300 keys do the same for the key list.
  const std::string message(5000, 'm');
  ini.WriteString("Options", "PopupMess", message);
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    expected.push_back("Key" + std::to_string(i));
    ini.WriteInteger("Many", expected.back(), i);
  }
  EXPECT_EQ(ini.ReadString("Options", "PopupMess", ""), message);
  // Key names must come back complete and in write order.
  EXPECT_EQ(ini.ReadSection("Many"), expected);
}

TEST_F(IniFileTest, SectionsAndKeysExistOnlyWithKeysAndCanBeRemoved) {
  const std::string path = Path("sample.ini");
  // "[Empty]" is followed directly by [Numbers] and holds no keys, so SectionExists is false
  // although the header is there.
  Create(path, "[Empty]\r\n" + std::string(kSample));
  TIniFile ini(path);
  EXPECT_FALSE(ini.SectionExists("Empty"));
  EXPECT_TRUE(ini.SectionExists("flags"));
  EXPECT_EQ(ini.ReadSection("Flags"), (std::vector<std::string>{"Zero", "One", "Two", "Word"}));
  // A key present with an empty value still exists, whatever the case of its name.
  EXPECT_TRUE(ini.ValueExists("Strings", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("Strings", "Missing"));

  ini.DeleteKey("Flags", "one");
  // Deleting a missing key does nothing and raises nothing.
  ini.DeleteKey("Flags", "NotThere");
  EXPECT_EQ(ini.ReadSection("Flags"), (std::vector<std::string>{"Zero", "Two", "Word"}));
  // The name matches without regard to case, and the section is removed with all of its keys.
  ini.EraseSection("NUMBERS");
  ini.UpdateFile();
  EXPECT_FALSE(ini.SectionExists("Numbers"));
  EXPECT_EQ(ini.ReadInteger("Numbers", "Dec", 0), 0);
  EXPECT_EQ(ini.ReadString("Strings", "Padded", ""), "some value");
}

TEST_F(IniFileTest, WritesToAnUnwritableLocationRaise) {
  // The folder does not exist, so the file cannot be created there.
  const std::string path = (dir_ / "no-such-folder" / "settings.ini").string();
  TIniFile ini(path);
  const auto expectRaise = [&](const std::function<void()>& write) {
    try {
      write();
      ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
  };
  expectRaise([&] { ini.WriteString("ConnectOptions", "ServerName", "x"); });
  expectRaise([&] { ini.WriteBool("Options", "Popup", true); });
  expectRaise([&] { ini.WriteInteger("Options", "Count", 1); });
  // The failed writes leave no file behind.
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace plat
