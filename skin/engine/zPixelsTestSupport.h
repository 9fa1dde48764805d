// Small pictures for the pixel tests: filled, read back, seen bottom-up.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "skin/engine/SkinPixels.h"
#include "skin/engine/zFastPixels.h"

namespace skin::testing {

// The rows of a picture the test made; never empty.
inline TzFast24 View(SkinPixels& p) {
  const TzFast24 view = TzFast24::Of(p);
  if (view.FirstRow == nullptr) std::abort();
  return view;
}

// A 24-bit picture of one colour ($00BBGGRR).
inline SkinPixels Filled24(int width, int height, plat::TColor color) {
  SkinPixels p = SkinPixels::Make(width, height, 24);
  const TzFast24 view = View(p);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) view.WritePixel(x, y, color);
  return p;
}

// The picture seen as a bottom-up bitmap: row 0 is the last row in memory.
inline TzFast24 BottomUp(SkinPixels& p) {
  return TzFast24(p.Row(p.height - 1), -static_cast<ptrdiff_t>(p.Stride()), p.width, p.height);
}

inline plat::TColor At(SkinPixels& p, int x, int y) { return View(p).ReadPixel(x, y); }

}  // namespace skin::testing
