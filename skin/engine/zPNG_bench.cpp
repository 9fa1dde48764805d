// Measures the PNG reader on 1024 x 768 RGBA images held in memory: one of
// smooth colours with light noise (compresses well, like most skin images)
// and one with heavy noise (compresses about 2:1, like a photograph). Rows
// are filtered with Paeth and Sub and the data is split into IDAT chunks of
// about 8 KiB. Prints the best of several runs as MB/s of decoded pixels and
// of file bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/io/Stream.h"
#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/zPNG.h"

namespace {

using namespace skin::pngtest;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

TestImage MakeImage(int noiseShift) {
  return TestImage::Make(kWidth, kHeight, 8, 6, [noiseShift](uint32_t x, uint32_t y, int c) {
    const uint32_t noise = (x * 2654435761u ^ y * 40503u * 2246822519u ^ static_cast<uint32_t>(c) * 977u) >> noiseShift;
    switch (c) {
      case 0: return x / 4 + noise;
      case 1: return y / 3 + noise;
      case 2: return (x + y) / 8 + noise;
      default: return 255u - (x / 8);
    }
  });
}

void Measure(const char* name, const TestImage& image) {
  EncodeOptions options;
  options.filterOf = [](int, uint32_t row) { return row % 2 == 0 ? 4 : 1; };
  const Bytes unsplit = EncodePng(image, options);
  options.idatPieces = std::max<size_t>(1, unsplit.size() / 8192);
  const Bytes file = EncodePng(image, options);

  double best = 1e30;
  size_t checksum = 0;
  for (int run = 0; run < 20; ++run) {
    plat::TMemoryStream stream(file);
    skin::PngPicture picture;
    const auto start = std::chrono::steady_clock::now();
    skin::LoadPng(stream, picture);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    checksum += picture.Bits[picture.Bits.size() / 2];
  }
  const double pixelMB = static_cast<double>(kWidth) * kHeight * 4 / 1e6;
  const double fileMB = static_cast<double>(file.size()) / 1e6;
  std::printf("PNG decode 1024x768 RGBA, %s (%zu file bytes): best %.2f ms, %.1f MB/s of pixels, %.1f MB/s of file (check %zu)\n",
              name, file.size(), best * 1e3, pixelMB / best, fileMB / best, checksum);
}

}  // namespace

int main() {
  Measure("smooth", MakeImage(28));
  Measure("noisy", MakeImage(25));
  return 0;
}
