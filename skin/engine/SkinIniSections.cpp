// Grouping INI lines by section and reading values from the groups.
#include "skin/engine/SkinIniSections.h"

#include "platform/core/Numbers.h"
#include "platform/sys/MemIniFile.h"

namespace skin {

// A line is a header only when it both starts with "[" and ends with "]" with nothing trimmed, so
// "[A] " is an ordinary line. Each header starts a new group, even when its name repeats.
SkinIniSections ParseSkinIniSections(const std::vector<std::string>& source) {
  SkinIniSections sections;
  for (const std::string& line : source) {
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      sections.push_back(SkinIniSection{line.substr(1, line.size() - 2), {}});
    } else if (!sections.empty()) {
      sections.back().lines.push_back(line);
    }
  }
  return sections;
}

std::string ReadSkinString(const SkinIniSections& sections, std::string_view section, std::string_view key,
                           const std::string& def) {
  for (const SkinIniSection& s : sections) {
    // Only the first section whose name matches is searched. If it lacks the key, def is returned
    // even when a later section of that name holds it.
    if (!plat::SameIniName(s.name, section)) continue;
    for (const std::string& line : s.lines) {
      const size_t eq = line.find('=');
      if (eq != std::string::npos && plat::SameIniName(std::string_view(line).substr(0, eq), key)) {
        return line.substr(eq + 1);
      }
    }
    return def;
  }
  return def;
}

int32_t ReadSkinInteger(const SkinIniSections& sections, std::string_view section, std::string_view key,
                        int32_t def) {
  int32_t value = 0;
  // A missing key gives an empty string, which the conversion refuses, so def comes back.
  return plat::TryStrToInt(ReadSkinString(sections, section, key, std::string()), value) ? value : def;
}

}  // namespace skin
