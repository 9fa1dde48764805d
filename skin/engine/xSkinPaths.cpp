/*
 * Turns a configured skin directory into a full path against the executable's folder, builds the
 * packed-file path of a skin name, and writes a skin version as text. The functions share no
 * state.
 */
#include "skin/engine/xSkinPaths.h"

#include <algorithm>
#include <charconv>

#include "skin/engine/zntUtils.h"

namespace skin {

std::string ResolveSkinDirectoryAgainst(const std::string& skinDirectory, const std::string& exeFolder) {
  if (skinDirectory.starts_with("..")) {
    // Dropping the trailing separator first makes the loop stop at the one before it:
    // "C:\Prog\Bin\" becomes "C:\Prog\".
    std::string parent = exeFolder.empty() ? exeFolder : exeFolder.substr(0, exeFolder.size() - 1);
    while (!parent.empty() && parent.back() != '\\' && parent.back() != '/') parent.pop_back();
    // Skips "..\" or "../"; a bare ".." has only two characters, so nothing is appended and the
    // parent folder itself is returned.
    return parent + skinDirectory.substr(std::min<size_t>(3, skinDirectory.size()));
  }
  if (skinDirectory.starts_with(".\\") || skinDirectory.starts_with("./")) return exeFolder + skinDirectory.substr(2);
  // No drive colon and no doubled backslash means a relative path. An empty text yields exeFolder
  // alone.
  if (skinDirectory.find(':') == std::string::npos && skinDirectory.find("\\\\") == std::string::npos) {
    return exeFolder + skinDirectory;
  }
  return skinDirectory;
}

std::string PackedSkinPath(const std::string& directory, const std::string& name) {
  return NormalizeDirPath(directory) + name + ".skz";
}

std::string FormatSkinVersion(double version) {
  // The shortest text that reads back as the same number; never a comma.
  char text[64];
  // to_chars writes no terminating null, so the string is built from the range ending at
  // result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, version);
  return std::string(text, result.ptr);
}

}  // namespace skin
