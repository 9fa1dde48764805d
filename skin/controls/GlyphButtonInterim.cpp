// INTERIM: see the header.
#include "skin/controls/GlyphButtonInterim.h"

#include "platform/controls/ButtonGlyph.h"
#include "platform/win/Application.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/zAlphaImageList.h"

namespace skin {

namespace {
bool hintsHeld = false;
bool savedShowHint = false;
}  // namespace

// A null list counts as having no images.
int ImageListCount(plat::TCustomImageList* list) { return list ? list->Count() : 0; }

void PaintButtonGlyph(plat::TControl* control, plat::TCanvas* canvas) {
  // Only speed buttons are painted. Any other control returns without drawing.
  auto* button = dynamic_cast<TxSpeedButton*>(control);
  if (!button) return;
  TxCommonData* data = button->SkinData();
  const plat::TRect r = button->GlyphRect();
  const int state = button->CurrentState();
  // A non-empty Glyph bitmap takes precedence over the image list.
  if (!button->Glyph().Empty()) {
    // The cache must exist before CacheBmp is used below.
    data->EnsureCache();
    // A skinned button draws into its cache bitmap; otherwise it draws straight onto the canvas it
    // was given.
    plat::TCanvas& target = data->IsSkinned() ? data->CacheBmp->Canvas() : *canvas;
    plat::DrawGlyphCell(target, button->Glyph(), button->NumGlyphs(),
                        !button->Enabled() ? plat::bsDisabled : state == 2 ? plat::bsDown : plat::bsUp, r.Left, r.Top);
    return;
  }
  // With neither a glyph nor an image there is nothing to draw.
  if (!button->HasImage()) return;
  plat::TSize size;
  if (data->IsSkinned())
    DrawImageListState(button->Images(), data->CacheBmp.get(), r.Left, r.Top, button->ImageIndex(), 0,
                       kNoTintColor, state, button->NumGlyphs(), size);
  else
    DrawImageListStateOnDC(button->Images(), canvas->Handle(), r.Left, r.Top, button->ImageIndex(), 0, kNoTintColor,
                           state, button->NumGlyphs());
}

// Saves ShowHint and turns hints off only on the first hold. A repeated hold changes nothing until
// the release.
void HoldButtonHints() {
  if (hintsHeld) return;
  savedShowHint = plat::Application().ShowHint();
  plat::Application().SetShowHint(false);
  hintsHeld = true;
}

// Without a hold there is no saved value to restore.
void ReleaseButtonHints() {
  if (!hintsHeld) return;
  plat::Application().SetShowHint(savedShowHint);
  hintsHeld = false;
}

}  // namespace skin
