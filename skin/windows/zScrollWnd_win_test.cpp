// Skinned scroll bars on real windows: the room they take, what the mouse
// hits, pressing with auto-repeat, thumb dragging to the ends and the
// timers of the window's own.
#include <gtest/gtest.h>

#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/windows/WrapperTestWindow_test.h"
#include "skin/windows/zScrollWnd.h"

namespace skin::test {
namespace {

class ScrollWrapperTest : public SkinDataTest {
 protected:
  // The wrapper is released before its window is destroyed. Tests that destroy the window
  // themselves set wnd to null, so TearDown does not destroy it a second time.
  void TearDown() override {
    wrapper.reset();
    if (wnd) DestroyWindow(wnd);
    SkinDataTest::TearDown();
  }

  // A raw window with both bars (or those of `style`) wrapped with bars
  // of `thickness` pixels.
  void MakeWrapped(DWORD style = WS_HSCROLL | WS_VSCROLL, DWORD exStyle = 0, int thickness = 14) {
    // WS_BORDER is always added, so every size check below subtracts one border on each side of
    // the 200 by 150 window.
    wnd = MakeRawChild(form->Handle(), style | WS_BORDER, exStyle, 10, 10, 200, 150);
    wrapper = TzMainWnd::Wrap<TzScrollWnd>(wnd, nullptr, manager.get(), "EDIT", false);
    wrapper->HorzBar->Thickness = thickness;
    wrapper->VertBar->Thickness = thickness;
    // The frame is refreshed after the thickness is set so the non-client area is measured again
    // with the skinned thickness rather than the default one.
    RefreshWndFrame(wnd, true);
  }

  void SetRange(int bar, int min, int max, UINT page, int pos) {
    // SIF_DISABLENOSCROLL keeps a bar shown when its range needs no scrolling. UpdateBarsInfo then
    // copies the system state into the wrapper's bars, so PartAt, BarRects and CalcThumb see the
    // new range and position.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, min, max, page, pos, 0};
    SetScrollInfo(wnd, bar, &info, FALSE);
    TzScrollWnd::UpdateBarsInfo(wrapper.get(), false);
  }

  // A point of the window (window coordinates) in screen coordinates.
  LPARAM ScreenAt(plat::TPoint p) const {
    RECT w{};
    GetWindowRect(wnd, &w);
    return MAKELPARAM(w.left + p.X, w.top + p.Y);
  }
  // The screen point is turned into client coordinates. For points outside the client area these
  // come out negative or past the client size, as a captured WM_MOUSEMOVE would carry them.
  LPARAM ClientAt(plat::TPoint p) const {
    POINT s{GET_X(ScreenAt(p)), GET_Y(ScreenAt(p))};
    ScreenToClient(wnd, &s);
    return MAKELPARAM(s.x, s.y);
  }
  // MAKELPARAM keeps only 16 bits per coordinate. The int16_t casts sign-extend them, so a
  // negative coordinate such as -5 comes back as -5 rather than 65531.
  static int GET_X(LPARAM l) { return static_cast<int16_t>(LOWORD(l)); }
  static int GET_Y(LPARAM l) { return static_cast<int16_t>(HIWORD(l)); }

  // The middle of a span of a bar, as a window point.
  plat::TPoint Along(const plat::TRect& bar, bool vertical, int along) const {
    // For a vertical bar the x is fixed at the bar's middle column and `along` is the y. For
    // example, Left 186 and Right 200 give x 193.
    return vertical ? plat::TPoint((bar.Left + bar.Right) / 2, along) : plat::TPoint(along, (bar.Top + bar.Bottom) / 2);
  }

  // The WM_VSCROLL and WM_HSCROLL messages the window itself received, in order, as logged for
  // this window.
  std::vector<ScrollRecord>& Scrolls() { return LogOf(wnd).scrolls; }

