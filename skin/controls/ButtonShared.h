// What the skinned bitmap and speed buttons share: the application's hints
// held back while a mouse button is down on a button (one process-wide hold
// with the saved ShowHint value, GUI thread only; the push button still
// keeps a hold of its own, which should become this one), what their
// picture painter is told, the background a disabled face is blended with,
// and the caption drawn without a skin.
#pragma once

#include <string>

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"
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
