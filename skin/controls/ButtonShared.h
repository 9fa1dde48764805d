// What the skinned push, bitmap and speed buttons share: the application's
// hints held back while a mouse button is down on a button (one
// process-wide hold with the saved ShowHint value, GUI thread only), the
// window region cut from the border mask, what the picture painter is told,
// the background a disabled face is blended with, and the caption drawn
// without a skin.
#pragma once

#include <string>
#include <utility>

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinControl.h"
#include "platform/win/WinApi.h"
#include "skin/controls/GlyphButtonPlacement.h"
#include "skin/controls/xThirdParty.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Saves the application's ShowHint and switches hints off, unless held.
void HoldButtonHints();
// Gives the saved ShowHint back and ends the hold (nothing when none).
void ReleaseButtonHints();
bool ButtonHintsHeld();

class TxCommonData;

// The window region a skinned button cuts from its border mask. A rendering
// builds it; the next paint on the screen gives it to the window, so that a
// frame drawn elsewhere (a fade's, a print) never changes the window's shape.
class ButtonWindowRegion {
 public:
  ButtonWindowRegion() = default;
  ~ButtonWindowRegion() { Drop(); }
  ButtonWindowRegion(const ButtonWindowRegion&) = delete;
  ButtonWindowRegion& operator=(const ButtonWindowRegion&) = delete;

  // A new pending region over the whole face, for the mask to cut.
  HRGN Restart(int width, int height);
  // Forgets the pending region.
  void Drop();
  // The skin is gone: nothing pending, the window whole again, and the
  // next paint counts as the first.
  void Reset(plat::TWinControl& button);
  bool Pending() const { return pending_ != nullptr; }
  // While the window takes its region: its move notice changes no face.
  bool Applying() const { return applying_; }
  // True for the first paint since creation or the last reset.
  bool TakeFirstPaint() { return std::exchange(firstPaint_, false); }
  // Gives the pending region to the window. When the button shrank and its
  // parent has no picture of its own to paint it with, the corners the
  // larger window covered are repainted by the parent.
  void Apply(plat::TWinControl& button, TxCommonData& data, bool redraw);

 private:
  HRGN pending_ = nullptr;
  bool applying_ = false;
  bool firstPaint_ = true;
  plat::TRect lastBounds_{};
};

// The picture painter's view of a glyph button.
template <class Button>
ButtonGlyphInfo GlyphInfoOf(Button& button) {
  ButtonGlyphInfo info;
  info.Glyph = &button.Glyph();
  info.NumGlyphs = button.NumGlyphs();
  info.Images = button.Images();
  info.ImageIndex = button.ImageIndex();
  info.SkinData = button.SkinData();
  info.Enabled = button.Enabled();
  info.Blend = button.Blend();
  info.Down = button.Down();
  info.Grayed = button.Grayed();
  info.DisabledGlyphKind = button.DisabledGlyphKind();
  info.State = button.CurrentState();
  info.GlyphRect = button.GlyphRect();
  return info;
}

// The sizes and choices a glyph button is placed by (its text size left to
// the caller, which measures it).
template <class Button>
GlyphButtonFace FaceOf(Button& button) {
  GlyphButtonFace face;
  face.width = button.Width();
  face.height = button.Height();
  face.glyphWidth = button.GlyphWidth();
  face.glyphHeight = button.GlyphHeight();
  face.margin = button.Margin();
  face.spacing = button.Spacing();
  face.layout = static_cast<GlyphSide>(button.Layout());
  face.alignment = static_cast<BlockAlign>(button.Alignment());
  face.hasCaption = !button.Caption().empty();
  face.showCaption = button.ShowCaption();
  face.pressed = button.CurrentState() == 2;
  return face;
}

// What lies behind a disabled face, for ApplyDisabledKind: the parent's
// picture with the control's top-left corner at `place` on it, or the
// parent's colour.
TxDisabledBackground DisabledBackgroundOf(const TSkinCacheInfo& behind, plat::TPoint place);

// A caption without a skin: in `fontColor`, or embossed when disabled (the
// highlight one pixel down and right, the shadow over it).
void DrawPlainCaption(HDC dc, const std::u16string& caption, plat::TRect r, UINT flags, bool enabled,
                      plat::TColor fontColor);

}  // namespace skin
