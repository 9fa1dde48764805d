// INI text held in memory: sections of key=value lines read by name, for
// texts that do not live in a file of their own (a skin's "Options.dat" taken
// from a packed skin, extra sections kept in a string list).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Every line is trimmed first. "[name]" opens a section; "key=value" adds a
// key to the current one, with the blanks around key and value dropped;
// empty lines, lines that begin with ";", other lines and keys before the
// first section are ignored. Sections and keys match without regard to
// letter case and stay in file order. A section written twice is one
// section: the keys of its later parts join the first. A key written twice
// is listed twice by SectionKeys, and reads give the first value.
class TMemIniFile {
 public:
  TMemIniFile() = default;
  // The text is split at CR LF, LF or CR.
  explicit TMemIniFile(std::string_view text) { SetText(text); }
  explicit TMemIniFile(const std::vector<std::string>& lines) { SetLines(lines); }

  void SetText(std::string_view text);
  void SetLines(const std::vector<std::string>& lines);
  void Clear() { sections_.clear(); }

  // `def` when the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
  // Decimal, or hexadecimal after "$", "0x" or "0X"; any other text, and a
  // missing key, gives `def`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;

  bool SectionExists(std::string_view section) const { return Find(section) != nullptr; }
  // Section names as first written, in file order.
  std::vector<std::string> SectionNames() const;
  // The key names of a section in file order; empty for a missing section.
  std::vector<std::string> SectionKeys(std::string_view section) const;
  // The section's keys as "key=value" lines, in file order.
  std::vector<std::string> ReadSectionLines(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  const Section* Find(std::string_view section) const;
  void AddLine(std::string_view line, Section*& current);

  std::vector<Section> sections_;
};

// Letter case ignored: ASCII letters directly, other letters by the system's
// rules for the ANSI code page.
bool SameIniName(std::string_view a, std::string_view b);

}  // namespace plat
