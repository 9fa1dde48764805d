// The user's locale settings from GetLocaleInfoW.
#include "platform/win/WinApi.h"

#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

std::string LocaleText(LCTYPE type) {
  wchar_t buffer[128];
  const int len = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 128);
  if (len <= 1) return {};
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(buffer),
                                        static_cast<size_t>(len - 1)));
}

char LocaleChar(LCTYPE type, char fallback) {
  const std::string text = LocaleText(type);
  return text.empty() ? fallback : text[0];
}

int LocaleNumber(LCTYPE type, int fallback) {
  DWORD value = 0;
  const int len = GetLocaleInfoW(LOCALE_USER_DEFAULT, type | LOCALE_RETURN_NUMBER,
                                 reinterpret_cast<wchar_t*>(&value), sizeof(value) / sizeof(wchar_t));
  return len > 0 ? static_cast<int>(value) : fallback;
}

}  // namespace

FormatSettings LocaleFormatSettings() {
  FormatSettings fs;
  fs.decimalSeparator = LocaleChar(LOCALE_SDECIMAL, fs.decimalSeparator);
  fs.thousandSeparator = LocaleChar(LOCALE_STHOUSAND, fs.thousandSeparator);
  fs.dateSeparator = LocaleChar(LOCALE_SDATE, fs.dateSeparator);
  fs.timeSeparator = LocaleChar(LOCALE_STIME, fs.timeSeparator);
  if (std::string picture = LocaleText(LOCALE_SSHORTDATE); !picture.empty()) {
    fs.shortDateFormat = LocalePictureToFormat(picture);
  }
  if (std::string picture = LocaleText(LOCALE_STIMEFORMAT); !picture.empty()) {
    fs.longTimeFormat = LocalePictureToFormat(picture);
  }
  fs.currencyString = LocaleText(LOCALE_SCURRENCY);
  fs.currencyFormat = LocaleNumber(LOCALE_ICURRENCY, fs.currencyFormat);
  fs.currencyDecimals = LocaleNumber(LOCALE_ICURRDIGITS, fs.currencyDecimals);
  return fs;
}

}  // namespace plat
