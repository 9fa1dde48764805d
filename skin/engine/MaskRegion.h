// A nine-part mask drawn over a whole picture while the key-colour pixels
// of its four corners are collected as runs to cut from the window's
// region: the push and bitmap buttons shape their windows with it.
#pragma once

#include <vector>

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// One run of skipped corner pixels on one row. `endedByPixel`: a coloured
// pixel ended it (the region loses it by exclusive-or); otherwise the end
// of the row did (by difference).
struct RegionCut {
  plat::TRect run;
  bool endedByPixel = false;
};

// One piece from the mask's source to the picture; both rectangles
// inclusive. The copy clips to both pictures (the mask half included).
// MaskType 1 mixes through the mask half; other types copy. With `corner`
// key-colour pixels are skipped and, when `cuts` is given, collected.
void CopyMaskPiece(const plat::TRect& dst, const plat::TRect& src, const MaskPixels& bitmap, const MaskPixels& source,
                   const TxMaskData& mask, bool corner, std::vector<RegionCut>* cuts);

// State `state` of the mask over the whole picture: corners, then sides,
// the right corners after the sides, then the centre (drawCentre and
// StretchMode bit 2). Sides stretch with bit 0 unless MaskType is 1.
// Nothing for a picture of 1 pixel or less either way, or without a source.
void DrawMaskWithRegion(const MaskPixels& bitmap, std::vector<RegionCut>* cuts, bool drawCentre, int state,
                        const TxMaskData& mask, const SkinPixels* master);

}  // namespace skin
