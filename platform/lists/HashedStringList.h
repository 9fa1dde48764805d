// THashedStringList: a string list whose IndexOf and IndexOfName go through
// hash tables, rebuilt on the first lookup after a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/lists/StringList.h"

namespace plat {

// Answers exactly as TStringList does (the first match in list order), in
// about constant time for lists that are searched more often than changed.
// Lookups rebuild the tables, so even const lookups must not run alongside
// other use of the list.
class THashedStringList : public TStringList {
 public:
  const char* ClassName() const override { return "THashedStringList"; }

  int IndexOf(const std::string& s) const override;
  int IndexOfName(const std::string& name) const override;

 protected:
  void Changed() override;

 private:
  // Chained buckets; each chain runs in ascending line order, so the first
  // match found is the first in the list.
  struct HashIndex {
    bool valid = false;
    bool caseSensitive = false;
    char separator = '\0';
    std::vector<int> heads;
    std::vector<int> next;
    std::vector<uint32_t> hashes;
  };

  // Keys are whole lines (names == false) or the names of name-value lines.
  void Rebuild(HashIndex& index, bool names) const;
  int Lookup(HashIndex& index, bool names, const std::string& key) const;

  mutable HashIndex values_;
  mutable HashIndex names_;
};

}  // namespace plat
