// The single-line edit under Wine: its change event, the selection, the
// length limit, the password character, read-only text and what becomes of
// Enter with and without a default button.
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using EditTest = WinTest;

// The edit is only given a parent and bounds here, so no window exists yet. The first call that
// needs Handle() makes it, which lets the tests check that properties set before that reach the
// window.
TEdit* MakeEdit(TForm* form) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 160, 21);
  return edit;
}

// Sends each character straight to the window, bypassing the message loop and the form's dialog
// keys. Because SendMessageW is synchronous, the text and OnChange have already changed when this
// returns. The lParam of 1 is a repeat count of one.
void Type(TWinControl& control, std::u16string_view text) {
  for (char16_t c : text) SendMessageW(control.Handle(), WM_CHAR, c, 1);
}

// A key press as the keyboard makes it: through the message loop, where the
// form sees dialog keys before the translation into characters.
void PostKey(TWinControl& control, UINT key) {
  // Bits 0-15 hold a repeat count of one, and bits 16-23 hold the scan code mapped from the
  // virtual key.
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(control.Handle(), WM_KEYDOWN, key, data);
  // For the key-up, bit 30 marks the key as previously down and bit 31 marks it as released. Both
  // messages are posted, so nothing happens until a loop pumps them.
  PostMessageW(control.Handle(), WM_KEYUP, key, data | (3u << 30));
}

TEST_F(EditTest, OnChangeFollowsEveryChangeOfTheTextOnce) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  std::vector<std::u16string> seen;
  // Records the text at each notice, so the expected list checks both how many notices came and
  // what the text was at each one.
  edit->OnChange = [&](TPersistent* sender) { seen.push_back(static_cast<TEdit*>(sender)->Text()); };

  edit->SetText(u"до окна");
  // Making the window after SetText must keep the text and add no notice.
  edit->HandleNeeded();
  EXPECT_EQ(edit->Text(), u"до окна") << "the window takes the text kept before it";
  edit->SetText(u"Поиск");
  // The same text again adds no notice, so the expected list holds "Поиск" only once.
  edit->SetText(u"Поиск");
  edit->SetSelStart(5);
  // A typed character reaches OnChange through the system edit's change notice, not through
  // SetText.
  Type(*edit, u"!");
  edit->SetSelStart(0);
  edit->SetSelLength(2);
  // This replaces the first two characters through EM_REPLACESEL, giving one notice.
  edit->SetSelText(u"Пе");
  edit->Clear();
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"до окна", u"Поиск", u"Поиск!", u"Пеиск!", u""}));
}

// Positions count UTF-16 units. "Баланс " is 7 units and the word after it is 12, so the caret
// ends at 7 + 5 = 12 after the replacement.
TEST_F(EditTest, SelectionIsReadAndReplacedInCharacters) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  edit->SetText(u"Баланс пользователя");
  edit->SetSelStart(7);
  edit->SetSelLength(12);
  EXPECT_EQ(edit->SelStart(), 7);
  EXPECT_EQ(edit->SelLength(), 12);
  EXPECT_EQ(edit->SelText(), u"пользователя");
  edit->SetSelText(u"счёта");
  EXPECT_EQ(edit->Text(), u"Баланс счёта");
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->SelStart(), 12) << "the caret follows the inserted text";
  edit->SelectAll();
  EXPECT_EQ(edit->SelText(), u"Баланс счёта");
}

// EM_LIMITTEXT limits only what the user types. WM_SETTEXT from SetText is not cut, so all six
// characters stay.
TEST_F(EditTest, MaxLengthLimitsTypingButNotTheProgram) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  edit->SetMaxLength(4);
  Type(*edit, u"123456");
  EXPECT_EQ(edit->Text(), u"1234");
  edit->SetText(u"123456");
  EXPECT_EQ(edit->Text(), u"123456");

  // Given before the window exists, the limit reaches it when it is made.
  TEdit* later = MakeEdit(form);
  // The window does not exist yet, so the limit is stored. Type's Handle() call then makes the
  // window, and CreateWnd sends the limit.
  later->SetMaxLength(2);
  Type(*later, u"abc");
  EXPECT_EQ(later->Text(), u"ab");
}

TEST_F(EditTest, PasswordCharHidesTheTextOnScreenOnly) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  // Stored before the window exists. The Handle() call below makes the window, and CreateWnd
  // applies the character.
  edit->SetPasswordChar(u'*');
  edit->SetText(u"gewf kop :)");
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), u'*');
  EXPECT_EQ(edit->Text(), u"gewf kop :)");
  edit->SetPasswordChar(0);
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), 0);
}

// Read-only set before the window goes in through ES_READONLY when the window is made. It stops
// typing but not WM_SETTEXT from the program.
TEST_F(EditTest, ReadOnlyRefusesTypingAndKeepsTheProgramsText) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  edit->SetReadOnly(true);
  edit->SetText(u"0");
  Type(*edit, u"42");
  EXPECT_EQ(edit->Text(), u"0");
  EXPECT_TRUE(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & ES_READONLY);
  edit->SetReadOnly(false);
  // Puts the caret after "0", so the typed characters are appended.
  edit->SetSelStart(1);
  Type(*edit, u"42");
  EXPECT_EQ(edit->Text(), u"042");
}

TEST_F(EditTest, EnterReachesOnKeyPressWhenNoButtonTakesIt) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  TEdit* next = MakeEdit(form);
  next->SetTop(40);
  std::vector<char16_t> keys;
  // The connection dialog's way: Enter moves on and is swallowed.
  edit->OnKeyPress = [&](TPersistent*, char16_t& key) {
    keys.push_back(key);
    if (key == u'\r') {
      form->SelectNext(edit, true, true);
      // Zeroing the key stops the edit from handling Enter after focus has moved.
      key = 0;
    }
  };
  form->Show();
  edit->SetFocus();
  edit->SetText(u"Server");
  PostKey(*edit, VK_RETURN);
  // PumpUntil runs the message loop, so the posted key is translated and reaches the form and then
  // the edit.
  ASSERT_TRUE(PumpUntil([&] { return next->Focused(); }));
  EXPECT_EQ(keys, std::vector<char16_t>{u'\r'});
  EXPECT_EQ(edit->Text(), u"Server");
}

TEST_F(EditTest, EnterClicksTheDefaultButtonBeforeTheEditSeesIt) {
  TForm* form = MakeForm();
  TEdit* edit = MakeEdit(form);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetBounds(10, 50, 75, 25);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  int presses = 0;
  edit->OnKeyPress = [&](TPersistent*, char16_t&) { ++presses; };
  form->OnShow = [&](TPersistent*) { edit->SetFocus(); };
  // The key is posted once the modal form is active and its loop is running. The form takes Enter
  // as a dialog key and clicks the default button, whose mrOk ends ShowModal, so OnKeyPress is
  // never called.
  form->OnActivate = [&](TPersistent*) { PostKey(*edit, VK_RETURN); };
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(presses, 0);
}

}  // namespace
}  // namespace plat::test
