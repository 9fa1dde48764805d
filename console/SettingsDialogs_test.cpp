// The settings dialogs driven as an operator would: texts typed into their
// controls, OK and Cancel clicked with BM_CLICK, and what they store and
// return afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/DialogDriver_win.h"
#include "platform/win/Timer.h"
#include "console/PassSettingsF.h"
#include "console/PasswordCodec.h"
#include "console/Prefer.h"
#include "console/SettingsForm.h"
#include "console/SettingsStoreTestSupport.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "platform/win/Screen.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

using plat::test::PumpPending;
using plat::test::PumpUntil;

using test::Click;
using test::FormDriver;
using test::PostKey;

// Each test gets a SettingsSandbox; the tests expect its Dir() as the folder of the default file
// paths, and they read the INI file back from there.
class SettingsDialogsTest : public plat::test::WinTest {
 protected:
  test::SettingsSandbox sandbox_;

  // Reads the raw value under HKEY_LOCAL_MACHINE SYSTEM\DOZO. "<missing>" is returned when the key
  // cannot be opened or the value is absent, which keeps a removed value apart from a stored empty
  // string.
  static std::string StoredCode(const char* name) {
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kSettingsRegKey) || !reg.ValueExists(name)) return "<missing>";
    return reg.ReadString(name);
  }
};

// Every case starts from the same state: "stored" in memory and, encoded, in the registry. In case
// three the operator types "typed", unchecks cbSavePass and clicks OK, so the registry value is
// removed while ApiPassword is "typed" for this run only. In the Cancel case the dialog returns 2
// and nothing changes.
TEST_F(SettingsDialogsTest, ConnectionDialogKeepsAStoredPasswordBehindThePlaceholder) {
  const struct {
    bool type;            // the operator types a new password
    bool keep;            // cbSavePass checked at OK
    bool ok;
    int result;
    std::string storedAfter;    // "DataSet" decoded, or "<missing>"
    std::string passwordAfter;  // ApiPassword of this run
  } cases[] = {
      {false, true, true, 1, "stored", "stored"},
      {true, true, true, 1, "typed", "typed"},
      {true, false, true, 1, "<missing>", "typed"},
      {false, false, true, 1, "<missing>", "stored"},
      {true, true, false, 2, "stored", "stored"},
  };
  for (const auto& c : cases) {
    Settings().ServerName = "old-server";
    Settings().ViewPassColum = false;
    Settings().ApiPassword = "stored";
    {
      plat::TRegistry reg;
      reg.SetRootKey(HKEY_LOCAL_MACHINE);
      ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
      reg.WriteString("DataSet", EncodePassword("stored"));
    }
    bool sawPlaceholder = false;
    // Runs on the form the call below shows. It first records the starting state, where a stored
    // password shows as the placeholder with cbSavePass checked, and then edits the fields and
    // clicks a button.
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TSettings*>(form);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->Caption(), u"Подключение к серверу");
      EXPECT_EQ(dialog->edServerName->Text(), u"old-server");
      sawPlaceholder = dialog->edPass->Text() == u"gewf kop :)" && dialog->cbSavePass->Checked();
      EXPECT_FALSE(dialog->PassEdited());
      EXPECT_EQ(dialog->ActiveControl(), dialog->edPass) << "the focus starts on the password";
      dialog->edServerName->SetText(u"10.1.1.1");
      if (c.type) dialog->edPass->SetText(u"typed");
      dialog->cbSavePass->SetChecked(c.keep);
      dialog->cbHidePass->SetChecked(true);
      Click(c.ok ? dialog->btnOK : dialog->btnCancel);
    });
    EXPECT_EQ(ShowConnectionDialog(), c.result);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_TRUE(sawPlaceholder);
    const std::string stored = StoredCode("DataSet");
    // DecodePassword runs only on a value that exists, so the "<missing>" marker is compared as it
    // is.
    EXPECT_EQ(stored == "<missing>" ? stored : DecodePassword(stored), c.storedAfter);
    EXPECT_EQ(Settings().ApiPassword, c.passwordAfter);
    EXPECT_EQ(Settings().ServerName, c.ok ? "10.1.1.1" : "old-server");
    // cbHidePass was checked at 554, and only OK stores it as ViewPassColum.
    EXPECT_EQ(Settings().ViewPassColum, c.ok);
  }
  Settings() = DefaultSettings(sandbox_.Dir());
  LoadSettings();
  EXPECT_EQ(Settings().ServerName, "10.1.1.1") << "OK wrote the INI file";
}

