// ANSI text to and from the wide strings the system's W functions take and
// give (wchar_t is UTF-16 there).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/CodePage.h"

namespace plat {

inline std::wstring AnsiToWString(const std::string& ansi) {
  const std::u16string wide = AnsiToWide(ansi);
  return std::wstring(wide.begin(), wide.end());
}

inline std::string WStringToAnsi(const wchar_t* text, size_t length) {
  return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

}  // namespace plat
