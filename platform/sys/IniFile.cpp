// INI reads of numbers and Booleans, and the existence tests, on top of the
// string operations each system provides.
#include "platform/sys/IniFile.h"

#include <algorithm>

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace plat {

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                              int32_t def) const {
  const std::string text = ReadString(section, ident, "");
  int32_t value = 0;
  // A missing key and a present empty value both reach the empty check, because the read's default
  // is "". A failed TryStrToInt also gives `def`; in the tests this covers "12abc" and a value
  // beyond the int32 range.
  if (text.empty() || !TryStrToInt(text, value)) return def;
  return value;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
  // The default is passed through as 1 or 0, so a missing or non-numeric value returns `def`
  // unchanged, and a value such as "-2" reads as true.
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  // Goes by the key list, so a header with no keys under it counts as missing.
  return !ReadSection(section).empty();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  // The wanted name is converted once, outside the loop; each key is compared as wide text without
  // regard to case.
  const std::u16string wanted = AnsiToWide(ident);
  const std::vector<std::string> keys = ReadSection(section);
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
    return CompareTextIgnoreCase(AnsiToWide(key), wanted) == 0;
  });
}

void TIniFile::RaiseWriteError() const {
  // The message carries the file name exactly as stored in fileName_.
  throw EIniFileException("Unable to write to " + fileName_);
}

}  // namespace plat