  HWND wnd = nullptr;
  std::unique_ptr<TzScrollWnd> wrapper;
};

TEST_F(ScrollWrapperTest, TheBarsTakeTheirSkinnedThicknessFromTheClient) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    int clientLeft;  // client left inside the frame
    int lessWidth;
    int lessHeight;
  };
  const Case cases[] = {
      {WS_HSCROLL | WS_VSCROLL, 0, 0, 14, 14},
      {WS_VSCROLL, 0, 0, 14, 0},
      {WS_HSCROLL, 0, 0, 0, 14},
      {WS_VSCROLL, WS_EX_LEFTSCROLLBAR, 14, 14, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " ex " << c.exStyle);
    MakeWrapped(c.style, c.exStyle);
    RECT client{};
    GetClientRect(wnd, &client);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    RECT window{};
    GetWindowRect(wnd, &window);
    const int border = GetSystemMetrics(SM_CXBORDER);
    // With both bars, a thickness of 14 and a border of 1, the client width is 200 - 2 - 14 = 184.
    EXPECT_EQ(client.right, 200 - 2 * border - c.lessWidth);
    EXPECT_EQ(client.bottom, 150 - 2 * border - c.lessHeight);
    // A left-side vertical bar pushes the client origin right by its thickness, so it ends 1 + 14
    // pixels from the window's left edge.
    EXPECT_EQ(origin.x - window.left, border + c.clientLeft);
    EXPECT_EQ(wrapper->VertBarOnLeft, c.exStyle != 0);
    EXPECT_EQ(wrapper->EdgeLeft, border);
    // The style keeps its bars for the system's scroll state.
    EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), static_cast<LONG_PTR>(c.style));
    // Each case builds its own window, so the previous one is torn down and wnd cleared before the
    // next MakeWrapped.
    wrapper.reset();
    DestroyWindow(wnd);
    wnd = nullptr;
  }
}

TEST_F(ScrollWrapperTest, HitTestAnswersTheBarsAndLeavesTheRestToTheWindow) {
  MakeWrapped();
  SetRange(SB_VERT, 0, 99, 10, 0);
  SetRange(SB_HORZ, 0, 99, 10, 0);
  const TScrollBarRects rects = wrapper->BarRects();
  auto hit = [&](plat::TPoint p) { return SendMessageW(wnd, WM_NCHITTEST, 0, ScreenAt(p)); };
  // Bar rectangles include Left and Top but not Right and Bottom, so the corners tested are Right
  // - 1 and Bottom - 1.
  EXPECT_EQ(hit({rects.Vert.Left, rects.Vert.Top}), HTVSCROLL);
  EXPECT_EQ(hit({rects.Vert.Right - 1, rects.Vert.Bottom - 1}), HTVSCROLL);
  EXPECT_EQ(hit({rects.Horz.Left, rects.Horz.Bottom - 1}), HTHSCROLL);
  // One pixel above the horizontal bar, inside the client area, falls through to the window's own
  // hit test.
  EXPECT_EQ(hit({rects.Horz.Left - 1 + 20, rects.Horz.Top - 1}), HTCLIENT);
  // (A disabled bar answers HTNOWHERE; Wine reports no bar as disabled,
  // so that case is not tried here.)
}

