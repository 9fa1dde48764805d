// The new-password dialog.
#include "console/ChangePassF.h"

#include "console/SettingsFormKit_win.h"
#include "platform/text/Format.h"

namespace console {

// The edit and buttons come from kit::BuildPasswordPrompt; the form keeps them so Result can read
// the edit after ShowModal.
TClass_ChangePass::TClass_ChangePass(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  const kit::PasswordPrompt prompt = kit::BuildPasswordPrompt(*this);
  edPass = prompt.edit;
  btnOK = prompt.ok;
  btnCancel = prompt.cancel;
}

TResultChangePassForm TClass_ChangePass::Result() const {
  // Pass holds the typed text narrowed to the system code page, whatever the modal result.
  return TResultChangePassForm{kit::Narrow(edPass->Text()), ModalResult()};
}

TResultChangePassForm ShowChangePassDialog(plat::TComponent* owner, const std::string& userName) {
  plat::ComponentPtr<TClass_ChangePass> form(plat::NewForm<TClass_ChangePass>(owner));
  // The caption is set after construction, and it names the user.
  form->SetCaption(kit::Wide(plat::Format("Change pass for [%s]", {userName})));
  form->ShowModal();
  return form->Result();
}

}  // namespace console
