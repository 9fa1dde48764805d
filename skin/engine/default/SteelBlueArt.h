// The pictures of the program's own skin: every border mask and glyph of
// the master bitmap, each drawn state by state from the palette.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "skin/engine/default/SkinArt.h"

namespace skingen {

namespace palette {
inline constexpr Rgb kFace = Hex(0xEEF1F5);       // forms, panels, dialogs
inline constexpr Rgb kText = Hex(0x1E2A36);       // text on every light face
inline constexpr Rgb kField = Hex(0xFFFFFF);      // edits and lists
inline constexpr Rgb kMenuFace = Hex(0xFAFBFC);
inline constexpr Rgb kAccent = Hex(0x4A6D8C);     // steel blue
inline constexpr Rgb kAccentDark = Hex(0x365570);
inline constexpr Rgb kAccentDeep = Hex(0x2F4D67);
inline constexpr Rgb kAccentLight = Hex(0x7F9DB8);
inline constexpr Rgb kBorder = Hex(0xA3B1C0);     // control outlines
inline constexpr Rgb kLine = Hex(0xC5CED8);       // separators
inline constexpr Rgb kTitleActiveTop = Hex(0x4F7192);
inline constexpr Rgb kTitleActiveBottom = Hex(0x3F6182);
inline constexpr Rgb kTitleInactive = Hex(0x5E758D);
inline constexpr Rgb kClose = Hex(0xC24A44);
inline constexpr Rgb kClosePressed = Hex(0xA03A35);
}  // namespace palette

// One picture of the master bitmap: `states` cells side by side, each with
// its mask below it. Border masks carry their nine-part widths.
struct Art {
  std::string id;
  int cellWidth = 0;
  int cellHeight = 0;
  int states = 1;
  EmptyPixels empty = EmptyPixels::Background;
  int wl = 0, wt = 0, wr = 0, wb = 0;
  std::function<Cell(int state)> draw;
};

// In the order they are laid out in the master bitmap.
std::vector<Art> SteelBlueArts();

}  // namespace skingen
