// Locale settings from GetLocaleInfoW: the user's, and those of locale 9.
#include "platform/win/WinApi.h"

#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

constexpr LCID kEnglishLocale = 9;

// GetLocaleInfoW returns the character count including the terminating null. A result of 0
// (failure, including text too long for the 128-character buffer) or 1 (empty text) gives an empty
// string; otherwise the null is dropped before conversion to ANSI.
std::string LocaleText(LCID locale, LCTYPE type) {
  wchar_t buffer[128];
  const int len = GetLocaleInfoW(locale, type, buffer, 128);
  if (len <= 1) return {};
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(buffer),
                                        static_cast<size_t>(len - 1)));
}

// Keeps only the first character. An empty or unreadable entry keeps the fallback, which
// ReadLocale passes as the field's current default.
char LocaleChar(LCID locale, LCTYPE type, char fallback) {
  const std::string text = LocaleText(locale, type);
  return text.empty() ? fallback : text[0];
}

// With LOCALE_RETURN_NUMBER the value is written as a DWORD into the buffer, whose size is counted
// in wide characters, here 2. A zero result means failure and keeps the fallback.
int LocaleNumber(LCID locale, LCTYPE type, int fallback) {
  DWORD value = 0;
  const int len = GetLocaleInfoW(locale, type | LOCALE_RETURN_NUMBER,
                                 reinterpret_cast<wchar_t*>(&value), sizeof(value) / sizeof(wchar_t));
  return len > 0 ? static_cast<int>(value) : fallback;
}

// A name the locale lacks keeps the default one rather than becoming empty.
void ReadName(LCID locale, LCTYPE type, std::string& name) {
  if (std::string text = LocaleText(locale, type); !text.empty()) name = std::move(text);
}

// Starts from a default FormatSettings, so every field the locale cannot give keeps its Russian
// default. The currency string alone is overwritten even when the locale returns it empty.
FormatSettings ReadLocale(LCID locale) {
  FormatSettings fs;
  fs.decimalSeparator = LocaleChar(locale, LOCALE_SDECIMAL, fs.decimalSeparator);
  fs.thousandSeparator = LocaleChar(locale, LOCALE_STHOUSAND, fs.thousandSeparator);
  fs.dateSeparator = LocaleChar(locale, LOCALE_SDATE, fs.dateSeparator);
  fs.timeSeparator = LocaleChar(locale, LOCALE_STIME, fs.timeSeparator);
  if (std::string picture = LocaleText(locale, LOCALE_SSHORTDATE); !picture.empty()) {
    // Pictures are translated into the run time's letters, so "dd.MM.yyyy" is stored as
    // "dd.mm.yyyy".
    fs.shortDateFormat = LocalePictureToFormat(picture);
  }
  if (std::string picture = LocaleText(locale, LOCALE_STIMEFORMAT); !picture.empty()) {
    fs.longTimeFormat = LocalePictureToFormat(picture);
  }
  fs.currencyString = LocaleText(locale, LOCALE_SCURRENCY);
  fs.currencyFormat = LocaleNumber(locale, LOCALE_ICURRENCY, fs.currencyFormat);
  fs.negCurrencyFormat = LocaleNumber(locale, LOCALE_INEGCURR, fs.negCurrencyFormat);
  fs.currencyDecimals = LocaleNumber(locale, LOCALE_ICURRDIGITS, fs.currencyDecimals);
  for (int i = 0; i < 12; ++i) {
    ReadName(locale, LOCALE_SMONTHNAME1 + i, fs.longMonthNames[i]);
    ReadName(locale, LOCALE_SABBREVMONTHNAME1 + i, fs.shortMonthNames[i]);
  }
  // The system counts days from Monday (LOCALE_SDAYNAME1); ours from Sunday.
  for (int i = 0; i < 7; ++i) {
    // Maps system index i, where 0 is Monday, to ours. Monday 0 goes to 1, Saturday 5 goes to 6,
    // and Sunday 6 wraps to 0.
    const int day = (i + 1) % 7;
    ReadName(locale, LOCALE_SDAYNAME1 + i, fs.longDayNames[day]);
    ReadName(locale, LOCALE_SABBREVDAYNAME1 + i, fs.shortDayNames[day]);
  }
  return fs;
}

}  // namespace

// LOCALE_USER_DEFAULT is the user's current regional setting at the time of the call.
// GlobalFormatSettings reads it only once, at first use.
FormatSettings LocaleFormatSettings() { return ReadLocale(LOCALE_USER_DEFAULT); }

FormatSettings EnglishFormatSettings() { return ReadLocale(kEnglishLocale); }

}  // namespace plat
