// A small PNG writer for the reader's tests, fuzz seeds and benchmark: it
// builds files chunk by chunk (zlib's compress and crc32), filters each row
// with the filter the caller picks and lays out Adam7 passes, so every
// colour type, depth, filter and interlacing can be made from plain samples.
// It filters on its own, apart from the reader's code.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace skin::pngtest {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

inline Bytes Be16(std::initializer_list<uint16_t> values) {
  Bytes out;
  for (uint16_t v : values) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

inline Bytes Be32(uint32_t v) {
  Bytes out;
  Put32(out, v);
  return out;
}

inline const Bytes& Signature() {
  static const Bytes signature{137, 80, 78, 71, 13, 10, 26, 10};
  return signature;
}

// One chunk: length, type, data and CRC (spoilt when `badCrc`).
inline Bytes Chunk(const std::string& type, const Bytes& data = {}, bool badCrc = false) {
  Bytes out;
  Put32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));  // crc32 of no buffer is 0
  Put32(out, static_cast<uint32_t>(crc) ^ (badCrc ? 1u : 0u));
  return out;
}

inline Bytes IhdrData(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0,
                      int compression = 0, int filter = 0) {
  Bytes out = Be32(width);
  Put32(out, height);
  for (int v : {depth, colourType, compression, filter, interlace}) out.push_back(static_cast<uint8_t>(v));
  return out;
}

inline Bytes Compress(const Bytes& raw, int level = Z_DEFAULT_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

// Signature followed by the given chunks.
inline Bytes Assemble(const std::vector<Bytes>& chunks) {
  Bytes out = Signature();
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// Samples of an image: channel c of pixel (x, y), in the range of `depth`.
struct TestImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int depth = 8;
  int colourType = 6;
  std::vector<uint16_t> samples;

  int Channels() const {
    switch (colourType) {
      case 2: return 3;
      case 4: return 2;
      case 6: return 4;
      default: return 1;
    }
  }
  uint16_t& At(uint32_t x, uint32_t y, int c) { return samples[(static_cast<size_t>(y) * width + x) * Channels() + c]; }
  uint16_t At(uint32_t x, uint32_t y, int c) const {
    return samples[(static_cast<size_t>(y) * width + x) * Channels() + c];
  }

  // An image whose samples come from `sample(x, y, channel)`, masked to the depth.
  static TestImage Make(uint32_t width, uint32_t height, int depth, int colourType,
                        const std::function<uint32_t(uint32_t, uint32_t, int)>& sample) {
    TestImage image{width, height, depth, colourType, {}};
    image.samples.resize(static_cast<size_t>(width) * height * image.Channels());
    const uint32_t top = depth == 16 ? 0xFFFF : (1u << depth) - 1;
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        for (int c = 0; c < image.Channels(); ++c) image.At(x, y, c) = static_cast<uint16_t>(sample(x, y, c) & top);
    return image;
  }
};

inline uint8_t EncoderPaeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Filters `row` (samples only) against `above` with filter type `type`.
inline Bytes FilterRow(const Bytes& row, const Bytes& above, int type, size_t distance) {
  Bytes out{static_cast<uint8_t>(type)};
  for (size_t i = 0; i < row.size(); ++i) {
    const int a = i >= distance ? row[i - distance] : 0;
    const int b = above[i];
    const int c = i >= distance ? above[i - distance] : 0;
    int predictor = 0;
    switch (type) {
      case 1: predictor = a; break;
      case 2: predictor = b; break;
      case 3: predictor = (a + b) / 2; break;
      case 4: predictor = EncoderPaeth(a, b, c); break;
      default: break;
    }
    out.push_back(static_cast<uint8_t>(row[i] - predictor));
  }
  return out;
}

// The packed samples of the pixels (x0 + k * xStep, y), k = 0 .. count - 1.
inline Bytes PackRow(const TestImage& image, uint32_t y, uint32_t x0, uint32_t xStep, uint32_t count) {
  Bytes out;
  int bitsUsed = 0;
  for (uint32_t k = 0; k < count; ++k) {
    for (int c = 0; c < image.Channels(); ++c) {
      const uint16_t v = image.At(x0 + k * xStep, y, c);
      if (image.depth == 16) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
      } else if (image.depth == 8) {
        out.push_back(static_cast<uint8_t>(v));
      } else {
        if (bitsUsed == 0) out.push_back(0);
        out.back() = static_cast<uint8_t>(out.back() | (v << (8 - image.depth - bitsUsed)));
        bitsUsed = (bitsUsed + image.depth) % 8;
      }
    }
  }
  return out;
}

// Picks the filter type of each row: (pass 0..6, or -1 when not interlaced; row index within it).
using FilterChoice = std::function<int(int pass, uint32_t row)>;

// The filtered scan lines of the image (the data zlib compresses).
inline Bytes RawImageData(const TestImage& image, bool interlaced, const FilterChoice& filterOf = {}) {
  const size_t distance = std::max<size_t>(1, static_cast<size_t>(image.Channels() * image.depth) / 8);
  Bytes raw;
  auto emitRows = [&](int pass, uint32_t y0, uint32_t yStep, uint32_t x0, uint32_t xStep) {
    if (x0 >= image.width) return;
    const uint32_t count = (image.width - x0 + xStep - 1) / xStep;
    Bytes above;
    uint32_t index = 0;
    for (uint32_t y = y0; y < image.height; y += yStep, ++index) {
      const Bytes row = PackRow(image, y, x0, xStep, count);
      if (above.empty()) above.assign(row.size(), 0);
      const Bytes filtered = FilterRow(row, above, filterOf ? filterOf(pass, index) : 0, distance);
      raw.insert(raw.end(), filtered.begin(), filtered.end());
      above = row;
    }
  };
  if (!interlaced) {
    emitRows(-1, 0, 1, 0, 1);
  } else {
    static const uint32_t passes[7][4] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                                          {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
    for (int p = 0; p < 7; ++p) emitRows(p, passes[p][0], passes[p][1], passes[p][2], passes[p][3]);
  }
  return raw;
}

struct EncodeOptions {
  bool interlaced = false;
  FilterChoice filterOf;
  std::vector<Bytes> beforeData;  // whole chunks between IHDR and the image data
  std::vector<Bytes> afterData;   // whole chunks between the image data and IEND
  size_t idatPieces = 1;          // the compressed data split over this many IDAT chunks
  bool emptyIdats = false;        // an empty IDAT chunk before each piece
};

inline Bytes EncodePng(const TestImage& image, const EncodeOptions& options = {}) {
  std::vector<Bytes> chunks{Chunk("IHDR", IhdrData(image.width, image.height, image.depth, image.colourType,
                                                   options.interlaced ? 1 : 0))};
  chunks.insert(chunks.end(), options.beforeData.begin(), options.beforeData.end());
  const Bytes compressed = Compress(RawImageData(image, options.interlaced, options.filterOf));
  const size_t pieces = std::max<size_t>(1, options.idatPieces);
  const size_t pieceSize = (compressed.size() + pieces - 1) / pieces;
  for (size_t at = 0; at < compressed.size(); at += pieceSize) {
    if (options.emptyIdats) chunks.push_back(Chunk("IDAT"));
    const size_t end = std::min(compressed.size(), at + pieceSize);
    chunks.push_back(Chunk("IDAT", Bytes(compressed.begin() + at, compressed.begin() + end)));
  }
  chunks.insert(chunks.end(), options.afterData.begin(), options.afterData.end());
  chunks.push_back(Chunk("IEND"));
  return Assemble(chunks);
}

}  // namespace skin::pngtest
