// The write-off dialog.
#include "console/DiscardMoney.h"

#include "console/SettingsFormKit_win.h"
#include "platform/text/Format.h"

namespace console {

using kit::Place;

TClass_DiscardMoney::TClass_DiscardMoney(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Списание с долгового кошелька...");
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  SetBounds(0, 0, 270, 140);
  edSummDrd = Place<skin::TxEdit>(this, this, 12, 30, 238, 22);
  lSummDrd = kit::LabelFor(this, edSummDrd, u"Списать");
  btnOK = Place<skin::TxButton>(this, this, 94, 68, 75, 25, u"OK");
  btnOK->SetDefault(true);
  // Clicking OK ends ShowModal with mrOk, which Result passes on; Cancel likewise ends it with
  // mrCancel.
  btnOK->SetModalResult(plat::mrOk);
  btnCancel = Place<skin::TxButton>(this, this, 175, 68, 75, 25, u"Отмена");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(plat::mrCancel);
  // The default button takes Enter first; this covers an edit that sees it.
  edSummDrd->OnKeyPress = [this](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    // Zeroing the key keeps the edit from acting on the Enter itself once OK has handled it.
    key = 0;
    btnOK->Click();
  };
  // The amount takes the focus as the dialog appears, so the operator can type at once.
  OnShow = [this](plat::TPersistent*) { edSummDrd->SetFocus(); };
}

// Combines the modal result the dialog closed with and the amount text narrowed from the edit.
TDiscardMoneyResult TClass_DiscardMoney::Result() const {
  return DiscardMoneyResult(ModalResult(), kit::Narrow(edSummDrd->Text()));
}

TDiscardMoneyResult ShowDiscardDialog(plat::TComponent* owner, const std::string& userName) {
  plat::ComponentPtr<TClass_DiscardMoney> form(plat::NewForm<TClass_DiscardMoney>(owner));
  // Replaces the constructor's generic caption with one naming the user.
  form->SetCaption(kit::Wide(plat::Format(plat::Ansi(u8"Списание с кошелька [%s]"), {userName})));
  form->ShowModal();
  // Read while the form still lives; the ComponentPtr frees it, edit included, on return.
  return form->Result();
}

}  // namespace console
