// The icon and cursor file format without system calls: the header and
// directory with their checks, the choice of one image for a screen, and
// writing a file from images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat::ico {

inline constexpr size_t kHeaderSize = 6;
inline constexpr size_t kEntrySize = 16;
inline constexpr uint16_t kIconType = 1;
inline constexpr uint16_t kCursorType = 2;

enum class Status { Ok, NotIcon, Truncated, Invalid };

// One directory entry as stored. For a cursor `planes` and `bitCount` hold
// the hotspot's x and y.
struct Entry {
  uint8_t width = 0;  // 0 stands for 256
  uint8_t height = 0;
  uint8_t colorCount = 0;  // 0 for 256 colours or more
  uint8_t reserved = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t bytes = 0;
  uint32_t offset = 0;  // from the start of the file
};

struct Directory {
  uint16_t type = 0;
  std::vector<Entry> entries;
  size_t fileSize = 0;  // end of the last image
};

// The 6-byte header: reserved 0, type 1 or 2, at least one image.
Status ReadHeader(std::span<const uint8_t> bytes, uint16_t& outType, uint16_t& outCount);
// Header and directory of `bytes` (which may run on past the icon); every
// image must lie inside them, after the directory.
Status ReadDirectory(std::span<const uint8_t> bytes, Directory& out);

// The entry to show on a screen of `planes` x `bitsPerPixel`: one whose
// colour count (read with the reserved byte as one 16-bit value) equals the
// screen's (2, 16 or 256 for 1-, 4- and 8-bit screens, 0 for deeper ones)
// is taken at once; otherwise the deepest image that does not exceed the
// screen, then the first entry.
size_t ChooseEntry(std::span<const Entry> entries, int planes, int bitsPerPixel);

struct Image {
  int width = 0;
  int height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  std::span<const uint8_t> bytes;  // the image as stored (info header, XOR, AND)
};
std::vector<uint8_t> WriteFile(uint16_t type, std::span<const Image> images);

}  // namespace plat::ico
