// Message dialogs under Wine and Xvfb: captions, icons, buttons and layout of
// the dialog window, the button that closes it, Esc and Enter, the disabled
// owner, and the system's message box.
#include "platform/win/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/PumpMessages_test.h"
#include "platform/win/TestSupport_win.h"
#include "platform/win/Timer.h"

namespace plat {
namespace {

// Reads at most 255 characters, so it suits captions and short texts only.
std::u16string WindowText(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

std::u16string ClassOf(HWND window) {
  wchar_t buffer[64] = {};
  GetClassNameW(window, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Maps the child's screen rectangle into the parent's client coordinates; the RECT's two corners
// are the two points mapped.
RECT ClientRectIn(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Waits from a timer for a visible top-level window of the class (and
// caption, when given) and acts on it once.
class WhenShown {
 public:
  // The timer has no owner. The object must outlive the modal call, because the callback captures
  // this, and each test keeps it in scope around that call. The timer fires inside ShowModal's
  // loop, which dispatches the thread's other messages.
  WhenShown(const wchar_t* className, const wchar_t* caption, std::function<void(HWND)> action) : timer_(nullptr) {
    timer_.SetInterval(10);
    timer_.OnTimer = [this, className, caption, action](TPersistent*) {
      const HWND window = FindWindowW(className, caption);
      if (!window || !IsWindowVisible(window)) return;
      // Disabled before acting, so the action runs once even if it pumps messages.
      timer_.SetEnabled(false);
      found_ = window;
      action(window);
    };
  }
  HWND Found() const { return found_; }

 private:
  TTimer timer_;
  HWND found_ = nullptr;
};

// BM_CLICK makes the button send BN_CLICKED to the dialog as a user's click would, so Close has
// run when this returns.
void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Posting to the focused control sends the keys through IsDialogMessageW in the modal loop. The
// key-up lParam sets the previous-state and transition bits with a repeat count of 1.
void PostKey(UINT key) {
  const HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, key, 1);
  PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
}

TEST(MessageDialog, CaptionAndIconFollowTheType) {
  struct Case {
    TMsgDlgType type;
    const char16_t* caption;
    LPCWSTR icon;
  };
  const Case cases[] = {
      {mtWarning, u"Warning", IDI_WARNING},
      {mtError, u"Error", IDI_ERROR},
      {mtInformation, u"Information", IDI_INFORMATION},
      {mtConfirmation, u"Confirm", IDI_QUESTION},
      {mtCustom, u"", nullptr},
  };
  for (const Case& c : cases) {
    // The dialog is made but not shown, and is destroyed at the end of each pass.
    const auto dialog = CreateMessageDialog(u"Текст", c.type, mbOK);
    EXPECT_EQ(ClassOf(dialog->Handle()), u"TMessageForm");
    EXPECT_EQ(WindowText(dialog->Handle()), c.caption);
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
    if (c.icon) {
      ASSERT_NE(dialog->IconControl(), nullptr) << static_cast<int>(c.type);
      EXPECT_EQ(ClassOf(dialog->IconControl()), u"Static");
      EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog->IconControl(), STM_GETICON, 0, 0)),
                LoadIconW(nullptr, c.icon));
    } else {
      EXPECT_EQ(dialog->IconControl(), nullptr);
    }
    EXPECT_EQ(WindowText(dialog->MessageLabel()), u"Текст");
  }
}

TEST(MessageDialog, ButtonsTheirOrderTextsDefaultAndCancel) {
  struct Case {
    TMsgDlgButtons buttons;
    std::vector<std::u16string> texts;
    TModalResult defaultResult;
    TModalResult cancelResult;
  };
  // Cases with neither OK nor Yes make the first button the default. Those with no Cancel, No or
  // OK leave the cancel result at mrNone. The empty set gives OK.
  const Case cases[] = {
      {mbYes | mbNo, {u"&Yes", u"&No"}, mrYes, mrNo},
      {mbOK, {u"OK"}, mrOk, mrOk},
      {mbCancel | mbOK, {u"OK", u"Cancel"}, mrOk, mrCancel},
      {mbYes | mbNo | mbCancel, {u"&Yes", u"&No", u"Cancel"}, mrYes, mrCancel},
      {mbAbort | mbRetry | mbIgnore, {u"&Abort", u"&Retry", u"&Ignore"}, mrAbort, mrNone},
      {mbYesToAll | mbNoToAll | mbAll | mbHelp, {u"&All", u"N&o to All", u"Yes to &All", u"&Help"}, mrAll, mrNone},
      {0, {u"OK"}, mrOk, mrOk},
  };
  for (const Case& c : cases) {
    const auto dialog = CreateMessageDialog(u"?", mtConfirmation, c.buttons);
    ASSERT_EQ(dialog->Buttons().size(), c.texts.size()) << c.buttons;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      const HWND button = dialog->Buttons()[i];
      EXPECT_EQ(ClassOf(button), u"Button");
      EXPECT_EQ(WindowText(button), c.texts[i]);
      // The low four style bits hold the button type.
      const bool isDefault = (GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
      // Exactly one button is the default, and it is the one whose result is the default result.
      EXPECT_EQ(isDefault, button == dialog->Button(c.defaultResult)) << c.buttons << " " << i;
      // Each button ends left of where the next one starts.
      if (i > 0) {
        EXPECT_LT(ClientRectIn(dialog->Buttons()[i - 1], dialog->Handle()).right,
                  ClientRectIn(button, dialog->Handle()).left);
      }
    }
    EXPECT_EQ(dialog->DefaultResult(), c.defaultResult);
    EXPECT_EQ(dialog->CancelResult(), c.cancelResult);
  }
  const auto withHelp = CreateMessageDialog(u"?", mtInformation, mbOK | mbHelp);
  EXPECT_EQ(GetDlgCtrlID(withHelp->Button(mrNone)), kMessageDialogHelpId);
  EXPECT_EQ(GetDlgCtrlID(withHelp->Button(mrOk)), IDOK);
}

TEST(MessageDialog, IsSizedToItsText) {
  const auto small = CreateMessageDialog(u"Да?", mtConfirmation, mbYes | mbNo);
  // 120 letters in one word wrap at half the work-area width, making this dialog much wider than
  // the small one.
  const auto wide = CreateMessageDialog(std::u16string(120, u'Ж'), mtConfirmation, mbYes | mbNo);
  const auto tall = CreateMessageDialog(u"Первая строка\r\nВторая\r\nТретья\r\nЧетвёртая", mtConfirmation,
                                        mbYes | mbNo);
  RECT s{}, w{}, t{};
  GetClientRect(small->Handle(), &s);
  GetClientRect(wide->Handle(), &w);
  GetClientRect(tall->Handle(), &t);
  EXPECT_GT(w.right, s.right + 200);
  EXPECT_GT(t.bottom, s.bottom);
  const RECT oneLine = ClientRectIn(small->MessageLabel(), small->Handle());
  const RECT fourLines = ClientRectIn(tall->MessageLabel(), tall->Handle());
  // Each line is as tall as the one-line label, so four lines are exactly four times its height.
  EXPECT_EQ(fourLines.bottom - fourLines.top, 4 * (oneLine.bottom - oneLine.top));

  for (const TMessageForm* dialog : {small.get(), wide.get(), tall.get()}) {
    RECT client{};
    GetClientRect(dialog->Handle(), &client);
    const RECT label = ClientRectIn(dialog->MessageLabel(), dialog->Handle());
    // All three dialogs are mtConfirmation, so each one has an icon.
    const RECT icon = ClientRectIn(dialog->IconControl(), dialog->Handle());
    EXPECT_LE(icon.right, label.left);
    for (HWND button : dialog->Buttons()) {
      const RECT b = ClientRectIn(button, dialog->Handle());
      EXPECT_GE(b.left, 0);
      EXPECT_LE(b.right, client.right);
      EXPECT_LE(b.bottom, client.bottom);
      EXPECT_LE(label.bottom, b.top);
      EXPECT_LE(icon.bottom, b.top);
    }
  }
}

// Edges may touch.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST(MessageDialog, AVeryLongTextKeepsTheDialogAndItsButtonOnTheWorkArea) {
  std::u16string words;
  while (words.size() < 50000) words += u"слово ";
  std::u16string lines;
  while (lines.size() < 50000) lines += u"строка\r\n";
  const struct {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"words", words.substr(0, 50000)},
      {"one word", std::u16string(50000, u'Ж')},
      {"short lines", lines.substr(0, 50000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RECT work{}, box{}, button{}, text{};
    int shownLength = 0;
    WhenShown checker(L"TMessageForm", L"Error", [&](HWND dialog) {
      MONITORINFO monitor{};
      monitor.cbSize = sizeof(monitor);
      GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
      work = monitor.rcWork;
      GetWindowRect(dialog, &box);
      const HWND ok = GetDlgItem(dialog, IDOK);
      GetWindowRect(ok, &button);
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Only the text control holds 1000 or more characters.
        if (GetWindowTextLengthW(child) < 1000) continue;
        GetWindowRect(child, &text);
        shownLength = GetWindowTextLengthW(child);
      }
      Click(dialog, IDOK);
    });
    // mtError gives the "Error" caption that checker waits for.
    EXPECT_EQ(MessageDlg(c.text, mtError, mbOK, 0), mrOk);
    ASSERT_NE(checker.Found(), nullptr);
    EXPECT_TRUE(Inside(box, work)) << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    EXPECT_TRUE(Inside(button, box));
    EXPECT_TRUE(Inside(text, box));
    EXPECT_GT(button.bottom - button.top, 10);
    // Nothing of the text is lost: it scrolls.
    EXPECT_GE(shownLength, static_cast<int>(c.text.size()));
  }
}

TEST(MessageDialog, ReturnsTheResultOfTheClickedButton) {
  struct Case {
    TMsgDlgButtons buttons;
    int click;
    TModalResult expected;
  };
  const Case cases[] = {
      {mbYes | mbNo, IDNO, mrNo},
      {mbYes | mbNo, IDYES, mrYes},
      {mbOK | mbCancel, IDCANCEL, mrCancel},
      {mbYesToAll | mbNoToAll, mrNoToAll, mrNoToAll},
  };
  for (const Case& c : cases) {
    WhenShown clicker(L"TMessageForm", L"Confirm", [&](HWND dialog) { Click(dialog, c.click); });
    EXPECT_EQ(MessageDlg(u"Выйти из программы?", mtConfirmation, c.buttons, 0), c.expected);
    EXPECT_NE(clicker.Found(), nullptr);
  }
}

TEST(MessageDialog, HelpDoesNotCloseTheDialog) {
  int clicks = 0;
  TTimer timer(nullptr);
  timer.SetInterval(10);
  timer.OnTimer = [&](TPersistent*) {
    const HWND dialog = FindWindowW(L"TMessageForm", L"Information");
    if (!dialog || !IsWindowVisible(dialog)) return;
    // The timer stays enabled: Help is clicked twice and the dialog remains up, then the third
    // tick clicks OK.
    Click(dialog, ++clicks < 3 ? kMessageDialogHelpId : IDOK);
  };
  // The narrow overload; the help context 17 is ignored.
  EXPECT_EQ(MessageDlg("Справка", mtInformation, mbOK | mbHelp, 17), mrOk);
  EXPECT_EQ(clicks, 3);
}

TEST(MessageDialog, EscGivesTheCancelResultAndEnterTheDefault) {
  struct Case {
    TMsgDlgButtons buttons;
    UINT key;
    TModalResult expected;
  };
  // Esc follows the cancel order Cancel, No, OK. Enter follows the default order OK, Yes.
  const Case cases[] = {
      {mbYes | mbNo, VK_ESCAPE, mrNo},
      {mbYes | mbNo | mbCancel, VK_ESCAPE, mrCancel},
      {mbOK, VK_ESCAPE, mrOk},
      {mbYes | mbNo, VK_RETURN, mrYes},
      {mbOK | mbCancel, VK_RETURN, mrOk},
  };
  for (const Case& c : cases) {
    WhenShown presser(L"TMessageForm", L"Warning", [&](HWND) { PostKey(c.key); });
    EXPECT_EQ(MessageDlg(u"Ключ", mtWarning, c.buttons, 0), c.expected) << c.buttons << " " << c.key;
  }
}

TEST(MessageDialog, IsModalOverTheActiveWindow) {
  const HWND owner = CreateWindowExW(0, L"Static", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                     nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // The owner is activated so that GetActiveWindow in the dialog's constructor picks it.
  SetActiveWindow(owner);
  ASSERT_EQ(GetActiveWindow(), owner);
  bool ownerEnabledWhileShown = true;
  HWND ownerOfDialog = nullptr;
  WhenShown clicker(L"TMessageForm", L"Error", [&](HWND dialog) {
    ownerEnabledWhileShown = IsWindowEnabled(owner) != FALSE;
    ownerOfDialog = GetWindow(dialog, GW_OWNER);
    Click(dialog, IDOK);
  });
  EXPECT_EQ(MessageDlg("Ошибка", mtError, mbOK, 0), mrOk);
  EXPECT_FALSE(ownerEnabledWhileShown);
  EXPECT_EQ(ownerOfDialog, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST(MessageDialog, ShowMessageIsACustomDialogWithOneOkButton) {
  HWND shown = nullptr;
  size_t buttons = 0;
  bool hasIcon = false;
  // ShowMessage's dialog has an empty caption, which is the one matched here.
  WhenShown clicker(L"TMessageForm", L"", [&](HWND dialog) {
    shown = dialog;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == u"Button") ++buttons;
      if (ClassOf(child) == u"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) hasIcon = true;
    }
    Click(dialog, IDOK);
  });
  ShowMessage(u"Пароль пользователя [Пётр] успешно изменён");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(buttons, 1u);
  EXPECT_FALSE(hasIcon);
}

TEST(MessageDialog, AQuitMessageEndsItWithCancelAndIsPostedAgain) {
  // The quit is posted from inside the dialog's modal loop.
  WhenShown quitter(L"TMessageForm", L"Warning", [](HWND) { PostQuitMessage(3); });
  EXPECT_EQ(MessageDlg(u"…", mtWarning, mbYes | mbNo, 0), mrCancel);
  MSG msg{};
  // Removing the reposted WM_QUIT keeps it from ending a later test's loop.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(MessageBoxTest, ReturnsTheSystemBoxResult) {
  // "#32770" is the system's dialog class, which the message box uses; WM_COMMAND IDNO answers it
  // as the No button would.
  WhenShown answerer(L"#32770", L"Quorvenda", [](HWND box) { PostMessageW(box, WM_COMMAND, IDNO, 0); });
  EXPECT_EQ(MessageBox("Продолжить?", "Quorvenda", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_NE(answerer.Found(), nullptr);
}

// Under Wine the Cyrillic letters of the dialog font's stand-in paint wider
// than they measure, and a text box cut at the measured width lost the
// question mark that ends a question.
TEST(MessageDialog, TheLabelShowsAllOfItsTextsInk) {
  // Each text ends in a question mark, and they differ in length and in how many lines they wrap
  // to.
  const std::u16string texts[] = {
      u"База данных не сохранена! Вы действительно желаете закрыть окно без созранения базы данных?",
      u"Переносить остаток?",
      u"Сохранить?",
  };
  for (const std::u16string& text : texts) {
    test::LabelInk ink;
    WhenShown reader(L"TMessageForm", L"Warning", [&](HWND dialog) {
      // The warning's icon comes first, then the text.
      const HWND icon = FindWindowExW(dialog, nullptr, L"Static", nullptr);
      ink = test::InkOfLabel(FindWindowExW(dialog, icon, L"Static", nullptr));
      // mrNo doubles as the No button's id.
      Click(dialog, mrNo);
    });
    MessageDlg(text, mtWarning, mbYes | mbNo, 0);
    ASSERT_NE(reader.Found(), nullptr);
    const size_t length = text.size();
    // The ink starts inside the label, ends left of its right edge and above its bottom, and all
    // of it is drawn.
    EXPECT_GE(ink.whole.first, 0) << length;
    EXPECT_LT(ink.whole.last, ink.label.cx) << "the text's ink stays inside its label; text of " << length;
    EXPECT_LT(ink.whole.bottom, ink.label.cy) << "and all its lines; text of " << length;
    EXPECT_EQ(ink.shown.last, ink.whole.last) << "the label shows all of it; text of " << length;
  }
}

}  // namespace
}  // namespace plat
