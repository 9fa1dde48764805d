// The top-up and new-password dialogs under Wine and Xvfb, shown modally and
// answered with typed characters, Enter, Escape and mouse clicks.
#include <gtest/gtest.h>

#include <string>

#include "console/AddMoney.h"
#include "console/ChangePassF.h"
#include "console/DialogDriver_win.h"
#include "console/Settings.h"
#include "platform/core/FormatSettings.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

using namespace console::test;

// Each test runs with ',' as the decimal separator, which the top-up cases depend on. The currency
// string is saved here and put back in TearDown, because the top-up test changes it.
class UserDialogsTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    plat::GlobalFormatSettings().decimalSeparator = ',';
    savedCurrency_ = Settings().CURRf;
  }
  void TearDown() override {
    Settings().CURRf = savedCurrency_;
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when errors_ holds at least one entry.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    WinTest::TearDown();
  }

  // The user name is stored in the ANSI code page; the captions come back as UTF-16 with the
  // Cyrillic intact.
  const std::string user_ = plat::Ansi(u8"Пётр Иванов");

 private:
  plat::FormatSettingsGuard format_;
  std::string savedCurrency_;
};

enum class Answer { kEnter, kEscape, kClickOk, kClickCancel };

// Keys go to the edit that has the focus, and clicks go to the buttons, so each answer reaches the
// dialog the way a user would give it.
void Give(Answer answer, plat::TWinControl& edit, plat::TWinControl& ok, plat::TWinControl& cancel) {
  switch (answer) {
    case Answer::kEnter: PostKey(edit, VK_RETURN); break;
    case Answer::kEscape: PostKey(edit, VK_ESCAPE); break;
    case Answer::kClickOk: ClickWithMouse(ok); break;
    case Answer::kClickCancel: ClickWithMouse(cancel); break;
  }
}

TEST_F(UserDialogsTest, TopUpDialogReturnsTheTypedAmountOrACancel) {
  const struct {
    std::u16string typed;
    bool credit;  // the box clicked with the mouse
    Answer answer;
    // A modal result of 1 means accepted and 2 means not. Text that is no number ("abc", empty, or
    // "12.5" under a comma locale) also ends with 2 and a sum of 0. Escape and Cancel keep the
    // typed 75 in Sum.
    int32_t modal;
    long double sum;
  } cases[] = {
      {u"150", false, Answer::kEnter, 1, 150},
      {u"12,5", true, Answer::kClickOk, 1, 12.5L},
      {u"-50", true, Answer::kEnter, 1, -50},
      {u"abc", false, Answer::kClickOk, 2, 0},
      {u"", true, Answer::kEnter, 2, 0},
      {u"12.5", false, Answer::kEnter, 2, 0},  // not the locale's separator
      {u"75", false, Answer::kEscape, 2, 75},
      {u"75", true, Answer::kClickCancel, 2, 75},
  };
  // The currency is set before each show; the label is expected to read it when the dialog opens.
  Settings().CURRf = plat::Ansi(u8"грн.");
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToAnsi(c.typed) + (c.credit ? " on credit" : ""));
    int okClicks = 0;
    std::u16string caption, currency, textAtClose;
    // This callback runs on the shown dialog. It records what it sees, swaps in counting handlers,
    // then types the text, optionally ticks the box, and answers.
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TClass_AddMoney*>(form);
      ASSERT_NE(dialog, nullptr);
      caption = dialog->Caption();
      currency = dialog->xLabel1->Caption();
      EXPECT_EQ(dialog->ActiveControl(), dialog->edSumm);
      EXPECT_FALSE(dialog->cbArrears->Checked());
      // Replacing OnClick only counts presses. The expected modal result of 1 still follows from
      // the OK answer alone.
      dialog->btnOK->OnClick = [&](plat::TPersistent*) { ++okClicks; };
      dialog->OnClose = [&, dialog](plat::TPersistent*, plat::TCloseAction&) { textAtClose = dialog->edSumm->Text(); };
      TypeText(*dialog->edSumm, c.typed);
      if (c.credit) ClickWithMouse(*dialog->cbArrears);
      Give(c.answer, *dialog->edSumm, *dialog->btnOK, *dialog->btnCansel);
    });
    const TAddMoneyResult result = ShowAddMoneyDialog(nullptr, user_);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(caption, u"Пополнение счёта [Пётр Иванов]");
    EXPECT_EQ(currency, u"грн.") << "the currency string of now";
    EXPECT_EQ(result.ModalResult, c.modal);
    EXPECT_EQ(result.Sum, c.sum);
    // OnCredit follows the checkbox even when the dialog is cancelled.
    EXPECT_EQ(result.OnCredit, c.credit);
    // Enter counts as one press of OK, just as a mouse click on OK does.
    const bool okPressed = c.answer == Answer::kEnter || c.answer == Answer::kClickOk;
    EXPECT_EQ(okClicks, okPressed ? 1 : 0) << "Enter clicks OK once";
    EXPECT_EQ(textAtClose, c.typed) << "the Enter key press is swallowed";
  }
}

