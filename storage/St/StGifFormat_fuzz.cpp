// Any bytes as a GIF file: reading, then decoding every frame of a sane
// size (both with and without tolerance of damage), must stay inside the
// data; a file that reads is written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "storage/St/StGifPixels.h"

namespace {

// Larger frames only cost the fuzzer time; the size limit itself is tested.
constexpr uint64_t kFuzzFramePixels = uint64_t{1} << 20;

unsigned DecodeAll(const storage::gif::Image& image) {
  unsigned sum = 0;
  for (const auto& frame : image.frames) {
    if (uint64_t{frame.width} * frame.height > kFuzzFramePixels) continue;
    for (bool tolerate : {true, false}) {
      try {
        const auto decoded = storage::gif::DecodeFrame(frame, tolerate);
        if (decoded.indexes.size() != size_t{frame.width} * frame.height) std::abort();
        for (uint8_t i : decoded.indexes) sum += i;
        if (frame.tableBits >= 1 && frame.tableBits <= 8) sum += storage::gif::FrameBitmapFile(frame, decoded.indexes).size();
      } catch (const plat::Exception&) {
      }
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  storage::gif::Image image;
  try {
    storage::gif::ReadImage({data, size}, image);
  } catch (const plat::Exception&) {
  }
  unsigned sum = DecodeAll(image);
  if (!image.frames.empty()) {
    const auto written = storage::gif::WriteImage(image);
    storage::gif::Image again;
    storage::gif::ReadImage(written, again);  // our own output must read
    if (again.frames.size() != image.frames.size()) std::abort();
  }
  return static_cast<int>(sum & 0);
}
