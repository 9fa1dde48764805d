// A section's whole face in one call: its background, its nine-part
// border mask and its four corner images.
#pragma once

#include <string>

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"
#include "skin/engine/SectionBackground.h"

namespace skin {

// What a skinned control paints from: its section and the image indexes
// resolved for it, and the plain colour it keeps when its colour is custom
// (the key colour when not).
struct ControlFace {
  int sectionIndex = -1;
  std::string sectionName;
  int borderMaskIndex = -1;
  int textureIndex = -1;
  int hotTextureIndex = -1;
  TColor customColor = kSkinKeyColor;
};

// The control's face over r of bmp: background, then the border mask
// (skipped in state 0 when its StretchMode has bit 1), then the corner
// images. `offset` moves the backdrop to find what lies behind r. Nothing
// when r does not lie inside bmp or the section is not valid.
void DrawControlFace(const SectionPaintSource& source, const ControlFace& face, const MaskBackdrop& backdrop,
                     bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, const MaskPixels& bmp,
                     bool updateCorners);

// A whole item of a section by name: background, corner images, then the
// "BORDERSMASK" border (corners always take what lies behind them).
void DrawSectionItem(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName,
                     const MaskBackdrop& backdrop, bool drawCentre, int state, const plat::TRect& r,
                     plat::TPoint offset, const MaskPixels& bmp, int textureIndex, int hotTextureIndex);

// Background and border from explicit indexes, no corner images.
void DrawSectionItemByIndexes(const SectionPaintSource& source, int sectionIndex, int borderMaskIndex,
                              int textureIndex, int hotTextureIndex, const std::string& sectionName,
                              const MaskBackdrop& backdrop, bool drawCentre, int state, const plat::TRect& r,
                              plat::TPoint offset, const MaskPixels& bmp);

// "IMGTOPLEFT", "IMGTOPRIGHT", "IMGBTMLEFT" and "IMGBTMRIGHT" of the
// section at r's corners, each over bmp itself.
void DrawCornerImages(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName, int state,
                      const plat::TRect& r, const MaskPixels& bmp);

}  // namespace skin
