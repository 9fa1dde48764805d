// The character tables from the user's default locale.
#include "platform/win/WinApi.h"

#include <vector>

#include "storage/util/LibCharClasses.h"

namespace storage {

// The tables are asked for all units in two runs around the surrogates, one
// call each: a unit's class and case do not depend on its neighbours, and the
// surrogates, which could pair up across a run, have neither.
void FillSystemCharTables(CharTables& tables) {
  std::vector<wchar_t> units(0x10000);
  for (unsigned c = 0; c < 0x10000; ++c) units[c] = static_cast<wchar_t>(c);
  std::vector<WORD> types(0x10000, 0);
  std::vector<wchar_t> lower(units), upper(units);
  const struct {
    unsigned first, count;
  } runs[] = {{0, 0xD800}, {0xE000, 0x2000}};
  for (const auto& run : runs) {
    GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, units.data() + run.first, static_cast<int>(run.count),
                     types.data() + run.first);
    CharLowerBuffW(lower.data() + run.first, run.count);
    CharUpperBuffW(upper.data() + run.first, run.count);
  }
  for (unsigned c = 0; c < 0x10000; ++c) {
    tables.types[c] = types[c] & (kC1Upper | kC1Lower | kC1Digit);
    tables.lower[c] = static_cast<char16_t>(lower[c]);
    tables.upper[c] = static_cast<char16_t>(upper[c]);
  }
}

}  // namespace storage

namespace storage {

std::u16string MapCaseBySystem(std::u16string_view text, bool upper) {
  if (text.empty() || text.size() > 0x7FFFFFFF) return {};
  const DWORD flags = upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE;
  const auto* src = reinterpret_cast<const wchar_t*>(text.data());
  const int n = static_cast<int>(text.size());
  const int length = LCMapStringW(LOCALE_USER_DEFAULT, flags, src, n, nullptr, 0);
  if (length <= 0) return {};
  std::u16string out(static_cast<size_t>(length), u'\0');
  LCMapStringW(LOCALE_USER_DEFAULT, flags, src, n, reinterpret_cast<wchar_t*>(out.data()), length);
  return out;
}

}  // namespace storage
