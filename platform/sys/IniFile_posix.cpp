// INI file access for the native build: the file is read on every call and
// rewritten whole on every change, keeping the lines it does not touch, with
// the matching and trimming rules the system's profile functions follow.
#include <cstdint>
#include <string_view>

#include "platform/io/Stream.h"
#include "platform/sys/IniFile.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Other covers blank lines, lines starting with ';', and text with no '='. These are kept only as
// text.
enum class LineKind { Other, Section, Key };

struct Line {
  std::string text;  // trimmed
  LineKind kind = LineKind::Other;
  std::string name;      // section or key name, trimmed
  // SaveLines writes rawValue back, so quotes around a value survive a rewrite, while reads get
  // `value` with the quotes removed.
  std::string rawValue;  // trimmed, quotes kept
  std::string value;     // what reads give
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

// Strips one pair only when both ends hold the same quote character. For example, 'x' gives x, "a"
// b is kept whole, and a single quote character alone (size 1) is left as is.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool SameName(const std::string& a, const std::string& b) {
  return CompareTextIgnoreCase(AnsiToWide(a), AnsiToWide(b)) == 0;
}

Line ParseLine(const std::string& text) {
  Line line;
  const std::string trimmed = Trim(text);
  if (!trimmed.empty() && trimmed.front() == '[') {
    line.kind = LineKind::Section;
    const size_t close = trimmed.find(']');
    // With no ']' the rest of the line is the name. For "[ A ]", close is 4 and substr(1, 3) is "
    // A ", which trims to "A".
    line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  } else if (!trimmed.empty() && trimmed.front() != ';') {
    // Only the first '=' splits the line, so a value may itself contain '='.
    if (const size_t eq = trimmed.find('='); eq != std::string::npos) {
      line.kind = LineKind::Key;
      line.name = Trim(trimmed.substr(0, eq));
      line.rawValue = Trim(trimmed.substr(eq + 1));
      line.value = Unquoted(line.rawValue);
    }
  }
  // text holds the trimmed line for every kind. WriteString's insertion point treats it as empty
  // only for blank lines.
  line.text = trimmed;
  return line;
}

// Raises the stream's error when the file exists but cannot be read.
std::vector<Line> LoadLines(const std::string& fileName) {
  std::vector<Line> lines;
  if (!FileExists(fileName)) return lines;
  TFileStream stream(fileName, FileMode::OpenRead, FileShare::DenyNone);
  // The whole file is read at once and split on '\n' only. The '\r' of CRLF endings is removed by
  // Trim in ParseLine.
  std::string content(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(content.data(), content.size());
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(ParseLine(content.substr(start, end - start)));
    // A final '\n' ends the loop without adding an empty line: "a\n" gives one line.
    start = end + 1;
  }
  return lines;
}

// What the reads see: an unreadable file reads as an empty one.
std::vector<Line> LinesForReading(const std::string& fileName) {
  // Only stream errors are turned into an empty file, so reads never raise for I/O.
  try {
    return LoadLines(fileName);
  } catch (const EStreamError&) {
    return {};
  }
}

// The lines of the first section of that name: [header, end).
struct SectionRange {
  size_t header = SIZE_MAX;
  size_t end = SIZE_MAX;
  bool found() const { return header != SIZE_MAX; }
};

// The scan ends at the first header after the match, so a later section with the same name is
// never seen.
SectionRange FindSection(const std::vector<Line>& lines, const std::string& section) {
  SectionRange range;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section) continue;
    if (range.found()) {
      range.end = i;
      return range;
    }
    if (SameName(lines[i].name, section)) range.header = i;
  }
  if (range.found()) range.end = lines.size();
  return range;
}

size_t FindKey(const std::vector<Line>& lines, SectionRange range, const std::string& ident) {
  // Starts after the header, and the first matching key wins.
  for (size_t i = range.header + 1; i < range.end; ++i) {
    if (lines[i].kind == LineKind::Key && SameName(lines[i].name, ident)) return i;
  }
  return SIZE_MAX;
}

