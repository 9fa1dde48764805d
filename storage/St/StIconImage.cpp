/*
 * Splits one stored icon image into parts by reading its info header fields at fixed offsets.
 * Every field and length is checked against the bytes given before any span is taken, and `out` is
 * written only on success.
 */
#include "storage/St/StIconImage.h"

#include <cstring>

#include "platform/gdi/BmpFormat.h"

namespace storage {

namespace {

// Reads four bytes in host order; callers keep at + 4 within the span.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

bool SplitIconImage(std::span<const uint8_t> image, IconImageParts& out) {
  if (image.size() < plat::bmp::kInfoHeaderSize) return false;
  const uint32_t headerSize = U32(image, 0);
  // The header must be at least an info header and fit in the image.
  if (headerSize < plat::bmp::kInfoHeaderSize || headerSize > image.size()) return false;
  const auto width = static_cast<int32_t>(U32(image, 4));
  const auto doubleHeight = static_cast<int32_t>(U32(image, 8));
  uint16_t bitCount = 0;
  std::memcpy(&bitCount, image.data() + 14, 2);
  const uint32_t compression = U32(image, 16);
  const uint32_t colorsUsed = U32(image, 32);
  if (width <= 0 || width > plat::bmp::kMaxDimension || doubleHeight < 2 ||
      doubleHeight > 2 * plat::bmp::kMaxDimension || compression != plat::bmp::kRgb)
    return false;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return false;
  size_t colors = 0;
  if (bitCount <= 8) {
    // A colour-used count of 0 means the full table, for example 16 entries at 4 bits.
    colors = colorsUsed != 0 ? colorsUsed : size_t{1} << bitCount;
    if (colors > (size_t{1} << bitCount)) return false;
  }
  const int32_t height = doubleHeight / 2;
  const size_t tableEnd = headerSize + colors * 4;
  // For 16 x 16 at 24 bits the colour rows take 48 x 16 bytes and the mask rows 4 x 16.
  const size_t colorBytes = plat::bmp::RowBytes(width, bitCount) * static_cast<size_t>(height);
  const size_t maskBytes = plat::bmp::RowBytes(width, 1) * static_cast<size_t>(height);
  // Each part is compared with what is left after the earlier ones, so no sum of sizes is formed.
  if (tableEnd > image.size() || colorBytes > image.size() - tableEnd ||
      maskBytes > image.size() - tableEnd - colorBytes)
    return false;
  out.width = width;
  out.height = height;
  out.bitCount = bitCount;
  out.header = image.first(tableEnd);
  out.colorBits = image.subspan(tableEnd, colorBytes);
  out.maskBits = image.subspan(tableEnd + colorBytes, maskBytes);
  return true;
}

}  // namespace storage
