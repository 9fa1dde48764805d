// Forms under Wine: modal results, close queries, the order of the form
// events, dialog keys, placement, releasing, the application's hooks and
// menu shortcuts before translation.
#include <gtest/gtest.h>

#include "platform/win/MenuLink.h"
#include "platform/win/Screen.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using FormTest = WinTest;

// Groups the dialog form and the controls MakeDialog puts on it, so a test can post clicks and
// keys to each of them.
struct DialogParts {
  TForm* form;
  TestEdit* edit;
  TestButton* ok;
  TestButton* cancel;
};

// Builds a dialog-bordered form with an edit, an OK button that is the default and carries mrOk,
// and, when asked for, a cancel button carrying mrCancel; `cancel` stays null otherwise.
DialogParts MakeDialog(TForm* form, bool withCancel) {
  form->SetBorderStyle(bsDialog);
  form->SetBounds(100, 100, 260, 140);
  auto* edit = new TestEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 120, 21);
  auto* ok = new TestButton(form);
  ok->SetParent(form);
  ok->SetBounds(10, 50, 75, 25);
  ok->modalResult = mrOk;
  ok->isDefault = true;
  TestButton* cancel = nullptr;
  if (withCancel) {
    cancel = new TestButton(form);
    cancel->SetParent(form);
    cancel->SetBounds(100, 50, 75, 25);
    cancel->modalResult = mrCancel;
    cancel->isCancel = true;
  }
  // With no active control set, UpdateShowing picks one from the start of the form's controls when
  // the form is shown.
  form->SetActiveControl(nullptr);
  return {form, edit, ok, cancel};
}

// The click is posted before ShowModal, so it waits in the queue until the modal loop's
// HandleMessage takes it. Afterwards the other form must be enabled again and the dialog hidden
// and no longer modal.
TEST_F(FormTest, ShowModalReturnsTheResultAButtonSets) {
  TForm* other = MakeForm();
  other->Show();
  DialogParts d = MakeDialog(MakeForm(), true);
  bool otherDisabled = false;
  // OnShow runs inside Show, which ShowModal calls only after the thread's other windows are
  // disabled, so this samples their state during the modal run.
  d.form->OnShow = [&](TPersistent*) { otherDisabled = !IsWindowEnabled(other->Handle()); };
  PostMessageW(d.ok->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(d.form->ShowModal(), mrOk);
  EXPECT_TRUE(otherDisabled) << "other windows of the thread are disabled while the form is modal";
  EXPECT_TRUE(IsWindowEnabled(other->Handle()));
  EXPECT_FALSE(d.form->Visible());
  EXPECT_FALSE(IsWindowVisible(d.form->Handle()));
  EXPECT_FALSE(d.form->Modal());
  // Show makes the form visible, and ShowModal refuses a visible form with EInvalidOperation.
  EXPECT_THROW({
    d.form->Show();
    d.form->ShowModal();
  }, EInvalidOperation);
}

TEST_F(FormTest, CloseQueryThatRefusesKeepsTheFormOpen) {
  DialogParts d = MakeDialog(MakeForm(), true);
  int queries = 0, closes = 0;
  // The first query is refused (queries becomes 1, and 1 > 1 is false) and every later one is
  // allowed. In the modal run the OK click sets mrOk, CloseModal asks, is refused and puts the
  // result back to mrNone, so the loop goes on; the cancel click then sets mrCancel, the second
  // query passes and OnClose runs once.
  d.form->OnCloseQuery = [&](TPersistent*, bool& canClose) { canClose = ++queries > 1; };
  d.form->OnClose = [&](TPersistent*, TCloseAction&) { ++closes; };
  // Modal: the first click is refused, the form stays and the second ends it.
  PostMessageW(d.ok->Handle(), BM_CLICK, 0, 0);
  // Posted after the OK click, so the modal loop handles it second.
  PostMessageW(d.cancel->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(d.form->ShowModal(), mrCancel);
  EXPECT_EQ(queries, 2);
  EXPECT_EQ(closes, 1);

  // Modeless: Close asks, and a refusal leaves it shown.
  queries = 0;
  // The counts start again from zero, so the first modeless Close is refused just as the first
  // modal click was.
  closes = 0;
  d.form->Show();
  // The form is no longer modal, so Close asks CloseQuery itself and returns before OnClose when
  // it is refused.
  d.form->Close();
  EXPECT_TRUE(IsWindowVisible(d.form->Handle()));
  EXPECT_EQ(closes, 0);
  // The second query is allowed and the action stays caHide, so Close hides the form unless it is
  // the application's main form.
  d.form->Close();
  EXPECT_FALSE(IsWindowVisible(d.form->Handle()));
  EXPECT_EQ(closes, 1);
}

// OnClose sets caFree, so Close calls Release, which only posts CM_RELEASE; the form is destroyed
// when the application window handles that message, after which the screen no longer lists it.
TEST_F(FormTest, FormEventsComeInOrderAndCaFreeReleasesTheForm) {
  std::vector<std::string> events;
  auto* form = new TForm(nullptr);
  form->OnCreate = [&](TPersistent*) { events.push_back("create"); };
  form->OnShow = [&](TPersistent*) { events.push_back("show"); };
  form->OnActivate = [&](TPersistent*) { events.push_back("activate"); };
  form->OnCloseQuery = [&](TPersistent*, bool&) { events.push_back("closequery"); };
  form->OnClose = [&](TPersistent*, TCloseAction& action) {
    events.push_back("close");
    action = caFree;
  };
  form->OnDestroy = [&](TPersistent*) { events.push_back("destroy"); };
  // The constructor puts the form in the loading state; FormCreated ends it and then fires
  // OnCreate.
  EXPECT_TRUE(form->ComponentState() & csLoading);
  form->FormCreated();
  EXPECT_FALSE(form->ComponentState() & csLoading);
  form->Show();
  ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
  // WM_CLOSE goes through Dispatch to Close, which runs the close query and OnClose.
  PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !Screen().IsForm(form); }));
  EXPECT_EQ(events, (std::vector<std::string>{"create", "show", "activate", "closequery", "close", "destroy"}));
}

