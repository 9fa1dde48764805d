/*
 * Reads PNG chunks one at a time from a stream. ReadChunkStart reads the big-endian length and the
 * type, rejects lengths above the format limit or past the stream's end, and starts the running
 * CRC with the type bytes. ReadChunkData or SkipChunkData must follow it. ReadChunkData reads the
 * data, folds it into that CRC and compares the result with the stored value; SkipChunkData seeks
 * past the data and the CRC instead.
 */
#include "skin/engine/PngChunkReader.h"

#include <zlib.h>

#include <cstdio>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/gdi/GraphicsErrors.h"

namespace skin {

namespace {

// Reads the high byte first, so the bytes 00 00 01 0D give 269.
uint32_t ReadBigEndian32(plat::TStream& stream) {
  uint8_t b[4];
  stream.ReadBuffer(b, 4);
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

}  // namespace

uint32_t UpdateCrc(uint32_t crc, const uint8_t* buffer, size_t count) {
  // zlib's crc32 is this very CRC (table-driven, complemented before and after).
  while (count > 0) {
    // Each zlib call gets at most 2^30 bytes, because its length parameter is uInt rather than
    // size_t.
    const uInt part = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
    crc = static_cast<uint32_t>(crc32(crc, buffer, part));
    buffer += part;
    count -= part;
  }
  return crc;
}

void RaisePngError(const char* format) {
  char message[160];
  // The format string's single %s is filled with "PNG", and anything past 159 characters is cut
  // off.
  std::snprintf(message, sizeof message, format, "PNG");
  throw plat::EInvalidGraphic(message);
}

PngChunkReader::PngChunkReader(plat::TStream& stream) : stream_(stream), end_(stream.Size()) {}

uint64_t PngChunkReader::BytesLeft() {
  const int64_t position = stream_.Position();
  // Gives 0 when the position is at or past the end taken at construction.
  return end_ > position ? static_cast<uint64_t>(end_ - position) : 0;
}

void PngChunkReader::ReadChunkStart() {
  length_ = ReadBigEndian32(stream_);
  stream_.ReadBuffer(type_, 4);
  if (length_ > kMaxPngChunkLength) RaisePngError("Cannot load image. Invalid or unexpected %s image format.");
  // The data and its CRC must lie inside the stream.
  if (static_cast<uint64_t>(length_) + 4 > BytesLeft()) throw plat::EReadError("Stream read error");
  // The CRC covers the type and the data but not the length.
  crc_ = UpdateCrc(0, type_, 4);
}

const std::vector<uint8_t>& PngChunkReader::ReadChunkData() {
  buffer_.resize(length_);
  if (length_ > 0) stream_.ReadBuffer(buffer_.data(), length_);
  const uint32_t stored = ReadBigEndian32(stream_);
  crc_ = UpdateCrc(crc_, buffer_.data(), buffer_.size());
  if (crc_ != stored) RaisePngError("Cannot load image. CRC error found in %s file.");
  return buffer_;
}

void PngChunkReader::SkipChunkData() { stream_.Seek(static_cast<int64_t>(length_) + 4, plat::SeekOrigin::Current); }

bool PngChunkReader::TypeIs(const char (&type)[5]) const {
  for (int i = 0; i < 4; ++i) {
    // ORing 0x20 into both sides makes ASCII letters compare equal regardless of case, so "IDAT"
    // matches "idat".
    if ((type_[i] | 0x20) != (static_cast<uint8_t>(type[i]) | 0x20)) return false;
  }
  return true;
}

}  // namespace skin
