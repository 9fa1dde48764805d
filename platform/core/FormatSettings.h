// Process-wide number, currency and date format settings of the user's locale,
// with the month and day names dates are written with.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace plat {

// Names in the ANSI code page. Months start with January, days with Sunday.
using MonthNames = std::array<std::string, 12>;
using DayNames = std::array<std::string, 7>;

// Russian names as the system gives them ("январь", "янв.", "воскресенье",
// "вс"): the defaults of a new FormatSettings and of the native build.
const MonthNames& RussianLongMonthNames();
const MonthNames& RussianShortMonthNames();
const DayNames& RussianLongDayNames();
const DayNames& RussianShortDayNames();

struct FormatSettings {
  char decimalSeparator = ',';
  char thousandSeparator = ' ';  // '\0' writes no separator
  char dateSeparator = '.';
  char timeSeparator = ':';
  std::string shortDateFormat = "dd.mm.yyyy";
  std::string longTimeFormat = "hh:nn:ss";
  std::string currencyString;  // ANSI text, e.g. "р." in 1251
  int currencyFormat = 3;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  // The system's sixteen negative forms: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-",
  // 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-",
  // 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  int negCurrencyFormat = 8;
  int currencyDecimals = 2;
  MonthNames longMonthNames = RussianLongMonthNames();
  MonthNames shortMonthNames = RussianShortMonthNames();
  DayNames longDayNames = RussianLongDayNames();
  DayNames shortDayNames = RussianShortDayNames();
};

// The settings every conversion uses unless it is given its own. Filled once
// from the user's locale (GetLocaleInfo on Windows; Russian defaults natively);
// tests may change them and put them back.
FormatSettings& GlobalFormatSettings();

// A fresh reading of the user's locale, which the global settings start as.
FormatSettings LocaleFormatSettings();

// The settings of locale 9 (English): English month and day names and "."
// as the decimal separator, whatever the user's locale.
FormatSettings EnglishFormatSettings();

// A Windows date or time picture ("dd.MM.yyyy", "H:mm:ss", quoted literals)
// in the run time's letters: months "m", minutes "n", 24-hour "H" as "h",
// "tt" as "ampm". ANSI text in and out.
std::string LocalePictureToFormat(std::string_view picture);

// Restores a copy of the global settings when it goes out of scope.
class FormatSettingsGuard {
 public:
  FormatSettingsGuard() : saved_(GlobalFormatSettings()) {}
  ~FormatSettingsGuard() { GlobalFormatSettings() = saved_; }
  FormatSettingsGuard(const FormatSettingsGuard&) = delete;
  FormatSettingsGuard& operator=(const FormatSettingsGuard&) = delete;

 private:
  FormatSettings saved_;
};

}  // namespace plat
