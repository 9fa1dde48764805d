/*
 * Turns a colour's hue by converting it through HSV and back, and changes saturation by moving its
 * channels toward or away from their average. Results are rounded half to even and clamped to a
 * byte.
 */
#include "skin/engine/ColorShift.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "skin/engine/SkinMath.h"

namespace skin {

plat::TColor ShiftSaturation(plat::TColor color, int amount) {
  if (amount == 0) return color;
  const int channels[3] = {plat::ColorRed(color), plat::ColorGreen(color), plat::ColorBlue(color)};
  const double average = (channels[0] + channels[1] + channels[2]) / 3.0;
  uint8_t shifted[3];
  for (int i = 0; i < 3; ++i)
    shifted[i] = static_cast<uint8_t>(
        LimitToByteRange(RoundHalfEven(channels[i] + amount * (average - channels[i]) / 100.0)));
  return plat::RgbColor(shifted[0], shifted[1], shifted[2]);
}

plat::TColor ShiftHue(int offset, plat::TColor color) {
  const plat::TColor rgb = plat::ColorToRGB(color);
  const int r = plat::ColorRed(rgb), g = plat::ColorGreen(rgb), b = plat::ColorBlue(rgb);
  const int v = std::max({r, g, b});
  const int delta = v - std::min({r, g, b});
  const double s = v == 0 ? 0.0 : static_cast<double>(delta) / v;
  if (s == 0.0) return plat::RgbColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));

  // Ties go to the earlier channel in the order red, green, blue.
  const double k = 60.0 / delta;
  double h;
  if (v == r) {
    h = k * (g - b);
  } else if (v == g) {
    h = 120 + k * (b - r);
  } else {
    h = 240 + k * (r - g);
  }
  if (h < 0) h += 360;

  // C++'s % keeps the sign of the dividend, hence the correction. Red with offset -480 gives -480
  // % 360 = -120, then 240, which is blue.
  int64_t shiftedHue = RoundHalfEven(h + offset) % 360;
  if (shiftedHue < 0) shiftedHue += 360;
  const double sector = shiftedHue / 60.0;
  const int i = static_cast<int>(sector);
  const double f = sector - i;
  const double p = LimitToByteRange(v * (1 - s));
  const double q = LimitToByteRange(v * (1 - s * f));
  const double t = LimitToByteRange(v * (1 - s * (1 - f)));
  const double value = v;

  double red, green, blue;
  switch (i) {
    case 0: red = value, green = t, blue = p; break;
    case 1: red = q, green = value, blue = p; break;
    case 2: red = p, green = value, blue = t; break;
    case 3: red = p, green = q, blue = value; break;
    case 4: red = t, green = p, blue = value; break;
    // The shifted hue is below 360, so the sector is at most 5, which this branch covers.
    default: red = value, green = p, blue = q; break;
  }
  auto byte = [](double c) { return static_cast<uint8_t>(LimitToByteRange(RoundHalfEven(c))); };
  return plat::RgbColor(byte(red), byte(green), byte(blue));
}

}  // namespace skin
