// Texture fills of section backgrounds: a texture image of the skin put
// over a rectangle by its mode (tiled, stretched, one row or column along
// an edge), a masked texture tiled with its transparency, a pattern
// picture tiled, and a plain colour fill.
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// The rectangle a texture fill hands back when it covered everything.
inline constexpr plat::TRect kAllCovered{-1, -1, -1, -1};

// A texture's mode: its StretchMode 0..14 as it is; larger values (skins
// write two digits there) count as mode 0.
int TextureMode(const TxMaskData& texture);

// Fills r of bmp with `color` (system colours as RGB), clipped.
void FillRectSolid(const MaskPixels& bmp, const plat::TRect& r, TColor color);

// Tiles the whole of `picture` over r: whole tiles, cut at the right and
// bottom edges. Nothing for an empty picture.
void TileGraphic(const MaskPixels& bmp, const plat::TRect& r, const SkinPixels& picture);

// The texture block (texture.R of `master`) put over r by `mode`; r comes
// back as the part left uncovered, or kAllCovered. With `pattern` set the
// pattern is tiled over r instead and all is covered. Without a master
// nothing is drawn and r is handed back whole.
void FillTexture(const MaskPixels& bmp, plat::TRect& r, const SkinPixels* pattern, const TxMaskData& texture,
                 const SkinPixels* master, int mode);

// State 0 of a masked texture (image above, mask below) tiled over r.
// Mode 0: whole tiles while x < Right - tile width and y < Bottom - tile
// height, the last column cut at Right, the strip below the last row left
// as it was. Mode 10: whole tiles only; the strips right of and below them
// take the backdrop (or its fill colour). Both cover all; other modes draw
// nothing and hand r back.
void FillMaskedTexture(const MaskPixels& bmp, plat::TRect& r, const MaskBackdrop& backdrop, const TxMaskData& texture,
                       const SkinPixels* master, int mode);

// Each pixel (x, y) of r takes the backdrop's pixel at (x + its x, y + its
// y), clipped to both pictures; r is filled with the fill colour when the
// backdrop is not ready.
void CopyBackdropBlock(const MaskPixels& bmp, const plat::TRect& r, const MaskBackdrop& backdrop);

}  // namespace skin