TEST_F(ScrollWrapperTest, PressingThePageAreaScrollsOnceThenRepeatsWhileTheCursorStays) {
  MakeWrapped(WS_VSCROLL);
  SetRange(SB_VERT, 0, 99, 10, 0);
  const TScrollBarRects rects = wrapper->BarRects();
  // The point is 19 pixels above the bar's bottom end. With the position at 0 the thumb is at the
  // top, and the assert confirms the point is in the page area after the thumb.
  const plat::TPoint pageDown = Along(rects.Vert, true, rects.Vert.Bottom - 14 - 5);
  ASSERT_EQ(wrapper->PartAt(*wrapper->VertBar, pageDown), sbpPageAfter);
  const LPARAM screen = ScreenAt(pageDown);
  // The real cursor is moved because the repeat ticks compare the cursor position with the pressed
  // part; sending the message alone would not move it.
  SetCursorPos(GET_X(screen), GET_Y(screen));
  // The press scrolls once at once, captures the mouse and starts the first, slower repeat timer.
  SendMessageW(wnd, WM_NCLBUTTONDOWN, HTVSCROLL, screen);
  ASSERT_EQ(Scrolls().size(), 1u);
  EXPECT_EQ(Scrolls()[0], (ScrollRecord{WM_VSCROLL, SB_PAGEDOWN, 0}));
  EXPECT_EQ(GetCapture(), wnd);
  EXPECT_EQ(ScrollTracking().RepeatTimer, kFirstRepeatTimer);

  // The first tick only starts the fast timer; each later tick scrolls.
  SendMessageW(wnd, WM_TIMER, kFirstRepeatTimer, 0);
  EXPECT_EQ(Scrolls().size(), 1u);
  EXPECT_EQ(ScrollTracking().RepeatTimer, kRepeatTimer);
  SendMessageW(wnd, WM_TIMER, kRepeatTimer, 0);
  SendMessageW(wnd, WM_TIMER, kRepeatTimer, 0);
  EXPECT_EQ(Scrolls().size(), 3u);

  // Off the pressed part the scrolling stops, but the press goes on.
  const LPARAM away = ScreenAt(plat::TPoint(rects.Vert.Left - 60, pageDown.Y));
  SetCursorPos(GET_X(away), GET_Y(away));
  SendMessageW(wnd, WM_TIMER, kRepeatTimer, 0);
  EXPECT_EQ(Scrolls().size(), 3u);
  EXPECT_EQ(GetCapture(), wnd);
  SetCursorPos(GET_X(screen), GET_Y(screen));
  SendMessageW(wnd, WM_TIMER, kRepeatTimer, 0);
  EXPECT_EQ(Scrolls().size(), 4u);

  // Under capture the release arrives as a client WM_LBUTTONUP. It ends the press with
  // SB_ENDSCROLL, frees the capture and clears the pressed part and the timer.
  SendMessageW(wnd, WM_LBUTTONUP, 0, ClientAt(pageDown));
  EXPECT_EQ(Scrolls().back(), (ScrollRecord{WM_VSCROLL, SB_ENDSCROLL, 0}));
  EXPECT_NE(GetCapture(), wnd);
  EXPECT_EQ(ScrollTracking().PressedPart, -1);
  EXPECT_EQ(ScrollTracking().RepeatTimer, 0u);
}

