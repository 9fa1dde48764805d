// The form provider's side of an MDI frame: the MDI component of the frame
// form and the repaint of the frame when its client changes.
#include "platform/win/Form.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xMDIForm.h"
#include "skin/windows/xSkinProvider.h"

namespace skin {

TxSkinProvider* MDIParentProvider = nullptr;

bool TxSkinProvider::IsMDIFrame() const { return form_ && form_->FormStyle() == plat::fsMDIForm; }

void TxSkinProvider::SetMDIAdapter(bool on) {
  if (!on) {
    MDIForm.reset();
    return;
  }
  if (MDIForm) return;
  MDIParentProvider = this;
  MDIForm = std::make_unique<TxMDIForm>(this);
  MDIForm->Connect();
}

// Asked once, when the form first meets a loaded skin.
void TxSkinProvider::ConsiderMDIAdapter() {
  if (!mdiAdapterPending_) return;
  mdiAdapterPending_ = false;
  if (IsMDIFrame() && !(ComponentState() & plat::csDesigning)) SetMDIAdapter(true);
}

void TxSkinProvider::ReleaseMDIAdapter() {
  MDIForm.reset();
  if (MDIParentProvider == this) MDIParentProvider = nullptr;
}

void RedrawMDIParent() {
  TxSkinProvider* parent = MDIParentProvider;
  if (!parent) return;
  TxCommonData* data = parent->SkinData();
  data->SuspendPainting();
  if (parent->MDIForm) parent->MDIForm->RepaintFrame();
  data->CacheInvalid = true;
  parent->RequestFullRepaint();
  parent->ResetMenuLineCount();
  data->ResumePainting();
  plat::TCustomForm* form = parent->Form();
  if (!form || !form->HandleAllocated()) return;
  if (form->ClientHandle())
    RedrawWindow(form->ClientHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

}  // namespace skin
