// The ANSI code page through Win32: the system's own tables, letter classes
// and locale-aware comparison.
#include "platform/win/WinApi.h"

#include <climits>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

int CheckedLength(size_t n) {
  if (n > static_cast<size_t>(INT_MAX)) throw Exception("Text too long for conversion");
  return static_cast<int>(n);
}

}  // namespace

unsigned AnsiCodePage() { return GetACP(); }

std::u16string AnsiToWide(std::string_view ansi) {
  if (ansi.empty()) return {};
  const int n = CheckedLength(ansi.size());
  const int len = MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, nullptr, 0);
  std::u16string out(static_cast<size_t>(len), u'\0');
  if (len > 0) {
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, reinterpret_cast<wchar_t*>(out.data()), len);
  }
  return out;
}

std::string WideToAnsi(std::u16string_view wide) {
  if (wide.empty()) return {};
  const int n = CheckedLength(wide.size());
  const auto* src = reinterpret_cast<const wchar_t*>(wide.data());
  // No best-fit mapping: a character the code page lacks becomes '?' rather
  // than a look-alike letter, as in the native build.
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int len = WideCharToMultiByte(CP_ACP, flags, src, n, nullptr, 0, "?", nullptr);
  std::string out(static_cast<size_t>(len), '\0');
  if (len > 0) WideCharToMultiByte(CP_ACP, flags, src, n, out.data(), len, "?", nullptr);
  return out;
}

bool IsAnsiLetter(unsigned char c) { return IsCharAlphaA(static_cast<CHAR>(c)) != FALSE; }

bool IsAnsiLetterOrDigit(unsigned char c) {
  return IsCharAlphaNumericA(static_cast<CHAR>(c)) != FALSE;
}

int CompareTextIgnoreCase(std::u16string_view a, std::u16string_view b) {
  const int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                               reinterpret_cast<const wchar_t*>(a.data()), CheckedLength(a.size()),
                               reinterpret_cast<const wchar_t*>(b.data()), CheckedLength(b.size()));
  if (r != 0) return r - CSTR_EQUAL;
  // Only invalid arguments make it fail; an ordinal order is still an order.
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace plat
