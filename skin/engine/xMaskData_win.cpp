/*
 * Adapts the platform's bitmaps, cache infos and parent answers to the portable mask painters.
 * Each wrapper turns its bitmaps into MaskPixels rows and what lies behind into a MaskBackdrop,
 * then passes the manager's master bitmap as the source. A backdrop points into a MaskPixels that
 * is a local of the caller, so that local must stay in scope until the portable painter returns.
 * DrawMaskWithRegion also turns the runs the painter reports into operations on a system region.
 */
#include "skin/engine/xMaskData.h"

#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/Control.h"
#include "skin/engine/MaskRegion.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin {

// Only 24- and 32-bit bitmaps give rows; any other format, like null, gives the default
// MaskPixels, whose Valid() is false.
MaskPixels MaskPixelsOf(plat::TBitmap* bitmap) {
  if (bitmap == nullptr) return {};
  if (bitmap->PixelFormat() == plat::pf24bit) return MaskPixels::Of(TzFast24::Of(*bitmap));
  if (bitmap->PixelFormat() == plat::pf32bit) return MaskPixels::Of(TzFast32::Of(*bitmap));
  return {};
}

MaskBackdrop BackdropOf(const TSkinCacheInfo& cacheInfo, MaskPixels& parent) {
  // A cache info that is not Ready reads no bitmap, so the backdrop carries only FillColor, with
  // Ready false.
  parent = cacheInfo.Ready ? MaskPixelsOf(cacheInfo.Bmp) : MaskPixels{};
  // A parent bitmap of another format counts as one that cannot be read.
  const MaskPixels* picture = cacheInfo.Bmp != nullptr && parent.Valid() ? &parent : nullptr;
  return MaskBackdrop{picture, cacheInfo.X, cacheInfo.Y, cacheInfo.FillColor, cacheInfo.Ready};
}

MaskBackdrop BackdropOfAnswer(const TSkinBgInfo& answer, plat::TPoint place, MaskPixels& parent) {
  // An unreadable bitmap answer is treated as a colour answer and uses answer.Color. For example,
  // offsets (2, 1) with place (7, 5) put the parent pixel (9, 6) behind the control's (0, 0).
  parent = answer.Kind == kBgBitmap ? MaskPixelsOf(answer.Bitmap) : MaskPixels{};
  if (parent.Valid())
    return MaskBackdrop{&parent, answer.OffsetX + place.X, answer.OffsetY + place.Y, kSkinKeyColor, true};
  return MaskBackdrop{nullptr, 0, 0, plat::ColorToRGB(answer.Color), false};
}

const SkinPixels* ManagerMasterBitmap(const TxMaskData& mask) {
  if (mask.Manager == nullptr) return nullptr;
  const SkinPixels& master = mask.Manager->Tables().MasterBitmap;
  // An empty master bitmap counts as none, so the painters get null.
  return master.Empty() ? nullptr : &master;
}

void DrawMaskSlices(plat::TBitmap* bmp, const plat::TRect& r, bool drawCentre, const TSkinCacheInfo& cacheInfo,
                    const TxMaskData& maskData, int state, bool updateCorners) {
  // Only the manager is checked here; a null bmp reaches the portable painter as empty rows.
  if (maskData.Manager == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  DrawMaskSlices(MaskPixelsOf(bmp), r, drawCentre, backdrop, maskData, ManagerMasterBitmap(maskData), state,
                 updateCorners);
}

void DrawMaskGlyph(plat::TBitmap* bmp, plat::TPoint p, int state, int mode, const TxMaskData& maskData,
                   const TSkinCacheInfo& cacheInfo) {
  // A glyph is drawn when it has an Image or a manager; without a manager the painter's master
  // bitmap is null.
  if (!maskData.Image && maskData.Manager == nullptr) return;
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOf(cacheInfo, parent);
  DrawMaskGlyph(MaskPixelsOf(bmp), p, state, mode, maskData, backdrop, ManagerMasterBitmap(maskData));
}

void DrawBitmapSlices(plat::TBitmap* dst, plat::TBitmap* src, const plat::TRect& dstRect, const plat::TRect& srcRect,
                      const plat::TRect& widths, const plat::TRect& sideModes, int centreMode) {
  // Either bitmap null, or both the same bitmap, gives no drawing.
  if (dst == nullptr || src == nullptr || dst == src) return;
  DrawBitmapSlices(MaskPixelsOf(dst), MaskPixelsOf(src), dstRect, srcRect, widths, sideModes, centreMode);
}

void FillCacheCornerSetFrom(TxCommonData* skinData, int state, int corners, const TSkinBgInfo& behind) {
  if (skinData == nullptr) return;
  const TxSkinManager* manager = skinData->SkinManager();
  plat::TControl* owner = skinData->OwnerControl;
  if (manager == nullptr || !manager->IsValidMaskIndex(skinData->BorderMaskIndex) || !skinData->CacheBmp ||
      owner == nullptr || owner->Width() <= 1 || owner->Height() <= 1)
    return;
  const TxMaskData& mask = manager->Tables().Masks[skinData->BorderMaskIndex];
  CornerBackground background;
  MaskPixels parent;
  if (behind.Kind == kBgBitmap) {
    parent = MaskPixelsOf(behind.Bitmap);
    background.bitmap = &parent;
    // The answer's offsets are the parent's, so the owner's place is added. In the test, offsets
    // (2, 1) plus Left 7 and Top 5 read parent pixel (9, 6) for cache pixel (0, 0).
    background.x = behind.OffsetX + owner->Left();
    background.y = behind.OffsetY + owner->Top();
  }
  // Both kinds of answer set the colour; only MaskType 0 converts it to RGB, and other types keep
  // the colour as given.
  background.color = mask.MaskType == 0 ? plat::ColorToRGB(behind.Color) : behind.Color;
  if (behind.Kind == kBgBitmap && !parent.Valid()) background.bitmap = nullptr;
  // An unreadable bitmap answer paints nothing, where BackdropOfAnswer would fall back to the
  // colour.
  if (behind.Kind == kBgBitmap && background.bitmap == nullptr) return;  // a parent bitmap that cannot be read
  FillCacheCornerPixels(MaskPixelsOf(skinData->CacheBmp.get()), owner->Width(), owner->Height(), mask,
                        &manager->Tables().MasterBitmap, state, corners, background);
}

void DrawMaskWithRegion(plat::TBitmap* bitmap, HRGN region, bool drawCentre, int state, const TxMaskData& mask) {
  if (bitmap == nullptr || bitmap->Width() <= 1 || bitmap->Height() <= 1 || mask.Manager == nullptr) return;
  std::vector<RegionCut> cuts;
  // Cuts are collected only when there is a region to cut from.
  DrawMaskWithRegion(MaskPixelsOf(bitmap), region != nullptr ? &cuts : nullptr, drawCentre, state, mask,
                     ManagerMasterBitmap(mask));
  for (const RegionCut& cut : cuts) {
    const plat::UniqueHrgn run(CreateRectRgn(cut.run.Left, cut.run.Top, cut.run.Right, cut.run.Bottom));
    // A run flagged endedByPixel is XORed, toggling its pixels; any other run is subtracted. Each
    // run's temporary region is freed at the end of its iteration. In the test, a 12x9 region
    // loses exactly its 4 key corner pixels.
    CombineRgn(region, region, run.get(), cut.endedByPixel ? RGN_XOR : RGN_DIFF);
  }
}

}  // namespace skin
