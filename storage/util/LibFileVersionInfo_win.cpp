// Reading a file's version resource through the system.
#include "platform/win/WinApi.h"

#include <cstring>

#include "storage/util/LibErrors.h"
#include "storage/util/LibFileVersionInfo.h"
#include "storage/util/LibMutex.h"

namespace storage {

// A zero size means there is no resource, and this raises the same error the parser uses. A
// failing read instead raises a Win32 error with the system text.
TLibFileVersionInfo TLibFileVersionInfo::FromFile(const std::u16string& fileName) {
  const auto* name = reinterpret_cast<const wchar_t*>(fileName.c_str());
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(name, &handle);
  if (size == 0) throw ELibFileVersionInfoError("File contains no version information");
  std::vector<uint8_t> data(size);
  if (!GetFileVersionInfoW(name, 0, size, data.data())) {
    const DWORD error = GetLastError();
    throw ELibWin32Error("GetFileVersionInfo", error, SystemErrorText(error));
  }
  return TLibFileVersionInfo(std::move(data));
}

// Looks up the root block "\\" and copies it only when its length is exactly
// sizeof(TFixedFileInfo), 52 bytes. Every failure returns false and nothing raises.
bool ReadFixedFileInfo(const std::u16string& fileName, TFixedFileInfo& info) {
  const auto* name = reinterpret_cast<const wchar_t*>(fileName.c_str());
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(name, &handle);
  if (size == 0) return false;
  std::vector<uint8_t> data(size);
  if (!GetFileVersionInfoW(name, 0, size, data.data())) return false;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", &value, &length) || length != sizeof info) return false;
  std::memcpy(&info, value, sizeof info);
  return true;
}

}  // namespace storage
