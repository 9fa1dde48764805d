/*
 * Holds the application's hints back while a button is pressed, keeps the window region a skinned
 * button cuts from its border mask, picks what lies behind a disabled face, and draws a caption
 * without a skin. HoldButtonHints and ReleaseButtonHints share two file-level flags: the first
 * hold saves ShowHint, and the matching release restores it. A region goes through
 * ButtonWindowRegion in order: Restart creates it, the mask is cut into it, and Apply hands it to
 * the window. Drop deletes a region that was never applied, and Reset also takes the window's
 * region away.
 */
#include "skin/controls/ButtonShared.h"

#include "platform/win/Application.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"

namespace skin {

namespace {
// True between a hold and its release. While it is set, savedShowHint holds the value the release
// will restore.
bool hintsHeld = false;
bool savedShowHint = false;
}  // namespace

void HoldButtonHints() {
  // A second hold would otherwise save the ShowHint that is already false and lose the real one.
  if (hintsHeld) return;
  savedShowHint = plat::Application().ShowHint();
  plat::Application().SetShowHint(false);
  hintsHeld = true;
}

void ReleaseButtonHints() {
  // Without a hold there is no saved value to give back.
  if (!hintsHeld) return;
  plat::Application().SetShowHint(savedShowHint);
  hintsHeld = false;
}

bool ButtonHintsHeld() { return hintsHeld; }

HRGN ButtonWindowRegion::Restart(int width, int height) {
  Drop();
  // The rectangle covers the whole face from the window's origin, e.g. Restart(100, 30) gives {0,
  // 0, 100, 30}.
  pending_ = CreateRectRgn(0, 0, width, height);
  return pending_;
}

void ButtonWindowRegion::Drop() {
  // Only a region that is still pending is deleted here. After Apply, pending_ is null, so the
  // window's own region is never deleted.
  if (pending_) DeleteObject(pending_);
  pending_ = nullptr;
}

void ButtonWindowRegion::Reset(plat::TWinControl& button) {
  Drop();
  firstPaint_ = true;
  // A null region gives the window back its whole rectangle. The HandleAllocated check skips this
  // when there is no window yet.
  if (button.HandleAllocated()) SetWindowRgn(button.Handle(), nullptr, FALSE);
}

void ButtonWindowRegion::Apply(plat::TWinControl& button, TxCommonData& data, bool redraw) {
  // The flag is set only for the duration of SetWindowRgn, so handlers that check Applying() can
  // tell the move notices it sends from real moves.
  applying_ = true;
  SetWindowRgn(button.Handle(), pending_, redraw ? TRUE : FALSE);  // the window owns it now
  applying_ = false;
  // The system owns the region once SetWindowRgn has it, so the handle is forgotten rather than
  // deleted.
  pending_ = nullptr;
  const plat::TRect now = button.BoundsRect();
  // The button counts as shrunk when either side is smaller than at the last Apply. lastBounds_
  // starts empty, so the first Apply never counts.
  const bool shrank = lastBounds_.Width() > now.Width() || lastBounds_.Height() > now.Height();
  plat::TWinControl* parent = button.Parent();
  TxSkinManager* manager = data.SkinManager();
  if (shrank && parent && parent->HandleAllocated() && manager && manager->IsValidMaskIndex(data.BorderMaskIndex) &&
      !data.ReadParentBackground().Ready) {
    const TxMaskData& mask = manager->Tables().Masks[data.BorderMaskIndex];
    const plat::TRect& old = lastBounds_;
    // These are the top-right, bottom-right and bottom-left corners of the old bounds, sized by
    // the mask's widths. For example, old {0, 0, 100, 30} with WR 4 and WT 3 gives a top-right
    // corner of {96, 0, 100, 3}.
    const RECT corners[] = {{old.Right - mask.WR, old.Top, old.Right, old.Top + mask.WT},
                            {old.Right - mask.WR, old.Bottom - mask.WB, old.Right, old.Bottom},
                            {old.Left, old.Bottom - mask.WB, old.Left + mask.WL, old.Bottom}};
    for (const RECT& corner : corners) InvalidateRect(parent->Handle(), &corner, TRUE);
  }
  // The bounds are stored only after the comparison, so the next Apply measures the shrink against
  // this one.
  lastBounds_ = now;
}

TxDisabledBackground DisabledBackgroundOf(const TSkinCacheInfo& behind, plat::TPoint place) {
  TxDisabledBackground background;
  // The parent's bitmap is used only when it is ready and present; otherwise the parent's fill
  // colour is used. For example, behind.X 10 with place.X 5 gives Origin.X 15.
  if (behind.Ready && behind.Bmp) {
    background.ParentBmp = TzFast24::Of(*behind.Bmp);
    background.Origin = {behind.X + place.X, behind.Y + place.Y};
  } else {
    background.FillColor = behind.FillColor;
  }
  return background;
}

void DrawPlainCaption(HDC dc, const std::u16string& caption, plat::TRect r, UINT flags, bool enabled,
                      plat::TColor fontColor) {
  if (enabled) {
    SetTextColor(dc, plat::ColorToRGB(fontColor));
    DrawTextStr(dc, caption, r, flags);
    return;
  }
  // Embossing example: r {10, 10, 50, 24} puts the highlight at {11, 11, 51, 25}. The shadow is
  // drawn second, on r, so it covers the highlight except along its lower-right edge.
  plat::TRect lower = r;
  lower.Offset(1, 1);
  SetTextColor(dc, plat::ColorToRGB(plat::clBtnHighlight));
  DrawTextStr(dc, caption, lower, flags);
  SetTextColor(dc, plat::ColorToRGB(plat::clBtnShadow));
  DrawTextStr(dc, caption, r, flags);
}

}  // namespace skin
