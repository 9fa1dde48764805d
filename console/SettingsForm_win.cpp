// The connection dialog shown at start-up.
#include "console/SettingsForm.h"

#include "console/SettingsFormKit_win.h"

namespace console {

using kit::Place;

// Builds each control at fixed pixel bounds, fills the controls from the process-wide settings,
// then attaches handlers; OnChange is attached only after the placeholder text is set, so filling
// the form never counts as an edit.
TSettings::TSettings(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Подключение к серверу");
  SetPosition(plat::poDesktopCenter);
  SetBorderStyle(plat::bsDialog);
  SetBounds(0, 0, 330, 230);

  edServerName = Place<skin::TxEdit>(this, this, 12, 28, 300, 22);
  // LabelFor puts the label 16 pixels above its control, with the same left and width; here the
  // label is at top 12 and the edit at 28.
  kit::LabelFor(this, edServerName, u"IP адрес или имя сервера");
  edPass = Place<skin::TxEdit>(this, this, 12, 74, 300, 22);
  edPass->SetPasswordChar(u'*');
  kit::LabelFor(this, edPass, u"API пароль");
  cbSavePass = Place<skin::TxCheckBox>(this, this, 12, 104, 300, 20, u"Сохранить API пароль");
  cbSavePass->Font().SetStyle(plat::fsBold);
  cbHidePass = Place<skin::TxCheckBox>(this, this, 12, 128, 300, 20, u"Скрывать пароль за звёздочками");
  btnOK = Place<skin::TxButton>(this, this, 150, 162, 75, 25, u"OK");
  btnOK->SetModalResult(plat::mrOk);
  btnCancel = Place<skin::TxButton>(this, this, 236, 162, 75, 25, u"Cancel");
  btnCancel->SetModalResult(plat::mrCancel);

  // Creates the INI file when there is none; the values come from the
  // settings loaded at start-up.
  { IniFileScope scope; }
  const ConsoleSettings& s = Settings();
  edServerName->SetText(kit::Wide(s.ServerName));
  cbHidePass->SetChecked(s.ViewPassColum);
  // A stored password is never shown: the edit gets the placeholder instead, and saving stays
  // ticked.
  if (!s.ApiPassword.empty()) {
    edPass->SetText(kPasswordPlaceholder);
    cbSavePass->SetChecked(true);
  }
  passEdited_ = false;
  // Any change marks the password as edited, even deleting the placeholder.
  edPass->OnChange = [this](plat::TPersistent*) { passEdited_ = true; };

  // Enter moves focus to the next tab stop and is then swallowed.
  edServerName->OnKeyPress = [this](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    SelectNext(edServerName, true, true);
    key = 0;
  };
  // Enter in the password acts as OK, whose modal result closes the form with mrOk.
  edPass->OnKeyPress = [this](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    key = 0;
    btnOK->Click();
  };
  OnShow = [this](plat::TPersistent*) { SelectNext(edServerName, true, true); };
}

// Pass is copied only when edited, so an untouched placeholder never reaches the saved choice.
ConnectionChoice TSettings::Choice() const {
  ConnectionChoice choice;
  choice.ModalResult = ModalResult();
  choice.ServerName = kit::Narrow(edServerName->Text());
  choice.HidePass = cbHidePass->Checked();
  choice.SavePass = cbSavePass->Checked();
  choice.PassEdited = passEdited_;
  if (passEdited_) choice.Pass = kit::Narrow(edPass->Text());
  return choice;
}

int ShowConnectionDialog() {
  plat::ComponentPtr<TSettings> form(plat::NewForm<TSettings>(nullptr));
  const int result = form->ShowModal();
  // Choice is read before reset frees the form and its controls. The save runs afterwards, so
  // registry errors raise with the dialog already gone.
  const ConnectionChoice choice = form->Choice();
  form.reset();
  if (result == plat::mrOk) SaveConnectionChoice(choice);
  return result;
}

}  // namespace console
