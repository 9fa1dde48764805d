// The background of a skin section: its colour, texture and gradient,
// mixed over what lies behind by the section's transparency.
#pragma once

#include <string>

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/SkinTables.h"

namespace skin {

// Paints gradient stops over r of 24-bit rows. The portable painter knows
// the band modes 0 and 1; the Windows one adds the triangle mesh.
using GradientPainter = void (*)(const TzFast24& rows, const plat::TRect& r, const TxGradArray& stops);

// What a background is painted with, beside the picture it goes on.
struct SectionPaintSource {
  const SkinTables* tables = nullptr;
  GradientPainter paintGradient = nullptr;  // null: the portable painter
};

// The skin's master bitmap; null when the skin has none.
const SkinPixels* MasterBitmapOf(const SkinTables& tables);
// The source has tables and sectionIndex names one of their sections.
bool IsValidSection(const SectionPaintSource& source, int sectionIndex);

// The background of section `sectionIndex` over r of bmp (24-bit), in
// state `state` (0 normal, other values the hot values). `backdrop` is what
// lies behind the item, its origin moved by `offset` to find the pixels
// behind r. textureIndex / hotTextureIndex -1 look the texture up by name
// ("PATTERN", "HOTPATTERN"); customColor other than the key colour paints
// that plain colour instead of the section's look.
void PaintSectionBackground(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName,
                            const MaskBackdrop& backdrop, int state, const plat::TRect& r, plat::TPoint offset,
                            const MaskPixels& bmp, int textureIndex, int hotTextureIndex, TColor customColor);

// The same from explicit texture indexes, without look-ups, pattern
// pictures or custom colour; the backdrop counts only when ready.
void PaintSectionBackgroundByIndexes(const SectionPaintSource& source, int sectionIndex, int textureIndex,
                                     int hotTextureIndex, const std::string& sectionName, const MaskBackdrop& backdrop,
                                     int state, const plat::TRect& r, plat::TPoint offset, const MaskPixels& bmp);

}  // namespace skin
