// The executable's folder and the skins a skin directory holds.
#include <windows.h>

#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "skin/engine/xSkinManagerLoad.h"
#include "skin/engine/zntUtils.h"

namespace skin {

// GetModuleFileNameW returns the buffer size when the path does not fit, so the buffer doubles
// until the length comes back smaller.
std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  // The folder keeps its trailing separator. A path with no separator gives an empty string.
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return plat::WideToAnsi(std::u16string(path.begin(), path.end()));
}

// skinTypes 0 lists folders only, 1 lists .skz files only, and 2 lists both; any other value lists
// nothing.
std::vector<std::string> ListSkinDirectory(const std::string& directory, int skinTypes) {
  std::vector<std::string> names;
  if (!plat::FolderExists(directory)) return names;
  const std::string folder = directory + "\\";
  TSearchRec entry;
  for (int found = SearchFirst(folder + "*", faAnyFile, entry); found == 0; found = SearchNext(entry)) {
    const std::string& name = entry.Name;
    // Names starting with a dot are skipped, which covers "." and "..".
    if (name.empty() || name[0] == '.') continue;
    if (entry.Attr & faDirectory) {
      // A folder counts as a skin only when it holds Options.dat.
      if ((skinTypes == 0 || skinTypes == 2) && plat::FileExists(folder + name + "\\Options.dat")) {
        names.push_back(name);
      }
    } else if ((skinTypes == 1 || skinTypes == 2) && name.ends_with(".skz")) {
      // The extension counts in exactly this letter case.
      names.push_back(name.substr(0, name.find('.')));
    }
  }
  SearchClose(entry);
  return names;
}

}  // namespace skin
