// Decoding speed of a 1024x768 GIF of several 256-colour frames: the whole
// file read and every frame decoded to palette indexes, in MB of file per
// second, beside Debian's giflib on the same bytes when it is installed.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "storage/St/StGifPixels.h"

#ifdef QV_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
// 1024 × 768 × 8 frames is about 6.3 million pixels per file.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 8;

// Smooth shapes with a little noise, moving from frame to frame: about what
// an animation's frames hold.
std::vector<uint8_t> MakeFile(std::vector<std::vector<uint8_t>>& framePixels) {
  storage::gif::Image image;
  image.loopEnabled = true;
  // A linear congruential generator with a fixed seed, so each run builds the same file.
  uint32_t seed = 12345;
  for (int f = 0; f < kFrames; ++f) {
    std::vector<uint8_t> pixels(size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        // v stays between 20 and 220; about one pixel in seven gets 0 to 4 added, so values stay
        // at or below 224 and fit a byte.
        const double v = std::sin((x + f * 13) * 0.02) * std::cos((y - f * 7) * 0.015) * 100 + 120;
        pixels[size_t(y) * kWidth + x] = uint8_t(int(v) + ((seed >> 16) % 7 == 0 ? (seed >> 20) % 5 : 0));
      }
    storage::gif::Frame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.delayMs = 100;
    frame.table.count = 256;
    for (size_t i = 0; i < 256; ++i) {
      frame.table.rgb[i * 3] = uint8_t(i);
      frame.table.rgb[i * 3 + 1] = uint8_t(255 - i);
      frame.table.rgb[i * 3 + 2] = uint8_t(i * 3);
    }
    frame.tableBits = 8;
    frame.rasterData = storage::gif::EncodeLzw(pixels, 8);
    // Frame 0's table doubles as the global one; the rest carry the same colours as local tables.
    if (f == 0) {
      image.globalTable = frame.table;
      image.tableBits = 8;
    } else {
      frame.localPalette = true;
    }
    image.frames.push_back(std::move(frame));
    framePixels.push_back(std::move(pixels));
  }
  // framePixels keeps the exact indexes each frame was built from, for checking decoders against.
  return storage::gif::WriteImage(image);
}

// Returns the sum of each frame's middle index, a value that depends on every decode, and collects
// the indexes when out is given.
size_t DecodeOurs(const std::vector<uint8_t>& file, std::vector<std::vector<uint8_t>>* out) {
  storage::gif::Image image;
  storage::gif::ReadImage(file, image, false);
  size_t sum = 0;
  for (const auto& frame : image.frames) {
    auto decoded = storage::gif::DecodeFrame(frame, false);
    sum += decoded.indexes[decoded.indexes.size() / 2];
    if (out) out->push_back(std::move(decoded.indexes));
  }
  return sum;
}

#ifdef QV_HAVE_GIFLIB
struct Source {
  const std::vector<uint8_t>* bytes;
  size_t at;
};

// giflib's input callback: copies up to count bytes from the current position and returns fewer at
// the end of the buffer.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  const size_t n = std::min<size_t>(size_t(count), source->bytes->size() - source->at);
  std::memcpy(buffer, source->bytes->data() + source->at, n);
  source->at += n;
  return int(n);
}

size_t DecodeGiflib(const std::vector<uint8_t>& file, std::vector<std::vector<uint8_t>>* out) {
  Source source{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  // DGifSlurp reads every image into memory; any failure ends the program, as there would be
  // nothing to compare.
  if (!gif || DGifSlurp(gif) != GIF_OK) {
    std::fprintf(stderr, "giflib could not read the file\n");
    std::exit(1);
  }
  size_t sum = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    const size_t count = size_t(saved.ImageDesc.Width) * size_t(saved.ImageDesc.Height);
    sum += saved.RasterBits[count / 2];
    if (out) out->emplace_back(saved.RasterBits, saved.RasterBits + count);
  }
  DGifCloseFile(gif, &error);
  return sum;
}
#endif

// Repeats decode until both 2 seconds and 5 runs have passed, so the rate is an average over many
// runs.
template <class Decode>
double MegabytesPerSecond(const std::vector<uint8_t>& file, Decode decode) {
  size_t sink = 0;
  int runs = 0;
  const auto start = Clock::now();
  double seconds = 0;
  do {
    sink += decode(file, nullptr);
    ++runs;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (seconds < 2.0 || runs < 5);
  // Reads the accumulated sums so their computation has an observable effect.
  if (sink == 1) std::puts("");
  // Millions of file bytes per second: a 1 MB file decoded 50 times in 2.5 s gives 20 MB/s.
  return double(file.size()) * runs / seconds / 1e6;
}

}  // namespace

int main() {
  std::vector<std::vector<uint8_t>> expected;
  const std::vector<uint8_t> file = MakeFile(expected);
  std::vector<std::vector<uint8_t>> ours;
  DecodeOurs(file, &ours);
  // Pixels are checked before any timing, so a decoder giving other pixels is never timed.
  if (ours != expected) {
    std::fprintf(stderr, "our decoder gave other pixels\n");
    return 1;
  }
  std::printf("GIF decode: %dx%d, %d frames, %zu bytes of file (%.1f MB of pixels)\n", kWidth, kHeight, kFrames,
              file.size(), double(kWidth) * kHeight * kFrames / 1e6);
  const double oursRate = MegabytesPerSecond(file, DecodeOurs);
  // MB/s over the file size in MB gives files per second; times the pixels per file, that is the
  // pixel rate.
  std::printf("  ours:   %7.1f MB/s of file, %7.1f Mpixel/s\n", oursRate,
              oursRate * 1e6 / double(file.size()) * kWidth * kHeight * kFrames / 1e6);
#ifdef QV_HAVE_GIFLIB
  std::vector<std::vector<uint8_t>> theirs;
  DecodeGiflib(file, &theirs);
  // giflib must read back the same pixels from the written file.
  if (theirs != expected) {
    std::fprintf(stderr, "giflib read other pixels from our file\n");
    return 1;
  }
  const double giflibRate = MegabytesPerSecond(file, DecodeGiflib);
  std::printf("  giflib: %7.1f MB/s of file, %7.1f Mpixel/s (ours / giflib: %.2f)\n", giflibRate,
              giflibRate * 1e6 / double(file.size()) * kWidth * kHeight * kFrames / 1e6, oursRate / giflibRate);
#else
  std::printf("  giflib: not installed, no comparison\n");
#endif
  return 0;
}
