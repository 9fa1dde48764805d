// The variable-length LZW code of GIF raster data: decoding into a buffer of
// palette indexes and encoding indexes into the minimum code size byte and
// the data sub-blocks a GIF file stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace storage::gif {

// Called with the percentage of the input read (decoding) or of the pixels
// taken (encoding), each time it changes.
using LzwProgress = std::function<void(int percent)>;

enum class LzwEnd : uint8_t {
  Finished,   // the end code came, or every pixel was filled
  DataEnded,  // the data ran out before every pixel was filled
  Corrupt,    // a code that names no string yet
};

struct LzwDecodeResult {
  LzwEnd end = LzwEnd::Finished;
  size_t pixelsWritten = 0;  // pixels filled from the start of the output
};

// Joins the data sub-blocks that follow the minimum code size byte: each
// length byte, then that many bytes, until a zero length or the end of
// `blocks`. A block cut short by the end keeps what is there.
std::vector<uint8_t> JoinSubBlocks(std::span<const uint8_t> blocks);

// Decodes the codes in `data` (the joined sub-blocks) with `minCodeSize`
// (2-9) into `pixels`, in stream order. Pixels not reached keep their value.
LzwDecodeResult DecodeLzw(std::span<const uint8_t> data, int minCodeSize, std::span<uint8_t> pixels,
                          const LzwProgress& progress = {});

// Encodes `pixels` (palette indexes below 2^bitsPerPixel, in stream order)
// into the minimum code size byte (bitsPerPixel, at least 2), data
// sub-blocks of at most 255 bytes and the zero terminator.
std::vector<uint8_t> EncodeLzw(std::span<const uint8_t> pixels, int bitsPerPixel, const LzwProgress& progress = {});

}  // namespace storage::gif
