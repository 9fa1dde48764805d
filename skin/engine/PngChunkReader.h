// Reads a PNG's chunks from a stream, one at a time: the header (length and
// type), then either the data with its CRC checked, or nothing (data and CRC
// passed over). A chunk's length is bounded by the format's limit and by the
// bytes the stream has left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/io/Stream.h"

namespace skin {

// The longest chunk the format allows.
inline constexpr uint32_t kMaxPngChunkLength = 0x7FFFFFFF;

// CRC-32 of the PNG standard, continued from `crc` over `count` bytes.
uint32_t UpdateCrc(uint32_t crc, const uint8_t* buffer, size_t count);

// Formats one of the reader's messages with "PNG" and raises EInvalidGraphic.
[[noreturn]] void RaisePngError(const char* format);

class PngChunkReader {
 public:
  explicit PngChunkReader(plat::TStream& stream);

  // Reads the next chunk's length and type. A length above the format's
  // limit raises EInvalidGraphic; one beyond the stream's end raises the
  // stream's read error, as reading the data would.
  void ReadChunkStart();
  // Reads the current chunk's data and checks its CRC.
  const std::vector<uint8_t>& ReadChunkData();
  // Passes over the current chunk's data and CRC unread.
  void SkipChunkData();

  // Compares chunk types ignoring the letter case (bit 5 of each byte).
  bool TypeIs(const char (&type)[5]) const;
  // Bit 5 of the first type byte is clear.
  bool IsCritical() const { return (type_[0] & 0x20) == 0; }
  uint32_t Length() const { return length_; }
  const std::vector<uint8_t>& Data() const { return buffer_; }
  // Bytes of the stream behind its current position.
  uint64_t BytesLeft();

  void ReleaseBuffer() { std::vector<uint8_t>().swap(buffer_); }

 private:
  plat::TStream& stream_;
  int64_t end_;
  std::vector<uint8_t> buffer_;
  uint32_t length_ = 0;
  uint8_t type_[4] = {0, 0, 0, 0};
  uint32_t crc_ = 0;
};

}  // namespace skin
