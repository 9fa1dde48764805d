// A GIF frame's pixels: its raster data decoded into palette indexes and
// into a BMP file image, and a 1-, 4- or 8-bit BMP file image encoded into
// a frame's table and raster data.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "storage/St/StGifFormat.h"
#include "storage/St/StGifLzw.h"

namespace storage::gif {

// Frames of more pixels than this are refused rather than allocated.
inline constexpr uint64_t kMaxFramePixels = uint64_t{1} << 26;

struct DecodedFrame {
  std::vector<uint8_t> indexes;  // width × height, rows top to bottom
  bool damaged = false;          // pixels after the damage are index 0
};

// Decodes the frame's raster data; indexes are masked to its table bits.
// Without `tolerateDamage`, a minimum code size outside 2-9 raises "GIF
// code size not in range 2 to 9", a code naming no string "GIF encoded data
// is corrupt" and data ending before the last pixel "Stream read error"
// (all plat::EInvalidGraphicOperation); with it, each marks the result
// damaged and the pixels decoded so far are kept.
DecodedFrame DecodeFrame(const Frame& frame, bool tolerateDamage, const LzwProgress& progress = {});

// 1, 4 or 8: the bits per pixel of the frame's bitmap. Raises "Wrong number
// of colors; must be a power of 2" for table bits outside 1-8.
int BitmapBitsForTable(int tableBits);

// A BMP file of the decoded frame: 40-byte info header, bottom-up rows,
// a palette of 2^bits entries from the frame's table (entries past the
// table filled with the byte 128).
std::vector<uint8_t> FrameBitmapFile(const Frame& frame, std::span<const uint8_t> indexes);

// Makes the frame's table, size and raster data from a 1-, 4- or 8-bit BMP
// file; any other bitmap raises "GIF image encoding error". The first table
// of an image becomes its global one; later frames keep a local table. The
// image's logical screen grows to hold the frame.
void EncodeFrame(std::span<const uint8_t> bitmapFile, Frame& frame, Image& image, const LzwProgress& progress = {});

}  // namespace storage::gif