// The form is built directly, not shown through ShowConnectionDialog. With no password stored, the
// edit is empty and cbSavePass is unchecked.
TEST_F(SettingsDialogsTest, ConnectionDialogEnterMovesOnThenConfirms) {
  TSettings* dialog = MakeForm<TSettings>();
  EXPECT_TRUE(std::filesystem::exists(IniFilePath())) << "the dialog creates a missing INI file";
  EXPECT_TRUE(dialog->edPass->Text().empty()) << "no stored password, no placeholder";
  EXPECT_FALSE(dialog->cbSavePass->Checked());
  // Enter on the server edit must move the focus on. OnEnter of edPass acts only on its first call
  // because serverAfterEnter is then set, and its own Enter confirms the dialog.
  dialog->OnActivate = [&](plat::TPersistent*) {
    dialog->edServerName->SetFocus();
    PostKey(*dialog->edServerName, VK_RETURN);
  };
  std::u16string serverAfterEnter;
  dialog->edPass->OnEnter = [&](plat::TPersistent*) {
    if (!serverAfterEnter.empty()) return;
    serverAfterEnter = dialog->edServerName->Text();
    dialog->edPass->SetText(u"p@ss");
    PostKey(*dialog->edPass, VK_RETURN);
  };
  EXPECT_EQ(dialog->ShowModal(), plat::mrOk);
  // "Server" is DefaultSettings' server name, unchanged, so the Enter added no line break to the
  // text.
  EXPECT_EQ(serverAfterEnter, u"Server") << "Enter moved on without typing a line break";
  const ConnectionChoice choice = dialog->Choice();
  EXPECT_EQ(choice.ModalResult, 1);
  EXPECT_TRUE(choice.PassEdited);
  EXPECT_EQ(choice.Pass, "p@ss");
  EXPECT_EQ(choice.ServerName, "Server");
}

// Cyrillic text comes back as system code page bytes. Cancel still returns the typed text, only
// with ModalResult 2, and an empty text with OK returns "" and 1.
TEST_F(SettingsDialogsTest, PasswordPromptReturnsTheTypedTextInTheSystemCodePage) {
  const struct {
    std::u16string typed;
    bool ok;
    TResultPassForm expected;
  } cases[] = {
      {u"Пароль1", true, {plat::Ansi(u8"Пароль1"), 1}},
      {u"", true, {"", 1}},
      {u"abc", false, {"abc", 2}},
  };
  for (const auto& c : cases) {
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* prompt = dynamic_cast<TClass_PassSett*>(form);
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->Caption(), u"Пароль");
      EXPECT_EQ(prompt->btnCancel->Caption(), u"Отмена");
      prompt->edPass->SetText(c.typed);
      Click(c.ok ? prompt->btnOK : prompt->btnCancel);
    });
    const TResultPassForm answer = ShowSettingsPasswordDialog();
    EXPECT_EQ(answer.ModalResult, c.expected.ModalResult);
    EXPECT_EQ(answer.Pass, c.expected.Pass);
  }
}

// With no stored password only the settings dialog shows (one form). With the right password both
// the prompt and the settings dialog show (two). A wrong letter case, or Cancel, shows only the
// prompt and the settings stay closed.
TEST_F(SettingsDialogsTest, SettingsPasswordGatesTheSettingsDialog) {
  const struct {
    std::string stored;
    std::u16string typed;  // empty: no prompt expected
    bool promptOk;
    int formsShown;
    bool opened;
  } cases[] = {
      {"", u"", false, 1, true},
      {"Tajna", u"Tajna", true, 2, true},
      {"Tajna", u"tajna", true, 1, false},   // letter case counts
      {"Tajna", u"Tajna", false, 1, false},  // Cancel
  };
  for (const auto& c : cases) {
    Settings().SettingsPassword = c.stored;
    FormDriver driver([&](plat::TCustomForm* form) {
      // Two kinds of form can appear one after another, so the callback picks its action by the
      // form's type.
      if (auto* prompt = dynamic_cast<TClass_PassSett*>(form)) {
        prompt->edPass->SetText(c.typed);
        Click(c.promptOk ? prompt->btnOK : prompt->btnCancel);
      } else if (auto* settings = dynamic_cast<TClass_Settings*>(form)) {
        Click(settings->btnOK);
      }
    });
    EXPECT_EQ(OpenSettingsBehindPassword(), c.opened) << plat::WideToAnsi(c.typed);
    EXPECT_EQ(driver.Count(), c.formsShown);
    if (c.opened) {
      EXPECT_EQ(Settings().SettingsPassword, c.stored) << "OK keeps the password the dialog showed";
    }
  }
}

