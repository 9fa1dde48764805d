// The window-creation hook under the program's own skin: foreign dialogs,
// forms without a provider and popup menus met as the system makes and
// activates them.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/ScreenShot_test.h"
#include "platform/win/Application.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xPanel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinnedDialogs.h"
#include "skin/windows/DialogTemplate_test.h"
#include "skin/windows/WhileShown_test.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zDials.h"

namespace skin::test {
namespace {

// Runs with every skinning rule on and destroys, at teardown, whichever windows made by the tests
// are still alive.
class HookTest : public OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    manager->SetSkinningRules(kAllSkinningRules);
  }
  void TearDown() override {
    // A test may have destroyed its own windows already; IsWindow skips those.
    for (HWND wnd : made_)
      if (IsWindow(wnd)) DestroyWindow(wnd);
    OwnSkinTest::TearDown();
  }

  // A modeless dialog with an edit, a list box and a push button, shown and
  // activated.
  HWND ShowDialog(const wchar_t* title, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {
    DialogTemplate tmpl(style, title, 200, 100);
    tmpl.Add(L"EDIT", L"text", WS_BORDER, 10, 10, 100, 14, 100)
        .Add(L"LISTBOX", L"", WS_BORDER, 10, 30, 100, 40, 101)
        .Add(L"BUTTON", L"OK", BS_DEFPUSHBUTTON, 130, 10, 50, 14, IDOK);
    // Owned by the fixture's form, so the dialog is a top-level window of this thread and meets
    // the hook.
    HWND dialog = tmpl.Create(form->Handle());
    made_.push_back(dialog);
    // Activation is what makes the hook skin a foreign dialog; creating it alone does not.
    Activate(dialog);
    return dialog;
  }

  static void Activate(HWND wnd) {
    ShowWindow(wnd, SW_SHOW);
    SetForegroundWindow(wnd);
    SetActiveWindow(wnd);
    // Pumping lets the activation messages and the hook's repainting run before the test looks.
    Pump();
  }

  // Gone providers leave null entries, so only non-null entries are counted.
  static int LiveProviders() {
    if (!HookedProviders) return 0;
    return static_cast<int>(std::count_if(HookedProviders->begin(), HookedProviders->end(),
                                          [](TzProvider* p) { return p != nullptr; }));
  }

  // Destroys a window of no interest: the hook releases the providers of
  // dialogs destroyed earlier at the next destruction.
  static void DestroySomeWindow() {
    // Any destruction runs the hook's release step, which frees the providers whose dialogs were
    // destroyed before.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(other);
  }

  std::vector<HWND> made_;
};

TEST_F(HookTest, AForeignDialogIsWrappedWithItsChildrenOnceAndReleasedAfterItGoes) {
  HWND dialog = ShowDialog(L"Hooked");
  TzProvider* provider = FindHookedProvider(dialog);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->DialogWnd, nullptr);
  EXPECT_EQ(provider->DialogWnd->Handle, dialog);
  EXPECT_EQ(provider->DialogWnd->Provider, provider);
  EXPECT_TRUE(WndAnswersSkinCmd(dialog, SMC_ISSKINNED));
  EXPECT_TRUE(WndAnswersSkinCmd(GetDlgItem(dialog, 100), SMC_ISSKINNED));
  EXPECT_TRUE(WndAnswersSkinCmd(GetDlgItem(dialog, 101), SMC_ISSKINNED));
  // The dialog draws its own system buttons.
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_SYSMENU, 0);

  // Activating the form and then the dialog again makes a second activation of the same window.
  Activate(form->Handle());
  const int providers = LiveProviders();
  Activate(dialog);
  EXPECT_EQ(LiveProviders(), providers) << "a second activation made a second provider";

  // Destroying the dialog does not free its provider yet; the unrelated destruction that follows
  // does, and its entry becomes null, so the count drops by one.
  DestroyWindow(dialog);
  EXPECT_EQ(FindHookedProvider(dialog), provider) << "released before the next destruction";
  DestroySomeWindow();
  EXPECT_EQ(FindHookedProvider(dialog), nullptr);
  EXPECT_EQ(LiveProviders(), providers - 1);
}

TEST_F(HookTest, WithoutTheDialogRuleForeignDialogsStayPlain) {
  // The dialog rule is off while the other two rules stay on.
  manager->SetSkinningRules(srStdForms | srThirdParty);
  HWND dialog = ShowDialog(L"Plain");
  EXPECT_EQ(FindHookedProvider(dialog), nullptr);
  EXPECT_FALSE(WndAnswersSkinCmd(dialog, SMC_ISSKINNED));
  EXPECT_FALSE(WndAnswersSkinCmd(GetDlgItem(dialog, 100), SMC_ISSKINNED));
  // A plain dialog keeps its system menu style, which the skinned one gives up.
  EXPECT_NE(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_SYSMENU, 0);
}

