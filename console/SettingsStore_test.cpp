// Settings storage under Wine: the INI file in a temporary folder, the
// registry values under HKEY_LOCAL_MACHINE "SYSTEM\DOZO" (put back as they
// were afterwards), defaults for what is missing and saving round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/PasswordCodec.h"
#include "console/SettingsStore.h"
#include "console/SettingsStoreTestSupport.h"
#include "platform/core/FormatSettings.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

using SettingsStoreTest = test::SettingsStoreFixture;

// Reads the whole file as raw bytes, so CRLF line ends stay as written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A missing file is created with zero bytes, and EnsureIniFile reports false. A second open
// through the scope then finds the file and reports true.
TEST_F(SettingsStoreTest, EnsureIniFileCreatesAMissingFileEmpty) {
  const std::string path = IniFilePath();
  ASSERT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(EnsureIniFile());
  ASSERT_NE(SharedIniFile(), nullptr);
  EXPECT_EQ(SharedIniFile()->FileName(), path);
  FreeIniFile();
  EXPECT_EQ(SharedIniFile(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  IniFileScope again;
  EXPECT_TRUE(again.Existed());
}

// The write helpers return false rather than raise, both with no object open and when the file's
// folder is missing.
TEST_F(SettingsStoreTest, IniWritesReportFailureInsteadOfRaising) {
  // No INI object open.
  EXPECT_FALSE(IniWriteBool("Options", "Popup", true));
  EXPECT_FALSE(IniWriteString("Options", "OpLog", "x"));
  {
    IniFileScope scope;
    EXPECT_TRUE(IniWriteBool("Options", "Popup", false));
    EXPECT_TRUE(IniWriteString("Options", "OpLog", "x.dbl"));
  }
  // Checked after the scope closed and freed the object; false is stored as 0.
  EXPECT_NE(ReadFile(IniFilePath()).find("Popup=0"), std::string::npos);
  // A folder that does not exist: the profile functions cannot write there.
  Settings().ExeDir = dir_ + "missing\\";
  // ExeDir now names a missing folder, so the INI path the scope opens lies inside it.
  IniFileScope scope;
  EXPECT_FALSE(IniWriteBool("Options", "Popup", true));
  EXPECT_FALSE(IniWriteString("Options", "OpLog", "y"));
}

// With an empty INI and no registry values, each field keeps its default, and the file paths are
// built on the sandbox folder, e.g. dir_ + "Log.dbl".
TEST_F(SettingsStoreTest, LoadingWithNothingStoredGivesTheDefaults) {
  LoadSettings();
  const ConsoleSettings expected = DefaultSettings(dir_);
  const ConsoleSettings& s = Settings();
  EXPECT_EQ(s.ServerName, expected.ServerName);
  EXPECT_EQ(s.DataDBArrears, dir_ + "Arrears.dba");
  EXPECT_EQ(s.OpLog, dir_ + "Log.dbl");
  EXPECT_EQ(s.PopupMess, expected.PopupMess);
  EXPECT_EQ(s.CURRf, expected.CURRf);
  EXPECT_FALSE(s.ViewPassColum);
  EXPECT_TRUE(s.ShowZeroArrears && s.WriteJournal && s.Popup);
  EXPECT_TRUE(s.ApiPassword.empty());
  EXPECT_FALSE(s.NotAuth);
  EXPECT_TRUE(s.AddMoney && s.ShowPass && s.ChangePass && s.RestartSession && s.ColumnSettings);
  EXPECT_TRUE(std::filesystem::exists(IniFilePath())) << "a missing INI file is created";
}

TEST_F(SettingsStoreTest, LoadingReadsTheIniFile) {
  // The file is written in the ANSI code page with CRLF line ends. Popup=7 and a 300-character
  // CURRf check how the loader treats values outside the usual form.
  std::ofstream(IniFilePath(), std::ios::binary)
      << "[ConnectOptions]\r\nServerName=10.0.0.7\r\n"
      << "[ViewOptions]\r\nViewPassColum=1\r\nShowZeroArrears=0\r\n"
      << "[Options]\r\nWriteJournal=0\r\nDataDBArrears=C:\\db\\a.dba\r\nOpLog=C:\\db\\l.dbl\r\n"
      << "Popup=7\r\nPopupMess=" << plat::Ansi(u8"Пополнено на %m") << "\r\nCURRf=" << std::string(300, 'R')
      << "\r\n";
  LoadSettings();
  const ConsoleSettings& s = Settings();
  EXPECT_EQ(s.ServerName, "10.0.0.7");
  EXPECT_TRUE(s.ViewPassColum);
  EXPECT_FALSE(s.ShowZeroArrears);
  EXPECT_FALSE(s.WriteJournal);
  EXPECT_EQ(s.DataDBArrears, "C:\\db\\a.dba");
  EXPECT_EQ(s.OpLog, "C:\\db\\l.dbl");
  EXPECT_TRUE(s.Popup) << "any number other than 0 is true";
  EXPECT_EQ(s.PopupMess, plat::Ansi(u8"Пополнено на %m"));
  // 300 characters come back as 255, the longest CURRf the loader keeps.
  EXPECT_EQ(s.CURRf, std::string(255, 'R'));
}

TEST_F(SettingsStoreTest, LoadingReadsTheRegistryAndSkipsValuesOfAnotherType) {
  {
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // OpenKey with true creates the key; the sandbox deletes it again if it did not exist before.
    ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
    // Passwords are stored encoded, and the loader is expected to decode them.
    reg.WriteString("DataSet", EncodePassword("api-secret"));
    reg.WriteString("PassSettings", EncodePassword(plat::Ansi(u8"Ключ")));
    reg.WriteBool("NotAuth", true);
    reg.WriteBool("AddMoney", false);
    reg.WriteString("ShowPass", "0");      // not a REG_DWORD: ignored
    reg.WriteInteger("ChangePass", 0);
    reg.WriteInteger("RestartSession", 5);
    reg.WriteBool("ColumnSettings", false);
  }
  LoadSettings();
  const ConsoleSettings& s = Settings();
  EXPECT_EQ(s.ApiPassword, "api-secret");
  EXPECT_EQ(s.SettingsPassword, plat::Ansi(u8"Ключ"));
  EXPECT_TRUE(s.NotAuth);
  EXPECT_FALSE(s.AddMoney);
  EXPECT_TRUE(s.ShowPass) << "a value of another type keeps the default";
  EXPECT_FALSE(s.ChangePass);
  // 5 is not 0, so it reads as true.
  EXPECT_TRUE(s.RestartSession);
  EXPECT_FALSE(s.ColumnSettings);
}

// Each row seeds "DataSet" with the encoded "old" and ApiPassword with "old", then saves. A ticked
// save with an edit stores the typed text. A ticked save without an edit keeps the old value. An
// unticked save deletes the value, yet an edited password is still used for this run.
TEST_F(SettingsStoreTest, ConnectionChoiceStoresAndForgetsTheApiPassword) {
  const struct {
    bool savePass;
    bool edited;
    const char* typed;
    bool valueAfter;           // "DataSet" present afterwards
    const char* storedAfter;   // its decoded text when present
    const char* passwordAfter; // ApiPassword of this run
  } cases[] = {
      {true, true, "new", true, "new", "new"},
      {true, false, "gewf kop :)", true, "old", "old"},  // the placeholder is never stored
      {false, true, "typed", false, "", "typed"},
      {false, false, "gewf kop :)", false, "", "old"},
  };
  for (const auto& c : cases) {
    {
      plat::TRegistry reg;
      reg.SetRootKey(HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
      reg.WriteString("DataSet", EncodePassword("old"));
    }
    Settings().ApiPassword = "old";
    // Fields in order: ModalResult 1, ServerName, HidePass, SavePass, PassEdited, Pass.
    SaveConnectionChoice(ConnectionChoice{1, "srv-" + std::string(c.typed), true, c.savePass, c.edited, c.typed});
    EXPECT_EQ(Settings().ApiPassword, c.passwordAfter) << c.typed;
    EXPECT_EQ(Settings().ServerName, "srv-" + std::string(c.typed));
    EXPECT_TRUE(Settings().ViewPassColum);
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsRegKey));
    EXPECT_EQ(reg.ValueExists("DataSet"), c.valueAfter) << c.typed;
    if (c.valueAfter) {
      EXPECT_EQ(DecodePassword(reg.ReadString("DataSet")), c.storedAfter);
    }
  }
  // Reloading from defaults shows that the server name and ViewPassColum reached the INI file; the
  // last row's name is the one left.
  Settings() = DefaultSettings(dir_);
  LoadSettings();
  EXPECT_EQ(Settings().ServerName, "srv-gewf kop :)");
  EXPECT_TRUE(Settings().ViewPassColum);
}

// Saves every field, then reloads from defaults, so each value must come back from the INI file or
// the registry.
TEST_F(SettingsStoreTest, SettingsChoiceRoundTripsThroughLoading) {
  SettingsChoice choice;
  choice.ModalResult = 1;
  choice.DataDBArrears = dir_ + "debts.dba";
  choice.OpLog = dir_ + "ops.dbl";
  choice.WriteJournal = false;
  choice.ServerName = "billing";
  choice.Popup = false;
  // A pasted line break must not split the INI value.
  choice.PopupMess = plat::Ansi(u8"Баланс\r\n+%m");
  choice.CURRf = std::string(256, 'q');
  choice.PassEdited = true;
  choice.ApiPassword = plat::Ansi(u8"апи");
  choice.NotAuth = true;
  choice.SettingsPassword = "Admin";
  choice.AddMoney = false;
  choice.ShowPass = false;
  choice.ChangePass = true;
  choice.RestartSession = false;
  choice.ColumnSettings = false;
  SaveSettingsChoice(choice);
  // 256 characters are already cut to 255 on save, before any reload.
  EXPECT_EQ(Settings().CURRf, std::string(255, 'q'));

  Settings() = DefaultSettings(dir_);
  LoadSettings();
  const ConsoleSettings& s = Settings();
  EXPECT_EQ(s.DataDBArrears, choice.DataDBArrears);
  EXPECT_EQ(s.OpLog, choice.OpLog);
  EXPECT_FALSE(s.WriteJournal);
  EXPECT_EQ(s.ServerName, "billing");
  EXPECT_FALSE(s.Popup);
  // The CR LF pair comes back as a single space.
  EXPECT_EQ(s.PopupMess, plat::Ansi(u8"Баланс +%m"));
  EXPECT_EQ(s.CURRf, std::string(255, 'q'));
  EXPECT_EQ(s.ApiPassword, choice.ApiPassword);
  EXPECT_TRUE(s.NotAuth);
  EXPECT_EQ(s.SettingsPassword, "Admin");
  EXPECT_FALSE(s.AddMoney);
  EXPECT_FALSE(s.ShowPass);
  EXPECT_TRUE(s.ChangePass);
  EXPECT_FALSE(s.RestartSession);
  EXPECT_FALSE(s.ColumnSettings);

  // DataDBArrears is also written under the product key, apart from the settings key.
  plat::TRegistry product;
  product.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(product.OpenKeyReadOnly(kProductRegKey));
  EXPECT_EQ(product.ReadString("DataDBArrears"), choice.DataDBArrears);
}

// Clearing the settings password keeps the "PassSettings" value with empty text rather than
// deleting it, and loading that value gives an empty password.
TEST_F(SettingsStoreTest, ClearedSettingsPasswordIsStoredAsAnEmptyCode) {
  SettingsChoice choice;
  choice.SettingsPassword = "first";
  SaveSettingsChoice(choice);
  choice.SettingsPassword.clear();
  choice.PassEdited = false;
  // Set after the first save, so the second save, with PassEdited false, must leave it alone.
  Settings().ApiPassword = "kept";
  SaveSettingsChoice(choice);
  EXPECT_EQ(Settings().ApiPassword, "kept") << "an unedited API password stays";
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsRegKey));
  ASSERT_TRUE(reg.ValueExists("PassSettings"));
  EXPECT_EQ(reg.ReadString("PassSettings"), "");
  LoadSettings();
  EXPECT_TRUE(Settings().SettingsPassword.empty());
}

