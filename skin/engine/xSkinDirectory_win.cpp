// The executable's folder and the skins a skin directory holds.
#include <windows.h>

#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "skin/engine/xSkinManagerLoad.h"

namespace skin {

namespace {

struct FindHandle {
  HANDLE handle;
  ~FindHandle() {
    if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
};

}  // namespace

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
  path.resize(slash == std::wstring::npos ? 0 : slash + 1);
  return plat::WideToAnsi(std::u16string(path.begin(), path.end()));
}

std::vector<std::string> ListSkinDirectory(const std::string& directory, int skinTypes) {
  std::vector<std::string> names;
  if (!plat::FolderExists(directory)) return names;
  const std::string folder = directory + "\\";
  const std::u16string pattern = plat::AnsiToWide(folder + "*");
  WIN32_FIND_DATAW entry{};
  FindHandle find{FindFirstFileW(reinterpret_cast<LPCWSTR>(pattern.c_str()), &entry)};
  if (find.handle == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = plat::WideToAnsi(reinterpret_cast<const char16_t*>(entry.cFileName));
    if (name.empty() || name[0] == '.') continue;
    const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder) {
      if ((skinTypes == 0 || skinTypes == 2) && plat::FileExists(folder + name + "\\Options.dat")) {
        names.push_back(name);
      }
    } else if ((skinTypes == 1 || skinTypes == 2) && name.ends_with(".skz")) {
      // The extension counts in exactly this letter case.
      names.push_back(name.substr(0, name.find('.')));
    }
  } while (FindNextFileW(find.handle, &entry));
  return names;
}

}  // namespace skin
