// The library's colour-name tables: the standard colours, a 40-colour
// palette and the system colours, each with its constant name and a
// description for colour pickers.
#pragma once

#include <span>

#include "platform/classes/IdentMaps.h"

namespace storage {

struct TDefColorItem {
  plat::TColor Value;
  const char* Constant;
  const char* Description;
};

std::span<const TDefColorItem> StandardColors();  // 20 rows
std::span<const TDefColorItem> PaletteColors();   // 40 rows
std::span<const TDefColorItem> SystemColors();    // 30 rows

}  // namespace storage
