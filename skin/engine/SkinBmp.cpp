// Decoding a BMP file's pixels into a top-down picture. The headers are read
// and checked by the platform's BMP format code; this file turns the pixel
// data into blue, green, red (and alpha) bytes.
#include "skin/engine/SkinBmp.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/LittleEndian.h"

namespace skin {
namespace {

namespace bmp = plat::bmp;

struct Rgb {
  uint8_t blue = 0, green = 0, red = 0;
};

Rgb FromTable(const bmp::DibLayout& layout, uint32_t index) {
  // An index past the table (a damaged file) reads as black.
  if (index >= layout.colors.size()) return {};
  const uint32_t c = layout.colors[index];  // $00RRGGBB
  return {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
}

// One channel of a bit-field pixel scaled to 8 bits.
uint8_t FromMask(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t field = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  const int bits = std::bit_width(field);
  if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
  return static_cast<uint8_t>((value * 255 + field / 2) / field);
}

void Put(SkinPixels& out, int x, int y, Rgb c) {
  uint8_t* p = out.Row(y) + static_cast<size_t>(x) * (out.bitsPerPixel / 8);
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

// Index of pixel x in a row of 1, 4 or 8 bits per pixel.
uint32_t IndexAt(const uint8_t* row, int x, int bits) {
  const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(bits);
  const uint8_t byte = row[bit / 8];
  const int shift = 8 - bits - static_cast<int>(bit % 8);
  return (byte >> shift) & ((1u << bits) - 1);
}

void DecodeRows(const bmp::DibLayout& layout, const uint8_t* pixels, SkinPixels& out) {
  const size_t stride = bmp::RowBytes(layout.width, layout.bitCount);
  const bool fields = layout.compression == bmp::kBitFields;
  for (int y = 0; y < layout.height; ++y) {
    const int stored = layout.topDown ? y : layout.height - 1 - y;
    const uint8_t* row = pixels + static_cast<size_t>(stored) * stride;
    for (int x = 0; x < layout.width; ++x) {
      switch (layout.bitCount) {
        case 1:
        case 4:
        case 8: Put(out, x, y, FromTable(layout, IndexAt(row, x, layout.bitCount))); break;
        case 16: {
          const uint32_t px = plat::le::U16(row + 2 * x);
          if (fields) {
            Put(out, x, y, {FromMask(px, layout.masks[2]), FromMask(px, layout.masks[1]), FromMask(px, layout.masks[0])});
          } else {
            Put(out, x, y, {FromMask(px, 0x001F), FromMask(px, 0x03E0), FromMask(px, 0x7C00)});
          }
          break;
        }
        case 24: Put(out, x, y, {row[3 * x], row[3 * x + 1], row[3 * x + 2]}); break;
        default: {
          const uint8_t* p = row + 4 * x;
          uint8_t* q = out.Row(y) + 4 * static_cast<size_t>(x);
          if (fields) {
            const uint32_t px = plat::le::U32(p);
            const uint32_t used = layout.masks[0] | layout.masks[1] | layout.masks[2];
            q[0] = FromMask(px, layout.masks[2]);
            q[1] = FromMask(px, layout.masks[1]);
            q[2] = FromMask(px, layout.masks[0]);
            q[3] = (used & 0xFF000000u) == 0 ? p[3] : 255;
          } else {
            std::memcpy(q, p, 4);
          }
        }
      }
    }
  }
}

// Run-length data: rows from the bottom; pairs (count, index) or escapes
// 0,0 end of row, 0,1 end of picture, 0,2,dx,dy move, 0,n n literal
// indexes padded to a 16-bit boundary.
void DecodeRunLength(const bmp::DibLayout& layout, const uint8_t* data, size_t size, SkinPixels& out) {
  const bool four = layout.compression == bmp::kRle4;
  int x = 0;
  int row = 0;  // counted from the bottom
  size_t i = 0;
  // x stops at the row's end: pixels past it are dropped, and long data
  // cannot push it out of range.
  auto put = [&](uint32_t index) {
    if (x >= layout.width) return;
    Put(out, x, layout.height - 1 - row, FromTable(layout, index));
    ++x;
  };
  while (i + 1 < size && row < layout.height) {
    const uint8_t count = data[i];
    const uint8_t value = data[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count && x < layout.width; ++k) put(four ? ((k % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 1 >= size) return;
      x = std::min(x + data[i], layout.width);
      row += data[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (i + bytes > size) return;
      for (int k = 0; k < value; ++k) {
        const uint8_t b = data[i + (four ? k / 2 : k)];
        put(four ? ((k % 2 == 0) ? b >> 4 : b & 0x0F) : b);
      }
      i += (bytes + 1) & ~size_t{1};
    }
  }
}

}  // namespace

std::optional<SkinPixels> DecodeSkinBmp(std::span<const uint8_t> file) {
  uint32_t fileSize = 0;
  uint32_t pixelOffset = 0;
  if (bmp::ReadFileHeader(file, fileSize, pixelOffset) != bmp::Status::Ok) return std::nullopt;
  const std::span<const uint8_t> dib = file.subspan(bmp::kFileHeaderSize);
  bmp::DibLayout layout;
  const size_t offsetInDib = pixelOffset >= bmp::kFileHeaderSize ? pixelOffset - bmp::kFileHeaderSize : 0;
  if (bmp::ParseDib(dib, offsetInDib, layout) != bmp::Status::Ok) return std::nullopt;
  if (int64_t{layout.width} * layout.height > kMaxSkinBmpPixels) return std::nullopt;

  SkinPixels out = SkinPixels::Make(layout.width, layout.height, layout.bitCount == 32 ? 32 : 24);
  const uint8_t* pixels = dib.data() + layout.pixelOffset;
  if (layout.compression == bmp::kRle4 || layout.compression == bmp::kRle8) {
    // Pixels no run reaches take colour 0 of the table.
    const Rgb background = FromTable(layout, 0);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) Put(out, x, y, background);
    }
    DecodeRunLength(layout, pixels, layout.pixelBytes, out);
  } else {
    DecodeRows(layout, pixels, out);
  }
  return out;
}

SkinPixels To24Bit(const SkinPixels& picture) {
  if (picture.bitsPerPixel == 24) return picture;
  SkinPixels out = SkinPixels::Make(picture.width, picture.height, 24);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* p = picture.Row(y);
    uint8_t* q = out.Row(y);
    for (int x = 0; x < picture.width; ++x) std::memcpy(q + 3 * x, p + 4 * x, 3);
  }
  return out;
}

SkinPixels To32Bit(const SkinPixels& picture) {
  if (picture.bitsPerPixel == 32) return picture;
  SkinPixels out = SkinPixels::Make(picture.width, picture.height, 32);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* p = picture.Row(y);
    uint8_t* q = out.Row(y);
    for (int x = 0; x < picture.width; ++x) std::memcpy(q + 4 * x, p + 3 * x, 3);
  }
  return out;
}

}  // namespace skin
