// The window-skinning boundary with none of the window skinning present:
// the hook passes everything on, no wrapper is attached, controls keep
// their plain frames and scroll bars, and the form provider answers only
// what the engine asks of it.
#include "skin/windows/zDials.h"
#include "skin/windows/xSkinProvider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin::test {
namespace {

int nextHookCalls = 0;
HWND vetoedWindow = nullptr;

// Installed before the skin hook, so the skin hook's next hook. It forbids
// the creation of windows of the class "QvVetoed" by answering 1.
LRESULT CALLBACK NextCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  ++nextHookCalls;
  if (code == HCBT_CREATEWND) {
    auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    const wchar_t* cls = create->lpcs->lpszClass;
    if (!IS_INTRESOURCE(cls) && lstrcmpW(cls, L"STATIC") == 0 && create->lpcs->lpszName &&
        lstrcmpW(create->lpcs->lpszName, L"QvVetoed") == 0) {
      vetoedWindow = reinterpret_cast<HWND>(wParam);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SkinCbtHook, CallsTheNextHookAndReturnsItsAnswer) {
  HHOOK next = SetWindowsHookExW(WH_CBT, NextCbtHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(next, nullptr);
  HHOOK skinHook = SetWindowsHookExW(WH_CBT, SkinCbtHookProc, nullptr, GetCurrentThreadId());
  ASSERT_NE(skinHook, nullptr);
  SkinHookHandle = skinHook;
  nextHookCalls = 0;
  HWND allowed = CreateWindowExW(0, L"STATIC", L"allowed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(allowed, nullptr);
  EXPECT_GT(nextHookCalls, 0);
  // The next hook's 1 for a creation must reach the system through the skin hook.
  HWND vetoed = CreateWindowExW(0, L"STATIC", L"QvVetoed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(vetoed, nullptr);
  EXPECT_NE(vetoedWindow, nullptr);
  DestroyWindow(allowed);
  UnhookWindowsHookEx(skinHook);
  SkinHookHandle = nullptr;
  UnhookWindowsHookEx(next);
}

TEST(SkinCbtHook, PopupMenusGetNoWrapper) {
  HHOOK skinHook = SetWindowsHookExW(WH_CBT, SkinCbtHookProc, nullptr, GetCurrentThreadId());
  SkinHookHandle = skinHook;
  HWND menuWindow = CreateWindowExW(0, L"#32768", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(MenuWndArray().empty());
  if (menuWindow) DestroyWindow(menuWindow);
  UnhookWindowsHookEx(skinHook);
  SkinHookHandle = nullptr;
}

TEST(MenuWndArray, ClearEmptiesIt) {
  MenuWndArray().push_back(std::make_unique<TzMnuWnd>(nullptr, nullptr));
  ClearMenuWndArray();
  EXPECT_TRUE(MenuWndArray().empty());
}

TEST(HookedDialogList, ProvidersLeaveTheirEntryAndTheRestAreFreedWithTheList) {
  CreateHookedDialogList();
  ASSERT_NE(HookedDialogList, nullptr);
  auto* first = new TzProvider(nullptr);
  auto* second = new TzProvider(nullptr);
  HookedDialogList->push_back(first);
  HookedDialogList->push_back(second);
  plat::FreeComponent(first);
  EXPECT_EQ((*HookedDialogList)[0], nullptr);
  EXPECT_EQ((*HookedDialogList)[1], second);
  EXPECT_TRUE(HookedDialogWindows().empty());  // neither dialog is wrapped
  second->DialogWnd = std::make_unique<TzDialogWnd>(GetDesktopWindow(), nullptr);
  EXPECT_EQ(HookedDialogWindows(), std::vector<HWND>{GetDesktopWindow()});
  FreeHookedDialogList();  // frees `second`
  EXPECT_EQ(HookedDialogList, nullptr);
  FreeHookedDialogList();  // nothing left: no harm
}

TEST(MenuWindowWrapper, RecordsTheBorderOnlyForAVisibleWindow) {
  HWND shown =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  TzMnuWnd visibleMenu(shown, nullptr);
  TzMnuWnd hiddenMenu(hidden, nullptr);
  for (TzMnuWnd* menu : {&visibleMenu, &hiddenMenu}) {
    plat::TMessage drawn{SM_SKINCMD, SkinCmdWParam(SMC_MENUBORDERDRAWN), 0, 0};
    menu->WndProc(drawn);
    plat::TMessage ask{SM_SKINCMD, SkinCmdWParam(SMC_SETPAINTDEFERRED), 0, 0};
    menu->WndProc(ask);
    EXPECT_EQ(ask.Result, menu == &visibleMenu ? 1 : 0);
  }
  DestroyWindow(shown);
  DestroyWindow(hidden);
}

using WindowServicesTest = SkinDataTest;

TEST_F(WindowServicesTest, ProviderAnswersForItsFormAndRegistersIt) {
  auto* provider = new TxSkinProvider(form.get());
  HWND wnd = form->Handle();
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETPROVIDER, 0), reinterpret_cast<LRESULT>(provider));
  EXPECT_TRUE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
  const auto& forms = SkinnedForms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), form.get()), forms.end());
  EXPECT_EQ(provider->SkinData()->ControlKind, kKindProvider);
  EXPECT_EQ(provider->SkinData()->OwnerControl, nullptr);
  EXPECT_EQ(provider->Manager(), manager.get());
  EXPECT_TRUE(provider->DrawNonClientArea);
  EXPECT_EQ(provider->SkinData()->SkinSection(), "FORM");
  plat::FreeComponent(provider);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETPROVIDER, 0), 0);
  EXPECT_FALSE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
  EXPECT_EQ(std::find(forms.begin(), forms.end(), form.get()), forms.end());
}

TEST_F(WindowServicesTest, ProviderSectionWriterFreesItsCachedImage) {
  auto* provider = new TxSkinProvider(form.get());
  provider->CachedImage = std::make_unique<plat::TBitmap>();
  provider->SkinData()->CacheInvalid = false;
  provider->SkinData()->SetSkinSection("DIALOG");
  EXPECT_EQ(provider->CachedImage, nullptr);
  EXPECT_TRUE(provider->SkinData()->CacheInvalid);
}

TEST_F(WindowServicesTest, ProviderRegionIsTheFormRectangleLessItsHoles) {
  auto* provider = new TxSkinProvider(form.get());
  provider->PrepareRgnHoles();
  plat::UniqueHrgn region(provider->CreateFormRgn(5, 7));
  RECT box{};
  ASSERT_EQ(GetRgnBox(region.get(), &box), provider->RgnHoles().empty() ? SIMPLEREGION : COMPLEXREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.right - box.left, form->Width());
  EXPECT_EQ(box.bottom - box.top, form->Height());
  for (const plat::TRect& hole : provider->RgnHoles())
    EXPECT_FALSE(PtInRegion(region.get(), hole.Left + 5, hole.Top + 7));
}

TEST_F(WindowServicesTest, ProviderCaptionHeightWhenIconic) {
  auto* provider = new TxSkinProvider(form.get());
  ShowWindow(form->Handle(), SW_MINIMIZE);
  plat::pump::PumpPending();
  if (IsIconic(form->Handle())) {
    EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYCAPTION));
  }
  ShowWindow(form->Handle(), SW_RESTORE);
  provider->DrawNonClientArea = true;
  EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYSIZEFRAME));
  form->SetBorderStyle(plat::bsToolWindow);
  EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYSMCAPTION));
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYFIXEDFRAME));
}

}  // namespace
}  // namespace skin::test