// edCountChars shows 13, the character count of "Ваш баланс %m". With Popup off, the pop-up
// controls are disabled once the form is shown.
TEST_F(SettingsDialogsTest, SettingsDialogShowsTheSettingsAndOpensOnTheAdditionalTab) {
  Settings().ApiPassword = "x";
  Settings().Popup = false;
  Settings().PopupMess = plat::Ansi(u8"Ваш баланс %m");
  TClass_Settings* dialog = MakeForm<TClass_Settings>();
  EXPECT_EQ(dialog->Caption(), u"Настройки");
  EXPECT_EQ(dialog->pages->ActivePage(), dialog->tAdditional);
  EXPECT_EQ(dialog->tAdditional->Caption(), u"Дополнительно");
  EXPECT_EQ(dialog->fDataDBArrears->FileName(), plat::AnsiToWide(sandbox_.Dir() + "Arrears.dba"));
  EXPECT_EQ(dialog->fOpLog->Filter(), u"Quorvenda db (*.dbl)|*.dbl");
  EXPECT_EQ(dialog->edPass->Text(), u"gewf kop :)");
  EXPECT_FALSE(dialog->PassEdited());
  EXPECT_EQ(dialog->edCountChars->Text(), u"13");
  EXPECT_EQ(dialog->cbColumnSettings->Caption(), u"Разрешить настравивать отображение столбцов");

  dialog->Show();
  PumpPending();
  EXPECT_FALSE(dialog->memPopupMess->Enabled()) << "the pop-up group follows cbPopup on showing";
  EXPECT_FALSE(dialog->edCountChars->Enabled());
  EXPECT_TRUE(dialog->cbPopup->Enabled());
  // A real BM_CLICK toggles cbPopup, and the dialog's own handler enables the group.
  SendMessageW(dialog->cbPopup->Handle(), BM_CLICK, 0, 0);
  PumpPending();
  EXPECT_TRUE(dialog->cbPopup->Checked());
  EXPECT_TRUE(dialog->memPopupMess->Enabled());
  EXPECT_TRUE(dialog->edCountChars->Enabled());

  // 300 characters give a count of 300: no length limit cuts the memo.
  dialog->memPopupMess->SetText(std::u16string(300, u'ж'));
  PumpPending();
  EXPECT_EQ(dialog->edCountChars->Text(), u"300") << "the counter follows and nothing limits the text";
}

// The emptied edPassSettings stores an empty value ("" and not "<missing>"). edPass keeps the
// placeholder, so ApiPassword stays "api-old".
TEST_F(SettingsDialogsTest, SettingsDialogOkSavesAndReopeningShowsTheNewValues) {
  Settings().SettingsPassword = "old";
  Settings().ApiPassword = "api-old";
  FormDriver driver([&](plat::TCustomForm* form) {
    auto* d = dynamic_cast<TClass_Settings*>(form);
    ASSERT_NE(d, nullptr);
    d->fOpLog->SetFileName(plat::AnsiToWide(sandbox_.Dir() + "ops.dbl"));
    d->edServerName->SetText(u"billing");
    d->edPassSettings->SetText(u"");
    d->cbAddMoney->SetChecked(false);
    d->cbNotAuth->SetChecked(true);
    d->AddToJournal->SetChecked(false);
    d->edCURRf->SetText(u"грн");
    Click(d->btnOK);
  });
  EXPECT_EQ(ShowSettingsDialog(), plat::mrOk);
  EXPECT_EQ(Settings().ServerName, "billing");
  EXPECT_TRUE(Settings().SettingsPassword.empty()) << "a cleared password removes it";
  EXPECT_EQ(StoredCode("PassSettings"), "");
  EXPECT_EQ(Settings().ApiPassword, "api-old") << "the placeholder was not edited";
  EXPECT_EQ(Settings().CURRf, plat::Ansi(u8"грн"));
  EXPECT_FALSE(Settings().AddMoney);

  // Reloading from the sandbox and opening a fresh dialog proves that OK wrote each value to the
  // INI file or the registry, not just to memory.
  Settings() = DefaultSettings(sandbox_.Dir());
  LoadSettings();
  TClass_Settings* again = MakeForm<TClass_Settings>();
  EXPECT_EQ(again->fOpLog->FileName(), plat::AnsiToWide(sandbox_.Dir() + "ops.dbl"));
  EXPECT_EQ(again->edServerName->Text(), u"billing");
  EXPECT_FALSE(again->cbAddMoney->Checked());
  EXPECT_TRUE(again->cbNotAuth->Checked());
  EXPECT_FALSE(again->AddToJournal->Checked());
  EXPECT_EQ(again->edCURRf->Text(), u"грн");
  EXPECT_TRUE(again->edPassSettings->Text().empty());
}

