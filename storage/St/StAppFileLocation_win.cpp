/*
 * Turns a storage file name plus a location kind into a full path under the Windows, temp,
 * executable or application-data folder, and reads the read-only attribute of a file. For every
 * location except flCustom and flUserFolder, only the file-name part of the given name is kept.
 */
#include <windows.h>

#include "storage/St/StAppFileStorage.h"
#include "storage/util/LibFileUtils.h"

namespace storage {

namespace {

std::u16string FilePart(const std::u16string& name) {
  const size_t slash = name.find_last_of(u"\\/:");
  return slash == std::u16string::npos ? name : name.substr(slash + 1);
}

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
  return PathWithSeparator(folder) + name;
}

}  // namespace

std::u16string LocateStorageFile(TFileLocation location, const std::u16string& name) {
  switch (location) {
    case flCustom: return name;
    case flWindows: return Join(WindowsFolder(), FilePart(name));
    case flTemp: return Join(WindowsTempFolder(), FilePart(name));
    case flExeFile: {
      const std::u16string exe = ModuleFileName();
      return Join(exe.substr(0, exe.find_last_of(u'\\') + 1), FilePart(name));
    }
    // A relative name keeps its subfolders under the application-data folder; an absolute name
    // keeps only its file name.
    case flUserFolder: return Join(AppDataFolder(), IsAbsolutePath(name) ? FilePart(name) : name);
  }
  return name;
}

bool FileIsReadOnly(const std::u16string& fullName) {
  const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(fullName.c_str()));
  // A file that is missing or cannot be queried counts as not read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace storage
