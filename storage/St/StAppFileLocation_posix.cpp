#include "storage/St/StAppFileStorage.h"

namespace storage {

// Only custom locations exist here: the others name Windows folders.
std::u16string LocateStorageFile(TFileLocation location, const std::u16string& name) {
  if (location == flCustom) return name;
  const size_t slash = name.find_last_of(u"\\/");
  return slash == std::u16string::npos ? name : name.substr(slash + 1);
}

bool FileIsReadOnly(const std::u16string&) { return false; }

}  // namespace storage
