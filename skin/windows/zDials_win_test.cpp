// The hook's chain and provider list, and the form provider's answers to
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
  // Counts every call that reaches NextCbtHook; the test resets it just before creating windows,
  // so a nonzero count shows the skin hook passed events on.
  ++nextHookCalls;
  if (code == HCBT_CREATEWND) {
    auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    // The match needs both the class STATIC and the window name QvVetoed; IS_INTRESOURCE filters
    // out a class given as an atom, which lstrcmpW cannot read.
    const wchar_t* cls = create->lpcs->lpszClass;
    if (!IS_INTRESOURCE(cls) && lstrcmpW(cls, L"STATIC") == 0 && create->lpcs->lpszName &&
        lstrcmpW(create->lpcs->lpszName, L"QvVetoed") == 0) {
      vetoedWindow = reinterpret_cast<HWND>(wParam);
      return 1;
    }
  }
  // Without a match, the event goes on down the chain.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SkinCbtHook, CallsTheNextHookAndReturnsItsAnswer) {
  // Installed first: hooks set later on the same thread run earlier, so SkinCbtHookProc sees each
  // event before this one.
  HHOOK next = SetWindowsHookExW(WH_CBT, NextCbtHook, nullptr, GetCurrentThreadId());
  ASSERT_NE(next, nullptr);
  HHOOK skinHook = SetWindowsHookExW(WH_CBT, SkinCbtHookProc, nullptr, GetCurrentThreadId());
  ASSERT_NE(skinHook, nullptr);
  // SkinHookHandle is set before any window is created and cleared after unhooking, so no test
  // leaves it naming a removed hook.
  SkinHookHandle = skinHook;
  nextHookCalls = 0;
  HWND allowed = CreateWindowExW(0, L"STATIC", L"allowed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(allowed, nullptr);
  EXPECT_GT(nextHookCalls, 0);
  // The next hook's 1 for a creation must reach the system through the skin hook.
  HWND vetoed = CreateWindowExW(0, L"STATIC", L"QvVetoed", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // A nonzero answer to HCBT_CREATEWND makes CreateWindowExW fail with null, so null here means
  // the skin hook returned NextCbtHook's 1 unchanged.
  EXPECT_EQ(vetoed, nullptr);
  EXPECT_NE(vetoedWindow, nullptr);
  DestroyWindow(allowed);
  UnhookWindowsHookEx(skinHook);
  SkinHookHandle = nullptr;
  UnhookWindowsHookEx(next);
}

TEST(HookedProviders, ProvidersLeaveTheirEntryAndTheRestAreFreedWithTheList) {
  CreateHookedProviders();
  ASSERT_NE(HookedProviders, nullptr);
  auto* first = new TzProvider(nullptr);
  auto* second = new TzProvider(nullptr);
  HookedProviders->push_back(first);
  HookedProviders->push_back(second);
  // Freeing a provider nulls its slot instead of erasing it, so the second provider keeps index 1.
  plat::FreeComponent(first);
  EXPECT_EQ((*HookedProviders)[0], nullptr);
  EXPECT_EQ((*HookedProviders)[1], second);
  EXPECT_TRUE(HookedDialogWindows().empty());  // neither dialog is wrapped
  // The desktop window serves as a handle that surely exists; only providers with a DialogWnd are
  // listed.
  second->DialogWnd = std::make_unique<TzDialogWnd>(GetDesktopWindow(), nullptr);
  EXPECT_EQ(HookedDialogWindows(), std::vector<HWND>{GetDesktopWindow()});
  FreeHookedProviders();  // frees `second`
  // Freeing the list also deletes the remaining providers and leaves the pointer null.
  EXPECT_EQ(HookedProviders, nullptr);
  FreeHookedProviders();  // nothing left: no harm
}

using WindowServicesTest = SkinDataTest;

TEST_F(WindowServicesTest, ProviderAnswersForItsFormAndRegistersIt) {
  auto* provider = new TxSkinProvider(form.get());
  HWND wnd = form->Handle();
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETPROVIDER, 0), reinterpret_cast<LRESULT>(provider));
  EXPECT_TRUE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
  const auto& forms = SkinnedForms();
  // forms is a reference to the live list, so the same variable is searched again after freeing.
  EXPECT_NE(std::find(forms.begin(), forms.end(), form.get()), forms.end());
  EXPECT_EQ(provider->SkinData()->ControlKind, kKindProvider);
  EXPECT_EQ(provider->SkinData()->OwnerControl, nullptr);
  EXPECT_EQ(provider->Manager(), manager.get());
  EXPECT_TRUE(provider->DrawNonClientArea);
  EXPECT_EQ(provider->SkinData()->SkinSection(), "FORM");
  plat::FreeComponent(provider);
  // After freeing, the window answers neither command and the form leaves the list.
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETPROVIDER, 0), 0);
  EXPECT_FALSE(WndAnswersSkinCmd(wnd, SMC_ISSKINNED));
  EXPECT_EQ(std::find(forms.begin(), forms.end(), form.get()), forms.end());
}

TEST_F(WindowServicesTest, ProviderSectionWriterFreesItsCachedImage) {
  auto* provider = new TxSkinProvider(form.get());
  provider->CachedImage = std::make_unique<plat::TBitmap>();
  provider->SkinData()->CacheInvalid = false;
  // Setting a section drops the cached image and marks the cache stale, even though CacheInvalid
  // was cleared just before.
  provider->SkinData()->SetSkinSection("DIALOG");
  EXPECT_EQ(provider->CachedImage, nullptr);
  EXPECT_TRUE(provider->SkinData()->CacheInvalid);
}

TEST_F(WindowServicesTest, ProviderRegionIsTheFormRectangleLessItsHoles) {
  auto* provider = new TxSkinProvider(form.get());
  provider->PrepareRgnHoles();
  plat::UniqueHrgn region(provider->CreateFormRgn(5, 7));
  RECT box{};
  // GetRgnBox reports SIMPLEREGION for one rectangle and COMPLEXREGION once holes are cut out.
  ASSERT_EQ(GetRgnBox(region.get(), &box), provider->RgnHoles().empty() ? SIMPLEREGION : COMPLEXREGION);
  // The offsets 5 and 7 move the region; its size still equals the form's width and height.
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.right - box.left, form->Width());
  EXPECT_EQ(box.bottom - box.top, form->Height());
  // Each hole's top-left corner, shifted by the same offsets, must lie outside the region.
  for (const plat::TRect& hole : provider->RgnHoles())
    EXPECT_FALSE(PtInRegion(region.get(), hole.Left + 5, hole.Top + 7));
}

TEST_F(WindowServicesTest, ProviderCaptionHeightWhenIconic) {
  auto* provider = new TxSkinProvider(form.get());
  ShowWindow(form->Handle(), SW_MINIMIZE);
  plat::pump::PumpPending();
  // The iconic case is checked only if the window actually became iconic.
  if (IsIconic(form->Handle())) {
    EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYCAPTION));
  }
  ShowWindow(form->Handle(), SW_RESTORE);
  provider->DrawNonClientArea = true;
  // A sizable form uses the normal caption and sizing-frame metrics; as a tool window it switches
  // to the small caption and fixed frame.
  EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYSIZEFRAME));
  form->SetBorderStyle(plat::bsToolWindow);
  EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYSMCAPTION));
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYFIXEDFRAME));
}

}  // namespace
}  // namespace skin::test