// The file is written again from what was parsed, as the system does:
// names and values trimmed, blank lines gone. False when the file cannot be
// written.
bool SaveLines(const std::string& fileName, const std::vector<Line>& lines) {
  std::string content;
  for (const Line& line : lines) {
    switch (line.kind) {
      // Section names are written as trimmed at parse time, so "  [ A ]" becomes "[A]".
      case LineKind::Section: content += "[" + line.name + "]\r\n"; break;
      case LineKind::Key: content += line.name + "=" + line.rawValue + "\r\n"; break;
      case LineKind::Other:
        // Blank Other lines are dropped; comments and stray text are kept.
        if (!line.text.empty()) content += line.text + "\r\n";
        break;
    }
  }
  try {
    // Create replaces the old content, so the file is rewritten whole from `content`.
    TFileStream stream(fileName, FileMode::Create, FileShare::Exclusive);
    stream.WriteBuffer(content.data(), content.size());
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
  const std::vector<Line> lines = LinesForReading(fileName_);
  const SectionRange range = FindSection(lines, section);
  if (range.found()) {
    if (const size_t key = FindKey(lines, range, ident); key != SIZE_MAX) return lines[key].value;
  }
  // A found key with an empty value returns "" rather than the default. Only the default's
  // trailing blanks are cut: "def  " gives "def".
  return TrimRight(def);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  std::vector<Line> lines;
  try {
    // Unlike reads, a file that exists but cannot be read becomes a write error. Its content is
    // therefore not replaced with only the new key.
    lines = LoadLines(fileName_);
  } catch (const EStreamError&) {
    RaiseWriteError();
  }
  const SectionRange range = FindSection(lines, section);
  // The value is trimmed before it is stored. Quotes are stripped only for reads, so a written
  // value wrapped in quotes is stored with them.
  const std::string text = Trim(value);
  if (!range.found()) {
    // A missing section is appended at the end of the file, with the section and key names spelled
    // as the caller gave them.
    lines.push_back(ParseLine("[" + section + "]"));
    lines.push_back(ParseLine(ident + "=" + text));
  } else if (const size_t key = FindKey(lines, range, ident); key != SIZE_MAX) {
    // Keeps the stored key name, so writing "SERVERNAME" into a key stored as "ServerName" keeps
    // the stored spelling.
    lines[key] = ParseLine(lines[key].name + "=" + text);
  } else {
    // After the section's last line that is not blank.
    size_t at = range.header + 1;
    for (size_t i = range.header + 1; i < range.end; ++i) {
      if (!lines[i].text.empty()) at = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(ident + "=" + text));
  }
  if (!SaveLines(fileName_, lines)) RaiseWriteError();
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  const std::vector<Line> lines = LinesForReading(fileName_);
  const SectionRange range = FindSection(lines, section);
  std::vector<std::string> keys;
  if (!range.found()) return keys;
  for (size_t i = range.header + 1; i < range.end; ++i) {
    // Every Key line is listed, including repeated names, although FindKey only ever reaches the
    // first of them.
    if (lines[i].kind == LineKind::Key) keys.push_back(lines[i].name);
  }
  return keys;
}

void TIniFile::EraseSection(const std::string& section) {
  std::vector<Line> lines;
  try {
    lines = LoadLines(fileName_);
  } catch (const EStreamError&) {
    RaiseWriteError();
  }
  const SectionRange range = FindSection(lines, section);
  // Erasing a missing section leaves the file as it is, without rewriting it.
  if (!range.found()) return;
  // Removes the header and every line up to the next header, comments and blank lines included.
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range.header),
              lines.begin() + static_cast<std::ptrdiff_t>(range.end));
  if (!SaveLines(fileName_, lines)) RaiseWriteError();
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  // An unreadable or missing file reads as empty here, so the early returns below leave it
  // unwritten and uncreated.
  std::vector<Line> lines = LinesForReading(fileName_);
  const SectionRange range = FindSection(lines, section);
  if (!range.found()) return;
  const size_t key = FindKey(lines, range, ident);
  if (key == SIZE_MAX) return;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(key));
  // The result of SaveLines is not checked, so DeleteKey never raises.
  SaveLines(fileName_, lines);
}

// Each change has already been saved by SaveLines, so there is nothing to hand to the disk.
void TIniFile::UpdateFile() {}

}  // namespace plat
