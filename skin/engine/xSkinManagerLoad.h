// The skin manager's side of loading: each source of a skin (a packed file,
// a folder, a stored skin) read into fresh tables, which the manager swaps
// in only when the load has succeeded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "skin/engine/SkinLoader.h"

namespace skin {

class TxStoredSkin;

// A packed skin's bytes; nothing when they are not a packed skin or are
// damaged (the manager then looks further). `folder` is where the extra
// sections find their files.
std::optional<LoadedSkin> LoadPackedSkinData(std::vector<uint8_t> packed, const std::string& folder,
                                             const SkinDecoders& decoders, const LoadOptions& options);
// The packed file; nothing when it cannot be read or is not a packed skin.
std::optional<LoadedSkin> LoadPackedSkin(const std::string& fileName, const std::string& folder,
                                         const SkinDecoders& decoders, const LoadOptions& options);
// The folder (ending with "\") that holds "Options.dat".
LoadedSkin LoadFolderSkin(const std::string& folder, const SkinDecoders& decoders, const LoadOptions& options);
// A stored skin: its packed Data, or its collections when Data is empty.
// Nothing when its Data is not a packed skin.
std::optional<LoadedSkin> LoadStoredSkin(const TxStoredSkin& stored, const SkinDecoders& decoders,
                                         const LoadOptions& options);

// The executable's folder with its trailing backslash.
std::string ExecutableFolder();
// The skin names in a directory: with skinTypes 0 or 2 the sub-folders
// that hold "Options.dat", with 1 or 2 the files ending exactly in ".skz"
// (up to their first "."); names beginning with "." are skipped.
std::vector<std::string> ListSkinDirectory(const std::string& directory, int skinTypes);

}  // namespace skin
