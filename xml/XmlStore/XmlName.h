// Which bytes the text reader takes in a name: a letter of the code page or
// "_" first, then letters, digits, "-", ".", ":" and "_". The model refuses
// any other name, so every text the writer makes reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace xml {

enum XmlNameClass : uint8_t { kNameStart = 1, kNameChar = 2 };

// The class bits of each byte, by the code page's own classification of
// letters and digits (so Cyrillic letters count in Windows-1251).
const std::array<uint8_t, 256>& XmlNameClasses();

inline bool IsXmlName(std::string_view text) {
  const auto& classes = XmlNameClasses();
  if (text.empty() || !(classes[static_cast<unsigned char>(text[0])] & kNameStart)) return false;
  // The class bits of all bytes together, without a branch per byte: names
  // are checked whole as they are registered, and nearly all pass.
  uint8_t all = kNameChar;
  for (unsigned char c : text.substr(1)) all &= classes[c];
  return all & kNameChar;
}

// Raises the store's error for a name the text reader does not read.
[[noreturn]] void FailNotXmlName(std::string_view name);

// Raises the store's error unless `name` is one the text reader reads.
inline void RequireXmlName(std::string_view name) {
  if (!IsXmlName(name)) FailNotXmlName(name);
}

}  // namespace xml
