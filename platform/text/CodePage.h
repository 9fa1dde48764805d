// The one conversion point between the ANSI code page (Windows-1251 on the
// console's systems), UTF-16 and UTF-8 source literals, and the code page's
// character classes.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// GetACP() on Windows; natively the code page is fixed at 1251.
unsigned AnsiCodePage();

std::u16string AnsiToWide(std::string_view ansi);
// Characters the code page cannot show become its replacement byte ('?').
std::string WideToAnsi(std::u16string_view wide);

std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
std::u16string Utf8ToWide(std::string_view utf8);
// Malformed UTF-8 becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8.
std::string WideToUtf8(std::u16string_view wide);

// A UTF-8 literal of the sources as ANSI bytes; Russian texts are written in
// UTF-8 and converted once, here.
inline std::string Ansi(std::string_view utf8) { return Utf8ToAnsi(utf8); }
// u8"..." literals are char8_t in C++20.
inline std::string Ansi(std::u8string_view utf8) {
  return Utf8ToAnsi(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// Letters and digits of the ANSI code page (IsCharAlphaA and
// IsCharAlphaNumericA on Windows), so Cyrillic letters count in 1251.
bool IsAnsiLetter(unsigned char c);
bool IsAnsiLetterOrDigit(unsigned char c);

// The system's case-insensitive comparison of two UTF-16 texts in the user's
// locale (CompareStringW with NORM_IGNORECASE on Windows): <0, 0 or >0.
int CompareTextIgnoreCase(std::u16string_view a, std::u16string_view b);

}  // namespace plat
