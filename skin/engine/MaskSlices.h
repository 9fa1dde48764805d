// Nine-part borders: a border mask of the skin drawn at any size and state,
// the nine-part copy of a plain picture, and the repair of a control's
// cached corners against what lies behind it.
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// The picture a mask's rectangle lies in: its own image, else `master`
// (the skin's master bitmap); null when neither is there.
const SkinPixels* MaskSource(const TxMaskData& mask, const SkinPixels* master);

// State `state` of the border mask over r of bmp. Nothing in state 0 with
// StretchMode bit 1, for r under 2 pixels either way, or without a source.
// Corners copy with transparency (key colour, or the mask half), taking
// what lies behind from `backdrop` when updateCorners asks; sides and the
// centre (drawCentre and bit 2) are tiled, or stretched with bit 0 when the
// mask has no mask half.
void DrawMaskSlices(const MaskPixels& bmp, const plat::TRect& r, bool drawCentre, const MaskBackdrop& backdrop,
                    const TxMaskData& mask, const SkinPixels* master, int state, bool updateCorners);

// Nine-part copy of srcRect into dstRect. `widths` holds the border widths
// in Left, Top, Right, Bottom; `sideModes` one mode per side in the same
// fields (0 tile, 1 stretch, other values: that side is not drawn);
// centreMode likewise for the centre.
void DrawBitmapSlices(const MaskPixels& dst, const MaskPixels& src, const plat::TRect& dstRect,
                      const plat::TRect& srcRect, const plat::TRect& widths, const plat::TRect& sideModes,
                      int centreMode);

// What lies behind a control, as its parent answered.
struct CornerBackground {
  const MaskPixels* bitmap = nullptr;  // a bitmap answer, with the control's origin at (x, y) in it
  int x = 0;
  int y = 0;
  TColor color = kSkinKeyColor;  // the colour of the answer (RGB)
};

// Corner bits of FillCacheCornerSet.
inline constexpr int kCornerTopLeft = 1;
inline constexpr int kCornerBottomLeft = 2;
inline constexpr int kCornerTopRight = 4;
inline constexpr int kCornerBottomRight = 8;
inline constexpr int kAllCorners = 15;

// Repaints, in a control's cache of width x height, the pixels of the
// border mask's chosen corners that are transparent in the skin image,
// from `behind`. A mask with an image of its own but no states counts as
// three states with a mask half.
void FillCacheCornerPixels(const MaskPixels& cache, int width, int height, const TxMaskData& mask,
                           const SkinPixels* master, int state, int corners, const CornerBackground& behind);

}  // namespace skin
