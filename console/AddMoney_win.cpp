// The top-up dialog.
#include "console/AddMoney.h"

#include "console/Settings.h"
#include "console/SettingsFormKit_win.h"
#include "platform/text/Format.h"

namespace console {

using kit::Place;

// The dialog has a fixed size and is centred on its owner. OK and Отмена end the modal loop
// through their ModalResult values (mrOk and mrCancel), so they need no click handlers.
TClass_AddMoney::TClass_AddMoney(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Пополнение счёта");
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  SetBounds(0, 0, 270, 150);
  edSumm = Place<skin::TxEdit>(this, this, 12, 16, 170, 22);
  xLabel1 = Place<skin::TxLabel>(this, this, 190, 19, 60, 15, u"руб.");
  cbArrears = Place<skin::TxCheckBox>(this, this, 12, 48, 240, 20, u"Пополнение в долг");
  btnOK = Place<skin::TxButton>(this, this, 90, 80, 75, 25, u"OK");
  btnOK->SetDefault(true);
  btnOK->SetModalResult(plat::mrOk);
  btnCansel = Place<skin::TxButton>(this, this, 176, 80, 75, 25, u"Отмена");
  btnCansel->SetCancel(true);
  btnCansel->SetModalResult(plat::mrCancel);
  // The default button takes Enter first; this covers an edit that sees it.
  edSumm->OnKeyPress = [this](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    key = 0;
    btnOK->Click();
  };
  // The currency may have changed in the settings since start-up.
  OnShow = [this](plat::TPersistent*) {
    xLabel1->SetCaption(kit::Wide(Settings().CURRf));
    edSumm->SetFocus();
  };
}

// Called after ShowModal returns, so ModalResult is the closing button's value. The edit text is
// narrowed to the system code page that AddMoneyResult expects.
TAddMoneyResult TClass_AddMoney::Result() const {
  return AddMoneyResult(ModalResult(), kit::Narrow(edSumm->Text()), cbArrears->Checked());
}

TAddMoneyResult ShowAddMoneyDialog(plat::TComponent* owner, const std::string& userName) {
  // ComponentPtr holds the form for this call, and Result reads its controls before the function
  // returns.
  plat::ComponentPtr<TClass_AddMoney> form(plat::NewForm<TClass_AddMoney>(owner));
  form->SetCaption(kit::Wide(plat::Format(plat::Ansi(u8"Пополнение счёта [%s]"), {userName})));
  form->ShowModal();
  return form->Result();
}

}  // namespace console
