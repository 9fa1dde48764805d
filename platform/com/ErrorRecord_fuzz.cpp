// Feeds arbitrary bytes to the error-record reader, as a channel hook would
// receive them. A record that reads must write back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/com/ErrorRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<plat::ErrorRecord> record = plat::DeserializeErrorRecord(data, size);
  if (!record) return 0;
  const std::vector<uint8_t> written = plat::SerializeErrorRecord(*record);
  if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
  return 0;
}
