// Menu shortcut texts: a shortcut as the menus show it ("Ctrl+C", "Shift+Del",
// "F5") and back.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/Keys.h"

namespace plat {

// Modifiers come first, in the order Shift, Ctrl, Alt ("Shift+Ctrl+C"), then
// the key's English name. A key without a name (and scNone) gives "".
std::string ShortCutToText(TShortCut shortCut);

// Accepts the modifiers in any order and any letter case ("ctrl+shift+c");
// a text without a known key name gives scNone.
TShortCut TextToShortCut(std::string_view text);

}  // namespace plat
