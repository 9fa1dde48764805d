// Files and folders through the system.
#include "platform/win/WinApi.h"

#include <shlobj.h>

#include "storage/util/LibFileUtils.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

// Views the UTF-16 buffer as wchar_t, which on Windows is also 16 bits.
const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A folder a system call writes into a buffer it first measures.
template <class Call>
std::u16string MeasuredFolder(Call call) {
  // The size-0 call gives the length needed including the terminator. A successful second call
  // returns the length without it, so it is below needed. Zero, or a result at or above needed,
  // gives an empty folder.
  const DWORD needed = call(0, nullptr);
  if (needed == 0) return {};
  std::u16string buffer(needed, u'\0');
  const DWORD written = call(needed, reinterpret_cast<wchar_t*>(buffer.data()));
  if (written == 0 || written >= needed) return {};
  StrCutAtNull(buffer);
  return buffer;
}

}  // namespace

bool FileIsPresent(const std::u16string& name) {
  if (name.empty()) return false;
  const DWORD attributes = GetFileAttributesW(W(name));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string ModuleFileName(void* module) {
  std::u16string buffer(261, u'\0');
  // The call returns the count of characters copied, so the resize keeps just those. A failed call
  // returns 0 and so gives an empty string.
  const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(module), reinterpret_cast<wchar_t*>(buffer.data()), 261);
  buffer.resize(n);
  return buffer;
}

std::u16string WindowsFolder() {
  return MeasuredFolder([](DWORD size, wchar_t* buffer) { return GetWindowsDirectoryW(buffer, size); });
}

std::u16string WindowsTempFolder() {
  // The temp path comes back with a trailing "\", which is removed here; WindowsFolder's result is
  // returned as the system writes it.
  return PathWithoutSeparator(
      MeasuredFolder([](DWORD size, wchar_t* buffer) { return GetTempPathW(size, buffer); }));
}

std::u16string AppDataFolder() { return SpecialFolderPath(CSIDL_APPDATA); }

std::u16string SpecialFolderPath(int csidl) {
  LPITEMIDLIST items = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items) return {};
  std::u16string path(MAX_PATH, u'\0');
  // The path buffer is cleared when the ID list gives no path. The list is freed after that on
  // either outcome.
  if (!SHGetPathFromIDListW(items, reinterpret_cast<wchar_t*>(path.data()))) path.clear();
  CoTaskMemFree(items);
  StrCutAtNull(path);
  return path;
}

}  // namespace storage
