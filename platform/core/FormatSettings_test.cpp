// The locale's format settings and the translation of system pictures.
#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

TEST(FormatSettings, RussianLocaleUsesCommaAsDecimalSeparator) {
  EXPECT_EQ(LocaleFormatSettings().decimalSeparator, ',');
  EXPECT_EQ(GlobalFormatSettings().decimalSeparator, ',');
}

TEST(FormatSettings, RussianLocaleWritesDatesDayFirst) {
  const FormatSettings fs = LocaleFormatSettings();
  EXPECT_EQ(fs.shortDateFormat, "dd.mm.yyyy");
  EXPECT_EQ(fs.dateSeparator, '.');
  EXPECT_EQ(fs.timeSeparator, ':');
  // Minutes are "n" in the run time's letters whatever the locale's picture.
  EXPECT_NE(fs.longTimeFormat.find("nn"), std::string::npos) << fs.longTimeFormat;
  EXPECT_EQ(fs.longTimeFormat.find('m'), std::string::npos) << fs.longTimeFormat;
  EXPECT_EQ(fs.currencyFormat, 3);
  EXPECT_EQ(fs.currencyDecimals, 2);
}

#ifndef _WIN32
TEST(FormatSettings, NativeDefaultsAreTheRussianOnes) {
  const FormatSettings fs = LocaleFormatSettings();
  EXPECT_EQ(fs.thousandSeparator, ' ');
  EXPECT_EQ(fs.longTimeFormat, "hh:nn:ss");
  EXPECT_EQ(fs.currencyString, "\xF0.");
  EXPECT_EQ(fs.currencyString, Ansi(u8"р."));
}
#endif

TEST(FormatSettings, GuardPutsTheGlobalSettingsBack) {
  const FormatSettings before = GlobalFormatSettings();
  {
    FormatSettingsGuard guard;
    GlobalFormatSettings().decimalSeparator = '.';
    GlobalFormatSettings().shortDateFormat = "yyyy-mm-dd";
    EXPECT_EQ(GlobalFormatSettings().decimalSeparator, '.');
  }
  EXPECT_EQ(GlobalFormatSettings().decimalSeparator, before.decimalSeparator);
  EXPECT_EQ(GlobalFormatSettings().shortDateFormat, before.shortDateFormat);
}

TEST(LocalePictureToFormat, TranslatesSystemPictures) {
  struct Case {
    std::string picture, format;
  } const cases[] = {
      {"dd.MM.yyyy", "dd.mm.yyyy"},
      {"d.M.yy", "d.m.yy"},
      {"M/d/yyyy", "m/d/yyyy"},
      {"H:mm:ss", "h:nn:ss"},
      {"HH:mm", "hh:nn"},
      {"h:mm:ss tt", "h:nn:ss ampm"},
      {"h:mm t", "h:nn a/p"},
      {"d MMMM yyyy '" + Ansi(u8"г.") + "'", "d mmmm yyyy \"" + Ansi(u8"г.") + "\""},
      {"HH'h'mm", "hh\"h\"nn"},
      {"''HH", "\"'\"hh"},
      {"'open", "\"open\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalePictureToFormat(c.picture), c.format) << c.picture;
}

}  // namespace
}  // namespace plat
