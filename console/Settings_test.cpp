// The console settings' defaults and the small rules around them: the
// currency string's limit, the operator's name and the settings password.
#include <gtest/gtest.h>

#include <string>

#include "console/Settings.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

TEST(SettingsTest, DefaultsFollowTheExecutableFolder) {
  // ExeDir is joined directly to the file names, so it carries its trailing backslash: "C:\Q\"
  // gives "C:\Q\Arrears.dba".
  const ConsoleSettings s = DefaultSettings("C:\\Q\\");
  EXPECT_EQ(s.ExeDir, "C:\\Q\\");
  EXPECT_EQ(s.ServerName, "Server");
  EXPECT_EQ(s.DataDBArrears, "C:\\Q\\Arrears.dba");
  EXPECT_EQ(s.OpLog, "C:\\Q\\Log.dbl");
  EXPECT_EQ(s.PopupMess, plat::Ansi(u8"Уважаемый пользователь! Ваш баланс был пополнен на сумму %m. "
                                    u8"Спасибо за использование наших услуг."));
  EXPECT_EQ(s.CURRf, plat::Ansi(u8"руб."));
  // After plat::Ansi each of the four characters takes one byte. The same text in UTF-8 would take
  // 7.
  EXPECT_EQ(s.CURRf.size(), 4u) << "single-byte text";
  EXPECT_TRUE(s.ApiPassword.empty());
  EXPECT_TRUE(s.SettingsPassword.empty());
  const struct {
    bool value;
    bool expected;
    const char* name;
  } switches[] = {
      {s.ViewPassColum, false, "ViewPassColum"}, {s.ShowZeroArrears, true, "ShowZeroArrears"},
      {s.WriteJournal, true, "WriteJournal"},    {s.Popup, true, "Popup"},
      {s.NotAuth, false, "NotAuth"},             {s.AddMoney, true, "AddMoney"},
      {s.ShowPass, true, "ShowPass"},            {s.ChangePass, true, "ChangePass"},
      {s.RestartSession, true, "RestartSession"}, {s.ColumnSettings, true, "ColumnSettings"},
  };
  // The streamed name identifies which switch failed, since all ten share one EXPECT.
  for (const auto& sw : switches) EXPECT_EQ(sw.value, sw.expected) << sw.name;
}

TEST(SettingsTest, IniFileLiesBesideTheExecutable) {
  // Settings() is shared by every test, so the original is copied and put back. A failed EXPECT
  // does not return early, so the restore always runs.
  const ConsoleSettings saved = Settings();
  Settings().ExeDir = "D:\\Admin\\";
  EXPECT_EQ(IniFilePath(), "D:\\Admin\\Quorvenda.ini");
  Settings() = saved;
}

TEST(SettingsTest, CurrencyStringIsCutTo255Bytes) {
  const struct {
    size_t length;
    size_t kept;
  } cases[] = {{0, 0}, {4, 4}, {255, 255}, {256, 255}, {1000, 255}};
  for (const auto& c : cases) {
    const std::string text(c.length, '\xF0');
    EXPECT_EQ(CutToShortString(text), text.substr(0, c.kept)) << c.length;
  }
}

TEST(SettingsTest, IniValuesAreKeptOnOneLine) {
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"", ""},
      {"plain %m", "plain %m"},
      {"a\r\nb", "a b"},
      {"a\nb\rc", "a b c"},
      {"\r\n\r\n", "  "},
      {"x\n\ry", "x  y"},  // LF CR is two breaks
  };
  for (const auto& c : cases) EXPECT_EQ(OneLineIniValue(c.text), c.line) << c.text;
}

TEST(SettingsTest, ComputerNameInProperCase) {
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"ADMIN-PC", "Admin-pc"},
      {"wks01", "Wks01"},
      {plat::Ansi(u8"КАССА-2"), plat::Ansi(u8"Касса-2")},
      {plat::Ansi(u8"ёлка"), plat::Ansi(u8"Ёлка")},
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCaseName(c.name), c.expected) << c.name;
}

TEST(SettingsTest, APopupTextMustTakeTheAmountAsItsOneArgument) {
  const struct {
    std::u8string_view text;
    bool formats;
  } cases[] = {
      {u8"Ваш баланс пополнен на %m", true},
      {u8"Без суммы", true},
      {u8"100%% готово: %m", true},
      {u8"%d рублей", false},    // an integer specifier for the amount
      {u8"%s", false},           // a text specifier
      {u8"%m и ещё %m", false},  // one argument only
  };
  for (const auto& c : cases) EXPECT_EQ(PopupTextFormats(plat::Ansi(c.text)), c.formats) << plat::Ansi(c.text);
}

TEST(SettingsTest, SettingsPasswordMustMatchExactlyAfterOk) {
  const std::string stored = plat::Ansi(u8"Секрет");
  const struct {
    std::string pass;
    int32_t result;
    bool accepted;
  } cases[] = {
      {stored, 1, true},
      {plat::Ansi(u8"секрет"), 1, false},  // letter case counts
      {stored + " ", 1, false},
      {"", 1, false},
      {stored, 2, false},                   // Cancel
      {stored, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsPasswordAccepted(TResultPassForm{c.pass, c.result}, stored), c.accepted)
        << c.pass << " " << c.result;
  }
}

}  // namespace
}  // namespace console