TEST_F(HookTest, AFormWithoutAProviderGetsOneByTheRules) {
  struct Case {
    TzSkinningRules rules;
    intptr_t tag;
    bool skinned;
  };
  // All rules with tag 0 skin the form; tag -98 keeps it plain under all rules; without the form
  // rule it stays plain whatever its tag.
  const Case cases[] = {
      {kAllSkinningRules, 0, true},
      {kAllSkinningRules, -98, false},
      {srStdDialogs | srThirdParty, 0, false},
  };
  for (const Case& c : cases) {
    manager->SetSkinningRules(c.rules);
    // The unique_ptr frees the form at the end of each pass, and a hook provider owned by it goes
    // with it.
    std::unique_ptr<plat::TForm> plain(plat::NewForm<plat::TForm>(&plat::Application()));
    plain->SetTag(c.tag);
    plain->SetBounds(150, 150, 300, 200);
    auto* panel = new TxPanel(plain.get());
    panel->SetParent(plain.get());
    panel->SetBounds(10, 10, 120, 60);
    plain->Show();
    Activate(plain->Handle());
    EXPECT_EQ(WndAnswersSkinCmd(plain->Handle(), SMC_ISSKINNED), c.skinned) << "tag " << c.tag;
    TxSkinProvider* provider = nullptr;
    // The hook's provider is found among the form's components, since the form owns it.
    for (int i = 0; i < plain->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TxSkinProvider*>(plain->Components(i))) provider = p;
    EXPECT_EQ(provider != nullptr, c.skinned);
    // The form's controls paint, whether the form is skinned or not.
    ExpectEveryControlPainted(*plain);
    if (provider) {
      // The hook marks its providers with this tag and turns off their menu skinning.
      EXPECT_EQ(provider->Tag(), -97);
      EXPECT_FALSE(provider->MakeSkinMenu);
    }
    plain.reset();
    // Lets the messages of the freed form's destruction run before the next pass.
    Pump();
  }
}

TEST_F(HookTest, AForcedPlaceMovesTheNextDialogThereAndOnlyThen) {
  ForcedDialogLeft = 37;
  ForcedDialogTop = 41;
  HWND moved = ShowDialog(L"Forced");
  // Reset at once, after the activation inside ShowDialog has read them, so only this dialog is
  // moved.
  ForcedDialogLeft = ForcedDialogTop = -1;
  RECT r{};
  GetWindowRect(moved, &r);
  EXPECT_EQ(r.left, 37);
  EXPECT_EQ(r.top, 41);
  // Gone before the next one is made: the system may activate a hidden
  // window when the active one goes.
  DestroyWindow(moved);

  DialogTemplate tmpl(WS_POPUP | WS_CAPTION | DS_MODALFRAME, L"Free", 100, 50);
  HWND free = tmpl.Create(form->Handle());
  made_.push_back(free);
  // Placed before activation; the provider check below shows it was skinned, yet it keeps this
  // place because nothing is forced any more.
  SetWindowPos(free, nullptr, 222, 111, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Activate(free);
  ASSERT_NE(FindHookedProvider(free), nullptr);
  GetWindowRect(free, &r);
  EXPECT_EQ(r.left, 222);
  EXPECT_EQ(r.top, 111);
}

// A tab control of one particular size leaves its whole dialog unskinned.
TEST_F(HookTest, ATabControlOfTheRefusedSizeLeavesItsDialogPlain) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES};
  InitCommonControlsEx(&init);
  // 470 is the refused width, 471 an accepted one, so both sides of the rule are met.
  for (const int width : {470, 471}) {
    DialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, L"Tabs", 400, 300);
    tmpl.Add(L"EDIT", L"", WS_BORDER, 5, 5, 50, 12, 100);
    // Made before the dialog is first activated.
    HWND dialog = tmpl.Create(form->Handle(), [width](HWND wnd) {
      CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 0, 20, width, 349, wnd, nullptr, nullptr,
                      nullptr);
    });
    made_.push_back(dialog);
    Activate(dialog);
    // Only the refused width leaves both the dialog and its edit unskinned.
    const bool skinned = width != 470;
    EXPECT_EQ(FindHookedProvider(dialog) != nullptr, skinned) << width;
    EXPECT_EQ(WndAnswersSkinCmd(dialog, SMC_ISSKINNED), skinned) << width;
    EXPECT_EQ(WndAnswersSkinCmd(GetDlgItem(dialog, 100), SMC_ISSKINNED), skinned) << width;
    DestroyWindow(dialog);
  }
}

