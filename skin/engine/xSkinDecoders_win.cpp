/*
 * Decodes JPEG for the skin loader with the platform's codec into a 24-bit SkinPixels image. Any
 * std::exception gives nothing. The standard decoder set fills only the JPEG slot, leaving PNG to
 * the loader's default.
 */
#include <cstring>
#include <exception>

#include "platform/gdi/JpegCodec.h"
#include "skin/engine/xSkinDecoders.h"

namespace skin {

namespace {

std::optional<SkinPixels> DecodeJpeg(std::span<const uint8_t> data) {
  try {
    const plat::jpeg::Image image = plat::jpeg::Decode(data);
    SkinPixels pixels = SkinPixels::Make(image.width, image.height, 24);
    // The codec's BGR rows are read as packed at width * 3 bytes; the copy goes row by row through
    // Row(y) so the destination's own row layout is kept.
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y) std::memcpy(pixels.Row(y), image.bgr.data() + y * rowBytes, rowBytes);
    return pixels;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

SkinDecoders StandardSkinDecoders() {
  SkinDecoders decoders;  // PNG through the loader's own default
  decoders.jpeg = DecodeJpeg;
  return decoders;
}

}  // namespace skin
