// Fuzz entry for the PNG reader: any bytes give a picture or a clear error,
// never a read or write outside the data or the picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/zPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  skin::PngPicture picture;
  try {
    skin::LoadPng(stream, picture);
  } catch (const plat::Exception&) {
  }
  // Whatever the load left must be a whole picture.
  if (!picture.Empty() && picture.Bits.size() != picture.Stride() * static_cast<size_t>(picture.Height)) __builtin_trap();
  if (!picture.Empty()) {
    skin::SkinPixels pixels = picture.ToPixels32();
    skin::ClearWhitePixels(pixels);
  }
  return 0;
}
