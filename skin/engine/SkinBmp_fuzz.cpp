// BMP files from outside through the skin's BMP decoder.
#include <cstddef>
#include <cstdint>

#include "skin/engine/SkinBmp.h"

// Feeds arbitrary bytes to DecodeSkinBmp and traps when a decoded picture's byte count differs
// from stride times height, or when converting it to 24 bits changes its width.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<skin::SkinPixels> picture = skin::DecodeSkinBmp({data, size});
  if (picture) {
    if (picture->bits.size() != picture->Stride() * static_cast<size_t>(picture->height)) __builtin_trap();
    const skin::SkinPixels narrow = skin::To24Bit(*picture);
    if (narrow.width != picture->width) __builtin_trap();
  }
  return 0;
}
