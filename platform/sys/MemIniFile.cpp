// In-memory INI text: parsed once into sections and keys, read by name.
#include "platform/sys/MemIniFile.h"

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Control characters count as blanks, as the run time's trimming has it.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Returns a view into `text`, so the result lives only as long as its source; AddLine copies it
// into std::string before storing.
std::string_view Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Only a to z are folded; bytes at or above 0x80 go through the wide comparison instead.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasNonAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) {
  // A non-ASCII byte in either name sends both names through wide conversion and a
  // case-insensitive compare. Pure ASCII names are compared byte by byte.
  if (HasNonAscii(a) || HasNonAscii(b)) return CompareTextIgnoreCase(AnsiToWide(a), AnsiToWide(b)) == 0;
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

void TMemIniFile::SetText(std::string_view text) {
  // Replaces all earlier content, so a second SetText keeps only its own text.
  sections_.clear();
  Section* current = nullptr;
  size_t start = 0;
  while (start < text.size()) {
    // Splits on "\r\n", a lone "\r" or a lone "\n"; the two steps below skip at most one of each.
    // For example, "a\r\n\r\nb" gives "a", "" and "b".
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // `current` carries the open section from one line to the next.
    AddLine(text.substr(start, end - start), current);
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

void TMemIniFile::SetLines(const std::vector<std::string>& lines) {
  sections_.clear();
  Section* current = nullptr;
  for (const std::string& line : lines) AddLine(line, current);
}

void TMemIniFile::AddLine(std::string_view raw, Section*& current) {
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == ';') return;
  // A header needs both brackets, so "[A" is not a header and, having no '=', is dropped.
  if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
    const std::string_view name = Trim(line.substr(1, line.size() - 2));
    // `current` points into sections_: find before growing the vector.
    for (Section& s : sections_) {
      // A repeated header reopens the earlier section, and its keys are added to that section's
      // one list.
      if (SameIniName(s.name, name)) {
        current = &s;
        return;
      }
    }
    sections_.push_back(Section{std::string(name), {}});
    // The pointer into sections_ is valid only until the next push_back. current is set again
    // right after every push_back.
    current = &sections_.back();
    return;
  }
  const size_t eq = line.find('=');
  // Key lines before any section header are dropped.
  if (eq == std::string_view::npos || current == nullptr) return;
  // Repeated keys are all kept in order; ReadString returns the first.
  current->entries.push_back(Entry{std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
}

const TMemIniFile::Section* TMemIniFile::Find(std::string_view section) const {
  for (const Section& s : sections_) {
    if (SameIniName(s.name, section)) return &s;
  }
  return nullptr;
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key, const std::string& def) const {
  if (const Section* s = Find(section)) {
    for (const Entry& e : s->entries) {
      if (SameIniName(e.key, key)) return e.value;
    }
  }
  // Unlike the file reader, this returns `def` untrimmed.
  return def;
}

int32_t TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  const std::string text = ReadString(section, key, std::string());
  int32_t value = 0;
  // A missing key reads as empty text; any failure of TryStrToInt gives `def`.
  return TryStrToInt(text, value) ? value : def;
}

std::vector<std::string> TMemIniFile::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  // Names are listed in order of first appearance, spelled as first seen.
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> TMemIniFile::SectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section)) {
    for (const Entry& e : s->entries) keys.push_back(e.key);
  }
  return keys;
}

std::vector<std::string> TMemIniFile::ReadSectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = Find(section)) {
    // Each line is rebuilt from the trimmed key and value, so "  a = b " comes back as "a=b".
    // Quotes are not removed, since values are stored as written.
    for (const Entry& e : s->entries) lines.push_back(e.key + "=" + e.value);
  }
  return lines;
}

}  // namespace plat
