// Process-wide number, currency and date format settings of the user's locale.
#pragma once

#include <string>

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
