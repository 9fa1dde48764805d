#include "skin/engine/xSkinDecoders.h"

#include <cstring>
#include <exception>

#include "platform/gdi/JpegCodec.h"
#include "platform/io/Stream.h"
#include "skin/engine/PngPicture.h"
#include "skin/engine/zPNG.h"

namespace skin {

namespace {

std::optional<SkinPixels> DecodePng(std::span<const uint8_t> data) {
  try {
    plat::TMemoryStream stream(std::vector<uint8_t>(data.begin(), data.end()));
    PngPicture picture;
    LoadPng(stream, picture);
    return picture.ToPixels32();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<SkinPixels> DecodeJpeg(std::span<const uint8_t> data) {
  try {
    const plat::jpeg::Image image = plat::jpeg::Decode(data);
    SkinPixels pixels = SkinPixels::Make(image.width, image.height, 24);
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; ++y) std::memcpy(pixels.Row(y), image.bgr.data() + y * rowBytes, rowBytes);
    return pixels;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

SkinDecoders StandardSkinDecoders() {
  SkinDecoders decoders;
  decoders.png = DecodePng;
  decoders.clearWhitePixels = ClearWhitePixels;
  decoders.jpeg = DecodeJpeg;
  return decoders;
}

}  // namespace skin
