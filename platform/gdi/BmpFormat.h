// The BMP file format without any system calls: reading and checking the
// file and info headers and the colour table, and writing them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::bmp {

inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;
inline constexpr size_t kCoreHeaderSize = 12;

inline constexpr uint32_t kRgb = 0;        // BI_RGB
inline constexpr uint32_t kRle8 = 1;       // BI_RLE8
inline constexpr uint32_t kRle4 = 2;       // BI_RLE4
inline constexpr uint32_t kBitFields = 3;  // BI_BITFIELDS

// Images larger than this are refused as damaged rather than allocated.
inline constexpr int32_t kMaxDimension = 32768;
inline constexpr size_t kMaxPixelBytes = size_t{1} << 30;

enum class Status { Ok, NotBmp, Truncated, Unsupported, Invalid };

// Bytes of one row, padded to 32 bits.
constexpr size_t RowBytes(int32_t width, int bitCount) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

// What a bitmap needs to rebuild the image of a packed DIB (the info header,
// masks, colour table and pixels, as in a file after its file header or in
// a bitmap resource).
struct DibLayout {
  uint32_t headerSize = 0;  // 12 (core), 40, 52, 56, 108 or 124
  int32_t width = 0;
  int32_t height = 0;       // always positive
  bool topDown = false;     // rows stored from the top
  uint16_t bitCount = 0;    // 1, 4, 8, 16, 24 or 32
  uint32_t compression = kRgb;
  uint32_t masks[3] = {0, 0, 0};   // red, green, blue for kBitFields
  std::vector<uint32_t> colors;    // the colour table as $00RRGGBB values
  size_t pixelOffset = 0;          // from the start of the packed DIB
  size_t pixelBytes = 0;           // bytes of pixel data that follow
};

// Reads the 14-byte file header: "BM", the file size and the pixel offset.
Status ReadFileHeader(std::span<const uint8_t> bytes, uint32_t& outFileSize, uint32_t& outPixelOffset);

// Checks a packed DIB and describes it. `pixelOffset` is where the pixels
// start inside `dib` (0: right after the colour table). Uncompressed data
// must hold every row; compressed data is taken as it stands.
Status ParseDib(std::span<const uint8_t> dib, size_t pixelOffset, DibLayout& out);

// A complete file: file header, 40-byte info header, colour table (and the
// three masks for `kBitFields`), then `pixels` as stored, bottom-up rows.
std::vector<uint8_t> WriteFile(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                               std::span<const uint32_t> masks, std::span<const uint32_t> colors,
                               std::span<const uint8_t> pixels);

}  // namespace plat::bmp
