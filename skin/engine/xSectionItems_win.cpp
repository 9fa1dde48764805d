/*
 * Wraps the portable section painters for the platform's bitmaps and device contexts. Each public
 * function resolves a manager and converts a cache info or parent answer into a MaskBackdrop that
 * points into a local MaskPixels. It then hands PaintSourceOf's tables and gradient painter, plus
 * the target bitmap's rows, to the portable code. Section calls fall back to the default manager;
 * control calls use only the skin data's own manager. DrawSectionItemOnDC draws into a temporary
 * bitmap and blits it to the DC. DrawSectionItemWithFallback first blits the DC into bmp, so that
 * bmp becomes its own backdrop.
 */
#include "skin/engine/xSectionItems.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gdi/Color.h"
#include "platform/win/Control.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xGradient.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// Band gradients on the rows themselves; the triangle mesh, which the
// system draws, through a bitmap of r's size.
void PaintGradientAnyMode(const TzFast24& rows, const plat::TRect& r, const TxGradArray& stops) {
  // Only the first stop's Mode selects the mesh; an empty stop list goes to PaintGradient.
  if (stops.empty() || stops[0].Mode != 2) {
    PaintGradient(rows, r, stops);
    return;
  }
  if (r.IsEmpty()) return;
  // The mesh is drawn at the origin of a bitmap of r's size and then copied into r of the rows,
  // because the system painter needs a platform bitmap.
  const std::unique_ptr<plat::TBitmap> mesh = NewBitmap24(r.Width(), r.Height());
  PaintTriangleGradient(*mesh, plat::Rect(0, 0, r.Width(), r.Height()), stops);
  CopyBlock(MaskPixels::Of(rows), r, MaskPixelsOf(mesh.get()), plat::Rect(0, 0, r.Width(), r.Height()));
}

// DefaultManager may also give null, which is why every caller checks the result again.
const TxSkinManager* OrDefault(const TxSkinManager* manager) { return manager != nullptr ? manager : DefaultManager(); }

