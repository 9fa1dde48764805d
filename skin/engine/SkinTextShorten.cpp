/*
 * Cuts a UTF-16 caption by dropping its last character, one at a time, until what remains plus
 * "..." fits within the width the caller's function measures.
 */
#include "skin/engine/SkinTextShorten.h"

namespace skin {

namespace {

constexpr std::u16string_view kEllipsis = u"...";

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Drops the last character; half a surrogate pair would not be one.
void DropLastCharacter(std::u16string& text) {
  const size_t n = text.size();
  const bool pair = n >= 2 && IsLowSurrogate(text[n - 1]) && IsHighSurrogate(text[n - 2]);
  text.resize(n - (pair ? 2 : 1));
}

}  // namespace

std::u16string ShortenToWidth(std::u16string_view text, int maxWidth, const TextWidthFn& width) {
  std::u16string result = maxWidth > 0 ? std::u16string(text) : std::u16string();
  if (result.empty() || width(result) <= maxWidth) return result;
  while (!result.empty()) {
    std::u16string candidate = result;
    candidate += kEllipsis;
    if (width(candidate) <= maxWidth) break;
    DropLastCharacter(result);
  }
  // An empty result here means not even one character fits with the dots, so no dots are added.
  if (!result.empty()) result += kEllipsis;
  return result;
}

}  // namespace skin
