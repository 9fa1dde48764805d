// Measures the painting core's main per-pixel work over a screen-sized
// picture (1280 x 1024, 24-bit): the integer blend of one picture into
// another, the floating tint, the masked mix and the keyed mix. Prints the
// best of several runs in milliseconds per call.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zColorTransforms.h"

namespace {

// Takes the fastest of the runs, so one slow run caused by outside load does not count.
double BestMilliseconds(int runs, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

skin::SkinPixels Patterned(int width, int height, int seed) {
  skin::SkinPixels p = skin::SkinPixels::Make(width, height, 24);
  // Each byte is i * 7 + seed wrapped to 8 bits, so neighbouring bytes differ and each seed gives
  // different pictures.
  for (size_t i = 0; i < p.bits.size(); ++i) p.bits[i] = static_cast<uint8_t>(i * 7 + seed);
  return p;
}

}  // namespace

int main() {
  constexpr int kWidth = 1280;
  constexpr int kHeight = 1024;
  skin::SkinPixels dst = Patterned(kWidth, kHeight, 1);
  skin::SkinPixels src = Patterned(kWidth, kHeight, 2);
  skin::SkinPixels mask = Patterned(kWidth, kHeight, 3);
  // The views are made once over the destination and source buffers; every routine then works in
  // place on the same dst, so each call starts from the previous call's output.
  const auto dstView = skin::TzFast24::Of(dst);
  const auto srcView = skin::TzFast24::Of(src);

  // 102 is PercentToAlpha(40) and 153 below is PercentToAlpha(60), the weights of a 40 % and a 60
  // % transparency.
  const double blend = BestMilliseconds(20, [&] { skin::BlendBitmaps(dstView, srcView, 102); });
  std::printf("BlendBitmaps %dx%d: %.3f ms per call\n", kWidth, kHeight, blend);
  const double blendRect = BestMilliseconds(
      20, [&] { skin::BlendBitmapRect(dstView, srcView, 153, {0, 0, kWidth, kHeight}, {0, 0}); });
  std::printf("BlendBitmapRect %dx%d: %.3f ms per call\n", kWidth, kHeight, blendRect);
  const double tint = BestMilliseconds(10, [&] { skin::TintRect(dstView, {0, 0, kWidth, kHeight}, 50, 0x336699); });
  std::printf("TintRect %dx%d: %.3f ms per call\n", kWidth, kHeight, tint);
  // The mask view is built inside the timed lambda, so its setup is timed with the mix.
  const double masked =
      BestMilliseconds(10, [&] { skin::MixColorByMask(dstView, skin::TzFast24::Of(mask), 0x336699); });
  std::printf("MixColorByMask %dx%d: %.3f ms per call\n", kWidth, kHeight, masked);
  // The key's top byte is 0, so keying is on and every source pixel is compared against it.
  const double keyed = BestMilliseconds(
      10, [&] { skin::MixBitmapRectKeyed(dstView, 0, 0, srcView, {0, 0, kWidth, kHeight}, 0.4, 0xFF00FF); });
  std::printf("MixBitmapRectKeyed %dx%d: %.3f ms per call\n", kWidth, kHeight, keyed);
  // Graying runs on the output left by all the earlier calls.
  const double gray = BestMilliseconds(10, [&] { skin::GrayscaleBitmap(dstView); });
  std::printf("GrayscaleBitmap %dx%d: %.3f ms per call\n", kWidth, kHeight, gray);
  std::printf("(checksum byte %d)\n", dst.bits[12345]);  // keeps the work observable
  return 0;
}
