// The small INI reader of the extra sections a manager adds to every skin:
// the lines grouped by section, and values read from the groups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skin {

struct SkinIniSection {
  std::string name;                // as written between the brackets
  std::vector<std::string> lines;  // "key=value" lines as written
};
using SkinIniSections = std::vector<SkinIniSection>;

// Empty lines and lines that begin with ";" are skipped; "[name]" starts a
// section; any other line belongs to the current one (lines before the
// first section are dropped). Lines are taken as they are, not trimmed.
SkinIniSections ParseSkinIniSections(const std::vector<std::string>& source);

// The text after "key=" in the first line of the first section named
// `section` whose name is `key` (letter case ignored in both); `def` when
// either is missing.
std::string ReadSkinString(const SkinIniSections& sections, std::string_view section, std::string_view key,
                           const std::string& def);
// ReadSkinString as a number: decimal, or hexadecimal after "0x", "0X" or
// "$"; any other text (and a missing key) gives `def`.
int32_t ReadSkinInteger(const SkinIniSections& sections, std::string_view section, std::string_view key,
                        int32_t def);

}  // namespace skin
