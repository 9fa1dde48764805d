// The main window's handlers: start-up, the load events, the failure
// question, the status bar, the filter combo's drawing, the menu items and
// the other windows they open.
#include <algorithm>

#include "console/MainForm.h"
#include "console/Arrears.h"
#include "console/LogForm.h"
#include "console/Prefer.h"
#include "console/RestartSession.h"
#include "console/SettingsForm.h"
#include "console/SettingsStore.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "skin/engine/SkinnedDialogs.h"

namespace console {

// The creation handler calls this once and wires the four events onto whatever it returns, so a
// replacement connection needs no setup of its own.
std::unique_ptr<TTIConnections> TRoroDuroDeviDerudaForm::NewConnection() { return std::make_unique<TTIConnections>(); }

std::string TRoroDuroDeviDerudaForm::ProgramFolder() const { return ExecutableDir(); }

// Built afresh for each menu action; it dereferences the connection, which is why the three
// callers below test connection_ first.
TUserOperations TRoroDuroDeviDerudaForm::Operations() { return TUserOperations(*connection_, Settings(), this); }

void TRoroDuroDeviDerudaForm::FormCreate() {
  // ExeDir, AdminID, then the INI file and the registry.
  plat::GlobalFormatSettings().currencyFormat = 3;
  StartSettings(ProgramFolder());
  // "Position.xml" beside the program; read now, written when the window goes.
  AppXMLFileStorage->SetLocation(storage::flCustom);
  AppXMLFileStorage->SetFileName(plat::AnsiToWide(ProgramFolder()) + u"Position.xml");
  ConsoleSettings& s = Settings();
  // With NotAuth set no dialog is asked at all; otherwise only a cancelled dialog stops start-up,
  // and the timer, the connection and the user list are then never touched.
  if (!s.NotAuth && ShowConnectionDialog() == plat::mrCancel) {
    // Ends the program before anything is shown or the server is touched.
    plat::Application().SetShowMainForm(false);
    plat::Application().Terminate();
    return;
  }
  // Empties the user list before any load can add users to it.
  userList_->RestartDocument();

  // The handlers are set before Connect so that any event raised from Connect already reaches this
  // window; the admin ID and the old sessions file are given to the connection only afterwards.
  connection_ = NewConnection();
  connection_->OnUserData = [this](TTIConnections*, TParamData data) { UserDataReceived(data); };
  connection_->OnBeginUpdate = [this](TTIConnections*) { UsersBeginUpdate(); };
  connection_->OnEndUpdate = [this](TTIConnections*) { UsersEndUpdate(); };
  connection_->OnError = [this](TTIConnections*, uint8_t code, const std::string& msg) { ConnectionError(code, msg); };
  connection_->Connect(s.ServerName, s.ApiPassword);
  connection_->AdminID = s.AdminID;
  connection_->OldSessionsPath = s.ExeDir + "OldSessions.xml";

  LoadKeyboardLayoutW(L"00000419", KLF_ACTIVATE);
  // Runs here, once the connection exists, so the stored popup values reach it; earlier the guard
  // in ApplyPopupSettings would skip them.
  ApplyPopupSettings();
}

// Also called from the settings item; without a connection only the currency settings are applied.
void TRoroDuroDeviDerudaForm::ApplyPopupSettings() {
  const ConsoleSettings& s = Settings();
  if (connection_) {
    connection_->PopupEnabled = s.Popup;
    connection_->PopupMessage = s.PopupMess;
  }
  ApplyCurrencySettings();
}

void TRoroDuroDeviDerudaForm::FormShow() {
  UpdateMenuPermissions();
  StatusText = "Loading data...";
  RefreshStatusBar();
  // The first load is not started here but when PauseAtUpd fires, so the window is shown first;
  // mUpdateClick turns this timer off again.
  PauseAtUpd->SetEnabled(true);
  if (eFind->CanFocus()) eFind->SetFocus();
}

// After this, Connection() returns null and the guarded menu items do nothing.
void TRoroDuroDeviDerudaForm::FormDestroy() { connection_.reset(); }

void TRoroDuroDeviDerudaForm::UpdateMenuPermissions() {
  // One ChangePass flag governs both the change and the reset item, and every item of the column
  // header menu follows ColumnSettings.
  const ConsoleSettings& s = Settings();
  mAddMoney->SetEnabled(s.AddMoney);
  mChangePass->SetEnabled(s.ChangePass);
  mResetPass->SetEnabled(s.ChangePass);
  mRestartSession->SetEnabled(s.RestartSession);
  plat::TMenuItem* columns = LTRHederPopupMenu->Items();
  for (int i = 0; i < columns->Count(); ++i) columns->Items(i)->SetEnabled(s.ColumnSettings);
}

// ---- The failure question ----

void TRoroDuroDeviDerudaForm::ConnectionError(uint8_t, const std::string& msg) {
  // The error code is ignored; the message is converted from the system code page and followed by
  // the question.
  const std::u16string text = plat::AnsiToWide(msg) + u"\r\nВыйти из программы?";
  // Only Yes ends the program; No leaves the connection as it is and the console keeps running.
  if (skin::SkinnedMessageDlg(text, plat::mtError, plat::mbYes | plat::mbNo, 0) == plat::mrYes)
    plat::Application().Terminate();
}

// ---- Loading ----

void TRoroDuroDeviDerudaForm::UsersBeginUpdate() {
  plat::Screen().SetCursor(plat::crAppStart);
  // A server without users reports -1 as its last index; the gauge takes no
  // maximum below its minimum, so that load shows an empty range.
  xGauge->SetMaxValue(std::max(connection_->LastIndex, xGauge->MinValue()));
  xGauge->SetProgress(xGauge->MinValue());
  xGauge->SetVisible(true);
}

void TRoroDuroDeviDerudaForm::UserDataReceived(const TParamData& data) {
  xGauge->SetProgress(connection_->CurrentIndex);
  userList_->AddUser(data);
}

void TRoroDuroDeviDerudaForm::UsersEndUpdate() {
  // The rows are built once, after every AddUser of the load, and the user count is read only
  // then, so panel 0 shows the rows actually listed.
  userList_->FillUserList();
  xGauge->SetVisible(false);
  StatusText = "Loaded";
  UserCount = userList_->RowCount();
  plat::Screen().SetCursor(plat::crDefault);
  RefreshStatusBar();
}

void TRoroDuroDeviDerudaForm::mUpdateClick() {
  // A refresh before the first load's timer has run is that load: the
  // timer's load would add every user a second time.
  PauseAtUpd->SetEnabled(false);
  StatusText = "Loading data...";
  RefreshStatusBar();
  // Paints the bar now so that "Loading data..." is visible before the load runs.
  StatusBar_ns->Update();
  userList_->RestartDocument();
  connection_->LoadUsers();
  userList_->Rebuild();
  UserCount = userList_->RowCount();
  RefreshStatusBar();
}

// ---- Status bar and filter combo ----

std::string TRoroDuroDeviDerudaForm::StatusPanelText(int panel) const {
  // Example: with UserCount 42 panel 0 reads "Users: 42"; any other panel index gets StatusText.
  return panel == 0 ? "Users: " + std::to_string(UserCount) : StatusText;
}

void TRoroDuroDeviDerudaForm::RefreshStatusBar() {
  // The panel texts are not kept in the panels: DrawStatusPanel asks StatusPanelText for them, so
  // this empty update pair is enough to refresh them.
  StatusBar_ns->Panels().BeginUpdate();
  StatusBar_ns->Panels().EndUpdate();
}

void TRoroDuroDeviDerudaForm::DrawStatusPanel(plat::TStatusPanel* panel, const plat::TRect& rect) {
  const int index = panel->Index();
  plat::TCanvas& canvas = StatusBar_ns->Canvas();
  // Icon 4 for the users panel, 5 for the status panel; the text starts 21 pixels in, clear of the
  // icon.
  ilCombo->Draw(canvas, rect.Left + 1, rect.Top + 2, index == 0 ? 4 : 5);
  canvas.Font().SetColor(plat::RgbColor(86, 83, 96));
  canvas.Brush().SetStyle(plat::bsClear);
  canvas.TextOut(rect.Left + 21, rect.Top + 4, StatusPanelText(index));
}

void TRoroDuroDeviDerudaForm::DrawFilterItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state) {
  if (index < 0) return;
  plat::TCanvas& canvas = cbPFind->Canvas();
  const bool focused = (state & plat::odFocused) != 0;
  canvas.FillRect(rect);
  ilCombo->Draw(canvas, rect.Left, rect.Top, index, plat::dsNormal, plat::itImage, true);
  // The selected image is drawn over the normal one only for the focused item.
  if (focused) ilCombo->Draw(canvas, rect.Left, rect.Top, index, plat::dsSelected, plat::itImage, true);
  const std::string text = cbPFind->Items().Strings(index);
  const int left = rect.Left + ilCombo->Width() + 2;
  // The text's background and focus box are only as wide as the text plus 3 pixels, not the whole
  // row.
  const plat::TRect textRect = plat::Rect(left, rect.Top, left + canvas.TextWidth(text) + 3, rect.Bottom);
  canvas.FillRect(textRect);
  canvas.TextOut(left + 1, rect.Top + 2, text);
  if (focused) {
    canvas.DrawFocusRect(rect);
    canvas.DrawFocusRect(textRect);
  }
}

