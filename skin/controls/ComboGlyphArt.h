// The built-in pictures of the edit buttons: five strips of three 16 x 16
// cells (normal, hot, pressed), drawn here and written as PNG files that the
// programs carry as RCDATA resources "SF", "SR", "SD", "SE" and "SC".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skingen {

inline constexpr int kComboGlyphCell = 16;
inline constexpr int kComboGlyphCells = 3;

// The resource names in the order the edits number them.
const std::vector<std::string>& ComboGlyphNames();

// One strip as straight RGBA bytes, 48 x 16, rows top down.
std::vector<uint8_t> ComboGlyphPixels(const std::string& name);

// The same strip as a PNG file (8-bit RGBA).
std::vector<uint8_t> ComboGlyphPng(const std::string& name);

}  // namespace skingen