TEST_F(HookTest, WhileADialogIsShownOnlyDialogsWithAToolBarAreSkinned) {
  INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
  InitCommonControlsEx(&init);
  // The first dialog stays visible and skinned for the rest of the test.
  HWND first = ShowDialog(L"First");
  ASSERT_NE(FindHookedProvider(first), nullptr);
  // With a skinned dialog visible and no tool bar inside, the second dialog gets no provider.
  HWND second = ShowDialog(L"Second");
  EXPECT_EQ(FindHookedProvider(second), nullptr);

  DialogTemplate tmpl(WS_POPUP | WS_CAPTION | DS_MODALFRAME, L"Third", 100, 80);
  // The tool bar makes the third dialog pass the test the second failed.
  tmpl.Add(TOOLBARCLASSNAMEW, L"", 0, 0, 0, 90, 20, 200);
  HWND third = tmpl.Create(form->Handle());
  made_.push_back(third);
  ASSERT_NE(GetDlgItem(third, 200), nullptr);
  Activate(third);
  EXPECT_NE(FindHookedProvider(third), nullptr);
}

// --- The system's own windows, met while they are up ---

HWND FindDialogTitled(const wchar_t* title) { return FindWindowW(L"#32770", title); }

// Saves a picture of the skinned dialog for inspection after checking both the skinned answer and
// the dialog wrapper.
void ExpectSkinnedDialog(HWND wnd, const std::string& picture) {
  EXPECT_TRUE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
  TzProvider* provider = FindHookedProvider(wnd);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->DialogWnd, nullptr);
  plat::test::SaveScreenshot(wnd, picture);
}

TEST_F(HookTest, TheSystemsMessageBoxIsSkinnedWhileItIsUp) {
  // The lambdas find the box by its title, check it and close it with IDOK, which makes
  // MessageBoxW return IDOK.
  WhileShownCheck check{[] { return FindDialogTitled(L"Quorvenda box"); },
                   [](HWND wnd) { ExpectSkinnedDialog(wnd, "hook-messagebox.bmp"); },
                   [](HWND wnd) { PostMessageW(wnd, WM_COMMAND, IDOK, 0); }};
  int answer = 0;
  WhileShown(check, [&] { answer = MessageBoxW(form->Handle(), L"Проверка", L"Quorvenda box", MB_OK); });
  EXPECT_EQ(answer, IDOK);
}

TEST_F(HookTest, TheSkinnedMessageBoxStandsWhereItIsToldAndForgetsThePlaceAfter) {
  RECT placed{};
  WhileShownCheck check{[] { return FindDialogTitled(L"Placed box"); },
                        [&](HWND wnd) {
                          EXPECT_TRUE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
                          GetWindowRect(wnd, &placed);
                        },
                        [](HWND wnd) { PostMessageW(wnd, WM_COMMAND, IDOK, 0); }};
  // SkinnedMessageBox is given the place 60,70; the test expects the box there and both forced
  // values back at -1 afterwards.
  WhileShown(check, [] { SkinnedMessageBox(u"Здесь", u"Placed box", MB_OK, 60, 70); });
  EXPECT_EQ(placed.left, 60);
  EXPECT_EQ(placed.top, 70);
  EXPECT_EQ(ForcedDialogLeft, -1);
  EXPECT_EQ(ForcedDialogTop, -1);
}

TEST_F(HookTest, TheSystemsOpenDialogIsSkinnedWhileItIsUp) {
  // Cancelling closes the open dialog, so GetOpenFileNameW returns without a file.
  WhileShownCheck check{[] { return FindDialogTitled(L"Quorvenda open"); },
                   [](HWND wnd) { ExpectSkinnedDialog(wnd, "hook-opendialog.bmp"); },
                   [](HWND wnd) { PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0); }};
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = form->Handle();
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = L"Quorvenda open";
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
  // Its answer is not checked; only the skinning while it is up matters.
  WhileShown(check, [&] { GetOpenFileNameW(&ofn); });
}

TEST_F(HookTest, APopupMenuWindowGetsOneWrapperThatEndsWithIt) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"Первый");
  AppendMenuW(menu, MF_STRING, 2, L"Второй");
  // The popup menu window is found by its class name, with any title.
  WhileShownCheck check{[] { return FindWindowW(L"#32768", nullptr); },
                   [](HWND wnd) {
                     // Exactly one wrapper may point at the menu window: the one made at its
                     // creation.
                     const auto& wrappers = MenuWndArray();
                     EXPECT_EQ(std::count_if(wrappers.begin(), wrappers.end(),
                                             [wnd](const std::unique_ptr<TzMnuWnd>& w) { return w && w->Handle == wnd; }),
                               1);
                     plat::test::SaveScreenshot(wnd, "hook-popupmenu.bmp");
                   },
                   [](HWND) { EndMenu(); }};
  // The owner window is brought to the foreground before the menu is tracked.
  SetForegroundWindow(form->Handle());
  WhileShown(check, [&] { TrackPopupMenu(menu, TPM_LEFTALIGN, 200, 200, 0, form->Handle(), nullptr); });
  // Lets the menu window's destruction reach its wrapper before the list is checked.
  Pump();
  DestroyMenu(menu);
  EXPECT_TRUE(MenuWndArray().empty()) << "the wrapper outlived its window";
}

}  // namespace
}  // namespace skin::test
