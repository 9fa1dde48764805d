// Fuzz entry for the BMP header reader: any bytes, never a read outside them.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/BmpFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::bmp;
  uint32_t fileSize = 0;
  uint32_t pixelOffset = 0;
  if (ReadFileHeader({data, size}, fileSize, pixelOffset) != Status::Ok) return 0;
  const std::span<const uint8_t> dib(data + kFileHeaderSize, size - kFileHeaderSize);
  DibLayout layout;
  if (ParseDib(dib, pixelOffset >= kFileHeaderSize ? pixelOffset - kFileHeaderSize : 0, layout) == Status::Ok) {
    // Everything the layout promises must lie inside the data.
    if (layout.pixelOffset + layout.pixelBytes > dib.size()) __builtin_trap();
    volatile uint8_t sink = 0;
    for (size_t i = 0; i < layout.pixelBytes; i += 4096) sink = sink + dib[layout.pixelOffset + i];
  }
  return 0;
}
