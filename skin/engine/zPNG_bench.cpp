// Measures the PNG reader on 1024 x 768 RGBA images held in memory: one of
// smooth colours with light noise (compresses well, like most skin images)
// and one with heavy noise (compresses about 2:1, like a photograph). Rows
// are filtered with Paeth and Sub and the data is split into IDAT chunks of
// about 8 KiB. Prints the best of several runs as MB/s of decoded pixels and
// of file bytes, and, when the build found libpng, the same for libpng
// decoding the same file into BGRA rows, for comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#ifdef QV_BENCH_WITH_LIBPNG
#include <png.h>
#endif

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

// The best time of `runs` calls of `decode`, in seconds.
double BestOf(int runs, const std::function<void()>& decode) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    decode();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

void Report(const char* reader, const char* name, size_t fileBytes, double best, size_t checksum) {
  const double pixelMB = static_cast<double>(kWidth) * kHeight * 4 / 1e6;
  const double fileMB = static_cast<double>(fileBytes) / 1e6;
  std::printf("PNG decode 1024x768 RGBA, %s, %s (%zu file bytes): best %.2f ms, %.1f MB/s of pixels, %.1f MB/s of file (check %zu)\n",
              reader, name, fileBytes, best * 1e3, pixelMB / best, fileMB / best, checksum);
}

#ifdef QV_BENCH_WITH_LIBPNG
struct MemoryReader {
  const Bytes* file;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->at + count > reader->file->size()) png_error(png, "read past the end");
  std::memcpy(out, reader->file->data() + reader->at, count);
  reader->at += count;
}

// Decodes with libpng into top-down BGRA rows, as our reader makes them.
size_t DecodeWithLibpng(const Bytes& file, std::vector<uint8_t>& pixels) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng failed");
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  png_set_bgr(png);
  png_read_update_info(png, info);
  const size_t stride = png_get_rowbytes(png, info);
  pixels.resize(stride * kHeight);
  std::vector<png_bytep> rows(kHeight);
  for (uint32_t y = 0; y < kHeight; ++y) rows[y] = pixels.data() + y * stride;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return pixels[pixels.size() / 2];
}
#endif

void Measure(const char* name, const TestImage& image) {
  EncodeOptions options;
  options.filterOf = [](int, uint32_t row) { return row % 2 == 0 ? 4 : 1; };
  const Bytes unsplit = EncodePng(image, options);
  options.idatPieces = std::max<size_t>(1, unsplit.size() / 8192);
  const Bytes file = EncodePng(image, options);

  size_t checksum = 0;
  skin::PngPicture picture;
  const double ours = BestOf(20, [&] {
    plat::TMemoryStream stream(file);
    skin::LoadPng(stream, picture);
    checksum += picture.Bits[picture.Bits.size() / 2];
  });
  Report("ours", name, file.size(), ours, checksum);

#ifdef QV_BENCH_WITH_LIBPNG
  std::vector<uint8_t> pixels;
  size_t libpngChecksum = 0;
  const double libpng = BestOf(20, [&] { libpngChecksum += DecodeWithLibpng(file, pixels); });
  Report("libpng", name, file.size(), libpng, libpngChecksum);
  // Both must have decoded the same pixels for the figures to compare.
  if (pixels != picture.Bits) std::printf("  (the two readers' pixels differ)\n");
  std::printf("  ours takes %.2fx libpng's time\n", ours / libpng);
#endif
}

}  // namespace

int main() {
  Measure("smooth", MakeImage(28));
  Measure("noisy", MakeImage(25));
  return 0;
}
