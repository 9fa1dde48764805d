// GIF bytes for the tests, put together block by block, with raster data
// from a plain literal-code LZW writer that shares nothing with the codec
// under test: every pixel is its own code and a clear code comes before
// the code width would grow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace storage::gif::testing {

using Bytes = std::vector<uint8_t>;
struct Rgb {
  uint8_t r, g, b;
};

// Writes each pixel as its own code of minCodeSize + 1 bits, with clears placed so the width never
// has to grow; pixels must be below 2^minCodeSize.
inline Bytes LiteralRaster(const std::vector<uint8_t>& pixels, int minCodeSize) {
  const unsigned clear = 1u << minCodeSize;
  const int width = minCodeSize + 1;
  // After a clear, the decoder's table grows by one per code from the
  // second on; it widens once it reaches 2^width entries.
  const size_t codesPerClear = (1u << width) - clear - 2;
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  // Packs codes least significant bit first, emitting each completed byte; at most 7 leftover bits
  // plus a 9-bit code fit in 32 bits.
  const auto put = [&](unsigned code) {
    bits |= code << count;
    count += width;
    while (count >= 8) {
      data.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A clear also comes before pixel 0, so any non-empty stream starts with one.
    if (i % codesPerClear == 0) put(clear);
    put(pixels[i]);
  }
  // The end code, clear + 1, then any partial last byte with zero high bits.
  put(clear + 1);
  if (count > 0) data.push_back(static_cast<uint8_t>(bits));
  Bytes raster{static_cast<uint8_t>(minCodeSize)};
  // The code size byte, sub-blocks of at most 255 bytes each led by its length, then a zero-length
  // terminator.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    raster.push_back(static_cast<uint8_t>(n));
    raster.insert(raster.end(), data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + n));
  }
  raster.push_back(0);
  return raster;
}

class GifBuilder {
 public:
  // A table of 2^tableBits entries (unused ones black); none when empty.
  GifBuilder(const char* version, uint16_t width, uint16_t height, const std::vector<Rgb>& globalTable = {},
             uint8_t backgroundIndex = 0, uint8_t aspect = 0) {
    // Copies exactly 6 bytes of version.
    bytes_.insert(bytes_.end(), version, version + 6);
    Word(width);
    Word(height);
    if (globalTable.empty()) {
      // 0x70 sets all three colour resolution bits; with a table, 0x80 flags it and the low 3 bits
      // hold table bits − 1, so 16 entries give 0xF3.
      bytes_.push_back(0x70);
    } else {
      const int bits = TableBits(globalTable.size());
      bytes_.push_back(static_cast<uint8_t>(0x80 | 0x70 | (bits - 1)));
    }
    bytes_.push_back(backgroundIndex);
    bytes_.push_back(aspect);
    Table(globalTable);
  }

  GifBuilder& GraphicControl(uint8_t packed, uint16_t delay, uint8_t transparentIndex) {
    Raw({0x21, 0xF9, 4, packed});
    Word(delay);
    Raw({transparentIndex, 0});
    return *this;
  }
  GifBuilder& Comment(const std::vector<std::string>& blocks) {
    Raw({0x21, 0xFE});
    return SubBlocks(blocks);
  }
  GifBuilder& Application(const std::string& id11, const std::vector<std::string>& blocks) {
    Raw({0x21, 0xFF, 11});
    bytes_.insert(bytes_.end(), id11.begin(), id11.end());
    return SubBlocks(blocks);
  }
  GifBuilder& Loop(uint16_t count) {
    // The NETSCAPE2.0 sub-block: the byte 1, then the loop count low byte first.
    return Application("NETSCAPE2.0", {std::string{1, static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)}});
  }
  GifBuilder& PlainText() {
    // A fixed 12-byte plain text header, then one sub-block of text.
    Raw({0x21, 0x01, 12, 0, 0, 0, 0, 10, 0, 10, 0, 8, 8, 1, 0});
    return SubBlocks({"text"});
  }
  GifBuilder& Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, const Bytes& raster,
                    const std::vector<Rgb>& localTable = {}, bool interlaced = false) {
    bytes_.push_back(0x2C);
    Word(left);
    Word(top);
    Word(width);
    Word(height);
    // 0x40 marks interlacing; 0x80 plus table bits − 1 marks a local table.
    uint8_t packed = interlaced ? 0x40 : 0;
    if (!localTable.empty()) packed |= static_cast<uint8_t>(0x80 | (TableBits(localTable.size()) - 1));
    bytes_.push_back(packed);
    Table(localTable);
    bytes_.insert(bytes_.end(), raster.begin(), raster.end());
    return *this;
  }
  GifBuilder& Raw(const Bytes& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  // Appends the trailer 0x3B on each call, so two calls give two trailers.
  Bytes Finish() {
    bytes_.push_back(0x3B);
    return bytes_;
  }
  // The bytes without a trailer, for tests that cut a file short.
  const Bytes& SoFar() const { return bytes_; }

 private:
  // Smallest bits with 2^bits ≥ entries, never below 1: 2 gives 1, 3 gives 2, 16 gives 4.
  static int TableBits(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries) ++bits;
    return bits;
  }
  void Word(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
  }
  // Pads to 2^bits entries with black, the size the packed byte declares.
  void Table(const std::vector<Rgb>& table) {
    if (table.empty()) return;
    const size_t entries = size_t{1} << TableBits(table.size());
    for (size_t i = 0; i < entries; ++i) {
      const Rgb c = i < table.size() ? table[i] : Rgb{0, 0, 0};
      Raw({c.r, c.g, c.b});
    }
  }
  // Each string is one sub-block led by its size cast to a byte; a zero length ends the run.
  GifBuilder& SubBlocks(const std::vector<std::string>& blocks) {
    for (const std::string& b : blocks) {
      bytes_.push_back(static_cast<uint8_t>(b.size()));
      bytes_.insert(bytes_.end(), b.begin(), b.end());
    }
    bytes_.push_back(0);
    return *this;
  }

  Bytes bytes_;
};

}  // namespace storage::gif::testing
