// Gradient texts come from skin files: any text either parses or raises the
// conversion error, and painting the stops stays inside the picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"
#include "skin/engine/xGradient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  skin::TxGradArray stops;
  try {
    stops = skin::ParseGradientData(text);
  } catch (const plat::EConvertError&) {
    return 0;
  }
  // The rectangle reaches past the picture on every side.
  skin::SkinPixels pixels = skin::SkinPixels::Make(13, 9, 24);
  skin::PaintGradient(pixels, {-4, -4, 20, 20}, stops);
  skin::PaintGradient(pixels, {2, 3, 7, 5}, stops);
  return 0;
}
