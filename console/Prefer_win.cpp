// The full settings dialog and the settings menu's password gate.
#include "console/Prefer.h"

#include "console/PassSettingsF.h"
#include "console/SettingsFormKit_win.h"
#include "skin/engine/SkinnedDialogs.h"

namespace console {

using kit::Place;

namespace {

// Each sheet is owned by the page control's owner, which is the dialog, and joins the pages in the
// order the calls are made.
skin::TxTabSheet* AddPage(skin::TxPageControl* pages, const std::u16string& caption) {
  auto* page = new skin::TxTabSheet(pages->Owner());
  page->SetPageControl(pages);
  page->SetCaption(caption);
  return page;
}

}  // namespace

// The tabs are created before their Build methods fill them. Fill runs last, after every control
// it writes to exists.
TClass_Settings::TClass_Settings(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Настройки");
  SetPosition(plat::poScreenCenter);
  SetBorderStyle(plat::bsDialog);
  SetBounds(0, 0, 470, 520);
  pages = Place<skin::TxPageControl>(this, this, 6, 6, 450, 440);
  pages->SetMultiLine(true);
  btsettings = AddPage(pages, u"Настройки");
  tbPermission = AddPage(pages, u"Разрешения");
  tAdditional = AddPage(pages, u"Дополнительно");
  BuildSettingsTab();
  BuildPermissionTab();
  BuildAdditionalTab();

  btnOK = Place<skin::TxButton>(this, this, 290, 454, 75, 25, u"OK");
  btnOK->SetDefault(true);
  // OK and Cancel close the modal dialog with mrOk and mrCancel, which ShowSettingsDialog and the
  // close check below read.
  btnOK->SetModalResult(plat::mrOk);
  btnCancel = Place<skin::TxButton>(this, this, 376, 454, 75, 25, u"Отмена");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(plat::mrCancel);

  Fill();
  pages->SetActivePage(tAdditional);
  // Fill attaches cbPopup's click handler only after setting its state, so the group's enabled
  // state is first applied here.
  OnShow = [this](plat::TPersistent*) { UpdatePopupGroup(); };
  // A pop-up text the amount cannot be formatted into is not saved: the
  // top-ups after it would write the balance and then fail.
  OnCloseQuery = [this](plat::TPersistent*, bool& canClose) {
    // The check runs only on OK with the pop-up turned on. Cancel, or OK with it off, closes
    // without looking at the text.
    if (ModalResult() != plat::mrOk || !cbPopup->Checked()) return;
    if (PopupTextFormats(kit::Narrow(memPopupMess->Text()))) return;
    // Keeping the dialog open lets the user correct the text, which gets focus right after the
    // message.
    canClose = false;
    skin::SkinnedMessageDlg(u"Текст уведомления должен принимать сумму пополнения как %m.", plat::mtError,
                            plat::mbOK, 0);
    memPopupMess->SetFocus();
  };
}

void TClass_Settings::BuildSettingsTab() {
  auto* files = Place<skin::TxGroupBox>(this, btsettings, 8, 8, 425, 170, u"Сохранение файлов");
  xLabel1 = Place<skin::TxLabel>(this, files, 10, 18, 405, 44,
                                u"Если в сети несколько операторов, имеющих право пополнять баланс, то "
                                u"рекомендуется использовать общую базу данных, которую можно хранить на сервере.");
  xLabel1->SetAutoSize(false);
  xLabel1->SetWordWrap(true);
  fDataDBArrears = Place<skin::TxFilenameEdit>(this, files, 10, 84, 405, 22);
  fDataDBArrears->SetFilter(u"Quorvenda db (*.dba)|*.dba");
  kit::LabelFor(this, fDataDBArrears, u"База данных с долгами");
  fOpLog = Place<skin::TxFilenameEdit>(this, files, 10, 134, 405, 22);
  fOpLog->SetFilter(u"Quorvenda db (*.dbl)|*.dbl");
  kit::LabelFor(this, fOpLog, u"Лог операций");

  auto* api = Place<skin::TxGroupBox>(this, btsettings, 8, 184, 425, 140, u"API аутентификация");
  edServerName = Place<skin::TxEdit>(this, api, 10, 36, 405, 22);
  kit::LabelFor(this, edServerName, u"IP адрес или имя сервера");
  edPass = Place<skin::TxEdit>(this, api, 10, 82, 405, 22);
  edPass->SetPasswordChar(u'*');
  kit::LabelFor(this, edPass, u"API пароль");
  cbNotAuth = Place<skin::TxCheckBox>(this, api, 10, 110, 405, 20,
                                     u"Не показывать при старте диалог API аутентификации");

  auto* password = Place<skin::TxGroupBox>(this, btsettings, 8, 330, 425, 70, u"Пароль к настройкам");
  edPassSettings = Place<skin::TxEdit>(this, password, 10, 36, 405, 22);
  edPassSettings->SetPasswordChar(u'*');
  kit::LabelFor(this, edPassSettings, u"Пароль");
}

void TClass_Settings::BuildPermissionTab() {
  auto* group = Place<skin::TxGroupBox>(this, tbPermission, 8, 8, 425, 150, u"Основные разрешения");
  // Rows are 24 pixels apart: row 0 sits at y 22 and row 4 at y 118, inside the 150-high group.
  auto check = [&](int row, const std::u16string& caption) {
    return Place<skin::TxCheckBox>(this, group, 10, 22 + row * 24, 405, 20, caption);
  };
  cbAddMoney = check(0, u"Разрешить пополнять баланс");
  cbShowPass = check(1, u"Разрешить просматривать пароль");
  cbChangePass = check(2, u"Разрешить изменять пароль");
  cbRestartSession = check(3, u"Разрешить рестарт сессии");
  cbColumnSettings = check(4, u"Разрешить настравивать отображение столбцов");
}

void TClass_Settings::BuildAdditionalTab() {
  auto* reports = Place<skin::TxGroupBox>(this, tAdditional, 8, 8, 425, 50, u"Отчёты / биллинг");
  AddToJournal = Place<skin::TxCheckBox>(this, reports, 10, 22, 405, 20,
                                        u"Запись в файл журнала при проведении операций");

  // The check box sits on the group's caption, whose leading blanks leave it
  // room; it lives outside the group so that it stays enabled.
  gbPopup = Place<skin::TxGroupBox>(this, tAdditional, 8, 66, 425, 200,
                                   u"       Уведомление о пополнении баланса");
  cbPopup = Place<skin::TxCheckBox>(this, tAdditional, 16, 65, 16, 16);
  auto* limit = Place<skin::TxLabel>(this, gbPopup, 10, 20, 200, 15, u"(Не более 255)");
  memPopupMess = Place<skin::TxMemo>(this, gbPopup, 10, 38, 405, 120);
  limit->SetFocusControl(memPopupMess);
  edCountChars = Place<skin::TxEdit>(this, gbPopup, 10, 166, 60, 22);
  edCountChars->SetReadOnly(true);
  edCountChars->SetText(u"0");

  auto* currency = Place<skin::TxGroupBox>(this, tAdditional, 8, 274, 425, 70, u"Настройка отображения валюты");
  edCURRf = Place<skin::TxEdit>(this, currency, 10, 36, 120, 22);
  kit::LabelFor(this, edCURRf, u"Отображаемая валюта");
}

void TClass_Settings::Fill() {
  const ConsoleSettings& s = Settings();
  fDataDBArrears->SetFileName(kit::Wide(s.DataDBArrears));
  fOpLog->SetFileName(kit::Wide(s.OpLog));
  edServerName->SetText(kit::Wide(s.ServerName));
  // The stored API password is never shown. When one exists, the edit gets the placeholder
  // instead, and passEdited_ tells Choice whether the user typed something new.
  if (!s.ApiPassword.empty()) edPass->SetText(kPasswordPlaceholder);
  cbNotAuth->SetChecked(s.NotAuth);
  edPassSettings->SetText(kit::Wide(s.SettingsPassword));
  cbAddMoney->SetChecked(s.AddMoney);
  cbShowPass->SetChecked(s.ShowPass);
  cbChangePass->SetChecked(s.ChangePass);
  cbRestartSession->SetChecked(s.RestartSession);
  cbColumnSettings->SetChecked(s.ColumnSettings);
  AddToJournal->SetChecked(s.WriteJournal);
  cbPopup->SetChecked(s.Popup);
  memPopupMess->SetText(kit::Wide(s.PopupMess));
  edCURRf->SetText(kit::Wide(s.CURRf));
  UpdateCharCount();

  // The flag is reset and the change handlers are attached after all the SetText calls above, so
  // filling the controls counts as neither an edit nor a count update.
  passEdited_ = false;
  edPass->OnChange = [this](plat::TPersistent*) { passEdited_ = true; };
  cbPopup->OnClick = [this](plat::TPersistent*) { UpdatePopupGroup(); };
  // Every change, so that a paste with the mouse counts as well as a key.
  memPopupMess->OnChange = [this](plat::TPersistent*) { UpdateCharCount(); };
  memPopupMess->OnKeyUp = [this](plat::TPersistent*, uint16_t&, plat::TShiftState) { UpdateCharCount(); };
}

void TClass_Settings::UpdatePopupGroup() {
  const bool on = cbPopup->Checked();
  for (int i = 0; i < gbPopup->ControlCount(); ++i) gbPopup->Controls(i)->SetEnabled(on);
}

void TClass_Settings::UpdateCharCount() {
  // Writes the length of the memo's text, in decimal, into the read-only count box.
  edCountChars->SetText(kit::Wide(std::to_string(memPopupMess->Text().size())));
}

SettingsChoice TClass_Settings::Choice() const {
  SettingsChoice c;
  c.ModalResult = ModalResult();
  c.DataDBArrears = kit::Narrow(fDataDBArrears->FileName());
  c.OpLog = kit::Narrow(fOpLog->FileName());
  c.WriteJournal = AddToJournal->Checked();
  c.ServerName = kit::Narrow(edServerName->Text());
  c.Popup = cbPopup->Checked();
  c.PopupMess = kit::Narrow(memPopupMess->Text());
  c.CURRf = kit::Narrow(edCURRf->Text());
  c.PassEdited = passEdited_;
  // The API password is read only when the edit was changed, so an untouched placeholder never
  // reaches the saved choice.
  if (passEdited_) c.ApiPassword = kit::Narrow(edPass->Text());
  c.NotAuth = cbNotAuth->Checked();
  c.SettingsPassword = kit::Narrow(edPassSettings->Text());
  c.AddMoney = cbAddMoney->Checked();
  c.ShowPass = cbShowPass->Checked();
  c.ChangePass = cbChangePass->Checked();
  c.RestartSession = cbRestartSession->Checked();
  c.ColumnSettings = cbColumnSettings->Checked();
  return c;
}

int ShowSettingsDialog() {
  plat::ComponentPtr<TClass_Settings> form(plat::NewForm<TClass_Settings>(nullptr));
  const int result = form->ShowModal();
  // The choice is read before the form is released. The form is gone before SaveSettingsChoice
  // runs, and only an OK result is saved.
  const SettingsChoice choice = form->Choice();
  form.reset();
  if (result == plat::mrOk) SaveSettingsChoice(choice);
  return result;
}

bool OpenSettingsBehindPassword() {
  const std::string& stored = Settings().SettingsPassword;
  // An empty stored password skips the prompt. Otherwise the prompt's result must be accepted
  // before the dialog opens.
  if (!stored.empty() && !SettingsPasswordAccepted(ShowSettingsPasswordDialog(), stored)) return false;
  return ShowSettingsDialog() == plat::mrOk;
}

}  // namespace console
