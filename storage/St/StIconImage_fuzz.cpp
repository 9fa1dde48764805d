// Any bytes as an icon image: the parts found must lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/St/StIconImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  storage::IconImageParts parts;
  if (!storage::SplitIconImage(bytes, parts)) return 0;
  const auto inside = [&](std::span<const uint8_t> part) {
    return part.data() >= data && part.data() + part.size() <= data + size;
  };
  if (!inside(parts.header) || !inside(parts.colorBits) || !inside(parts.maskBits)) std::abort();
  // Touch every byte so a sanitizer sees any read outside.
  unsigned sum = 0;
  for (uint8_t b : parts.colorBits) sum += b;
  for (uint8_t b : parts.maskBits) sum += b;
  return static_cast<int>(sum & 0);
}
