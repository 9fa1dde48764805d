// Menu shortcut texts built from and read back into key codes and modifiers.
#include "platform/win/ShortCuts.h"

#include <array>
#include <cstdint>

namespace plat {
namespace {

struct NamedKey {
  uint8_t key;
  const char* name;
};

// Virtual-key codes whose names are not their own character.
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {0x08, "BkSp"},
    {0x09, "Tab"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x20, "Space"},
    {0x21, "PgUp"},
    {0x22, "PgDn"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x2D, "Ins"},
    {0x2E, "Del"},
}};

// F1 to F24 are consecutive codes, so the number is key - kF1 + 1: 0x74 gives 4 + 1, "F5".
constexpr uint8_t kF1 = 0x70;
constexpr uint8_t kF24 = 0x87;

std::string KeyName(uint8_t key) {
  // Digit and uppercase letter keys use their own ASCII code as virtual-key code; an unlisted key
  // such as 0x10 gives an empty name.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= kF1 && key <= kF24) return "F" + std::to_string(key - kF1 + 1);
  for (const NamedKey& k : kNamedKeys)
    if (k.key == key) return k.name;
  return {};
}

// Folds ASCII letters only, whatever the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  // On a mismatch the text is left as it was, so the caller can try the next prefix.
  if (text.size() < prefix.size() || !SameAscii(text.substr(0, prefix.size()), prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
  // The low byte is the key and the modifier bits lie above it; bare modifiers have key 0, which
  // has no name, so they give "".
  const std::string name = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
  if (name.empty()) return {};
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut modifiers = 0;
  // Modifiers may come in any order and may repeat; "Ctrl+Ctrl+C" reads like "Ctrl+C" because the
  // bits are ORed.
  for (;;) {
    if (TakePrefix(text, "Shift+"))
      modifiers |= scShift;
    else if (TakePrefix(text, "Ctrl+"))
      modifiers |= scCtrl;
    else if (TakePrefix(text, "Alt+"))
      modifiers |= scAlt;
    else
      break;
  }
  if (text.empty()) return scNone;
  // Reads back by trying every key code through KeyName, so any name ShortCutToText writes is
  // found; "F25" matches none.
  for (unsigned key = 1; key <= 0xFF; ++key) {
    const std::string name = KeyName(static_cast<uint8_t>(key));
    if (!name.empty() && SameAscii(name, text)) return static_cast<TShortCut>(key | modifiers);
  }
  return scNone;
}

}  // namespace plat
