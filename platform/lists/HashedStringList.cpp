// Lazily rebuilt hash tables over the lines and the names of a string list.
#include "platform/lists/HashedStringList.h"

#include <string_view>

#include "platform/lists/AnsiCompare.h"

namespace plat {
namespace {

// The key of a line: the line itself, or its name; false when the line has
// no name.
bool KeyOf(const std::string& line, bool names, char separator, std::string_view& outKey) {
  if (!names) {
    outKey = line;
    return true;
  }
  const size_t sep = line.find(separator);
  if (sep == std::string::npos) return false;
  outKey = std::string_view(line).substr(0, sep);
  return true;
}

size_t BucketCount(size_t lines) {
  size_t n = 16;
  while (n < lines * 2) n *= 2;
  return n;
}

}  // namespace

void THashedStringList::Changed() {
  values_.valid = false;
  names_.valid = false;
  TStringList::Changed();
}

void THashedStringList::Rebuild(HashIndex& index, bool names) const {
  const int n = Count();
  index.caseSensitive = CaseSensitive();
  index.separator = NameValueSeparator();
  index.heads.assign(BucketCount(static_cast<size_t>(n)), -1);
  index.next.assign(static_cast<size_t>(n), -1);
  index.hashes.assign(static_cast<size_t>(n), 0);
  const size_t mask = index.heads.size() - 1;
  // Last line first: each line goes to the front of its chain, so chains end
  // up in ascending order.
  for (int i = n - 1; i >= 0; --i) {
    std::string_view key;
    if (!KeyOf(StringAt(i), names, index.separator, key)) continue;
    const uint32_t h = HashAnsiText(key, index.caseSensitive);
    index.hashes[i] = h;
    int& head = index.heads[h & mask];
    index.next[i] = head;
    head = i;
  }
  index.valid = true;
}

int THashedStringList::Lookup(HashIndex& index, bool names, const std::string& key) const {
  if (!index.valid || index.caseSensitive != CaseSensitive() ||
      index.separator != NameValueSeparator()) {
    Rebuild(index, names);
  }
  const uint32_t h = HashAnsiText(key, index.caseSensitive);
  for (int i = index.heads[h & (index.heads.size() - 1)]; i >= 0; i = index.next[i]) {
    if (index.hashes[i] != h) continue;
    std::string_view candidate;
    if (KeyOf(StringAt(i), names, index.separator, candidate) && SameStrings(candidate, key)) {
      return i;
    }
  }
  return -1;
}

int THashedStringList::IndexOf(const std::string& s) const { return Lookup(values_, false, s); }

int THashedStringList::IndexOfName(const std::string& name) const {
  return Lookup(names_, true, name);
}

}  // namespace plat
