// The popup menu window wrapper on real popup menus in the program's own
// skin: the skin's window-creation hook wraps every "#32768" window; a
// timer looks at the open menu and closes it.
#include "skin/windows/zMnuWnd.h"
#include "skin/windows/zDials.h"

#include <gtest/gtest.h>

#include "platform/gdi/ScreenShot_test.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinableMenus.h"

namespace skin::test {
namespace {

// The frame's pixels and what the timer saw of the open menu.
struct FramePixels {
  COLORREF left = CLR_INVALID, top = CLR_INVALID, right = CLR_INVALID, bottom = CLR_INVALID;
  friend bool operator==(const FramePixels&, const FramePixels&) = default;
};
struct SeenMenu {
  HWND window = nullptr;
  TzMnuWnd* wrapper = nullptr;
  size_t wrappers = 0;
  FramePixels screen;
  FramePixels cache;
  bool cacheValid = false;
  std::string section;
  int ticks = 0;
  const char* shot = nullptr;
};
SeenMenu seen;

FramePixels ReadFrame(HDC dc, int w, int h) {
  return {GetPixel(dc, 1, h / 2), GetPixel(dc, w / 2, 1), GetPixel(dc, w - 2, h / 2), GetPixel(dc, w / 2, h - 2)};
}

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  ++seen.ticks;
  HWND menuWnd = FindWindowW(L"#32768", nullptr);
  if (menuWnd && IsWindowVisible(menuWnd)) {
    seen.window = menuWnd;
    seen.wrapper = dynamic_cast<TzMnuWnd*>(GetWrapperProp(menuWnd));
    seen.wrappers = MenuWndArray().size();
    if (seen.wrapper && seen.wrapper->SkinData) seen.section = seen.wrapper->SkinData->SkinSection();
    RedrawWindow(menuWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT r{};
    GetWindowRect(menuWnd, &r);
    HDC dc = GetWindowDC(menuWnd);
    seen.screen = ReadFrame(dc, r.right - r.left, r.bottom - r.top);
    ReleaseDC(menuWnd, dc);
    if (seen.wrapper && seen.wrapper->SkinData && seen.wrapper->SkinData->CacheBmp &&
        seen.wrapper->SkinData->CacheBmp->Width() == r.right - r.left) {
      seen.cacheValid = true;
      seen.cache = ReadFrame(seen.wrapper->SkinData->CacheBmp->Canvas().Handle(), r.right - r.left, r.bottom - r.top);
    }
    if (seen.shot) plat::test::SaveScreenshot(menuWnd, seen.shot);
  }
  if (seen.window || seen.ticks > 40) {
    KillTimer(nullptr, timer);
    EndMenu();
  }
}

class MenuWndTest : public OwnSkinTest {
 protected:
  void TearDown() override {
    PopupMenuMeasured = false;
    ClearMenuWndArray();
    OwnSkinTest::TearDown();
  }

  // Opens a small popup menu at the form and lets the timer look at it.
  // The skin's window hook wraps every menu window; for the platform's own
  // look it is taken off while the menu is up.
  void ShowMenu(bool wrap, bool skinnedPopups, const char* shot = nullptr) {
    ASSERT_NE(SkinHookHandle, nullptr);
    if (!wrap) UnhookWindowsHookEx(SkinHookHandle);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Открыть");
    AppendMenuW(menu, MF_STRING, 2, L"Сохранить как...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 3, L"Выход");
    seen = SeenMenu{};
    seen.shot = shot;
    PopupMenuMeasured = skinnedPopups;
    SetTimer(nullptr, 0, 30, LookAtMenu);
    RECT r{};
    GetWindowRect(form->Handle(), &r);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, r.left + 60, r.top + 80, 0, form->Handle(), nullptr);
    if (!wrap) SkinHookHandle = SetWindowsHookExW(WH_CBT, SkinCbtHookProc, nullptr, GetCurrentThreadId());
    DestroyMenu(menu);
    Pump();
  }
};

TEST_F(MenuWndTest, SkinnedPopupGetsTheFrameOfTheMenuSection) {
  ShowMenu(false, false);
  ASSERT_NE(seen.window, nullptr) << "no popup menu window appeared";
  const FramePixels platform = seen.screen;

  ShowMenu(true, true, "menu_wrapper_popup.bmp");
  ASSERT_NE(seen.window, nullptr);
  ASSERT_NE(seen.wrapper, nullptr) << "the menu window was not wrapped";
  EXPECT_EQ(seen.wrappers, 1u);
  ASSERT_TRUE(seen.cacheValid);
  EXPECT_EQ(seen.section, "MAINMENU");
  // The frame on the screen is the wrapper's, painted from "MAINMENU",
  // and not what the platform draws.
  EXPECT_EQ(seen.screen, seen.cache);
  EXPECT_NE(seen.screen, platform);
}

TEST_F(MenuWndTest, WrapperFreesItselfAndClearsTheMenuStateWhenTheMenuCloses) {
  ShowMenu(true, true);
  ASSERT_NE(seen.wrapper, nullptr);  // only compared: it is gone by now
  EXPECT_FALSE(IsWindow(seen.window) && IsWindowVisible(seen.window));
  EXPECT_TRUE(MenuWndArray().empty()) << "the wrapper left the list and freed itself";
  EXPECT_FALSE(PopupMenuMeasured);
  EXPECT_EQ(MenuBgCacheCount(), 0);
}

TEST_F(MenuWndTest, WithoutSkinnedPopupsThePlatformPaintsTheMenu) {
  ShowMenu(false, false);
  ASSERT_NE(seen.window, nullptr);
  const FramePixels platform = seen.screen;
  ShowMenu(true, false);
  ASSERT_NE(seen.wrapper, nullptr);  // only compared: it is gone by now
  EXPECT_EQ(seen.screen, platform);
}

TEST_F(MenuWndTest, SkinCommandsOfTheMenuWindow) {
  HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(wnd, nullptr);
  TzMnuWnd* wrapper = WrapMenuWindow(wnd);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_SETPAINTDEFERRED, 0), 0);
  // Hidden: the painter's border news is not kept.
  SendSkinCmdToWnd(wnd, SMC_MENUBORDERDRAWN, 0);
  EXPECT_FALSE(wrapper->BorderDrawn);
  ShowWindow(wnd, SW_SHOWNA);
  SendSkinCmdToWnd(wnd, SMC_MENUBORDERDRAWN, 0);
  EXPECT_TRUE(wrapper->BorderDrawn);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_SETPAINTDEFERRED, 0), 1);
  // A background paint clears it.
  PopupMenuMeasured = true;
  HDC dc = GetDC(wnd);
  SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(wnd, dc);
  EXPECT_FALSE(wrapper->BorderDrawn);
  DestroyWindow(wnd);
  EXPECT_TRUE(MenuWndArray().empty());
  EXPECT_FALSE(PopupMenuMeasured);
}

}  // namespace
}  // namespace skin::test
