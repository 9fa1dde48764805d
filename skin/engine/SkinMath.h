// Integer and rounding helpers shared by the skin's pixel and colour code.
// Round is half-to-even; `div` truncates toward zero and `mod` keeps the
// dividend's sign, which C++ `/` and `%` on int already do.
#pragma once

#include <cmath>
#include <cstdint>

namespace skin {

// Round to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4).
// Worked out from floor rather than left to the floating-point rounding
// mode, which a library may have changed.
inline int64_t RoundHalfEven(double value) {
  double rounded = std::floor(value);
  const double fraction = value - rounded;  // exact for every double below 2^52
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  return static_cast<int64_t>(rounded);
}

// A value limited to 0..255: first at most 255, then at least 0.
inline int LimitToByteRange(int64_t value) {
  if (value > 255) value = 255;
  if (value < 0) value = 0;
  return static_cast<int>(value);
}

// A floating value limited to 0..255 the same way.
inline double LimitToByteRange(double value) {
  if (value > 255.0) value = 255.0;
  if (value < 0.0) value = 0.0;
  return value;
}

// An integer blend's last step, (value + 127) shr 8, for non-negative values.
inline int Shr8Rounded(int value) { return (value + 127) >> 8; }

}  // namespace skin