// Enter should click the default button and Esc the cancel button; without a cancel button Esc
// does nothing and the click posted after it ends the dialog with mrOk.
TEST_F(FormTest, EnterAndEscClickTheDefaultAndCancelButtons) {
  const struct {
    WPARAM key;
    bool withCancel;
    TModalResult expected;
  } cases[] = {
      {VK_RETURN, true, mrOk},
      {VK_ESCAPE, true, mrCancel},
      // Without a cancel button Esc does nothing; the click after it decides.
      {VK_ESCAPE, false, mrOk},
  };
  for (const auto& c : cases) {
    DialogParts d = MakeDialog(MakeForm(), c.withCancel);
    // Focus goes to the edit so the keys below arrive at a control of the dialog rather than at
    // the form.
    d.form->OnShow = [&](TPersistent*) { d.edit->SetFocus(); };
    d.form->OnActivate = [&](TPersistent*) {
      // Posted from OnActivate, so the key is handled by the modal loop only after the form is
      // shown and active.
      PostMessageW(d.edit->Handle(), WM_KEYDOWN, c.key, 0);
      if (!c.withCancel) PostMessageW(d.ok->Handle(), BM_CLICK, 0, 0);
    };
    EXPECT_EQ(d.form->ShowModal(), c.expected) << "key " << c.key;
  }
}

// With key preview on, the form's OnKeyDown sees each key before the edit does; setting the key to
// 0 stops it, so F3 gives form then edit and F2 gives form only.
TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  DialogParts d = MakeDialog(MakeForm(), false);
  d.form->SetKeyPreview(true);
  std::vector<std::string> seen;
  d.form->OnKeyDown = [&](TPersistent*, uint16_t& key, TShiftState) {
    seen.push_back("form");
    if (key == VK_F2) key = 0;
  };
  d.edit->OnKeyDown = [&](TPersistent*, uint16_t&, TShiftState) { seen.push_back("edit"); };
  d.form->Show();
  d.edit->SetFocus();
  // Sent, not posted: the key goes straight to the edit's window procedure without passing through
  // the message loop.
  SendMessageW(d.edit->Handle(), WM_KEYDOWN, VK_F3, 0);
  SendMessageW(d.edit->Handle(), WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"form", "edit", "form"}));
}

