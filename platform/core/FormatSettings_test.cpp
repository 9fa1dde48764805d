// The locale's format settings, its month and day names, the English
// settings, and the translation of system pictures.
#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Checks both a fresh reading and the process-wide copy. On Windows both come from the user's
// locale, so this test expects a Russian user locale there.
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
  // No "m" may remain, because in the run time's letters it would be read as a month; minutes must
  // have passed through as "n".
  EXPECT_EQ(fs.longTimeFormat.find('m'), std::string::npos) << fs.longTimeFormat;
  EXPECT_EQ(fs.currencyFormat, 3);
  EXPECT_EQ(fs.currencyDecimals, 2);
}

#ifndef _WIN32
// Only for the native build, where the settings are fixed rather than read from the system. The
// currency string is compared against raw ANSI bytes and also against Ansi's conversion of the
// UTF-8 literal.
TEST(FormatSettings, NativeDefaultsAreTheRussianOnes) {
  const FormatSettings fs = LocaleFormatSettings();
  EXPECT_EQ(fs.thousandSeparator, ' ');
  EXPECT_EQ(fs.longTimeFormat, "hh:nn:ss");
  EXPECT_EQ(fs.currencyString, "\xF0.");
  EXPECT_EQ(fs.currencyString, Ansi(u8"р."));
}
#endif

TEST(FormatSettings, RussianLocaleNamesMonthsAndDaysAsTheSystemDoes) {
  const FormatSettings fs = LocaleFormatSettings();
  EXPECT_EQ(fs.longMonthNames, RussianLongMonthNames());
  EXPECT_EQ(fs.shortMonthNames, RussianShortMonthNames());
  EXPECT_EQ(fs.longDayNames, RussianLongDayNames());
  EXPECT_EQ(fs.shortDayNames, RussianShortDayNames());
  EXPECT_EQ(fs.negCurrencyFormat, 8);  // "-1 $"
  // Each case holds a reference into fs, which outlives the loop. The expected texts are UTF-8 and
  // are converted with Ansi before comparison, since the stored names are ANSI.
  struct Case {
    const std::string& name;
    const char8_t* text;
  } const cases[] = {
      {fs.longMonthNames[0], u8"январь"},  {fs.longMonthNames[11], u8"декабрь"},
      {fs.shortMonthNames[1], u8"февр."},  {fs.shortMonthNames[4], u8"май"},
      {fs.longDayNames[0], u8"воскресенье"}, {fs.longDayNames[1], u8"понедельник"},
      {fs.longDayNames[6], u8"суббота"},   {fs.shortDayNames[0], u8"вс"},
      {fs.shortDayNames[1], u8"пн"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, Ansi(c.text));
}

// A default-constructed FormatSettings takes its names and negative currency form from its member
// initialisers alone, without reading any locale.
TEST(FormatSettings, NewSettingsStartWithTheRussianNames) {
  const FormatSettings fs;
  EXPECT_EQ(fs.longMonthNames, RussianLongMonthNames());
  EXPECT_EQ(fs.shortDayNames, RussianShortDayNames());
  EXPECT_EQ(fs.negCurrencyFormat, 8);
}

// Reading locale 9 must leave the global settings alone. The checks at the end show the English
// settings are a separate value.
TEST(FormatSettings, EnglishLocaleHasEnglishNamesAndAPoint) {
  const FormatSettings fs = EnglishFormatSettings();
  EXPECT_EQ(fs.decimalSeparator, '.');
  const MonthNames longMonths = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  const MonthNames shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DayNames longDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  const DayNames shortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  EXPECT_EQ(fs.longMonthNames, longMonths);
  EXPECT_EQ(fs.shortMonthNames, shortMonths);
  EXPECT_EQ(fs.longDayNames, longDays);
  EXPECT_EQ(fs.shortDayNames, shortDays);
  EXPECT_EQ(fs.currencyFormat, 0);     // "$1"
  EXPECT_EQ(fs.negCurrencyFormat, 0);  // "($1)"
  // The user's settings stay Russian.
  EXPECT_EQ(GlobalFormatSettings().decimalSeparator, ',');
  EXPECT_EQ(GlobalFormatSettings().longMonthNames, RussianLongMonthNames());
}

// FormatSettingsGuard copies the globals on construction and assigns the copy back in its
// destructor, so changes made inside the block are gone after it.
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

// The cases cover month and minute letters, 24- and 12-hour forms, "t" and "tt", and quoted
// literals including non-ASCII ones. They also cover a doubled quote, an unclosed quote and the
// empty picture.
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
  // The picture is streamed into the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(LocalePictureToFormat(c.picture), c.format) << c.picture;
}

}  // namespace
}  // namespace plat
