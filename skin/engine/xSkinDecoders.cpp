/*
 * Decodes PNG for the skin loader through the engine's own reader. Any std::exception thrown while
 * reading gives nothing, so the loader leaves that image out. The decoder set also carries the
 * white-pixel clearing routine.
 */
#include <exception>

#include "platform/io/Stream.h"
#include "skin/engine/PngPicture.h"
#include "skin/engine/xSkinDecoders.h"
#include "skin/engine/zPNG.h"

namespace skin {

namespace {

std::optional<SkinPixels> DecodePng(std::span<const uint8_t> data) {
  try {
    // The bytes are copied into a memory stream because LoadPng reads from a stream.
    plat::TMemoryStream stream(std::vector<uint8_t>(data.begin(), data.end()));
    PngPicture picture;
    LoadPng(stream, picture);
    return picture.ToPixels32();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

SkinDecoders PngSkinDecoders() {
  SkinDecoders decoders;
  decoders.png = DecodePng;
  decoders.clearWhitePixels = ClearWhitePixels;
  return decoders;
}

}  // namespace skin
