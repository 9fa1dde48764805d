// Fuzz entry for the build-stamp walk over image headers: any stamp it
// finds lies inside the data, in both layouts.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/ResourceStamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using console::ImageLayout;
  for (const ImageLayout layout : {ImageLayout::kMapped, ImageLayout::kFile}) {
    const std::optional<size_t> offset = console::FindResourceStampOffset({data, size}, layout);
    if (offset && *offset + 4 > size) __builtin_trap();
    console::ReadResourceStamp({data, size}, layout);
  }
  return 0;
}
