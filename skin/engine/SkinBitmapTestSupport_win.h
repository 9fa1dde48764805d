// Small 24-bit bitmaps for the painters' tests: one filled with a colour,
// and reading one pixel back.
#pragma once

#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/classes/IdentMaps.h"
#include "skin/engine/zFastPixels.h"

namespace skin::testsupport {

using plat::TColor;

inline std::unique_ptr<plat::TBitmap> Bitmap24(int w, int h, TColor fill) {
  auto bmp = std::make_unique<plat::TBitmap>();
  bmp->SetPixelFormat(plat::pf24bit);
  bmp->SetSize(w, h);
  const TzFast24 rows = TzFast24::Of(*bmp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows.WritePixel(x, y, fill);
  return bmp;
}

inline TColor PixelAt(plat::TBitmap& bmp, int x, int y) { return TzFast24::Of(bmp).ReadPixel(x, y); }

}  // namespace skin::testsupport
