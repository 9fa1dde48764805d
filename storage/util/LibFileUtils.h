// File paths with "\" separators: predicates and joins, the well-known
// folders, and the program's own file name.
#pragma once

#include <string>
#include <string_view>

namespace storage {

bool IsAsciiLetter(char16_t c);
// "\" appended unless there; an empty path gives "\".
std::u16string PathWithSeparator(std::u16string_view path);
// One trailing "\" removed.
std::u16string PathWithoutSeparator(std::u16string_view path);
// `ext` ("xml" or ".xml") appended unless the path has that extension
// (without regard to case); one trailing "." is dropped first.
std::u16string PathWithExtension(std::u16string_view path, std::u16string_view ext);
// Begins "\\.\".
bool IsDiskDevicePath(std::u16string_view path);
// "\\machine\share" or "\\?\UNC\machine\share".
bool IsUncPath(std::u16string_view path);
// A UNC path, or a drive letter, ":" and "\" (after "\\.\" for a device path).
bool IsAbsolutePath(std::u16string_view path);

// Windows only: the folders are empty when the system cannot say.
bool FileIsPresent(const std::u16string& name);
std::u16string ModuleFileName(void* module = nullptr);
std::u16string WindowsFolder();
std::u16string WindowsTempFolder();
std::u16string AppDataFolder();
std::u16string SpecialFolderPath(int csidl);

}  // namespace storage
