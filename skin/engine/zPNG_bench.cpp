// Measures the PNG reader on a 1024 x 768 RGBA image (smooth colours with
// some noise, rows filtered with Paeth and Sub) held in memory. Prints the
// best of several runs as MB/s of decoded pixels and of file bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/io/Stream.h"
#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/zPNG.h"

int main() {
  using namespace skin::pngtest;
  const uint32_t width = 1024, height = 768;
  const TestImage image = TestImage::Make(width, height, 8, 6, [](uint32_t x, uint32_t y, int c) {
    const uint32_t noise = (x * 2654435761u ^ y * 40503u ^ static_cast<uint32_t>(c) * 977u) >> 28;
    switch (c) {
      case 0: return x / 4 + noise;
      case 1: return y / 3 + noise;
      case 2: return (x + y) / 8 + noise;
      default: return 255u - (x / 8);
    }
  });
  EncodeOptions options;
  options.filterOf = [](int, uint32_t row) { return row % 2 == 0 ? 4 : 1; };
  options.idatPieces = 48;  // about 8 KiB chunks, as writers commonly make them
  const Bytes file = EncodePng(image, options);

  const int runs = 20;
  double best = 1e30;
  size_t checksum = 0;
  for (int run = 0; run < runs; ++run) {
    plat::TMemoryStream stream(file);
    skin::PngPicture picture;
    const auto start = std::chrono::steady_clock::now();
    skin::LoadPng(stream, picture);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    checksum += picture.Bits[picture.Bits.size() / 2];
  }
  const double pixelMB = static_cast<double>(width) * height * 4 / 1e6;
  const double fileMB = static_cast<double>(file.size()) / 1e6;
  std::printf("PNG decode 1024x768 RGBA (%zu file bytes): best %.2f ms, %.1f MB/s of pixels, %.1f MB/s of file (check %zu)\n",
              file.size(), best * 1e3, pixelMB / best, fileMB / best, checksum);
  return 0;
}
