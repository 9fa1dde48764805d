// The form provider on a real form in the program's own skin: taking the
// window procedure over and giving it back, the frame drawn from the skin,
// hit tests and the caption buttons driven by real non-client messages,
// the system menu, and removing the skin at run time.
#include "skin/windows/xSkinProvider.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"

namespace skin::test {
namespace {

LPARAM ScreenPoint(HWND wnd, int x, int y) {
  RECT window{};
  GetWindowRect(wnd, &window);
  return MAKELPARAM(window.left + x, window.top + y);
}

int Red(COLORREF c) { return GetRValue(c); }
int Green(COLORREF c) { return GetGValue(c); }
int Blue(COLORREF c) { return GetBValue(c); }

class SkinProviderTest : public OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    provider = new TxSkinProvider(form.get());
    form->SetCaption(u"Провайдер");
    // The provider comes after the window: it skins it at the next news
    // of the skin, as a form made before its skin does.
    manager->RepaintForms();
    SendSkinCmdToWnd(form->Handle(), SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(manager.get()));
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }

  HWND Wnd() const { return form->Handle(); }
  LRESULT HitTest(int x, int y) { return SendMessageW(Wnd(), WM_NCHITTEST, 0, ScreenPoint(Wnd(), x, y)); }
  plat::TPoint Centre(const TxCaptionButton& b) const {
    return {(b.Rect.Left + b.Rect.Right) / 2, (b.Rect.Top + b.Rect.Bottom) / 2};
  }
  COLORREF WindowPixel(int x, int y) {
    HDC dc = GetWindowDC(Wnd());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Wnd(), dc);
    return c;
  }

  TxSkinProvider* provider = nullptr;
};

TEST_F(SkinProviderTest, TakesTheWindowProcedureAndGivesItBack) {
  EXPECT_EQ(SendSkinCmdToWnd(Wnd(), SMC_GETPROVIDER, 0), reinterpret_cast<LRESULT>(provider));
  EXPECT_EQ(SendSkinCmdToWnd(Wnd(), SMC_ISSKINNED, 0), 1);
  // A second provider on the same form stays detached.
  auto* second = new TxSkinProvider(form.get());
  EXPECT_EQ(second->Form(), nullptr);
  EXPECT_EQ(SendSkinCmdToWnd(Wnd(), SMC_GETPROVIDER, 0), reinterpret_cast<LRESULT>(provider));
  plat::FreeComponent(second);
  EXPECT_EQ(SendSkinCmdToWnd(Wnd(), SMC_GETPROVIDER, 0), reinterpret_cast<LRESULT>(provider));

  EXPECT_EQ(GetWindowLongPtrW(Wnd(), GWL_STYLE) & WS_SYSMENU, 0) << "the provider draws the system buttons";
  plat::FreeComponent(provider);
  EXPECT_EQ(SendSkinCmdToWnd(Wnd(), SMC_GETPROVIDER, 0), 0);
  // The form answers its own messages again.
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, ScreenPoint(Wnd(), 200, 2 + GetSystemMetrics(SM_CYCAPTION) / 2)),
            HTCAPTION);
}

TEST_F(SkinProviderTest, FrameMeasuresFollowTheBorderStyle) {
  EXPECT_EQ(provider->CaptionHeight(), GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYSIZEFRAME));
  RECT window{}, client{};
  GetWindowRect(Wnd(), &window);
  GetClientRect(Wnd(), &client);
  EXPECT_EQ(provider->ClientLeftOffset(), (window.right - window.left - client.right) / 2);
  EXPECT_EQ(provider->TopNCHeight(), window.bottom - window.top - client.bottom - provider->FrameHeight());
  form->SetBorderStyle(plat::bsDialog);
  Pump();
  EXPECT_EQ(provider->FrameHeight(), GetSystemMetrics(SM_CYFIXEDFRAME));
  form->SetBorderStyle(plat::bsNone);
  Pump();
  EXPECT_EQ(provider->FrameHeight(), 0);
  EXPECT_EQ(provider->CaptionHeight(), 0);
}

