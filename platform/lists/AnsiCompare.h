// Comparing, matching and hashing ANSI texts the way the string lists do:
// case-insensitively by the system's rules, or byte by byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// The system's case-insensitive order of the two texts taken as UTF-16
// (CompareTextIgnoreCase): <0, 0 or >0.
int CompareAnsiText(std::string_view a, std::string_view b);
// Byte order, bytes unsigned: case matters and no locale is consulted.
int CompareAnsiStr(std::string_view a, std::string_view b);

// CompareAnsiText(a, b) == 0, with most unequal pairs turned away by a byte
// table before any conversion to UTF-16.
bool SameAnsiText(std::string_view a, std::string_view b);

// Equal texts hash equally: byte-wise with `caseSensitive`, otherwise texts
// that CompareAnsiText finds equal do. The case-insensitive form relies on
// equality being decided character by character (case pairs and characters
// the system ignores), which holds for what the code page can show.
uint32_t HashAnsiText(std::string_view text, bool caseSensitive);

}  // namespace plat
