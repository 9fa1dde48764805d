// Nine-part masks and glyphs on the platform's bitmaps: the mask painters
// with the skin manager's master bitmap as their source and a control's
// parent background as what lies behind.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"
#include "skin/engine/MaskGlyphs.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/MaskSlices.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

class TxCommonData;

// The rows of a 24- or 32-bit device-independent bitmap; empty for other
// formats and for null.
MaskPixels MaskPixelsOf(plat::TBitmap* bitmap);

// A cache info as the portable painters take it. `parent` receives the
// rows of its bitmap and must live as long as the result.
MaskBackdrop BackdropOf(const TSkinCacheInfo& cacheInfo, MaskPixels& parent);

// A parent's answer to SMC_GETBG as the portable painters take it: a
// bitmap answer (of a readable format) is ready, its offsets moved by
// `place` (the control's position in that parent); any other answer gives
// its colour as RGB. `parent` receives the rows of the answer's bitmap and
// must live as long as the result.
MaskBackdrop BackdropOfAnswer(const TSkinBgInfo& answer, plat::TPoint place, MaskPixels& parent);

// The master bitmap of the mask's manager; null without a manager.
const SkinPixels* ManagerMasterBitmap(const TxMaskData& mask);

// State `state` of a border mask into r of bmp; nothing when the mask has
// no manager.
void DrawMaskSlices(plat::TBitmap* bmp, const plat::TRect& r, bool drawCentre, const TSkinCacheInfo& cacheInfo,
                    const TxMaskData& maskData, int state, bool updateCorners);

// State `state` of a glyph at p; mode 1 normal, any other value faint.
void DrawMaskGlyph(plat::TBitmap* bmp, plat::TPoint p, int state, int mode, const TxMaskData& maskData,
                   const TSkinCacheInfo& cacheInfo);

// Nine-part copy of a plain bitmap (see the portable DrawBitmapSlices).
void DrawBitmapSlices(plat::TBitmap* dst, plat::TBitmap* src, const plat::TRect& dstRect, const plat::TRect& srcRect,
                      const plat::TRect& widths, const plat::TRect& sideModes, int centreMode);

// The corner pixels of the skin data's border mask that are transparent in
// the skin image, repainted in its cache from the parent's answer `behind`
// (already asked, no drawing requested): a bitmap answer's offsets are
// taken as the parent's, to which the control's Left and Top are added; a
// colour answer's colour is used (as RGB with MaskType 0). Nothing unless
// the data has a manager, a valid border mask, a cache and an owner
// control wider and higher than 1 pixel.
void FillCacheCornerSetFrom(TxCommonData* skinData, int state, int corners, const TSkinBgInfo& behind);
// The same, asking the owner control's parent first (nothing without one).
// Corners: 1 top-left, 2 bottom-left, 4 top-right, 8 bottom-right.
void FillCacheCornerSet(TxCommonData* skinData, int state, int corners);
void FillCacheCorners(TxCommonData* skinData, int state);

// State `state` of the mask over the whole 24-bit bitmap; the key-colour
// pixels of its corners are cut from `region` (when not null). Nothing
// for a bitmap of 1 pixel or less either way, or without a manager.
void DrawMaskWithRegion(plat::TBitmap* bitmap, HRGN region, bool drawCentre, int state, const TxMaskData& mask);

}  // namespace skin
