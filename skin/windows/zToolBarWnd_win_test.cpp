// The tool-bar wrappers on real tool bars under the program's own skin: a
// raw system tool bar's buttons painted by state (faded when disabled,
// shifted when pressed, no image for image number 0), and the form
// library's tool bar keeping its own drawing handlers across a wrapper.
#include "skin/windows/zToolBarWnd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/windows/BarTestSupport_test.h"

namespace skin::test {
namespace {

// The colour every image in the list is filled with; a pixel of exactly this colour means an image
// was drawn unaltered.
constexpr COLORREF kImageRed = RGB(255, 0, 0);

bool IsImageRed(COLORREF c) { return c == kImageRed; }
// A red that is clearly mixed with something lighter or darker.
bool IsFadedRed(COLORREF c) {
  // Red must beat green and blue by more than 40 while not being pure red. For example,
  // RGB(200,100,100) passes because 200 > 140, but RGB(128,128,128) fails. The byte values are
  // promoted to int, so adding 40 cannot wrap.
  return c != kImageRed && GetRValue(c) > GetGValue(c) + 40 && GetRValue(c) > GetBValue(c) + 40;
}

// An image list of three 16x16 pure red squares.
HIMAGELIST RedImages() {
  // The images are 16x16 and 24-bit, with room for three and no growth.
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
  HDC screen = GetDC(nullptr);
  // One 48x16 strip is filled, and ImageList_Add cuts it into three 16-wide images by the list's
  // width.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 16);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH red = CreateSolidBrush(kImageRed);
  const RECT all{0, 0, 48, 16};
  FillRect(dc, &all, red);
  DeleteObject(red);
  // The bitmap is selected out of the DC before the DC is deleted and the bitmap is added.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ImageList_Add(list, bitmap, nullptr);
  DeleteObject(bitmap);
  return list;
}

class ToolBarWrapperTest : public OwnSkinTest {
 protected:
  void TearDown() override {
    // The tool bar does not destroy a list given by TB_SETIMAGELIST, so the fixture frees it after
    // the test body has destroyed the bar.
    if (images_) ImageList_Destroy(images_);
    OwnSkinTest::TearDown();
  }
  // Buttons: image 1 enabled, image 1 disabled, image 1 pressed, image 0.
  HWND MakeRawToolBar() {
    InitCommonControls();
    HWND wnd = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE |
                                                              CCS_NODIVIDER | TBSTYLE_FLAT,
                               10, 10, 300, 40, form->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    // TB_BUTTONSTRUCTSIZE has to come before TB_ADDBUTTONSW so the control reads the TBBUTTON
    // array with the right stride.
    SendMessageW(wnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    images_ = RedImages();
    SendMessageW(wnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
    TBBUTTON buttons[4]{};
    // Button 1 has state 0, meaning it is not enabled, so it draws as disabled; button 2 is
    // enabled and pressed.
    const BYTE states[4] = {TBSTATE_ENABLED, 0, TBSTATE_ENABLED | TBSTATE_PRESSED, TBSTATE_ENABLED};
    for (int i = 0; i < 4; ++i) {
      // Buttons 0 to 2 show image 1, and button 3 uses image number 0.
      buttons[i].iBitmap = i == 3 ? 0 : 1;
      buttons[i].idCommand = 100 + i;
      buttons[i].fsState = states[i];
      buttons[i].fsStyle = BTNS_BUTTON;
      buttons[i].iString = -1;
    }
    SendMessageW(wnd, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
    // 32x30 buttons leave a margin around the 16x16 image, so a one-pixel shift when pressed can
    // be measured.
    SendMessageW(wnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(32, 30));
    Pump();
    return wnd;
  }
  HIMAGELIST images_ = nullptr;
};

TEST_F(ToolBarWrapperTest, ARawToolBarIsGivenBackExactly) {
  HWND wnd = MakeRawToolBar();
  // The bar's own window procedure is kept, to check that wrapping replaces it and that releasing
  // the wrapper restores exactly this value.
  const LONG_PTR ownProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
  auto wrapper = TzMainWnd::Wrap<TzToolBarWnd>(wnd, nullptr, manager.get(), "CHECKBOX", true);
  EXPECT_NE(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  // The bar is painted once while wrapped, so the restore is checked after the wrapper has
  // actually drawn.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  wrapper.reset();
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  // Releasing the wrapper must also remove the window property that points at it.
  EXPECT_EQ(GetPropW(wnd, kWrapperProp), nullptr);
  DestroyWindow(wnd);
}

TEST_F(ToolBarWrapperTest, ButtonsArePaintedByTheirState) {
  HWND wnd = MakeRawToolBar();
  auto wrapper = TzMainWnd::Wrap<TzToolBarWnd>(wnd, nullptr, manager.get(), "CHECKBOX", true);
  // The cursor goes to the screen corner so no button is drawn hot.
  SetCursorPos(0, 0);
  RECT client{};
  GetClientRect(wnd, &client);
  // WM_PRINT with PRF_CLIENT paints only the client area onto a black picture, so background
  // pixels never count as red.
  const Picture picture = PaintedInto(client.right, client.bottom, RGB(0, 0, 0), [&](HDC dc) {
    SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
  RECT items[4]{};
  for (int i = 0; i < 4; ++i)
    SendMessageW(wnd, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&items[i]));
  // The enabled button's pure red area must be the full 16x16 image, and its offset in the item is
  // the reference for the pressed button.
  const RECT normal = BoxOf(picture, items[0], IsImageRed);
  ASSERT_EQ(normal.right - normal.left, 16) << "the enabled button shows its image";
  ASSERT_EQ(normal.bottom - normal.top, 16);

  const RECT pressed = BoxOf(picture, items[2], IsImageRed);
  // The image's position is measured relative to each item rectangle. For example, if the normal
  // image sits 8 pixels from its item's left edge, the pressed one must sit 9 pixels from its own.
  EXPECT_EQ(pressed.left - items[2].left, normal.left - items[0].left + 1) << "pressed: one pixel right";
  EXPECT_EQ(pressed.top - items[2].top, normal.top - items[0].top + 1) << "pressed: one pixel down";

  const RECT disabled = BoxOf(picture, items[1], IsImageRed);
  // An empty box (right <= left) means the disabled button has no pure red pixel at all.
  EXPECT_LE(disabled.right, disabled.left) << "a disabled image is faded";
  const RECT faded = BoxOf(picture, items[1], IsFadedRed);
  EXPECT_EQ(faded.right - faded.left, 16) << "the faded image is still there";

  // Button 3 must show neither pure nor faded red, because image number 0 is drawn without any
  // image.
  const RECT none = BoxOf(picture, items[3], [](COLORREF c) { return IsImageRed(c) || IsFadedRed(c); });
  EXPECT_LE(none.right, none.left) << "image number 0 is drawn without image";
  wrapper.reset();
  DestroyWindow(wnd);
}

// The form library's tool bar: the wrapper paints through the bar's own
// events and gives back whatever handlers it found.
class LibraryToolBarTest : public OwnSkinTest {
 protected:
  plat::TToolBar* MakeBar() {
    auto* bar = new plat::TToolBar(form.get());
    bar->SetParent(form.get());
    bar->SetFlat(false);
    bar->AddButton(plat::tbsButton, u"Open", -1);
    bar->AddButton(plat::tbsSeparator, u"", -1);
    bar->AddButton(plat::tbsButton, u"Save", -1);
    Pump();
    return bar;
  }
  std::unique_ptr<TzToolBarVCLWnd> Wrap(plat::TToolBar* bar, TxCommonData& data) {
    data.SetSkinManager(manager.get());
    data.OwnerControl = bar;
    data.SetSkinSection("TOOLBAR");
    return TzMainWnd::Wrap<TzToolBarVCLWnd>(bar->Handle(), &data, manager.get(), "TOOLBAR", true);
  }
  void Repaint(plat::TToolBar* bar) {
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }
};

TEST_F(LibraryToolBarTest, HandlersSetBeforeWrappingComeBackAndRunAgain) {
  // The same checks run twice: once with handlers set on the bar beforehand, once with none.
  for (bool withOwn : {true, false}) {
    SCOPED_TRACE(withOwn ? "own handlers" : "no handlers");
    plat::TToolBar* bar = MakeBar();
    int barCalls = 0, buttonCalls = 0;
    if (withOwn) {
      bar->OnAdvancedCustomDraw = [&](plat::TToolBar*, const plat::TRect&, plat::TCustomDrawStage, bool&) {
        ++barCalls;
      };
      bar->OnAdvancedCustomDrawButton = [&](plat::TToolBar*, plat::TToolButton*, plat::TCustomDrawState,
                                            plat::TCustomDrawStage, plat::TTBCustomDrawFlags&, bool&) {
        ++buttonCalls;
      };
    }
    {
      TxCommonData data(nullptr, true);
      auto wrapper = Wrap(bar, data);
      ASSERT_EQ(wrapper->WrappedToolBar, bar);
      Repaint(bar);
      // While the wrapper is alive, neither of the bar's handlers may run, since the wrapper draws
      // instead.
      EXPECT_EQ(barCalls, 0) << "the wrapper draws while it lives";
      EXPECT_EQ(buttonCalls, 0);
      // After the repaint, the cache bitmap must exist and no longer be marked invalid.
      ASSERT_NE(data.CacheBmp, nullptr);
      EXPECT_FALSE(data.CacheInvalid) << "the bar was painted from the skin";
      // The bar's background on the screen is the cache's.
      const Picture screen = ScreenOfClient(bar->Handle());
      // One background pixel, 3 in from the right edge and 3 down, must match the same pixel in
      // the cache.
      EXPECT_EQ(screen.At(screen.width - 3, 3), static_cast<COLORREF>(CachePixel(data, screen.width - 3, 3)));
      wrapper.reset();
    }
    // After the reset, each handler is present exactly when one was set before wrapping.
    EXPECT_EQ(static_cast<bool>(bar->OnAdvancedCustomDraw), withOwn);
    EXPECT_EQ(static_cast<bool>(bar->OnAdvancedCustomDrawButton), withOwn);
    // A repaint after the reset must reach the bar's own handlers and not the released wrapper.
    Repaint(bar);  // reaches no freed wrapper
    if (withOwn) {
      EXPECT_GT(barCalls, 0) << "the bar's own handler runs again";
      EXPECT_GT(buttonCalls, 0);
    }
    delete bar;
  }
}

TEST_F(LibraryToolBarTest, ABarFreedFirstLeavesTheWrapperHarmless) {
  plat::TToolBar* bar = MakeBar();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  Repaint(bar);
  // Deleting the bar while the wrapper is alive must clear WrappedToolBar and mark the wrapper
  // Detached, so the reset below touches no freed bar.
  delete bar;
  EXPECT_EQ(wrapper->WrappedToolBar, nullptr);
  EXPECT_TRUE(wrapper->Detached);
  wrapper.reset();
}

TEST_F(LibraryToolBarTest, TheHotButtonFollowsTheMouseAndSeparatorsAreNoButtons) {
  plat::TToolBar* bar = MakeBar();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  Repaint(bar);
  RECT items[3]{};
  for (int i = 0; i < 3; ++i)
    SendMessageW(bar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&items[i]));
  struct Step {
    int button;  // whose middle the mouse moves to
    int hot;
  };
  // Item 1 is the separator, so hovering it gives hot index -1; the last step shows a button
  // turning hot again after others.
  const Step steps[] = {{0, 0}, {1, -1}, {2, 2}, {0, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    const RECT& r = items[step.button];
    const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // ButtonAtPoint is checked before the move, so the hit test stands apart from the HotIndex
    // that WM_MOUSEMOVE sets.
    EXPECT_EQ(wrapper->ButtonAtPoint(middle), step.hot);
    SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(middle.x, middle.y));
    EXPECT_EQ(wrapper->HotIndex, step.hot);
  }
  // The form library's mouse-leave message must clear the hot index.
  SendMessageW(bar->Handle(), plat::CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(wrapper->HotIndex, -1);
  wrapper.reset();
  delete bar;
}

// The part of `picture` inside `r` as its own picture.
Picture Crop(const Picture& picture, RECT r) {
  // Pixels are pushed row by row, top to bottom. For example, r = {2,1,5,3} gives a 3x2 picture
  // holding 6 pixels.
  Picture part{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) part.pixels.push_back(picture.At(x, y));
  return part;
}

TEST_F(LibraryToolBarTest, LeavingAButtonForASeparatorRepaintsItNormal) {
  plat::TToolBar* bar = MakeBar();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  Repaint(bar);
  RECT open{}, separator{};
  SendMessageW(bar->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&open));
  SendMessageW(bar->Handle(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&separator));
  RECT client{};
  GetClientRect(bar->Handle(), &client);
  // The item rectangle can reach below the client area, so its bottom is clipped to keep the crop
  // inside the captured picture.
  open.bottom = std::min(open.bottom, client.bottom);
  const auto openPicture = [&] { return Crop(ClientOfWindow(bar->Handle()), open); };
  const Picture normal = openPicture();
  // Moving to y = 4 keeps the mouse inside the row of buttons while going to the middle of the
  // item's width.
  SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM((open.left + open.right) / 2, 4));
  const Picture hot = openPicture();
  SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM((separator.left + separator.right) / 2, 4));
  const Picture after = openPicture();
  EXPECT_EQ(wrapper->HotIndex, -1);
  EXPECT_NE(hot.pixels, normal.pixels) << "the hot button shows the hot face";
  // Moving onto the separator must repaint the button's normal face pixel for pixel.
  EXPECT_EQ(after.pixels, normal.pixels) << "back to normal";
  wrapper.reset();
  delete bar;
}

TEST_F(LibraryToolBarTest, ADisabledButtonIsFaded) {
  plat::TToolBar* bar = MakeBar();
  // Captions are turned on so each button has dark text pixels to measure.
  bar->SetShowCaptions(true);
  bar->Buttons(2)->SetEnabled(false);
  Pump();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  Repaint(bar);
  const Picture screen = ScreenOfClient(bar->Handle());
  // The darkest caption pixel of each button.
  const auto darkest = [&](int index) {
    RECT r{};
    SendMessageW(bar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    // The search starts at the largest possible sum, 765, so any pixel lowers it.
    int least = 3 * 255;
    // Rows are clipped to the picture's height, and 3 pixels are skipped at each side to leave out
    // the button's edges.
    for (int y = r.top; y < std::min<int>(r.bottom, screen.height); ++y)
      for (int x = r.left + 3; x < r.right - 3; ++x) {
        const COLORREF c = screen.At(x, y);
        least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
      }
    return least;
  };
  const int enabled = darkest(0), disabled = darkest(2);
  // The enabled caption's darkest channel sum must be under 330, and the disabled one must be more
  // than 120 above it.
  EXPECT_LT(enabled, 3 * 110) << "an enabled caption is dark";
  EXPECT_GT(disabled, enabled + 3 * 40) << "a disabled one is faded toward the bar";
  wrapper.reset();
  delete bar;
}

}  // namespace
}  // namespace skin::test