// Saves a DC's state and restores it when it goes.
class SavedDcState {
 public:
  // SaveDC returns 0 on failure; the destructor restores only a non-zero saved state.
  explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDcState() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  // Copying is deleted so that each saved state is restored at most once.
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace

SectionPaintSource PaintSourceOf(const TxSkinManager& manager) {
  // The source holds a pointer to the manager's tables, so the manager must outlive any painting
  // done through it.
  return SectionPaintSource{&manager.Tables(), PaintGradientAnyMode};
}

void PaintSectionBackground(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                            int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                            const TxSkinManager* manager, int textureIndex, int hotTextureIndex, TColor customColor) {
  manager = OrDefault(manager);
  if (manager == nullptr || bmp == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  PaintSectionBackground(PaintSourceOf(*manager), sectionIndex, sectionName, backdrop, state, r, offset,
                         MaskPixelsOf(bmp), textureIndex, hotTextureIndex, customColor);
}

TColor ControlCustomColor(const TxCommonData& skinData) {
  if (!skinData.CustomColor()) return kSkinKeyColor;
  // The provider's form colour takes precedence over the owner control's colour; with neither, the
  // key colour is used even when CustomColor is set.
  if (auto* provider = dynamic_cast<TxSkinProvider*>(skinData.Owner); provider && provider->Form())
    return plat::ColorToRGB(provider->Form()->Color());
  if (skinData.OwnerControl != nullptr) return plat::ColorToRGB(skinData.OwnerControl->Color());
  return kSkinKeyColor;
}

void PaintControlBackground(TxCommonData* skinData, const TSkinCacheInfo& cacheInfo, int state, const plat::TRect& r,
                            plat::TPoint offset, plat::TBitmap* bmp, int extra1, int extra2) {
  if (skinData == nullptr) return;
  // extra1 and extra2 are not passed on.
  PaintSectionBackground(skinData->SectionIndex, skinData->SkinSection(), cacheInfo, state, r, offset, bmp,
                         skinData->SkinManager(), skinData->TextureIndex, skinData->HotTextureIndex,
                         ControlCustomColor(*skinData));
}

namespace {

void DrawControlItemOver(TxCommonData* skinData, const MaskBackdrop& backdrop, bool drawCentre, int state,
                         const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners) {
  // Unlike the section calls, there is no fallback to the default manager, so skin data without a
  // manager draws nothing.
  if (bmp == nullptr || skinData == nullptr) return;
  const TxSkinManager* manager = skinData->SkinManager();
  if (manager == nullptr) return;
  const ControlFace face{skinData->SectionIndex, skinData->SkinSection(), skinData->BorderMaskIndex,
                         skinData->TextureIndex, skinData->HotTextureIndex, ControlCustomColor(*skinData)};
  DrawControlFace(PaintSourceOf(*manager), face, backdrop, drawCentre, state, r, offset, MaskPixelsOf(bmp),
                  updateCorners);
}

}  // namespace

void DrawControlItem(TxCommonData* skinData, const TSkinCacheInfo& cacheInfo, bool drawCentre, int state,
                     const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners, int extra1,
                     int extra2) {
  MaskPixels parent;
  DrawControlItemOver(skinData, BackdropOf(cacheInfo, parent), drawCentre, state, r, offset, bmp, updateCorners);
}

void DrawControlItemOverParentFrom(TxCommonData* skinData, const TSkinBgInfo& answer, bool drawCentre, int state,
                                   const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners) {
  MaskPixels parent;
  // Place (0, 0) leaves the answer's offsets unchanged; offset goes to the painter separately,
  // just as DrawControlItem passes it beside a cache info's X and Y.
  DrawControlItemOver(skinData, BackdropOfAnswer(answer, plat::Point(0, 0), parent), drawCentre, state, r, offset,
                      bmp, updateCorners);
}

void DrawSectionItem(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                     bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                     const TxSkinManager* manager, int textureIndex, int hotTextureIndex) {
  manager = OrDefault(manager);
  if (manager == nullptr || bmp == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  DrawSectionItem(PaintSourceOf(*manager), sectionIndex, sectionName, backdrop, drawCentre, state, r, offset,
                  MaskPixelsOf(bmp), textureIndex, hotTextureIndex);
}

void DrawSectionItemOnDC(int sectionIndex, const std::string& sectionName, const TSkinCacheInfo& cacheInfo,
                         bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, HDC dc,
                         const TxSkinManager* manager) {
  manager = OrDefault(manager);
  // A rectangle with a negative Left or Top, an empty rectangle or an invalid section draws
  // nothing, and the DC is then left untouched.
  if (manager == nullptr || !manager->IsValidSectionIndex(sectionIndex) || r.Left < 0 || r.Top < 0 || r.IsEmpty())
    return;
  const SavedDcState saved(dc);
  const std::unique_ptr<plat::TBitmap> item = NewBitmap24(r.Width(), r.Height());
  // The item is drawn at the temporary bitmap's origin, with texture indexes -1.
  DrawSectionItem(sectionIndex, sectionName, cacheInfo, drawCentre, state, plat::Rect(0, 0, r.Width(), r.Height()),
                  offset, item.get(), manager, -1, -1);
  // Only the item's r-sized block is copied; the saved DC state is restored when this function
  // returns.
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), item->Canvas().Handle(), 0, 0, SRCCOPY);
}

void DrawSectionItemByIndexes(int sectionIndex, int borderMaskIndex, int textureIndex, int hotTextureIndex,
                              const std::string& sectionName, const TSkinCacheInfo& cacheInfo, bool drawCentre,
                              int state, const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                              const TxSkinManager* manager) {
  manager = OrDefault(manager);
  if (manager == nullptr || bmp == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  DrawSectionItemByIndexes(PaintSourceOf(*manager), sectionIndex, borderMaskIndex, textureIndex, hotTextureIndex,
                           sectionName, backdrop, drawCentre, state, r, offset, MaskPixelsOf(bmp));
}

void PaintSectionBackgroundByIndexes(int sectionIndex, int textureIndex, int hotTextureIndex,
                                     const std::string& sectionName, const TSkinCacheInfo& cacheInfo, int state,
                                     const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp,
                                     const TxSkinManager* manager) {
  manager = OrDefault(manager);
  if (manager == nullptr || bmp == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  PaintSectionBackgroundByIndexes(PaintSourceOf(*manager), sectionIndex, textureIndex, hotTextureIndex, sectionName,
                                  backdrop, state, r, offset, MaskPixelsOf(bmp));
}

int DrawSectionItemWithFallback(plat::TBitmap* bmp, const std::string& sectionName, const std::string& fallbackName,
                                int state, const TxSkinManager* manager, const plat::TRect& r, TColor fillColor,
                                HDC dc) {
  manager = OrDefault(manager);
  if (manager == nullptr) return -1;
  std::string name = sectionName;
  int index = manager->SectionIndexOf(name);
  // The fallback name replaces the first, so the name drawn always matches the index found.
  if (!manager->IsValidSectionIndex(index)) {
    name = fallbackName;
    index = manager->SectionIndexOf(name);
  }
  // An index is returned even when nothing is drawn: the invalid one as SectionIndexOf gave it, or
  // a valid one with a null bmp.
  if (!manager->IsValidSectionIndex(index) || bmp == nullptr) return index;
  TSkinCacheInfo behind;
  behind.FillColor = fillColor;
  if (dc != nullptr) {
    // The block of dc at r's top-left, of bmp's size, becomes bmp's content, and bmp then serves
    // as its own ready backdrop. Without a dc the backdrop is not ready and carries only
    // fillColor.
    BitBlt(bmp->Canvas().Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, r.Left, r.Top, SRCCOPY);
    behind.Bmp = bmp;
    behind.Ready = true;
  }
  // The whole of bmp is painted, centre included, with offset zero, because the backdrop lies in
  // bmp's own coordinates.
  DrawSectionItem(index, name, behind, true, state, plat::Rect(0, 0, bmp->Width(), bmp->Height()), plat::Point(0, 0),
                  bmp, manager, -1, -1);
  return index;
}

}  // namespace skin
