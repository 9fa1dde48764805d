#include "skin/windows/xSkinProvider.h"

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// --- TxSkinProvider ---

TxSkinProvider::TxSkinProvider(plat::TComponent* owner)
    : plat::TComponent(owner), form_(dynamic_cast<plat::TCustomForm*>(owner)) {
  skinData_ = std::make_unique<TxCommonData>(this, false);
  skinData_->ControlKind = kKindProvider;
  if (!form_) return;
  // The form answers who skins it, and that it is skinned.
  hookId_ = form_->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& message) {
    if (message.Msg != SM_SKINCMD) return false;
    switch (SkinCmdCode(message.WParam)) {
      case SMC_GETPROVIDER:
        message.Result = reinterpret_cast<LRESULT>(this);
        return true;
      case SMC_ISSKINNED:
        message.Result = 1;
        return true;
      default:
        return false;
    }
  });
  if (!(ComponentState() & plat::csDesigning)) RegisterSkinProvider(form_);
}

TxSkinProvider::~TxSkinProvider() {
  if (!form_) return;
  if (!(ComponentState() & plat::csDesigning)) UnregisterSkinProvider(form_);
  // While the form itself is being freed its hooks go with it.
  if (!(form_->ComponentState() & plat::csDestroying)) form_->RemoveMessageHook(hookId_);
}

TxSkinManager* TxSkinProvider::Manager() const { return skinData_->SkinManager(); }

int TxSkinProvider::CaptionHeight() const {
  if (!form_) return 0;
  const bool iconic = form_->HandleAllocated() && IsIconic(form_->Handle());
  const bool captioned = DrawNonClientArea && form_->BorderStyle() != plat::bsNone;
  if (!captioned && !iconic) return 0;
  const auto style = form_->BorderStyle();
  return GetSystemMetrics(style == plat::bsToolWindow || style == plat::bsSizeToolWin ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TxSkinProvider::FrameHeight() const {
  if (!form_ || !DrawNonClientArea) return 0;
  switch (form_->BorderStyle()) {
    case plat::bsNone:
      return 0;
    case plat::bsSizeable:
    case plat::bsSizeToolWin:
      return GetSystemMetrics(SM_CYSIZEFRAME);
    default:
      return GetSystemMetrics(SM_CYFIXEDFRAME);
  }
}

void TxSkinProvider::PrepareRgnHoles() {
  // Holes come from the key-colour corners of a drawn frame; none is drawn.
  holes_.clear();
}

void TxSkinProvider::UpdateWindowRgn(bool redraw) {
  if (!form_ || !form_->HandleAllocated()) return;
  if (holes_.empty()) {
    SetWindowRgn(form_->Handle(), nullptr, redraw);
    return;
  }
  // The system owns the region once it is set.
  SetWindowRgn(form_->Handle(), CreateFormRgn(0, 0), redraw);
}

HRGN TxSkinProvider::CreateFormRgn(int x, int y) const {
  const int width = form_ ? form_->Width() : 0;
  const int height = form_ ? form_->Height() : 0;
  HRGN region = CreateRectRgn(x, y, x + width, y + height);
  for (const plat::TRect& hole : holes_) {
    plat::UniqueHrgn cut(CreateRectRgn(hole.Left + x, hole.Top + y, hole.Right + x, hole.Bottom + y));
    CombineRgn(region, region, cut.get(), RGN_DIFF);
  }
  return region;
}

}  // namespace skin
