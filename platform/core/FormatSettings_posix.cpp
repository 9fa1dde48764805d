// Natively there is no user locale to ask: the console's Russian settings, and
// the English ones as the system gives them for locale 9.
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace plat {

// Sets every field explicitly, with the same values a default FormatSettings has except the
// currency string, which is empty by default. Nothing is read from the machine, so the native
// build always looks like the Russian locale.
FormatSettings LocaleFormatSettings() {
  FormatSettings fs;
  fs.decimalSeparator = ',';
  fs.thousandSeparator = ' ';
  fs.dateSeparator = '.';
  fs.timeSeparator = ':';
  fs.shortDateFormat = "dd.mm.yyyy";
  fs.longTimeFormat = "hh:nn:ss";
  // The currency text goes from a UTF-8 literal to the ANSI code page, like the other texts the
  // settings hold.
  fs.currencyString = Ansi(u8"р.");
  fs.currencyFormat = 3;
  fs.negCurrencyFormat = 8;
  fs.currencyDecimals = 2;
  fs.longMonthNames = RussianLongMonthNames();
  fs.shortMonthNames = RussianShortMonthNames();
  fs.longDayNames = RussianLongDayNames();
  fs.shortDayNames = RussianShortDayNames();
  return fs;
}

// Fixed values already in the run time's letters. The system pictures "M/d/yyyy" and "h:mm:ss tt"
// appear as LocalePictureToFormat would translate them.
FormatSettings EnglishFormatSettings() {
  FormatSettings fs;
  fs.decimalSeparator = '.';
  fs.thousandSeparator = ',';
  fs.dateSeparator = '/';
  fs.timeSeparator = ':';
  fs.shortDateFormat = "m/d/yyyy";
  fs.longTimeFormat = "h:nn:ss ampm";
  fs.currencyString = "$";
  fs.currencyFormat = 0;
  // Negative form 0 puts negative amounts in parentheses, "($1)".
  fs.negCurrencyFormat = 0;
  fs.currencyDecimals = 2;
  fs.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                       "July",    "August",   "September", "October", "November", "December"};
  fs.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  fs.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  fs.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return fs;
}

}  // namespace plat
