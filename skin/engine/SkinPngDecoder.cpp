#include "skin/engine/SkinPngDecoder.h"

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/zPNG.h"

namespace skin {

std::optional<SkinPixels> DecodeSkinPng(std::span<const uint8_t> file) {
  plat::TMemoryStream stream(std::vector<uint8_t>(file.begin(), file.end()));
  PngPicture picture;
  try {
    LoadPng(stream, picture);
  } catch (const plat::Exception&) {
    return std::nullopt;  // damaged or not a PNG: the key gives no image
  }
  return picture.ToPixels32();
}

}  // namespace skin
