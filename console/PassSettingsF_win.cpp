// The settings password prompt.
#include "console/PassSettingsF.h"

#include "console/SettingsFormKit_win.h"

namespace console {

// The layout comes from kit::BuildPasswordPrompt, and the form keeps its edit and buttons for
// Result.
TClass_PassSett::TClass_PassSett(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetPosition(plat::poScreenCenter);
  SetBorderStyle(plat::bsDialog);
  const kit::PasswordPrompt prompt = kit::BuildPasswordPrompt(*this);
  edPass = prompt.edit;
  btnOK = prompt.ok;
  btnCancel = prompt.cancel;
}

TResultPassForm TClass_PassSett::Result() const {
  return TResultPassForm{kit::Narrow(edPass->Text()), ModalResult()};
}

TResultPassForm ShowSettingsPasswordDialog() {
  // The form has no owner. ComponentPtr holds it, and Result is read after ShowModal returns,
  // while the form still exists.
  plat::ComponentPtr<TClass_PassSett> form(plat::NewForm<TClass_PassSett>(nullptr));
  form->ShowModal();
  return form->Result();
}

}  // namespace console
