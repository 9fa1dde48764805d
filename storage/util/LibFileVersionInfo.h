// A file's version resource: the fixed information, the flags, and the
// key=value strings of its string tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/lists/StringList.h"

namespace storage {

enum TFileVersionFlag : uint8_t {
  fvfDebug, fvfInfoInferred, fvfPatched, fvfPreRelease, fvfPrivateBuild, fvfSpecialBuild
};

struct TFixedFileInfo {
  uint32_t Signature, StrucVersion, FileVersionMS, FileVersionLS, ProductVersionMS, ProductVersionLS;
  uint32_t FileFlagsMask, FileFlags, FileOS, FileType, FileSubtype, FileDateMS, FileDateLS;
};

class TLibFileVersionInfo {
 public:
  // Parses a version resource as the system hands it out; a missing or
  // malformed one raises ELibFileVersionInfoError "File contains no version
  // information". Every length is bounded by the bytes there are.
  explicit TLibFileVersionInfo(std::vector<uint8_t> data);
  // Windows only: the version resource of a file.
  static TLibFileVersionInfo FromFile(const std::u16string& fileName);

  const TFixedFileInfo& FixedInfo() const { return fixed_; }
  uint8_t FileFlags() const { return flags_; }
  // Low 16 bits the language, high 16 bits the code page, per string table.
  const std::vector<uint32_t>& Languages() const { return languages_; }
  const std::vector<uint32_t>& Translations() const { return translations_; }
  // "key=value" (ANSI) of the chosen string table (the first).
  const plat::TStringList& Items() const { return items_; }
  // Keys numbered from 1: Comments, CompanyName, FileDescription,
  // FileVersion, InternalName, LegalCopyright, LegalTradeMarks,
  // OriginalFilename, ProductName, ProductVersion, SpecialBuild, PrivateBuild.
  std::string VersionKeyValue(int index) const;

 private:
  std::vector<uint8_t> data_;
  TFixedFileInfo fixed_{};
  uint8_t flags_ = 0;
  std::vector<std::pair<std::string, int>> allItems_;
  std::vector<uint32_t> languages_;
  std::vector<uint32_t> translations_;
  plat::TStringList items_;
};

// The fixed information of a file (Windows only); false without it.
bool ReadFixedFileInfo(const std::u16string& fileName, TFixedFileInfo& info);

}  // namespace storage
