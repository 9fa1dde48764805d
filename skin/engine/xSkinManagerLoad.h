// The skin manager's side of loading: each loader reads a whole skin into
// fresh tables and hands them back with the skin's GLOBALINFO values, so
// the manager replaces its tables only when a load has succeeded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/engine/SkinTables.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

struct SkinDecoders;
class TxStoredSkin;

struct LoadedSkin {
  std::unique_ptr<SkinTables> tables;
  TxSkinInfo info;
};

// What every load takes besides the skin itself.
struct LoadRequest {
  const SkinDecoders* decoders = nullptr;  // null: no PNG or JPEG images
  std::string commonSections;              // extra sections in INI text
  int hueOffset = 0;
  int saturation = 0;
  TxSkinInfo previousInfo;  // a stored skin keeps the title-button values of the skin before
};

// The packed file; nothing when it is not a packed skin or is damaged (the
// manager then looks further).
std::optional<LoadedSkin> LoadPackedSkin(const std::string& fileName, const LoadRequest& request);
// The folder (ending with "\") that holds "Options.dat".
LoadedSkin LoadFolderSkin(const std::string& folder, const LoadRequest& request);
// A stored skin: its packed Data, or its collections when Data is empty.
LoadedSkin LoadStoredSkin(const TxStoredSkin& stored, const LoadRequest& request);

// The executable's folder with its trailing backslash.
std::string ExecutableFolder();
// The skin names in a directory: with skinTypes 0 or 2 the sub-folders
// that hold "Options.dat", with 1 or 2 the files ending exactly in ".skz"
// (up to their first "."); names beginning with "." are skipped.
std::vector<std::string> ListSkinDirectory(const std::string& directory, int skinTypes);

}  // namespace skin