// ---- Menu items ----

void TRoroDuroDeviDerudaForm::mSettingsClick() {
  // The new settings are applied only when the settings window reports success, but the menu
  // permissions are refreshed either way.
  if (OpenSettingsBehindPassword()) {
    ApplyPopupSettings();
    LTR->Invalidate();
  }
  UpdateMenuPermissions();
}

void TRoroDuroDeviDerudaForm::mExitClick() { plat::Application().Terminate(); }

void TRoroDuroDeviDerudaForm::mShowHidePassClick() { userList_->ToggleShownPassword(); }

void TRoroDuroDeviDerudaForm::CopyToClipboardClick() { userList_->CopyLoginAndPassword(Handle()); }

void TRoroDuroDeviDerudaForm::mCopyAllClpBrdClick() { userList_->CopyAllUserData(Handle()); }

void TRoroDuroDeviDerudaForm::mAddMoneyClick() {
  // The focused row is redrawn only when the top-up reports success.
  if (connection_ && Operations().TopUp(userList_->FocusedUser())) userList_->RefreshFocusedRow();
}

void TRoroDuroDeviDerudaForm::mChangePassClick() {
  if (connection_ && Operations().ChangePassword(userList_->FocusedUser())) userList_->RefreshFocusedRow();
}

void TRoroDuroDeviDerudaForm::mResetPassClick() {
  if (connection_ && Operations().ResetPassword(userList_->FocusedUser())) userList_->RefreshFocusedRow();
}