// The position is applied on the first show only. For example, on a 1024 by 768 screen the 400 by
// 300 form goes to (312, 234).
TEST_F(FormTest, PositionCentresTheFormWhenFirstShown) {
  TForm* form = MakeForm();
  form->SetBounds(0, 0, 400, 300);
  form->SetPosition(poScreenCenter);
  form->Show();
  EXPECT_EQ(form->Left(), (Screen().Width() - 400) / 2);
  EXPECT_EQ(form->Top(), (Screen().Height() - 300) / 2);

  // Owner centring uses the owner's bounds: (400 - 200) / 2 = 100 and (300 - 100) / 2 = 100, so
  // the owned form sits 100 pixels in from the owner's corner.
  TForm* owned = NewForm<TForm>(form);
  owned->SetBounds(0, 0, 200, 100);
  owned->SetPosition(poOwnerFormCenter);
  owned->Show();
  EXPECT_EQ(owned->BoundsRect(), Bounds(form->Left() + 100, form->Top() + 100, 200, 100));
}

// Each Release call posts one CM_RELEASE, so two messages are queued for the same form;
// PumpPending at the end handles whatever is still queued after the form is gone.
TEST_F(FormTest, ReleaseFromTheFormsOwnHandlerFreesItAfterwards) {
  TForm* form = MakeForm();
  auto* button = new TestButton(form);
  button->SetParent(form);
  bool destroyed = false;
  form->OnDestroy = [&](TPersistent*) { destroyed = true; };
  button->OnClick = [&](TPersistent*) {
    form->Release();
    form->Release();
    // Release only posts, so the form cannot be destroyed while its own click handler is still
    // running.
    EXPECT_FALSE(destroyed) << "not while its handler runs";
  };
  form->Show();
  PostMessageW(button->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return destroyed; }));
  EXPECT_FALSE(Screen().IsForm(form));
  PumpPending();
}

// The sent ping reaches only the window hook, which answers 5. Of the two posted pings, OnMessage
// marks the one with wParam 2 handled, so the window never sees it, and the one with wParam 1
// reaches the hook; that makes two hooked and one looped.
TEST_F(FormTest, ApplicationHooksSeeTheApplicationWindowsMessages) {
  constexpr UINT kPing = WM_APP + 11;
  int hooked = 0, looped = 0;
  const int id = Application().HookMainWindow([&](TMessage& m) {
    if (m.Msg != kPing) return false;
    ++hooked;
    m.Result = 5;
    return true;
  });
  Application().OnMessage = [&](MSG& msg, bool& handled) {
    if (msg.message == kPing && msg.wParam == 2) {
      ++looped;
      handled = true;
    }
  };
  // SendMessageW bypasses the message loop, so OnMessage never sees this one.
  EXPECT_EQ(SendMessageW(Application().Handle(), kPing, 0, 0), 5);
  PostMessageW(Application().Handle(), kPing, 2, 0);
  PostMessageW(Application().Handle(), kPing, 1, 0);
  ASSERT_TRUE(PumpUntil([&] { return hooked == 2; }));
  EXPECT_EQ(looped, 1) << "OnMessage took the message before the window saw it";
  Application().UnhookMainWindow(id);
  Application().OnMessage = nullptr;
  // With the hook removed nothing answers the ping with 5, and the test expects 0.
  EXPECT_EQ(SendMessageW(Application().Handle(), kPing, 0, 0), 0);
}

// A menu stand-in that records the shortcuts asked of it.
class FakeMenu : public TComponent, public MenuLink {
 public:
  // Records every shortcut it is asked about and claims only the one given here.
  FakeMenu(TComponent* owner, TShortCut handles) : TComponent(owner), handles_(handles) {}
  TComponent& MenuComponent() override { return *this; }
  bool IsShortCut(TShortCut shortCut) override {
    asked.push_back(shortCut);
    return shortCut == handles_;
  }
  // No real menu, so attaching it gives the form a null menu bar.
  HMENU MenuHandle() override { return nullptr; }
  void SetMenuWindow(HWND) override {}
  bool MenuMessage(TMessage&) override { return false; }
  // Records the component the popup was opened for instead of showing anything.
  void PopupAt(int, int, TComponent* popupComponent) override { poppedFor.push_back(popupComponent); }
  std::vector<TShortCut> asked;
  std::vector<TComponent*> poppedFor;

