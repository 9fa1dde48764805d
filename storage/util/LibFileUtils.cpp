// Path predicates and joins.
#include "storage/util/LibFileUtils.h"

#include "storage/util/LibCharClasses.h"
#include "storage/util/LibStrings.h"

namespace storage {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

std::u16string PathWithSeparator(std::u16string_view path) { return StrEnsureSuffix(u"\\", path); }

std::u16string PathWithoutSeparator(std::u16string_view path) {
  // Only one separator goes, so "C:\" becomes "C:".
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  return std::u16string(path);
}

std::u16string PathWithExtension(std::u16string_view path, std::u16string_view ext) {
  if (path.empty() || ext.empty()) return std::u16string(path);
  const std::u16string dotted = StrEnsurePrefix(u".", ext);
  // The file name's extension: from its last "." after the last separator.
  const size_t dot = path.find_last_of(u".\\:");
  // Searching for ".", "\" and ":" together finds the separator after a dotted folder name first.
  // So "a.b\Position" has no current extension.
  const std::u16string_view current = dot != path.npos && path[dot] == u'.' ? path.substr(dot) : std::u16string_view();
  // The test expects "Position.XML" with ".xml" to come back unchanged.
  if (StrSame(current, dotted)) return std::u16string(path);
  // "data." with "xml" gives "data.xml", not "data..xml".
  if (path.back() == u'.') path.remove_suffix(1);
  return std::u16string(path) + dotted;
}

bool IsDiskDevicePath(std::u16string_view path) { return path.substr(0, 4) == u"\\\\.\\"; }

bool IsUncPath(std::u16string_view path) {
  if (path.substr(0, 2) != u"\\\\") return false;
  size_t i;
  // After "\\?\UNC" the next unit must be "\". The share then starts straight after it, with no
  // machine-name check.
  if (path.substr(0, 7) == u"\\\\?\\UNC") {
    if (path.size() < 8 || path[7] != u'\\') return false;
    i = 8;
  } else {
    i = 2;
    const size_t start = i;
    // The machine name must be non-empty, use only letters, digits, "-", "." or "_", and be
    // followed by "\". That is why "\\server" fails.
    while (i < path.size() && path[i] != u'\\') {
      const char16_t c = path[i];
      if (!(IsAsciiLetter(c) || IsDigitChar(c) || c == u'-' || c == u'.' || c == u'_')) return false;
      ++i;
    }
    if (i == start || i >= path.size()) return false;
    ++i;  // the "\" after the machine name
  }
  // The share runs to the next "\" and may be empty, so "\\server\" passes.
  for (; i < path.size() && path[i] != u'\\'; ++i)
    if (std::u16string_view(u"\"'*+,/:;<=>?[]|").find(path[i]) != std::u16string_view::npos) return false;
  return true;
}

bool IsAbsolutePath(std::u16string_view path) {
  if (path.empty()) return false;
  if (IsUncPath(path)) return true;
  const size_t p = IsDiskDevicePath(path) ? 4 : 0;
  // The size check makes path[p + 2] exist, so "C:" and "C:x" fail. "\\.\C:\x" is checked from
  // index 4.
  return path.size() > p + 2 && IsAsciiLetter(path[p]) && path[p + 1] == u':' && path[p + 2] == u'\\';
}

}  // namespace storage
