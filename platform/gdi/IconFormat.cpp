// Icon files: directory reading with bounds checks, image choice and writing.
#include "platform/gdi/IconFormat.h"

#include <algorithm>

#include "platform/gdi/LittleEndian.h"

namespace plat::ico {
namespace {

using le::Put16;
using le::Put32;
using le::U16;
using le::U32;

}  // namespace

Status ReadHeader(std::span<const uint8_t> bytes, uint16_t& outType, uint16_t& outCount) {
  if (bytes.size() < kHeaderSize) return Status::Truncated;
  // Type and count are written before the checks, so the caller gets them even when NotIcon or
  // Invalid is returned.
  outType = U16(&bytes[2]);
  outCount = U16(&bytes[4]);
  if (U16(&bytes[0]) != 0 || (outType != kIconType && outType != kCursorType)) return Status::NotIcon;
  if (outCount == 0) return Status::Invalid;
  return Status::Ok;
}

Status ReadDirectory(std::span<const uint8_t> bytes, Directory& out) {
  out = Directory{};
  uint16_t count = 0;
  const Status header = ReadHeader(bytes, out.type, count);
  if (header != Status::Ok) return header;
  // Computed in size_t; even 65535 entries give 6 + 65535 * 16 bytes with no overflow.
  const size_t directoryEnd = kHeaderSize + size_t{count} * kEntrySize;
  if (directoryEnd > bytes.size()) return Status::Truncated;
  out.fileSize = directoryEnd;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* p = &bytes[kHeaderSize + i * kEntrySize];
    Entry e{p[0], p[1], p[2], p[3], U16(p + 4), U16(p + 6), U32(p + 8), U32(p + 12)};
    // An image may not start inside the header or directory, and a zero-length image counts as
    // damaged data.
    if (e.bytes == 0 || e.offset < directoryEnd) return Status::Invalid;
    // Offset is checked against the size first, so the subtraction cannot wrap, and offset + bytes
    // is never added in 32 bits.
    if (e.offset > bytes.size() || e.bytes > bytes.size() - e.offset) return Status::Truncated;
    // fileSize ends as the farthest image end. Images ending at 1000 and 800 give 1000, so bytes
    // after the icon are left out.
    out.fileSize = std::max(out.fileSize, size_t{e.offset} + e.bytes);
    out.entries.push_back(e);
  }
  return Status::Ok;
}

size_t ChooseEntry(std::span<const Entry> entries, int planes, int bitsPerPixel) {
  const int depth = planes * bitsPerPixel;
  // For example, 1 plane x 8 bits gives 256 colours, 4 bits gives 16, and 24 or 32 bits give 0,
  // the value entries store for deep images.
  const uint32_t screenColors = depth <= 8 ? (1u << depth) : 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t colors = entries[i].colorCount | (static_cast<uint32_t>(entries[i].reserved) << 8);
    if (colors == screenColors) return i;
  }
  size_t best = 0;
  int64_t bestBits = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Planes of 0 count as 1. Only images no deeper than the screen compete, and the first of
    // equal depth wins.
    const int64_t bits = int64_t{entries[i].bitCount} * std::max<int64_t>(entries[i].planes, 1);
    if (bits <= depth && bits > bestBits) {
      best = i;
      bestBits = bits;
    }
  }
  // Falls back to index 0 when no image fits the screen depth, and also for an empty span.
  return best;
}

std::vector<uint8_t> WriteFile(uint16_t type, std::span<const Image> images) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  // The count is stored in 16 bits, so only the low 16 bits of larger counts are written.
  Put16(out, static_cast<uint32_t>(images.size()));
  // The first image starts right after the directory, and each later one after the bytes of the
  // one before.
  size_t offset = kHeaderSize + images.size() * kEntrySize;
  for (const Image& image : images) {
    // The format stores 256 and more as 0.
    out.push_back(static_cast<uint8_t>(image.width >= 256 ? 0 : image.width));
    out.push_back(static_cast<uint8_t>(image.height >= 256 ? 0 : image.height));
    out.push_back(image.colorCount);
    // The reserved byte is always written as 0.
    out.push_back(0);
    Put16(out, image.planes);
    Put16(out, image.bitCount);
    Put32(out, static_cast<uint32_t>(image.bytes.size()));
    Put32(out, static_cast<uint32_t>(offset));
    offset += image.bytes.size();
  }
  // Image data follows in the same order as the entries, which keeps the offsets computed above
  // correct.
  for (const Image& image : images) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
  return out;
}

}  // namespace plat::ico
