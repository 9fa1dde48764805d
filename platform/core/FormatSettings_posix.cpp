// Natively there is no user locale to ask: the console's Russian settings.
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace plat {

FormatSettings LocaleFormatSettings() {
  FormatSettings fs;
  fs.decimalSeparator = ',';
  fs.thousandSeparator = ' ';
  fs.dateSeparator = '.';
  fs.timeSeparator = ':';
  fs.shortDateFormat = "dd.mm.yyyy";
  fs.longTimeFormat = "hh:nn:ss";
  fs.currencyString = Ansi(u8"р.");
  fs.currencyFormat = 3;
  fs.currencyDecimals = 2;
  return fs;
}

}  // namespace plat
