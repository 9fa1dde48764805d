/*
 * Integer geometry for painting the gauge: whole percentages truncated towards zero, bar fill
 * rectangles, and points on the pie and needle arcs rounded half to even.
 */
#include "platform/controls/GaugeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::gauge {

namespace {

// Half to even, as the rounding of the painting's coordinates wants.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

int PercentOf(double part, double whole) {
  // For example, PercentOf(1, 3) is 33. An empty range gives 0 instead of dividing by zero.
  if (whole == 0) return 0;
  return static_cast<int>(std::trunc(part * 100 / whole));
}

int ScaleByPercent(int percent, int length) { return static_cast<int>(std::trunc(length * (percent * 0.01))); }

TRect SkinnedBarFill(const TRect& r, int controlHeight, int percent, bool vertical) {
  if (vertical) {
    // The fill is capped at the full length. The vertical fill reaches upwards from controlHeight.
    const int fill = std::min(ScaleByPercent(percent, r.Height()), r.Height());
    if (fill <= 0) return {};
    return {r.Left, controlHeight - fill, r.Right, r.Bottom};
  }
  const int fill = std::min(ScaleByPercent(percent, r.Width()), r.Width());
  if (fill <= r.Left) return {};
  return {r.Left, r.Top, fill, r.Bottom};
}

TPoint PieStart(int mx, int my, int percent) {
  // At 0% the angle is π/2, giving (mx, 0), the top middle. Each 25% turns a quarter.
  const double a = std::numbers::pi * (percent / 50.0 + 0.5);
  return {RoundEven(mx * (1 - std::cos(a))), RoundEven(my * (1 - std::sin(a)))};
}

TPoint NeedleTip(int mx, int baseY, int percent) {
  // 0% gives (0, baseY) and 50% gives (mx, 0).
  const double a = std::numbers::pi * percent / 100;
  return {RoundEven(mx * (1 - std::cos(a))), RoundEven(baseY * (1 - std::sin(a)))};
}

}  // namespace plat::gauge
