// Fuzz entry for the PNG reader: any bytes give a picture or a clear error,
// never a read or write outside the data or the picture. Each input is read
// as it is and once more with every chunk's CRC set right, so that
// mutations reach the image data behind the CRC checks.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "skin/engine/zPNG.h"

namespace {

void LoadOnce(std::vector<uint8_t> bytes) {
  plat::TMemoryStream stream(std::move(bytes));
  skin::PngPicture picture;
  try {
    skin::LoadPng(stream, picture);
  } catch (const plat::Exception&) {
  }
  // Whatever the load left must be a whole picture.
  if (picture.Empty()) return;
  if (picture.Bits.size() != picture.Stride() * static_cast<size_t>(picture.Height)) __builtin_trap();
  skin::SkinPixels pixels = picture.ToPixels32();
  skin::ClearWhitePixels(pixels);
}

// Rewrites the CRC of every whole chunk behind the 8-byte signature.
std::vector<uint8_t> WithGoodCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) break;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, bytes.data() + at + 4, length + 4));
    uint8_t* stored = bytes.data() + at + 8 + length;
    for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + static_cast<size_t>(length);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadOnce(std::vector<uint8_t>(data, data + size));
  LoadOnce(WithGoodCrcs(data, size));
  return 0;
}
