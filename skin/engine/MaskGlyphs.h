// Glyphs of the skin: one state image of a mask put at a point, normal or
// faint (disabled), with its transparency.
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// Glyph drawing modes: 1 is normal; any other value draws the glyph faint.
inline constexpr int kGlyphNormal = 1;
inline constexpr int kGlyphFaint = 0;

// State `state` of the glyph mask with its top-left at p. A glyph that
// starts left of or above the picture is cut (its visible columns and rows
// land at 0). `master` is the skin's master bitmap (null: only glyphs with
// an image of their own are drawn). Faint glyphs without a mask half let
// half of the destination show through.
void DrawMaskGlyph(const MaskPixels& bmp, plat::TPoint p, int state, int mode, const TxMaskData& mask,
                   const MaskBackdrop& backdrop, const SkinPixels* master);

// The copy behind DrawMaskGlyph; both rectangles inclusive. With a mask
// half (one StateHeight below) each non-key pixel is mixed through its
// mask, faint glyphs with the mask raised by 100 (at most 255); without
// one, pixels of the key colour are skipped.
void DrawGlyphMasked(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& bmp,
                     const MaskPixels& src, TColor transColor, int mode, const TxMaskData& mask);

}  // namespace skin
