// A disabled control's face made from its rendered cache: dimmed toward, or
// blended with, what lies behind it in its parent.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// `behind` is the parent's background (its X, Y the parent's origin in its
// bitmap) and `place` the control's position in that parent. A background
// bitmap that is not 24-bit counts as none (its fill colour is used).
void ApplyDisabledLook(plat::TBitmap& cache, TxDisabledKinds kinds, const TSkinCacheInfo& behind, plat::TPoint place);

}  // namespace skin
