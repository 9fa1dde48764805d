// Process-wide number, currency and date format settings of the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct FormatSettings {
  char decimalSeparator = ',';
  char thousandSeparator = ' ';
  char dateSeparator = '.';
  char timeSeparator = ':';
  std::string shortDateFormat = "dd.mm.yyyy";
  std::string longTimeFormat = "hh:nn:ss";
  std::string currencyString;  // ANSI text, e.g. "р." in 1251
  int currencyFormat = 3;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int currencyDecimals = 2;
};

// The settings every conversion uses unless it is given its own. Filled once
// from the user's locale (GetLocaleInfo on Windows; Russian defaults natively);
// tests may change them and put them back.
FormatSettings& GlobalFormatSettings();

// A fresh reading of the user's locale, which the global settings start as.
FormatSettings LocaleFormatSettings();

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
