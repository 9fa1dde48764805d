// Measures the skin core's per-pixel and per-value work: parsing a long
// gradient text (a hostile skin may write one), painting a screen-sized
// vertical and horizontal gradient, and shifting hue and saturation over a
// master bitmap's worth of colours. Prints the best of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "skin/engine/ColorShift.h"
#include "skin/engine/xGradient.h"

namespace {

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

}  // namespace

int main() {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "15132390;13027014;1;0;0;";
  size_t stopCount = 0;
  const double parse = BestMilliseconds(5, [&] { stopCount = skin::ParseGradientData(text).size(); });
  std::printf("ParseGradientData, %zu bytes, %zu stops: %.2f ms\n", text.size(), stopCount, parse);

  skin::SkinPixels pixels = skin::SkinPixels::Make(1280, 1024, 24);
  const skin::TxGradArray vertical = skin::ParseGradientData("15132390;13027014;60;0;0;13027014;255;40;0;0");
  const skin::TxGradArray horizontal = skin::ParseGradientData("15132390;13027014;60;1;0;13027014;255;40;0;0");
  const double paintV = BestMilliseconds(10, [&] { skin::PaintGradient(pixels, {0, 0, 1280, 1024}, vertical); });
  const double paintH = BestMilliseconds(10, [&] { skin::PaintGradient(pixels, {0, 0, 1280, 1024}, horizontal); });
  std::printf("PaintGradient 1280 x 1024: vertical %.2f ms, horizontal %.2f ms\n", paintV, paintH);

  constexpr int kColours = 1 << 20;
  unsigned sink = 0;
  const double hue = BestMilliseconds(5, [&] {
    for (int c = 0; c < kColours; ++c) sink += static_cast<unsigned>(skin::ShiftHue(37, c * 16 + 3));
  });
  const double saturation = BestMilliseconds(5, [&] {
    for (int c = 0; c < kColours; ++c) sink += static_cast<unsigned>(skin::ShiftSaturation(c * 16 + 3, -40));
  });
  std::printf("ShiftHue: %.1f ns per colour; ShiftSaturation: %.1f ns per colour (%u)\n", hue * 1e6 / kColours,
              saturation * 1e6 / kColours, sink & 1);
  return 0;
}
