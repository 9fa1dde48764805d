// The disabled face of a skinned control's cache.
#include "skin/controls/xDisabledLook.h"

#include "skin/engine/zFastPixels.h"

namespace skin {

void ApplyDisabledLook(plat::TBitmap& cache, TxDisabledKinds kinds, const TSkinCacheInfo& behind,
                       plat::TPoint place) {
  // An empty cache, or one that is not 24-bit, is left unchanged.
  if (cache.Width() < 1 || cache.Height() < 1 || cache.PixelFormat() != plat::pf24bit) return;
  TxDisabledBackground background;
  background.FillColor = behind.FillColor;
  // For example, a parent origin of (4, 0) with the control at (10, 10) reads the parent bitmap
  // from (14, 10). Otherwise only FillColor is set.
  if (behind.Ready && behind.Bmp && behind.Bmp->PixelFormat() == plat::pf24bit) {
    background.ParentBmp = TzFast24::Of(*behind.Bmp);
    background.Origin = plat::TPoint{behind.X + place.X, behind.Y + place.Y};
  }
  ApplyDisabledKind(TzFast24::Of(cache), kinds, background);
}

}  // namespace skin