TEST_F(SkinProviderTest, TitleBarIsPaintedFromTheSkinOntoTheWindow) {
  const TxCommonData& data = *provider->SkinData();
  ASSERT_NE(data.CacheBmp, nullptr);
  EXPECT_FALSE(data.CacheInvalid);
  EXPECT_EQ(data.CacheBmp->Width(), form->Width());
  EXPECT_EQ(data.CacheBmp->Height(), form->Height());
  // The active title is steel blue: blue above red and green, darker than
  // the light client face.
  const int y = provider->FrameHeight() + provider->CaptionHeight() / 2;
  const COLORREF title = WindowPixel(form->Width() / 2, y);
  EXPECT_GT(Blue(title), Red(title) + 20);
  EXPECT_LT(Red(title) + Green(title) + Blue(title), 3 * 200);
  // The window shows what the cache holds, title and borders.
  EXPECT_EQ(WindowPixel(form->Width() / 2, y), CachePixel(data, form->Width() / 2, y));
  EXPECT_EQ(WindowPixel(1, form->Height() / 2), CachePixel(data, 1, form->Height() / 2));
  EXPECT_EQ(WindowPixel(form->Width() - 2, form->Height() - 2),
            CachePixel(data, form->Width() - 2, form->Height() - 2));
  // The close glyph differs from the title behind it.
  const plat::TPoint close = Centre(provider->Buttons().Close);
  ASSERT_GE(provider->Buttons().Close.State, 0);
  bool glyphSeen = false;
  for (int dx = -4; dx <= 4 && !glyphSeen; ++dx)
    glyphSeen = WindowPixel(close.X + dx, close.Y) != WindowPixel(close.X + 30, close.Y);
  EXPECT_TRUE(glyphSeen);
}

TEST_F(SkinProviderTest, HitTestsNameTheButtonsTheIconAndTheCaption) {
  const auto& b = provider->Buttons();
  EXPECT_EQ(HitTest(Centre(b.Close).X, Centre(b.Close).Y), HTCLOSE);
  EXPECT_EQ(HitTest(Centre(b.Max).X, Centre(b.Max).Y), HTMAXBUTTON);
  EXPECT_EQ(HitTest(Centre(b.Min).X, Centre(b.Min).Y), HTMINBUTTON);
  const plat::TRect icon = provider->IconRect();
  EXPECT_EQ(HitTest(icon.Left + 1, Centre(b.Close).Y), HTSYSMENU);
  EXPECT_EQ(HitTest(form->Width() / 2, Centre(b.Close).Y), HTCAPTION);
  // Below the title the system's own answers stay.
  EXPECT_EQ(HitTest(form->Width() / 2, form->Height() / 2), HTCLIENT);
  EXPECT_EQ(HitTest(0, form->Height() / 2), HTLEFT);
}

