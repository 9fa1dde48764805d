// Where a skin manager looks for skins: the skin directory resolved against
// the executable's folder, the packed file of a name, and the version text
// of a loaded skin. Portable.
#pragma once

#include <string>

namespace skin {

// SkinDirectory as a full path: "..\x" goes one folder up from exeFolder
// (which ends with a backslash), ".\x" and a text without ":" and "\\"
// are taken inside exeFolder, anything else is used as it is.
std::string ResolveSkinDirectoryAgainst(const std::string& skinDirectory, const std::string& exeFolder);
// The packed file of a skin name in a directory: "<dir>\<name>.skz".
std::string PackedSkinPath(const std::string& directory, const std::string& name);
// A skin version as text with "." as decimal separator (6.03 gives "6.03").
std::string FormatSkinVersion(double version);

}  // namespace skin
