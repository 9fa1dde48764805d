// INI files: sections of key=value lines read and written by name, through the
// system's profile functions on Windows and a small reader/writer natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {

// "Unable to write to <file>": the file could not be created or changed.
QV_DECLARE_EXCEPTION(EIniFileException, Exception);

// All names and values are ANSI text. Sections and keys match without regard
// to letter case; values come back trimmed, with one pair of enclosing quotes
// removed. A missing file, section or key reads as the default. A name
// without a folder is looked up in the Windows folder by the system, so give
// full paths.
//
// Wine 8.0 folds only Latin letters when it matches names; the native build
// folds Cyrillic ones too. The console's own names are Latin.
class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return fileName_; }

  // The system drops trailing blanks from `def` before handing it back.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);

  // Decimal, or hexadecimal after "$" or "0x"; anything else gives `def`.
  int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;
  void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
  // A number: 0 is false, any other true; anything else gives `def`.
  bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
  // Writes "1" or "0".
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  // A section counts only when it holds at least one key.
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  // The key names of a section in file order; empty for a missing section.
  std::vector<std::string> ReadSection(const std::string& section) const;

  // Raises EIniFileException when the file cannot be changed.
  void EraseSection(const std::string& section);
  // Failures are ignored, as a missing key is.
  void DeleteKey(const std::string& section, const std::string& ident);
  // Hands cached changes to the disk; the native build writes at once.
  void UpdateFile();

 private:
  [[noreturn]] void RaiseWriteError() const;

  std::string fileName_;
};

}  // namespace plat
