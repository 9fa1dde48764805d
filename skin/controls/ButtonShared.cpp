#include "skin/controls/ButtonShared.h"

#include "platform/win/Application.h"
#include "skin/engine/xSkinText.h"

namespace skin {

namespace {
bool hintsHeld = false;
bool savedShowHint = false;
}  // namespace

void HoldButtonHints() {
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

TxDisabledBackground DisabledBackgroundOf(const TSkinCacheInfo& behind, plat::TPoint place) {
  TxDisabledBackground background;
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
  plat::TRect lower = r;
  lower.Offset(1, 1);
  SetTextColor(dc, plat::ColorToRGB(plat::clBtnHighlight));
  DrawTextStr(dc, caption, lower, flags);
  SetTextColor(dc, plat::ColorToRGB(plat::clBtnShadow));
  DrawTextStr(dc, caption, r, flags);
}

}  // namespace skin
