/*
 * Keeps one wrapper on the MDI frame form's client window. The constructor fixes the form and
 * makes sure its handle exists. Connect builds the first wrapper. Each UpdateClientWnd call drops
 * the old wrapper before building a new one, and the destructor frees it.
 */
#include "skin/windows/xMDIForm.h"

#include "skin/engine/xCommonData.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zMDIWnd.h"

namespace skin {

TxMDIForm::TxMDIForm(TxSkinProvider* provider) : provider_(provider) {
  if (provider_ && provider_->Form()) {
    form_ = provider_->Form();
    form_->HandleNeeded();
  }
}

TxMDIForm::~TxMDIForm() { FreeClientWnd(); }

void TxMDIForm::Connect() {
  if (!provider_ || (provider_->ComponentState() & plat::csDesigning) || clientWnd_) return;
  UpdateClientWnd();
}

void TxMDIForm::UpdateClientWnd() {
  if (!provider_ || !provider_->SkinData()->IsSkinned(false)) {
    FreeClientWnd();
    return;
  }
  FreeClientWnd();
  // With no client window, the wrapper stays empty until a later call.
  if (!form_ || !form_->ClientHandle()) return;
  // The wrapper makes its own skin data; it lives and dies with it.
  clientWnd_ = TzMainWnd::Wrap<TzMDIWnd>(form_->ClientHandle(), nullptr, provider_->SkinData()->SkinManager(),
                                          "CHECKBOX", true);
  clientWnd_->Form = form_;
  clientWnd_->ProviderSkinData = provider_->SkinData();
  clientWnd_->Provider = provider_;
  // Frame, erase and all children are redrawn at once, so the client shows the new skin
  // immediately.
  RedrawWindow(form_->ClientHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TxMDIForm::FreeClientWnd() { clientWnd_.reset(); }

void TxMDIForm::RepaintFrame() {
  if (provider_) provider_->InvalidateNonClient();
}

}  // namespace skin
