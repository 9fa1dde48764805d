// The spin wrapper on a real up-down window under the program's own skin:
// it is given back exactly, a vertical spin leaves its inset columns alone,
// and the half under the mouse is hot, pressed while the button is down.
#include "skin/windows/zSpinWnd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinMessages.h"
#include "skin/windows/BarTestSupport_test.h"

namespace skin::test {
namespace {

class SpinWrapperTest : public OwnSkinTest {
 protected:
  HWND MakeUpDown(DWORD style) {
    InitCommonControls();
    HWND wnd = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | style, 40, 40, 18, 30, form->Handle(),
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    Pump();
    return wnd;
  }
};

TEST_F(SpinWrapperTest, IsGivenBackExactly) {
  HWND wnd = MakeUpDown(0);
  const LONG_PTR ownProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
  auto wrapper = TzMainWnd::Wrap<TzSpinWnd>(wnd, nullptr, manager.get(), "SPEEDBUTTON_SMALL", true);
  EXPECT_NE(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  EXPECT_EQ(GetWrapperProp(wnd), wrapper.get());
  EXPECT_EQ(SendMessageW(wnd, SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  wrapper.reset();
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  EXPECT_EQ(GetPropW(wnd, kWrapperProp), nullptr);
  DestroyWindow(wnd);
}

TEST_F(SpinWrapperTest, AVerticalSpinLeavesItsInsetColumnsUntouched) {
  struct Case {
    DWORD style;
    int inset;
    int untouched;  // columns at the left that keep the fill
  };
  const Case cases[] = {{0, 2, 2}, {0, 0, 0}, {UDS_HORZ, 2, 0}};
  const COLORREF fill = RGB(0x12, 0x34, 0x56);
  SetCursorPos(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " inset " << c.inset);
    HWND wnd = MakeUpDown(c.style);
    auto wrapper = TzMainWnd::Wrap<TzSpinWnd>(wnd, nullptr, manager.get(), "SPEEDBUTTON_SMALL", true);
    wrapper->LeftInset = c.inset;
    RECT r{};
    GetWindowRect(wnd, &r);
    const Picture picture = PaintedInto(r.right - r.left, r.bottom - r.top, fill, [&](HDC dc) {
      SendMessageW(wnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    });
    for (int x = 0; x < picture.width; ++x) {
      int kept = 0;
      for (int y = 0; y < picture.height; ++y) kept += picture.At(x, y) == fill;
      if (x < c.untouched)
        EXPECT_EQ(kept, picture.height) << "column " << x << " is left alone";
      else
        EXPECT_LT(kept, picture.height) << "column " << x << " is painted";
    }
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

TEST_F(SpinWrapperTest, TheHalfUnderTheMouseIsHotAndPressedWhileTheButtonIsDown) {
  HWND wnd = MakeUpDown(0);
  auto wrapper = TzMainWnd::Wrap<TzSpinWnd>(wnd, nullptr, manager.get(), "SPEEDBUTTON_SMALL", true);
  wrapper->LeftInset = 2;
  RECT r{};
  GetWindowRect(wnd, &r);
  const int cx = r.right - r.left, cy = r.bottom - r.top;
  struct Case {
    POINT cursor;  // relative to the window; far away for "outside"
    bool buttonDown;
    int up, down;
  };
  const Case cases[] = {
      {{cx / 2, 3}, false, 1, 0},     {{cx / 2, cy - 3}, false, 0, 1}, {{cx / 2, 3}, true, 2, 0},
      {{cx / 2, cy - 3}, true, 0, 2}, {{-500, -500}, false, 0, 0},
  };
  // The pictures of one half in each state differ.
  std::vector<COLORREF> upCentre;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.cursor.x << "," << c.cursor.y << " down " << c.buttonDown);
    SetCursorPos(std::max(0L, r.left + c.cursor.x), std::max(0L, r.top + c.cursor.y));
    wrapper->MouseDown = c.buttonDown;
    const Picture picture = PaintedInto(cx, cy, RGB(0, 0, 0), [&](HDC dc) {
      SendMessageW(wnd, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    });
    EXPECT_EQ(wrapper->UpState, c.up);
    EXPECT_EQ(wrapper->DownState, c.down);
    if (!c.buttonDown || c.up == 2) upCentre.push_back(picture.At(4, (cy - cy / 2) / 2));
  }
  // Hot, normal, pressed and normal pictures of the top half: hot and
  // pressed differ from normal.
  ASSERT_EQ(upCentre.size(), 4u);
  EXPECT_EQ(upCentre[1], upCentre[3]) << "normal twice";
  EXPECT_NE(upCentre[0], upCentre[1]) << "hot differs from normal";
  EXPECT_NE(upCentre[2], upCentre[1]) << "pressed differs from normal";
  wrapper.reset();
  DestroyWindow(wnd);
}

}  // namespace
}  // namespace skin::test
