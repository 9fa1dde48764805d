// Colour values: building and splitting $00BBGGRR colours and turning
// system colours into the RGB they stand for.
#pragma once

#include <cstdint>

#include "platform/classes/IdentMaps.h"

namespace plat {

constexpr TColor RgbColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red | (green << 8) | (blue << 16));
}
constexpr uint8_t ColorRed(TColor color) { return static_cast<uint8_t>(color); }
constexpr uint8_t ColorGreen(TColor color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t ColorBlue(TColor color) { return static_cast<uint8_t>(color >> 16); }

constexpr bool IsSystemColor(TColor color) { return color < 0; }

// A system colour ($FF000000 | index) becomes the RGB the system gives for
// it today (GetSysColor; natively the classic Windows defaults). Any other
// value comes back as it is: clNone and clDefault are not colours, and the
// callers that accept them (brushes, pens, image lists) test them first.
TColor ColorToRGB(TColor color);

}  // namespace plat