// The computer name carries no zero byte, AdminID is its ProperCaseName form, and StartSettings
// rebases the paths on the given folder.
TEST_F(SettingsStoreTest, StartUpNamesTheOperatorAfterTheComputer) {
  const std::string name = GetComputerNameText();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.find('\0'), std::string::npos);
  StartSettings(dir_);
  EXPECT_EQ(Settings().AdminID, ProperCaseName(name));
  EXPECT_EQ(Settings().ExeDir, dir_);
  EXPECT_EQ(Settings().OpLog, dir_ + "Log.dbl");
  // Checked apart from StartSettings, which used the sandbox folder.
  const std::string exeDir = ExecutableDir();
  ASSERT_FALSE(exeDir.empty());
  EXPECT_EQ(exeDir.back(), '\\');
}

// The guard puts the global format settings back; starting from format 0 makes the switch to 3
// visible.
TEST_F(SettingsStoreTest, CurrencyFollowsTheCurrencySetting) {
  plat::FormatSettingsGuard guard;
  plat::GlobalFormatSettings().currencyFormat = 0;
  Settings().CURRf = plat::Ansi(u8"грн.");
  ApplyCurrencySettings();
  EXPECT_EQ(plat::GlobalFormatSettings().currencyFormat, 3);
  EXPECT_EQ(plat::GlobalFormatSettings().currencyString, plat::Ansi(u8"грн."));
}

}  // namespace
}  // namespace console
