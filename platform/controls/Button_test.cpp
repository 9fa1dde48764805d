// Push buttons under Wine: clicks by BM_CLICK, modal results closing a
// modal form, the default and cancel roles with Enter and Esc, the focused
// button taking Enter, accelerators, and the glyph button's kinds, clicks
// and picture.
#include <gtest/gtest.h>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Color.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using ButtonTest = WinTest;

// Every button sits at y 60 with size 80 x 26, so only `left` differs. T is TButton or TBitBtn.
template <class T = TButton>
T* MakeButton(TForm* form, int left, const std::u16string& caption) {
  auto* button = new T(form);
  button->SetParent(form);
  button->SetBounds(left, 60, 80, 26);
  button->SetCaption(caption);
  return button;
}

void PostKey(TWinControl& control, UINT key) {
  // Repeat count 1 and the scan code in bits 16 to 23. The key-up also sets bits 30 and 31.
  // Posting makes the keys come through the form's message loop like typed keys, so dialog-key
  // handling sees them.
  const LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
  PostMessageW(control.Handle(), WM_KEYDOWN, key, data);
  PostMessageW(control.Handle(), WM_KEYUP, key, data | (3u << 30));
}

TEST_F(ButtonTest, BmClickRunsOnClickOnce) {
  TForm* form = MakeForm();
  TButton* button = MakeButton(form, 10, u"&Обновить");
  int clicks = 0;
  button->OnClick = [&](TPersistent* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  form->Show();
  // BM_CLICK makes the system button notify with BN_CLICKED. That notification returns to the
  // button as CN_COMMAND and runs Click.
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  // Lets any messages the click posted run before the count is checked.
  PumpPending();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrNone) << "a button without a modal result leaves the form's alone";
}

TEST_F(ButtonTest, ModalResultOfTheClickedButtonClosesAModalForm) {
  const TModalResult results[] = {mrOk, mrCancel, mrYes};
  for (TModalResult result : results) {
    TForm* form = MakeForm();
    TButton* button = MakeButton(form, 10, u"OK");
    button->SetModalResult(result);
    TModalResult seenInClick = mrNone;
    button->OnClick = [&](TPersistent*) { seenInClick = form->ModalResult(); };
    // Posted on activation so the click runs inside ShowModal's loop. The modal result set by the
    // click then ends that loop.
    form->OnActivate = [&](TPersistent*) { PostMessageW(button->Handle(), BM_CLICK, 0, 0); };
    EXPECT_EQ(form->ShowModal(), result);
    // TButton::Click sets the form's result before TWinControl::Click runs OnClick.
    EXPECT_EQ(seenInClick, result) << "the form has the result before OnClick runs";
  }
}

