/*
 * Paints a skinned container's border-mask frame into the container's cache bitmap, then
 * optionally fills and copies a wider solid band. First the parent's answer is turned into a
 * backdrop, shifted by the owner control's Left and Top. For mask type 1 the frame area is filled
 * first, from the parent's block or with the colour. DrawMaskSlices then lays the frame over that
 * fill. clientR starts as the area inside the mask widths; with extraWidth it becomes the area
 * inside that width, and the band between the two is filled in the cache and copied to dc.
 */
#include "skin/engine/xSkinBorder.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/win/Control.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"

namespace skin {

void PaintSkinBorderFrom(HDC dc, const plat::TRect& r, int extraWidth, TxCommonData* skinData, int state,
                         plat::TRect& clientR, TColor color, const TSkinBgInfo& behind) {
  // With no skin data nothing is drawn and clientR keeps its incoming value.
  if (skinData == nullptr) return;
  const TxSkinManager* manager = skinData->SkinManager();
  if (manager == nullptr || !manager->IsValidMaskIndex(skinData->BorderMaskIndex)) {
    if (extraWidth != 0) FillBorderSolid(dc, r, extraWidth, extraWidth, extraWidth, extraWidth, color);
    return;
  }
  const TxMaskData& mask = manager->Tables().Masks[skinData->BorderMaskIndex];
  EnsureCacheBitmap(skinData);
  plat::TBitmap* cache = skinData->CacheBmp.get();
  const MaskPixels cacheView = MaskPixelsOf(cache);
  const HDC cacheDC = cache->Canvas().Handle();

  // What lies behind, with the control's place in the parent added.
  plat::TPoint place;
  if (skinData->OwnerControl != nullptr) place = {skinData->OwnerControl->Left(), skinData->OwnerControl->Top()};
  MaskPixels parent;
  const MaskBackdrop backdrop = BackdropOfAnswer(behind, place, parent);

  // Type 1 masks get the area under r filled first, so the slices' transparent pixels land on the
  // parent's block (when the backdrop is ready) or on the solid colour.
  if (mask.MaskType == 1) {
    if (backdrop.ready)
      CopyBlock(cacheView, r, parent, plat::Bounds(backdrop.x + r.Left, backdrop.y + r.Top, r.Width(), r.Height()));
    else
      FillBorderSolid(cacheDC, r, mask.WL, mask.WT, mask.WR, mask.WB, color);
  }
  // Pending GDI fills on the cache DC are flushed before the bitmap's pixels are touched directly
  // through cacheView.
  GdiFlush();
  DrawMaskSlices(cacheView, r, false, backdrop, mask, &manager->Tables().MasterBitmap, state, true);

  clientR = plat::Rect(r.Left + mask.WL, r.Top + mask.WT, r.Right - mask.WR, r.Bottom - mask.WB);
  if (extraWidth == 0) return;
  const int w = r.Width(), h = r.Height();
  // Each band is the part of extraWidth beyond the mask's own width on that side, clamped at 0.
  // For widths 2, 3, 4, 1 on 30 x 20 with extraWidth 5: left 3, top 2, right 1, bottom 4.
  const int left = std::max(0, std::min(extraWidth, w - mask.WR) - mask.WL);
  const int top = std::max(0, std::min(extraWidth, h - mask.WB) - mask.WT);
  const int right = std::max(0, std::min(extraWidth, w - mask.WL) - mask.WR);
  const int bottom = std::max(0, std::min(extraWidth, h - mask.WT) - mask.WB);
  FillBorderSolid(cacheDC, clientR, left, top, right, bottom, color);
  clientR = plat::Rect(r.Left + extraWidth, r.Top + extraWidth, r.Right - extraWidth, r.Bottom - extraWidth);
  // When extraWidth is over half the size, Right and Bottom are raised to Left and Top, giving an
  // empty rectangle rather than a negative one.
  clientR.Right = std::max(clientR.Right, clientR.Left);
  clientR.Bottom = std::max(clientR.Bottom, clientR.Top);
  // Only the strips are copied, so the client area on dc is left as it was.
  if (dc != cacheDC) CopyBorderStrips(dc, r.Left, r.Top, w, h, cacheDC, r.Left, r.Top, extraWidth);
}

}  // namespace skin
