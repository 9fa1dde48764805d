// The new-password dialog.
#include "console/ChangePassF.h"

#include "console/SettingsFormKit_win.h"
#include "platform/text/Format.h"

namespace console {

using kit::Place;

TClass_ChangePass::TClass_ChangePass(plat::TComponent* owner) : plat::TForm(owner) {
  SetCaption(u"Пароль");
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  SetBounds(0, 0, 260, 140);
  edPass = Place<skin::TxEdit>(this, this, 12, 28, 225, 22);
  edPass->SetPasswordChar(u'*');
  kit::LabelFor(this, edPass, u"Пароль");
  btnOK = Place<skin::TxButton>(this, this, 76, 64, 75, 25, u"OK");
  btnOK->SetDefault(true);
  btnOK->SetModalResult(plat::mrOk);
  btnCancel = Place<skin::TxButton>(this, this, 162, 64, 75, 25, u"Отмена");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(plat::mrCancel);
  // The default button takes Enter first; this covers an edit that sees it.
  edPass->OnKeyPress = [this](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    key = 0;
    btnOK->Click();
  };
  OnShow = [this](plat::TPersistent*) { edPass->SetFocus(); };
}

TResultChangePassForm TClass_ChangePass::Result() const {
  return TResultChangePassForm{kit::Narrow(edPass->Text()), ModalResult()};
}

TResultChangePassForm ShowChangePassDialog(plat::TComponent* owner, const std::string& userName) {
  plat::ComponentPtr<TClass_ChangePass> form(plat::NewForm<TClass_ChangePass>(owner));
  form->SetCaption(kit::Wide(plat::Format("Change pass for [%s]", {userName})));
  form->ShowModal();
  return form->Result();
}

}  // namespace console