TEST_F(SkinProviderTest, CaptionButtonsGoHotPressedAndBackWithRealMessages) {
  const auto& b = provider->Buttons();
  const plat::TPoint max = Centre(b.Max);
  HitTest(max.X, max.Y);
  EXPECT_EQ(provider->HotButton(), HTMAXBUTTON);
  EXPECT_EQ(b.Max.State, 1);
  const COLORREF hot = WindowPixel(b.Max.Rect.Left + 2, b.Max.Rect.Top + 2);
  // Onto the caption: the button stays hot until another one is.
  HitTest(form->Width() / 2, max.Y);
  EXPECT_EQ(b.Max.State, 1);
  HitTest(Centre(b.Min).X, max.Y);
  EXPECT_EQ(b.Max.State, 0);
  EXPECT_EQ(b.Min.State, 1);
  EXPECT_NE(WindowPixel(b.Max.Rect.Left + 2, b.Max.Rect.Top + 2), hot) << "the normal face is repainted";
  // Pressed, released outside: nothing happens.
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMINBUTTON, ScreenPoint(Wnd(), Centre(b.Min).X, max.Y));
  EXPECT_EQ(b.Min.State, 2);
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMINBUTTON, ScreenPoint(Wnd(), form->Width() / 2, max.Y));
  Pump();
  EXPECT_FALSE(IsIconic(Wnd()));
  // Pressed and released on the maximize button: the form is maximized.
  HitTest(max.X, max.Y);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTMAXBUTTON, ScreenPoint(Wnd(), max.X, max.Y));
  EXPECT_EQ(b.Max.State, 2);
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTMAXBUTTON, ScreenPoint(Wnd(), max.X, max.Y));
  Pump();
  EXPECT_TRUE(IsZoomed(Wnd()));
  EXPECT_NE(b.Max.State, 2) << "released";
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_FALSE(IsZoomed(Wnd()));
  // A double click on the caption maximizes too; on the icon it closes.
  SendMessageW(Wnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, ScreenPoint(Wnd(), form->Width() / 2, max.Y));
  Pump();
  EXPECT_TRUE(IsZoomed(Wnd()));
  SendMessageW(Wnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
}

TEST_F(SkinProviderTest, ClosePressedAndReleasedClosesTheForm) {
  bool closed = false;
  form->OnClose = [&](plat::TPersistent*, plat::TCloseAction& action) {
    closed = true;
    action = plat::caHide;
  };
  const plat::TPoint close = Centre(provider->Buttons().Close);
  // A release without a press first does nothing.
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTCLOSE, ScreenPoint(Wnd(), close.X, close.Y));
  Pump();
  EXPECT_FALSE(closed);
  HitTest(close.X, close.Y);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HTCLOSE, ScreenPoint(Wnd(), close.X, close.Y));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HTCLOSE, ScreenPoint(Wnd(), close.X, close.Y));
  Pump();
  EXPECT_TRUE(closed);
}

TEST_F(SkinProviderTest, TitleButtonsHitPressAndReleaseOnce) {
  int downs = 0, ups = 0;
  TxTitleButton& disabled = provider->TitleButtons().Add();
  disabled.Enabled = false;
  disabled.UseSkinData = false;
  TxTitleButton& button = provider->TitleButtons().Add();
  button.OnMouseDown = [&](plat::TPersistent*, plat::TMouseButton, plat::TShiftState, int, int) { ++downs; };
  button.OnMouseUp = [&](plat::TPersistent*, plat::TMouseButton, plat::TShiftState, int, int) { ++ups; };
  provider->InvalidateNonClient();
  Pump();
  // Laid out right to left, the disabled slot next to the system buttons.
  ASSERT_GE(button.Button.State, 0);
  EXPECT_LT(button.Button.Rect.Right, disabled.Button.Rect.Left + 1);
  EXPECT_LT(disabled.Button.Rect.Right, provider->Buttons().Min.Rect.Left);
  const plat::TPoint at = Centre(button.Button);
  EXPECT_EQ(HitTest(at.X, at.Y), HtTitleButton + 1);
  EXPECT_EQ(HitTest(Centre(disabled.Button).X, at.Y), HTCAPTION) << "a disabled title button is caption";
  HitTest(at.X, at.Y);
  SendMessageW(Wnd(), WM_NCLBUTTONDOWN, HtTitleButton + 1, ScreenPoint(Wnd(), at.X, at.Y));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HtTitleButton + 1, ScreenPoint(Wnd(), at.X, at.Y));
  SendMessageW(Wnd(), WM_NCLBUTTONUP, HtTitleButton + 1, ScreenPoint(Wnd(), at.X, at.Y));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(SkinProviderTest, SystemMenuHasTheStandardItemsAndTheProgramsOwn) {
  ASSERT_NE(provider->SystemMenu(), nullptr);
  TxSystemMenu& menu = *provider->SystemMenu();
  menu.MakeItems();
  EXPECT_EQ(menu.ExtraItemCount, 0);
  EXPECT_EQ(menu.Items()->Count(), 7);  // five, a separator, close
  EXPECT_EQ(menu.Items()->Items(0)->Name(), "zIR");
  EXPECT_EQ(menu.Items()->Items(6)->Name(), "zIC");
  // Two commands the program added to the window's menu come between the
  // separators.
  HMENU windowMenu = GetSystemMenu(Wnd(), FALSE);
  ASSERT_NE(windowMenu, nullptr);
  AppendMenuW(windowMenu, MF_STRING, 0x120, L"Первая");
  AppendMenuW(windowMenu, MF_STRING, 0x130, L"Вторая");
  menu.MakeItems();
  EXPECT_EQ(menu.ExtraItemCount, 2);
  ASSERT_EQ(menu.Items()->Count(), 10);
  EXPECT_EQ(menu.Items()->Items(6)->Caption(), u"Первая");
  EXPECT_EQ(menu.Items()->Items(6)->Tag(), 0x120);
  EXPECT_TRUE(menu.Items()->Items(8)->IsLine());
  EXPECT_EQ(menu.Items()->Items(9)->Name(), "zIC");
  GetSystemMenu(Wnd(), TRUE);
  // What a sizeable, normal form offers.
  menu.UpdateItems(false);
  EXPECT_FALSE(menu.ItemRestore->Enabled());
  EXPECT_TRUE(menu.ItemMaximize->Enabled());
  EXPECT_TRUE(menu.ItemSize->Enabled());
}

