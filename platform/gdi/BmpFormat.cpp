// BMP headers: reading with every size and offset checked against the data,
// and writing a file around a block of rows.
#include "platform/gdi/BmpFormat.h"

#include "platform/gdi/LittleEndian.h"

namespace plat::bmp {
namespace {

using le::Put16;
using le::Put32;
using le::U16;
using le::U32;

bool ValidBitCount(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

Status ReadFileHeader(std::span<const uint8_t> bytes, uint32_t& outFileSize, uint32_t& outPixelOffset) {
  if (bytes.size() < kFileHeaderSize) return Status::Truncated;
  // Only the signature and the two fields are read. The file size is not checked against the data.
  if (bytes[0] != 'B' || bytes[1] != 'M') return Status::NotBmp;
  outFileSize = U32(&bytes[2]);
  outPixelOffset = U32(&bytes[10]);
  return Status::Ok;
}

Status ParseDib(std::span<const uint8_t> dib, size_t pixelOffset, DibLayout& out) {
  // Reset first, so that a failure never leaves fields from an earlier parse.
  out = DibLayout{};
  if (dib.size() < 4) return Status::Truncated;
  const uint32_t headerSize = U32(dib.data());
  // A core header is exactly 12 bytes; any other header must be at least 40, so sizes in between
  // are refused.
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) return Status::Invalid;
  // The header must lie inside the data, so every fixed field read below is in range.
  if (headerSize > dib.size()) return Status::Truncated;
  out.headerSize = headerSize;

  int64_t height = 0;
  size_t entrySize = 4;
  uint32_t colorsUsed = 0;
  uint32_t sizeImage = 0;
  if (headerSize == kCoreHeaderSize) {
    out.width = U16(&dib[4]);
    // Core heights are signed 16-bit values, so negative core heights mean top-down rows as well.
    height = static_cast<int16_t>(U16(&dib[6]));
    if (U16(&dib[8]) != 1) return Status::Invalid;
    out.bitCount = U16(&dib[10]);
    entrySize = 3;
  } else {
    out.width = static_cast<int32_t>(U32(&dib[4]));
    height = static_cast<int32_t>(U32(&dib[8]));
    if (U16(&dib[12]) != 1) return Status::Invalid;
    out.bitCount = U16(&dib[14]);
    out.compression = U32(&dib[16]);
    sizeImage = U32(&dib[20]);
    colorsUsed = U32(&dib[32]);
  }
  if (!ValidBitCount(out.bitCount)) return Status::Unsupported;
  // Width must be 1 to 32768 and height ±1 to ±32768.
  if (out.width <= 0 || out.width > kMaxDimension || height == 0 || height > kMaxDimension ||
      height < -kMaxDimension) {
    return Status::Invalid;
  }
  out.topDown = height < 0;
  out.height = static_cast<int32_t>(out.topDown ? -height : height);

  size_t tableOffset = headerSize;
  switch (out.compression) {
    case kRgb: break;
    case kRle8:
    case kRle4:
      // Run-length data must be bottom-up and its depth must match: RLE8 only at 8 bits, RLE4 only
      // at 4.
      if (out.topDown || out.bitCount != (out.compression == kRle8 ? 8 : 4)) return Status::Invalid;
      break;
    case kBitFields:
      if (out.bitCount != 16 && out.bitCount != 32) return Status::Invalid;
      // A 40-byte header is followed by the masks; longer headers hold them.
      if (kInfoHeaderSize + 12 > dib.size()) return Status::Truncated;
      for (int i = 0; i < 3; ++i) out.masks[i] = U32(&dib[kInfoHeaderSize + 4 * i]);
      // Longer headers hold the masks themselves, so the colour table moves past them only after a
      // 40-byte header.
      if (headerSize == kInfoHeaderSize) tableOffset += 12;
      if (out.masks[0] == 0 || out.masks[1] == 0 || out.masks[2] == 0) return Status::Invalid;
      break;
    default: return Status::Unsupported;
  }

  if (out.bitCount <= 8) {
    const uint32_t full = 1u << out.bitCount;
    // Zero, or more entries than the depth can index, means a full table: colorsUsed 300 at 8 bits
    // gives 256.
    const uint32_t count = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
    // The table must fit: 256 four-byte entries after a 40-byte header need 1064 bytes.
    if (tableOffset + size_t{count} * entrySize > dib.size()) return Status::Truncated;
    out.colors.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = &dib[tableOffset + i * entrySize];
      out.colors.push_back(static_cast<uint32_t>(e[0]) | (static_cast<uint32_t>(e[1]) << 8) |
                           (static_cast<uint32_t>(e[2]) << 16));
    }
    tableOffset += size_t{count} * entrySize;
  } else if (colorsUsed != 0 && headerSize != kCoreHeaderSize) {
    // A colour table that only suggests a palette; skipped when it fits.
    const size_t extra = size_t{colorsUsed} * 4;
    // A table that is too big or runs past the data is left out, and the pixels are taken to start
    // right after the header.
    if (colorsUsed <= 256 && tableOffset + extra <= dib.size()) tableOffset += extra;
  }

  // Writers that leave the offset out (or point into the headers) mean
  // "right after the colour table".
  out.pixelOffset = pixelOffset < tableOffset ? tableOffset : pixelOffset;
  // An offset past the data is refused before the subtraction below, which would otherwise wrap.
  if (out.pixelOffset > dib.size()) return Status::Truncated;
  const size_t available = dib.size() - out.pixelOffset;

  if (out.compression == kRle8 || out.compression == kRle4) {
    // Compressed data takes the stored image size when it fits, or else all that remains.
    out.pixelBytes = (sizeImage != 0 && sizeImage <= available) ? sizeImage : available;
    if (out.pixelBytes == 0) return Status::Truncated;
    return Status::Ok;
  }
  const size_t row = RowBytes(out.width, out.bitCount);
  // Checked by division so that the product cannot overflow. Width 32768 at 32 bits gives
  // 131072-byte rows, and 32768 rows would make 4 GiB, over the 1 GiB limit, so the image is
  // Invalid.
  if (row > kMaxPixelBytes / static_cast<size_t>(out.height)) return Status::Invalid;
  out.pixelBytes = row * static_cast<size_t>(out.height);
  if (out.pixelBytes > available) return Status::Truncated;
  return Status::Ok;
}

std::vector<uint8_t> WriteFile(int32_t width, int32_t height, uint16_t bitCount, uint32_t compression,
                               std::span<const uint32_t> masks, std::span<const uint32_t> colors,
                               std::span<const uint8_t> pixels) {
  const size_t maskBytes = compression == kBitFields ? 12 : 0;
  // Pixels start after both headers, the masks and the table: with three colours and no masks that
  // is 14 + 40 + 12 = 66.
  const size_t offset = kFileHeaderSize + kInfoHeaderSize + maskBytes + colors.size() * 4;
  const size_t total = offset + pixels.size();
  std::vector<uint8_t> out;
  out.reserve(total);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<uint32_t>(total));
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(offset));

  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, bitCount);
  Put32(out, compression);
  // The image size field holds the pixel bytes as given; colours used below holds the table
  // length.
  Put32(out, static_cast<uint32_t>(pixels.size()));
  Put32(out, 0);  // pixels per metre: unknown
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(colors.size()));
  Put32(out, 0);
  for (size_t i = 0; i < maskBytes / 4 && i < masks.size(); ++i) Put32(out, masks[i]);
  // The top byte of each entry is reserved and is written as zero.
  for (uint32_t c : colors) Put32(out, c & 0x00FFFFFF);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace plat::bmp
