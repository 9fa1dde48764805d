// The settings password prompt.
#include "console/PassSettingsF.h"

#include "console/SettingsFormKit_win.h"

namespace console {

using kit::Place;

TClass_PassSett::TClass_PassSett(plat::TComponent* owner) : plat::TForm(owner) {
  SetCaption(u"Пароль");
  SetPosition(plat::poScreenCenter);
  SetBorderStyle(plat::bsDialog);
  SetBounds(0, 0, 260, 140);
  edPass = Place<plat::TEdit>(this, this, 12, 28, 225, 22);
  edPass->SetPasswordChar(u'*');
  kit::LabelFor(this, edPass, u"Пароль");
  btnOK = Place<plat::TButton>(this, this, 76, 64, 75, 25, u"OK");
  btnOK->SetDefault(true);
  btnOK->SetModalResult(plat::mrOk);
  btnCancel = Place<plat::TButton>(this, this, 162, 64, 75, 25, u"Отмена");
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

TResultPassForm TClass_PassSett::Result() const {
  return TResultPassForm{kit::Narrow(edPass->Text()), ModalResult()};
}

TResultPassForm ShowSettingsPasswordDialog() {
  plat::ComponentPtr<TClass_PassSett> form(plat::NewForm<TClass_PassSett>(nullptr));
  form->ShowModal();
  return form->Result();
}

}  // namespace console