TEST_F(ButtonTest, OnClickMayKeepTheModalFormOpen) {
  TForm* form = MakeForm();
  TButton* check = MakeButton(form, 10, u"OK");
  check->SetModalResult(mrOk);
  TButton* cancel = MakeButton(form, 100, u"Отмена");
  cancel->SetModalResult(mrCancel);
  int checks = 0;
  check->OnClick = [&](TPersistent*) {
    ++checks;
    // Clearing the result keeps the modal loop running. The second posted click then ends it with
    // mrCancel.
    form->SetModalResult(mrNone);
  };
  form->OnActivate = [&](TPersistent*) {
    PostMessageW(check->Handle(), BM_CLICK, 0, 0);
    PostMessageW(cancel->Handle(), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(checks, 1);
}

TEST_F(ButtonTest, EnterAndEscClickTheDefaultAndCancelButtons) {
  const struct {
    UINT key;
    bool focusOnCancel;
    TModalResult expected;
  } cases[] = {
      {VK_RETURN, false, mrOk},
      {VK_ESCAPE, false, mrCancel},
      // A focused button takes Enter from the default one.
      {VK_RETURN, true, mrCancel},
  };
  for (const auto& c : cases) {
    TForm* form = MakeForm();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    TButton* ok = MakeButton(form, 10, u"OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton* cancel = MakeButton(form, 100, u"Отмена");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    // With focus on Cancel, UpdateActive makes Cancel the button Enter clicks, so OK gives up that
    // role.
    TWinControl* focus = c.focusOnCancel ? static_cast<TWinControl*>(cancel) : edit;
    // Focus is set when the form shows. The key is posted on activation, so it arrives once the
    // form has focus.
    form->OnShow = [&](TPersistent*) { focus->SetFocus(); };
    form->OnActivate = [&](TPersistent*) { PostKey(*focus, c.key); };
    EXPECT_EQ(form->ShowModal(), c.expected) << "key " << c.key << " focus on cancel " << c.focusOnCancel;
  }
}

TEST_F(ButtonTest, TheButtonEnterWouldClickShowsItInItsStyle) {
  TForm* form = MakeForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  TButton* ok = MakeButton(form, 10, u"OK");
  TButton* other = MakeButton(form, 100, u"Другая");
  // BS_TYPEMASK keeps only the push or default-push type that BM_SETSTYLE switches.
  auto type = [](TButton* b) { return GetWindowLongPtrW(b->Handle(), GWL_STYLE) & BS_TYPEMASK; };
  form->Show();
  edit->SetFocus();
  EXPECT_EQ(type(ok), BS_PUSHBUTTON);
  ok->SetDefault(true);
  EXPECT_EQ(type(ok), BS_DEFPUSHBUTTON);
  // Focusing a button makes it the active one and takes that role from OK, through CM_FOCUSCHANGED
  // and UpdateActive.
  other->SetFocus();
  EXPECT_EQ(type(ok), BS_PUSHBUTTON) << "the focused button is the one Enter clicks";
  EXPECT_EQ(type(other), BS_DEFPUSHBUTTON);
  edit->SetFocus();
  EXPECT_EQ(type(ok), BS_DEFPUSHBUTTON);
  EXPECT_EQ(type(other), BS_PUSHBUTTON);
}

TEST_F(ButtonTest, TheAcceleratorClicksTheButton) {
  TForm* form = MakeForm();
  TButton* button = MakeButton(form, 10, u"&Выход");
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  form->Show();
  // The test expects only the letter marked in the caption to click: 'х' is answered with 0 and
  // the lower-case 'в' with 1.
  TMessage other{CM_DIALOGCHAR, u'х', 0, 0};
  form->Broadcast(other);
  EXPECT_EQ(other.Result, 0);
  TMessage accel{CM_DIALOGCHAR, u'в', 0, 0};
  form->Broadcast(accel);
  EXPECT_EQ(accel.Result, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, BitBtnKindsSetCaptionResultAndRole) {
  const struct {
    TBitBtnKind kind;
    std::u16string caption;
    TModalResult result;
    bool isDefault;
    bool isCancel;
  } cases[] = {
      {bkOK, u"OK", mrOk, true, false},     {bkCancel, u"Cancel", mrCancel, false, true},
      {bkYes, u"&Yes", mrYes, true, false}, {bkNo, u"&No", mrNo, false, true},
      {bkAbort, u"Abort", mrAbort, false, false}, {bkClose, u"&Close", mrNone, false, false},
  };
  TForm* form = MakeForm();
  for (const auto& c : cases) {
    // Each case adds a new button to the same form; buttons from earlier cases stay on it.
    auto* button = MakeButton<TBitBtn>(form, 10, u"");
    button->SetKind(c.kind);
    EXPECT_EQ(button->Caption(), c.caption);
    EXPECT_EQ(button->ModalResult(), c.result);
    EXPECT_EQ(button->Default(), c.isDefault);
    EXPECT_EQ(button->Cancel(), c.isCancel);
  }
}

TEST_F(ButtonTest, BitBtnIsClickedAndACloseButtonClosesItsForm) {
  TForm* form = MakeForm();
  auto* save = MakeButton<TBitBtn>(form, 10, u"Сохранить");
  auto* close = MakeButton<TBitBtn>(form, 100, u"");
  close->SetKind(bkClose);
  int saves = 0, closes = 0;
  save->OnClick = [&](TPersistent*) { ++saves; };
  close->OnClick = [&](TPersistent*) { ++closes; };
  form->Show();
  // TBitBtn swaps the push-button type for BS_OWNERDRAW.
  EXPECT_TRUE(GetWindowLongPtrW(save->Handle(), GWL_STYLE) & BS_OWNERDRAW);
  SendMessageW(save->Handle(), BM_CLICK, 0, 0);
  PumpPending();
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(form->Visible());
  SendMessageW(close->Handle(), BM_CLICK, 0, 0);
  // The form closes after OnClick and goes invisible through further messages, so the test pumps
  // until then.
  ASSERT_TRUE(PumpUntil([&] { return !form->Visible(); }));
  EXPECT_EQ(closes, 1);
}

TEST_F(ButtonTest, BitBtnDrawsItsGlyphWithItsTransparentColourLeftOut) {
  TForm* form = MakeForm();
  auto* button = MakeButton<TBitBtn>(form, 10, u"");
  button->SetBounds(10, 10, 40, 40);
  // A 16 x 16 glyph: a red square on lime, lime being the bottom-left pixel.
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clLime);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(clRed);
  glyph.Canvas().FillRect(Rect(4, 4, 12, 12));
  button->SetGlyph(glyph);
  form->Show();
  // Centred: the glyph's top-left is at (12, 12) of the button.
  EXPECT_EQ(ClientPixel(*button, 20, 20), clRed);
  EXPECT_EQ(ClientPixel(*button, 13, 13), ColorToRGB(clBtnFace)) << "lime is transparent";
}

}  // namespace
}  // namespace plat::test