// "%d" fails with the float amount, so OK brings up a message box. The timer polls every 10 ms for
// the visible box, closes it, mends the text and clicks OK again.
TEST_F(SettingsDialogsTest, APopupTextTheAmountCannotBeFormattedIntoIsRefusedOnOk) {
  Settings().PopupMess = plat::Ansi(u8"Ваш баланс %m");
  TClass_Settings* dialog = nullptr;
  FormDriver driver([&](plat::TCustomForm* form) {
    auto* d = dynamic_cast<TClass_Settings*>(form);
    // The message box also goes through the driver. Only the first TClass_Settings is captured and
    // driven.
    if (!d || dialog) return;
    dialog = d;
    d->cbPopup->SetChecked(true);
    d->memPopupMess->SetText(u"Пополнено на %d руб.");
    Click(d->btnOK);
  });
  // The refusal is a message box over the dialog, which stays open: the
  // operator closes the box, mends the text and confirms again.
  int refusals = 0;
  plat::TTimer watcher(nullptr);
  watcher.SetInterval(10);
  watcher.OnTimer = [&](plat::TPersistent*) {
    const HWND box = FindWindowW(L"TMessageForm", nullptr);
    if (!box || !IsWindowVisible(box) || !dialog) return;
    // The timer is stopped first, so the box opened by a second refusal would not be handled again
    // and refusals would stay above 1.
    watcher.SetEnabled(false);
    ++refusals;
    PostMessageW(box, WM_CLOSE, 0, 0);
    dialog->memPopupMess->SetText(u"Пополнено на %m");
    Click(dialog->btnOK);
  };
  EXPECT_EQ(ShowSettingsDialog(), plat::mrOk);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(Settings().PopupMess, plat::Ansi(u8"Пополнено на %m")) << "only the text that formats is saved";
  EXPECT_TRUE(Settings().Popup);
}

// A left click of the mouse at a screen point, through the system's input.
void MouseClickAt(POINT at) {
  // SendInput goes to whatever window is under the cursor, so the dialog must be in the foreground
  // and its switch must not be covered.
  SetCursorPos(at.x, at.y);
  INPUT clicks[2]{};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof(INPUT));
}

// Popup starts on, so the first click unchecks it and the second checks it again. PumpUntil waits
// up to 3000 ms because the system input arrives asynchronously.
TEST_F(SettingsDialogsTest, ThePopupSwitchOnTheGroupCaptionIsSeenAndClickedWithTheMouse) {
  Settings().Popup = true;
  TClass_Settings* dialog = MakeForm<TClass_Settings>();
  dialog->Show();
  SetForegroundWindow(dialog->Handle());
  PumpPending();
  const HWND box = dialog->cbPopup->Handle();
  ASSERT_TRUE(IsWindowVisible(box));
  RECT r{};
  GetWindowRect(box, &r);
  EXPECT_GE(r.right - r.left, 13) << "wide enough for its box";
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  // WindowFromPoint returns the topmost child window at the point, so a sibling lying over the
  // switch would fail this check.
  EXPECT_EQ(WindowFromPoint(centre), box) << "nothing lies over it";

  for (const bool expected : {false, true}) {
    MouseClickAt(centre);
    EXPECT_TRUE(PumpUntil([&] { return dialog->cbPopup->Checked() == expected; }, 3000));
    EXPECT_EQ(dialog->memPopupMess->Enabled(), expected) << "the group follows the switch";
    // Checks the real window state as well as the control's Enabled flag.
    EXPECT_EQ(IsWindowEnabled(dialog->memPopupMess->Handle()) != FALSE, expected);
  }
}

// Nothing set ApiPassword in this test, so it stays empty. The "lost" typed into edPass is not
// applied, and no settings password is written.
TEST_F(SettingsDialogsTest, SettingsDialogCancelChangesNothing) {
  Settings().ServerName = "keep";
  FormDriver driver([&](plat::TCustomForm* form) {
    auto* d = dynamic_cast<TClass_Settings*>(form);
    ASSERT_NE(d, nullptr);
    d->edServerName->SetText(u"lost");
    d->edPass->SetText(u"lost");
    Click(d->btnCancel);
  });
  EXPECT_EQ(ShowSettingsDialog(), plat::mrCancel);
  EXPECT_EQ(Settings().ServerName, "keep");
  EXPECT_TRUE(Settings().ApiPassword.empty());
  EXPECT_EQ(StoredCode("PassSettings"), "<missing>");
}

}  // namespace
}  // namespace console