TEST_F(SkinProviderTest, RemovingTheSkinGivesTheFormItsOwnLookBack) {
  ASSERT_EQ(GetWindowLongPtrW(Wnd(), GWL_STYLE) & WS_SYSMENU, 0);
  // Skinned, the window is cut to the skin's rounded corners.
  HRGN skinned = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(Wnd(), skinned), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(skinned, 0, 0)) << "the top left corner is cut";
  EXPECT_TRUE(PtInRegion(skinned, form->Width() / 2, 0));
  DeleteObject(skinned);
  EXPECT_FALSE(provider->RgnHoles().empty());
  form->SetColor(plat::clBtnFace);
  manager->SetActive(false);
  Pump();
  EXPECT_NE(GetWindowLongPtrW(Wnd(), GWL_STYLE) & WS_SYSMENU, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(Wnd(), region), ERROR) << "no region of the skin is left";
  DeleteObject(region);
  EXPECT_EQ(form->Color(), plat::clBtnFace);
  EXPECT_EQ(provider->SkinData()->CacheBmp, nullptr);
  // The system's own answers come back.
  const int y = GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  EXPECT_EQ(SendMessageW(Wnd(), WM_NCHITTEST, 0, ScreenPoint(Wnd(), form->Width() / 2, y)), HTCAPTION);
  // And the skin again.
  manager->SetActive(true);
  Pump();
  EXPECT_EQ(GetWindowLongPtrW(Wnd(), GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_EQ(form->Color(), plat::ColorToRGB(manager->GlobalColorRGB()));
}

TEST_F(SkinProviderTest, ANewCaptionIsDrawnIntoTheSkinnedTitle) {
  const int y = provider->FrameHeight() + provider->CaptionHeight() / 2;
  const plat::TRect icon = provider->IconRect();
  auto titleRow = [&] {
    std::vector<COLORREF> row;
    for (int x = icon.Right + 4; x < icon.Right + 150; ++x) row.push_back(WindowPixel(x, y));
    return row;
  };
  const std::vector<COLORREF> before = titleRow();
  form->SetCaption(u"Совсем другой заголовок окна");
  Pump();
  const std::vector<COLORREF> after = titleRow();
  EXPECT_NE(before, after);
  // Still the skin's title behind the text, not the system's.
  EXPECT_EQ(WindowPixel(form->Width() / 2 + 60, 2), CachePixel(*provider->SkinData(), form->Width() / 2 + 60, 2));
}

}  // namespace
}  // namespace skin::test
