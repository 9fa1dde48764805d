// Feeds arbitrary bytes to the version-resource parser: an error or a
// result, never a read outside the bytes.
#include <cstdint>
#include <vector>

#include "storage/util/LibErrors.h"
#include "storage/util/LibFileVersionInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    storage::TLibFileVersionInfo info(std::vector<uint8_t>(data, data + size));
    (void)info.VersionKeyValue(9);
  } catch (const storage::ELibFileVersionInfoError&) {
  }
  return 0;
}
