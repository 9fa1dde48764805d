// Section faces on the platform's bitmaps and device contexts: a skinned
// control's whole face in one call, a section's face by name or by image
// indexes, and the section background underneath them.
#pragma once

#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Control.h"
#include "platform/win/WinApi.h"
#include "skin/engine/SectionItems.h"
#include "skin/engine/SkinBgInfo.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// The portable painters' source for a manager: its tables, and a gradient
// painter that also knows the triangle mesh.
SectionPaintSource PaintSourceOf(const TxSkinManager& manager);

// The background of any section (manager null: the default manager).
void PaintSectionBackground(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                            int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                            const TxSkinManager* manager, int textureIndex, int hotTextureIndex, TColor customColor);

// The custom colour a control's face takes: the key colour unless its skin
// data's CustomColor is set; then its provider's form colour or its owner
// control's colour, as RGB.
TColor ControlCustomColor(const TxCommonData& skinData);

// The background part of a control's face (the extras are not used).
void PaintControlBackground(TxCommonData* skinData, const TSkinCacheInfo& cacheInfo, int state, const plat::TRect& r,
                            plat::TPoint offset, plat::TBitmap* bmp, int extra1 = 0, int extra2 = 0);

// A skinned control's whole face into r of bmp: background, border mask,
// corner images. `offset` (the control's place in its parent) is added to
// the cache info's X and Y to find what lies behind r.
void DrawControlItem(TxCommonData* skinData, const TSkinCacheInfo& cacheInfo, bool drawCentre, int state,
                     const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners,
                     int extra1 = 0, int extra2 = 0);

// DrawControlItem over the background its parent reported: `answer` is the
// parent's answer to SMC_GETBG (no drawing requested).
void DrawControlItemOverParentFrom(TxCommonData* skinData, const TSkinBgInfo& answer, bool drawCentre, int state,
                                   const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners);
// The same, asking `parent` for its answer first.
void DrawControlItemOverParent(TxCommonData* skinData, plat::TControl* parent, bool drawCentre, int state,
                               const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners);

void DrawSectionItem(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                     bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                     const TxSkinManager* manager, int textureIndex, int hotTextureIndex);

// DrawSectionItem through a temporary bitmap of r's size copied to dc.
void DrawSectionItemOnDC(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                         bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, HDC dc,
                         const TxSkinManager* manager);

void DrawSectionItemByIndexes(int sectionIndex, int borderMaskIndex, int textureIndex, int hotTextureIndex,
                              const std::string& sectionName, const TSkinCacheInfo& cacheInfo, bool drawCentre,
                              int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                              const TxSkinManager* manager);

void PaintSectionBackgroundByIndexes(int sectionIndex, int textureIndex, int hotTextureIndex,
                                     const std::string& sectionName, const TSkinCacheInfo& cacheInfo, int state,
                                     const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                                     const TxSkinManager* manager);

// The section named sectionName, else fallbackName, painted over the whole
// of bmp (over the block of dc at r's top-left when dc is given, else over
// fillColor). Returns the section index used, negative when neither name
// is a section (then nothing is drawn).
int DrawSectionItemWithFallback(plat::TBitmap* bmp, const std::string& sectionName, const std::string& fallbackName,
                                int state, const TxSkinManager* manager, const plat::TRect& r, TColor fillColor,
                                HDC dc);

}  // namespace skin