 private:
  TShortCut handles_;
};

// Ctrl+C is taken by the edit's popup menu, so the main menu is never asked about it. F5 is
// refused by the popup and taken by the main menu. X is refused by both and is the only key
// translated into a character.
TEST_F(FormTest, ShortcutsGoToThePopupMenuThenTheMainMenuBeforeTranslation) {
  DialogParts d = MakeDialog(MakeForm(), false);
  auto* popup = new FakeMenu(d.form, ShortCut('C', ssCtrl));
  auto* mainMenu = new FakeMenu(d.form, ShortCut(VK_F5, 0));
  d.edit->SetPopupMenu(popup);
  d.form->SetMenu(mainMenu);
  std::u16string typed;
  d.edit->OnKeyPress = [&](TPersistent*, char16_t& key) { typed += key; };
  d.form->Show();
  d.edit->SetFocus();

  // The modifiers are set before posting and left unchanged until PumpPending has handled the key,
  // because the shift state is read when the message is handled, not when it is posted.
  SetModifiers(false, true);
  PostMessageW(d.edit->Handle(), WM_KEYDOWN, 'C', 0);
  PumpPending();
  SetModifiers(false, false);
  PostMessageW(d.edit->Handle(), WM_KEYDOWN, VK_F5, 0);
  PostMessageW(d.edit->Handle(), WM_KEYDOWN, 'X', 0);
  PumpPending();

  EXPECT_EQ(popup->asked, (std::vector<TShortCut>{ShortCut('C', ssCtrl), ShortCut(VK_F5, 0), ShortCut('X', 0)}));
  EXPECT_EQ(mainMenu->asked, (std::vector<TShortCut>{ShortCut(VK_F5, 0), ShortCut('X', 0)}));
  EXPECT_EQ(typed, u"x") << "only the key no menu took becomes a character";
  // A context-menu message with the position (-1, -1) is one opened from the keyboard; the popup
  // should be opened for the edit.
  SendMessageW(d.edit->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.edit->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(popup->poppedFor, std::vector<TComponent*>{d.edit});
  // SetMenu asked for a free notification, so freeing the menu makes the form's Notification clear
  // its menu.
  FreeComponent(mainMenu);
  EXPECT_EQ(d.form->Menu(), nullptr);
}

// The program's start as a process of its own: the loop ends on Terminate,
// and a main form that terminates in OnCreate is never shown.
TEST(ApplicationRunDeathTest, RunEndsOnTerminate) {
  // The threadsafe style runs each child in a fresh process, so every EXPECT_EXIT starts with a
  // new application; exit codes 7 and 8 only mark success against 1.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // OnShow posts WM_CLOSE to the main form; Close on the main form calls Terminate and does not
  // hide it, so Run ends with the form still visible.
  EXPECT_EXIT(
      {
        Application().CreateForm<TForm>();
        TCustomForm* main = Application().MainForm();
        main->OnShow = [](TPersistent*) { PostMessageW(Application().MainForm()->Handle(), WM_CLOSE, 0, 0); };
        Application().Run();
        std::exit(Application().Terminated() && main->Visible() ? 7 : 1);
      },
      ::testing::ExitedWithCode(7), "");
  // Terminate is called before Run and ShowMainForm is off, so Run must end without ever showing
  // the main form or firing its OnShow.
  EXPECT_EXIT(
      {
        TForm* shown = nullptr;
        Application().CreateForm<TForm>()->OnShow = [&](TPersistent* sender) { shown = static_cast<TForm*>(sender); };
        Application().MainForm()->OnCreate = nullptr;
        Application().SetShowMainForm(false);
        Application().Terminate();
        Application().Run();
        std::exit(shown || IsWindowVisible(Application().MainForm()->Handle()) ? 1 : 8);
      },
      ::testing::ExitedWithCode(8), "");
}

}  // namespace
}  // namespace plat::test