// ---- Search and the only-online button ----

void TRoroDuroDeviDerudaForm::eFindChange() {
  // Turning the timer off and on again restarts its wait, so it runs once after the last change of
  // the search text.
  PausAftUpd->SetEnabled(false);
  userList_->Search(cbPFind->ItemIndex(), plat::WideToAnsi(eFind->Text()));
  PausAftUpd->SetEnabled(true);
}

void TRoroDuroDeviDerudaForm::eFindKeyDown(uint16_t key) {
  // Up or down in the search box moves the selection to the first row of the list.
  if (key == VK_UP || key == VK_DOWN) userList_->SelectFirstRow();
}

// ---- The other windows ----

void TRoroDuroDeviDerudaForm::mArrearsClick() { ShowArrearsWindow(this, ilCombo); }

void TRoroDuroDeviDerudaForm::mOperationsClick() { ShowLogWindow(this); }

void TRoroDuroDeviDerudaForm::mRestartSessionClick() {
  if (connection_) ShowRestartSessionDialog(this, *connection_);
}

void TRoroDuroDeviDerudaForm::mAboutClick() {
  // Made once and owned by this window, then shown again on every later click.
  if (!AboutBox) AboutBox = plat::NewForm<TAbout>(this);
  AboutBox->ShowModal();
}

void TRoroDuroDeviDerudaForm::sbtnShowOnlyOnlineClick() {
  userList_->Rebuild();
  PausAftUpd->SetEnabled(true);
}

}  // namespace console
