// Shifting a loaded skin's hue and saturation: the pixels of the master
// bitmap and of every image with a picture of its own, and every colour of
// the sections and of the skin as a whole. Pattern pictures are left alone.
// Pixels of the key colour and grey pixels (red, green and blue equal) are
// never changed; a 32-bit picture keeps its alpha.
#pragma once

#include "skin/engine/SkinTables.h"

namespace skin {

// Each colour C becomes ShiftHue(offset, C). Nothing for an offset of 0.
void ApplyHueOffset(SkinTables& tables, TxSkinInfo& info, int offset);
// Each colour C becomes ShiftSaturation(C, amount). Nothing for 0.
void ApplySaturationAmount(SkinTables& tables, TxSkinInfo& info, int amount);

// The amount the saturation pass uses for a skin's Saturation value:
// (-saturation) mod 101, the remainder taking the sign of -saturation
// (30 gives -30, -50 gives 50, 150 gives -49).
int SaturationAmount(int saturation);

// The hue pass by `hueOffset`, then the saturation pass for `saturation`.
void RecolourSkin(SkinTables& tables, TxSkinInfo& info, int hueOffset, int saturation);

}  // namespace skin