// Dragging the thumb to either end of its track gives the first and the
// last position a full page can show, counted from nMin, on both bars.
TEST_F(ScrollWrapperTest, DraggingTheThumbToTheEndsGivesTheFirstAndLastPosition) {
  struct Case {
    int bar;
    int min, max;
    UINT page;
    int first, last;
  };
  // The last position is max - page + 1, for example 99 - 10 + 1 = 90 and 109 - 10 + 1 = 100. A
  // page of 0 lets the thumb reach max itself (49), and a page of 1 gives 30 - 1 + 1 = 30.
  const Case cases[] = {
      {SB_HORZ, 0, 99, 10, 0, 90},   {SB_VERT, 0, 99, 10, 0, 90},    {SB_HORZ, 10, 109, 10, 10, 100},
      {SB_VERT, 10, 109, 10, 10, 100}, {SB_VERT, -50, 49, 0, -50, 49}, {SB_HORZ, 5, 30, 1, 5, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " range " << c.min << ".." << c.max << " page " << c.page);
    MakeWrapped(c.bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
    SetRange(c.bar, c.min, c.max, c.page, c.min);
    const bool vertical = c.bar == SB_VERT;
    TzScrollBar& bar = vertical ? *wrapper->VertBar : *wrapper->HorzBar;
    const TScrollBarTrack track = wrapper->TrackOf(bar);
    const TThumb thumb = CalcThumb(track, bar.State());
    const plat::TRect rect = track.Rect;
    // CalcThumb's start and size are used here directly as window coordinates along the bar, so
    // the middle of the thumb is pressed.
    const plat::TPoint onThumb = Along(rect, vertical, thumb.Start + thumb.Size / 2);
    ASSERT_EQ(wrapper->PartAt(bar, onThumb), sbpThumb);
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(wnd, WM_NCLBUTTONDOWN, vertical ? HTVSCROLL : HTHSCROLL, ScreenAt(onThumb));
    ASSERT_TRUE(wrapper->ThumbDragging);

    // Three hundred pixels past the track's end still clamps to the last position.
    SendMessageW(wnd, WM_MOUSEMOVE, 0, ClientAt(Along(rect, vertical, track.End() + 300)));
    ASSERT_FALSE(Scrolls().empty());
    EXPECT_EQ(Scrolls().back(), (ScrollRecord{msg, SB_THUMBTRACK, c.last}));
    // The same place again sends nothing new.
    const size_t sent = Scrolls().size();
    // Ten pixels further out maps to the same clamped position, and an unchanged position sends no
    // new SB_THUMBTRACK.
    SendMessageW(wnd, WM_MOUSEMOVE, 0, ClientAt(Along(rect, vertical, track.End() + 310)));
    EXPECT_EQ(Scrolls().size(), sent);
    SendMessageW(wnd, WM_MOUSEMOVE, 0, ClientAt(Along(rect, vertical, track.Start() - 300)));
    EXPECT_EQ(Scrolls().back(), (ScrollRecord{msg, SB_THUMBTRACK, c.first}));

    // Releasing sends SB_THUMBPOSITION and then SB_ENDSCROLL, both carrying the last dragged
    // position, and ends the drag.
    SendMessageW(wnd, WM_LBUTTONUP, 0, ClientAt(Along(rect, vertical, track.Start() - 300)));
    ASSERT_GE(Scrolls().size(), 2u);
    EXPECT_EQ(Scrolls()[Scrolls().size() - 2], (ScrollRecord{msg, SB_THUMBPOSITION, c.first}));
    EXPECT_EQ(Scrolls().back(), (ScrollRecord{msg, SB_ENDSCROLL, c.first}));
    EXPECT_FALSE(wrapper->ThumbDragging);
    wrapper.reset();
    DestroyWindow(wnd);
    wnd = nullptr;
  }
}

TEST_F(ScrollWrapperTest, AThumbAsLongAsItsTrackIsNeitherHitNorDragged) {
  MakeWrapped(WS_VSCROLL);
  // A page of 50 over a range of 10 values leaves no room to move, so there is no thumb to hit in
  // the middle. The arrows at both ends are still found.
  SetRange(SB_VERT, 0, 9, 50, 0);  // the page is larger than the range
  const TScrollBarTrack track = wrapper->TrackOf(*wrapper->VertBar);
  const plat::TPoint middle = Along(track.Rect, true, (track.Start() + track.End()) / 2);
  EXPECT_EQ(wrapper->PartAt(*wrapper->VertBar, middle), sbpNone);
  EXPECT_EQ(wrapper->PartAt(*wrapper->VertBar, Along(track.Rect, true, track.Start())), sbpFirstArrow);
  EXPECT_EQ(wrapper->PartAt(*wrapper->VertBar, Along(track.Rect, true, track.End() - 1)), sbpSecondArrow);
}

// The window's own timers reach it once each, with and without a hover
// timer of the bars running.
TEST_F(ScrollWrapperTest, TheWindowsOwnTimerReachesItOnce) {
  MakeWrapped(WS_VSCROLL);
  SetRange(SB_VERT, 0, 99, 10, 0);
  // Timer 7 is not one of the bars' timers, so it must pass through to the window exactly once.
  SendMessageW(wnd, WM_TIMER, 7, 0);
  EXPECT_EQ(LogOf(wnd).timers, (std::vector<UINT_PTR>{7}));
  const TScrollBarRects rects = wrapper->BarRects();
  // Moving over the bar starts the hover timer; the window's own timer must still arrive once
  // while it runs.
  SendMessageW(wnd, WM_NCMOUSEMOVE, HTVSCROLL, ScreenAt(Along(rects.Vert, true, rects.Vert.Top + 30)));
  EXPECT_EQ(ScrollTracking().HoverTimer, kHoverTimer);
  SendMessageW(wnd, WM_TIMER, 7, 0);
  EXPECT_EQ(LogOf(wnd).timers, (std::vector<UINT_PTR>{7, 7}));
  // The hover timer stops once the cursor is off the bar.
  SetCursorPos(0, 0);
  SendMessageW(wnd, WM_TIMER, kHoverTimer, 0);
  EXPECT_EQ(ScrollTracking().HoverTimer, 0u);
  EXPECT_EQ(ScrollTracking().HoverBar, -1);
  EXPECT_EQ(LogOf(wnd).timers, (std::vector<UINT_PTR>{7, 7}));
}

TEST_F(ScrollWrapperTest, BarsAreFoundThroughTheWindowAndDetachingGivesEverythingBack) {
  // The window is built by hand so its own client size and window procedure can be read before
  // wrapping.
  wnd = MakeRawChild(form->Handle(), WS_VSCROLL | WS_BORDER, 0, 10, 10, 200, 150);
  RECT ownClient{};
  GetClientRect(wnd, &ownClient);
  const LONG_PTR ownProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
  wrapper = TzMainWnd::Wrap<TzScrollWnd>(wnd, nullptr, manager.get(), "EDIT", false);
  wrapper->VertBar->Thickness = 30;
  RefreshWndFrame(wnd, true);
  EXPECT_EQ(GetWndScrollBar(wnd, SB_VERT), wrapper->VertBar.get());
  EXPECT_EQ(GetWndScrollBar(wnd, SB_HORZ), wrapper->HorzBar.get());
  EXPECT_EQ(GetWndScrollBar(wnd, SB_CTL), nullptr);
  // SB_BOTH (3) sets the minimum thumb on both bars. For the form's window no bar is found, so the
  // call returns false.
  EXPECT_TRUE(SetMinThumbSize(wnd, 3, 17));
  EXPECT_EQ(wrapper->HorzBar->MinThumb, 17);
  EXPECT_EQ(wrapper->VertBar->MinThumb, 17);
  EXPECT_FALSE(SetMinThumbSize(form->Handle(), 3, 17));
  EXPECT_EQ(GetWndScrollBar(form->Handle(), SB_VERT), nullptr);

  // With the first flag false the wrapper object survives but its vertical bar is gone and the
  // window's own procedure is back. With it true the wrapper itself is released.
  DetachScrollWnd(wnd, false, true, wrapper);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->VertBar, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
  RECT client{};
  GetClientRect(wnd, &client);
  // The client area matches the unwrapped one again, since the system's own bar, not the 30-pixel
  // skinned one, is taken from it.
  EXPECT_TRUE(EqualRect(&client, &ownClient)) << "the system's own bar is back";
  DetachScrollWnd(wnd, true, true, wrapper);
  EXPECT_EQ(wrapper, nullptr);
}

TEST(ScrollBarMetric, ThicknessAndArrowLengthStoredOrInUnits) {
  struct Case {
    uint16_t type;
    bool thickness;
    int stored;
    int expected;
  };
  // A stored value of zero or more is used as is. A negative value -n means n units: -1 gives
  // SM_CXVSCROLL for a vertical thickness, -2 gives twice SM_CYHSCROLL, and -1 as an arrow length
  // gives ArrowUnit(). SB_CTL yields 0.
  const Case cases[] = {
      {SB_VERT, true, 12, 12},
      {SB_HORZ, true, 0, 0},
      {SB_VERT, true, -1, GetSystemMetrics(SM_CXVSCROLL)},
      {SB_HORZ, true, -2, 2 * GetSystemMetrics(SM_CYHSCROLL)},
      {SB_HORZ, false, 9, 9},
      {SB_VERT, false, -1, ArrowUnit()},
      {SB_CTL, true, 12, 0},
  };
  for (const Case& c : cases) {
    TzScrollBar bar;
    bar.BarType = c.type;
    (c.thickness ? bar.Thickness : bar.ArrowLength) = c.stored;
    EXPECT_EQ(GetScrollBarMetric(&bar, c.thickness, false), c.expected) << c.stored;
    // A bare bar has no owner, so both values of the last argument give the same result here.
    EXPECT_EQ(GetScrollBarMetric(&bar, c.thickness, true), c.expected) << "no owner: no skin";
  }
  EXPECT_EQ(GetScrollBarMetric(nullptr, true, true), 0);
}

}  // namespace
}  // namespace skin::test
