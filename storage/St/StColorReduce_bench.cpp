// Measures the reduction of a 1024 x 768 24-bit picture (smooth gradients
// with noise, so that it holds many thousand colours) to 8 bits by every
// colour mapping. Prints MB/s of 24-bit input, the best of several rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "storage/St/StColorReduce.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRounds = 5;

// Pixels are in blue, green, red order with no row padding, since 1024 x 3 is already a multiple
// of 4. The sums wrap modulo 256 in the uint8_t casts.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> bits(size_t{kWidth} * kHeight * 3);
  uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // One linear congruential step: blue takes its top 4 bits (0..15) as noise, and green takes
      // bits 24-26 (0..7).
      noise = noise * 1103515245 + 12345;
      uint8_t* p = &bits[(size_t(y) * kWidth + size_t(x)) * 3];
      p[0] = static_cast<uint8_t>(x / 4 + (noise >> 28));
      p[1] = static_cast<uint8_t>(y / 3 + (noise >> 24 & 7));
      p[2] = static_cast<uint8_t>((x + y) / 7);
    }
  return bits;
}

}  // namespace

int main() {
  const std::vector<uint8_t> bits = Picture();
  const storage::Bgr24Pixels pixels{bits.data(), kWidth, kHeight, size_t{kWidth} * 3};
  const struct {
    storage::TColorMapping mapping;
    const char* name;
  } mappings[] = {{storage::cmPopularity, "popularity"}, {storage::cmMedianCut, "median cut"},
                  {storage::cmFixed784, "fixed 784"},    {storage::cmFixed666, "fixed 666"},
                  {storage::cmChannelCycle, "channel cycle"}, {storage::cmGrayscale, "greyscale"}};
  // 1024 x 768 x 3 bytes, about 2.36 MB per image.
  const double megabytes = static_cast<double>(bits.size()) / 1e6;
  for (const auto& m : mappings) {
    double best = 1e9;
    unsigned sink = 0;
    for (int round = 0; round < kRounds; ++round) {
      const auto start = Clock::now();
      const storage::ReducedImage reduced = storage::ReduceTo8Bit(pixels, m.mapping);
      // Only the fastest round counts.
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
      // Reading one index into sink, and printing its low bit, keeps each round's result in use.
      sink += reduced.indexes[reduced.indexes.size() / 2];
    }
    std::printf("reduce 1024x768 to 8 bits, %-13s %8.1f MB/s  (%u)\n", m.name, megabytes / best, sink & 1);
  }
}