// Pass is expected to be the typed text in the ANSI code page whatever the answer, including
// Escape and Cancel. An empty password still closes with 1.
TEST_F(UserDialogsTest, ChangePassDialogMasksThePasswordAndReturnsItInTheSystemCodePage) {
  const struct {
    std::u16string typed;
    Answer answer;
    int32_t modal;
  } cases[] = {
      {u"Новый-1", Answer::kEnter, 1},
      {u"abc", Answer::kClickOk, 1},
      {u"", Answer::kEnter, 1},  // an empty password is sent as it is
      {u"abc", Answer::kEscape, 2},
      {u"abc", Answer::kClickCancel, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToAnsi(c.typed));
    int okClicks = 0;
    std::u16string caption;
    wchar_t mask = 0;
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TClass_ChangePass*>(form);
      ASSERT_NE(dialog, nullptr);
      caption = dialog->Caption();
      // The mask is read from the edit window itself through EM_GETPASSWORDCHAR, not from a
      // property.
      mask = static_cast<wchar_t>(SendMessageW(dialog->edPass->Handle(), EM_GETPASSWORDCHAR, 0, 0));
      EXPECT_EQ(dialog->ActiveControl(), dialog->edPass);
      EXPECT_EQ(dialog->btnCancel->Caption(), u"Отмена");
      dialog->btnOK->OnClick = [&](plat::TPersistent*) { ++okClicks; };
      TypeText(*dialog->edPass, c.typed);
      Give(c.answer, *dialog->edPass, *dialog->btnOK, *dialog->btnCancel);
    });
    const TResultChangePassForm result = ShowChangePassDialog(nullptr, user_);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(caption, u"Change pass for [Пётр Иванов]");
    EXPECT_EQ(mask, L'*');
    EXPECT_EQ(result.ModalResult, c.modal);
    EXPECT_EQ(result.Pass, plat::WideToAnsi(c.typed));
    EXPECT_EQ(okClicks, c.modal == 1 ? 1 : 0);
  }
}

TEST_F(UserDialogsTest, BothDialogsHaveASingleBorderWithOnlyTheSystemMenuCentredOnTheirOwner) {
  plat::TForm* owner = MakeForm();
  // The owner's centre is at (300 + 300, 200 + 250) = (600, 450). Each dialog's centre must fall
  // within 2 pixels of it.
  owner->SetBounds(300, 200, 600, 500);
  owner->Show();
  const auto check = [&](plat::TCustomForm* form) {
    const LONG style = GetWindowLongW(form->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    RECT r{};
    GetWindowRect(form->Handle(), &r);
    EXPECT_NEAR((r.left + r.right) / 2, 300 + 600 / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, 200 + 500 / 2, 2);
    EXPECT_FALSE(IsWindowEnabled(owner->Handle())) << "modal over the owner";
  };
  {
    FormDriver driver([&](plat::TCustomForm* form) {
      // The driver also sees the owner when it is shown; only the dialog is checked and dismissed.
      if (form == owner) return;
      check(form);
      PostKey(*dynamic_cast<TClass_AddMoney&>(*form).edSumm, VK_ESCAPE);
    });
    EXPECT_EQ(ShowAddMoneyDialog(owner, user_).ModalResult, 2);
  }
  {
    FormDriver driver([&](plat::TCustomForm* form) {
      if (form == owner) return;
      check(form);
      PostKey(*dynamic_cast<TClass_ChangePass&>(*form).edPass, VK_ESCAPE);
    });
    EXPECT_EQ(ShowChangePassDialog(owner, user_).ModalResult, 2);
  }
  // Once both modal dialogs have closed, the owner must be enabled again.
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

}  // namespace
}  // namespace console
