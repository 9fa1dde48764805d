// Auto-scrolling and wheel panning on a shown tree under Wine: the panning
// cursors and images, the indicator's shape, starting and stopping panning,
// its dead zone and modes, and auto-scrolling while a rubber band is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include <mmsystem.h>

#include "platform/core/Exceptions.h"
#include "platform/win/Screen.h"
#include "tree/PanningWindow_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using S = TLazyTreeState;
using TB = TBaseLazyTree;

// Taken as one row's height: y = kRow + 5 lies in the second row, and kRow / 2 above the bottom
// edge lies in the bottom scroll zone.
constexpr int kRow = 18;

TEST(PanningNames, CursorShowsTheDirectionBeyondSevenPixels) {
  struct Case {
    int dx, dy;
    bool x, y;
    std::wstring name;
  };
  // Within 7 pixels on both axes the resting names apply; beyond that, dx or dy below -8 or from 9
  // up picks a diagonal or a side. (8, -1) is out of the rest zone, but its dx is between -8 and
  // 8, so only the sign of dy counts and the name is LT_MOVEN.
  const Case cases[] = {
      {0, 0, true, true, L"LT_MOVEALL"},      {7, -7, true, true, L"LT_MOVEALL"},
      {0, 7, false, true, L"LT_MOVENS"},       {-7, 0, true, false, L"LT_MOVEEW"},
      {-9, -9, true, true, L"LT_MOVENW"},      {-9, -8, true, true, L"LT_MOVEW"},
      {-9, 8, true, true, L"LT_MOVEW"},        {-9, 9, true, true, L"LT_MOVESW"},
      {8, -1, true, true, L"LT_MOVEN"},        {-8, 3, true, true, L"LT_MOVES"},
      {0, 8, true, true, L"LT_MOVES"},         {9, -9, true, true, L"LT_MOVENE"},
      {9, 0, true, true, L"LT_MOVEE"},         {9, 9, true, true, L"LT_MOVESE"},
      {-8, 20, true, false, L"LT_MOVEW"},      {8, -20, true, false, L"LT_MOVEE"},
      {30, -8, false, true, L"LT_MOVEN"},      {-30, 8, false, true, L"LT_MOVES"},
  };
  for (const Case& c : cases) {
    // On failure the message shows the offsets and the two axis flags.
    EXPECT_EQ(PanningCursorName(c.dx, c.dy, c.x, c.y), c.name) << c.dx << "," << c.dy << " " << c.x << c.y;
  }
  // The image names match the resting cursor names of the cases above.
  EXPECT_EQ(std::wstring(PanningImageName(true, true)), L"LT_MOVEALL");
  EXPECT_EQ(std::wstring(PanningImageName(true, false)), L"LT_MOVEEW");
  EXPECT_EQ(std::wstring(PanningImageName(false, true)), L"LT_MOVENS");
}

TEST(PanningRegion, CoversThePixelsThatAreNotFuchsia) {
  // 4 x 2: row 0 = fuchsia, red, red, fuchsia; row 1 = blue, fuchsia, fuchsia, blue.
  HDC screen = GetDC(nullptr);
  // The bitmap is made compatible with the screen DC, not the memory DC, because a memory DC
  // starts with a one-pixel monochrome bitmap and would give a monochrome bitmap.
  plat::UniqueHbitmap bitmap(CreateCompatibleBitmap(screen, 4, 2));
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap.get());
  const COLORREF fuchsia = RGB(255, 0, 255);
  const COLORREF rows[2][4] = {{fuchsia, RGB(255, 0, 0), RGB(255, 0, 0), fuchsia},
                               {RGB(0, 0, 255), fuchsia, fuchsia, RGB(0, 0, 255)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, rows[y][x]);
  // The bitmap is deselected before RegionFromOpaquePixels reads it, because GetDIBits requires
  // that the bitmap not be selected into a device context.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  plat::UniqueHrgn region = RegionFromOpaquePixels(bitmap.get());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Every one of the eight pixels is checked: it lies in the region exactly when it is not
      // fuchsia.
      EXPECT_EQ(PtInRegion(region.get(), x, y) != FALSE, rows[y][x] != fuchsia) << x << "," << y;
    }
  }
}

TEST(PanningRegion, AnEmptyImageIsRefused) {
  try {
    RegionFromOpaquePixels(nullptr);
    // Reached only when the call returns instead of raising.
    FAIL() << "no assertion";
  } catch (const plat::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid wheel panning image."), std::string::npos) << e.what();
  }
}

// Cells with 40 pixels of content, so that a rubber band has labels to cover.
class TContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Every cell reports 40 pixels of content, so a click at x = 200 lands in empty space next to
  // the labels.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 40; }
};

class ScrollingTest : public test::TreeTest {
 protected:
  template <class T = TContentTree>
  TBaseLazyTree* NewTree(uint32_t roots) {
    TBaseLazyTree* tree = MakeShownTree<T>(300, 200);
    tree->SetRootNodeCount(roots);
    ::SetFocus(tree->Handle());
    plat::test::PumpPending();
    return tree;
  }
  static void PlaceCursor(TBaseLazyTree* tree, int x, int y) {
    POINT p{x, y};
    ClientToScreen(tree->Handle(), &p);
    SetCursorPos(p.x, p.y);
  }
  static void MoveCursor(TBaseLazyTree* tree, int x, int y, WPARAM keys = 0) {
    PlaceCursor(tree, x, y);
    // Places the real cursor and sends the matching WM_MOUSEMOVE, so the cursor position and the
    // message agree. The int16_t casts pack each coordinate as a signed 16-bit word.
    tree->Perform(WM_MOUSEMOVE, keys, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  }
  static void AllowRubberBandScrolling(TBaseLazyTree* tree) {
    // Multi-selection lets a left drag in empty space draw a rubber band; toAutoScroll is added to
    // the auto options already set.
    tree->TreeOptions().SetSelectionOptions({TLTSelectionOption::toMultiSelect});
    tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() +
                                       TLTAutoOptions{TLTAutoOption::toAutoScroll});
  }
  // Presses the left button at `from` and drags to `to`, through the window's messages.
  static void StartRubberBand(TBaseLazyTree* tree, plat::TPoint from, plat::TPoint to) {
    PlaceCursor(tree, from.X, from.Y);
    // Posted rather than performed, so the press and the drag go through the window's own message
    // handling once PumpPending runs.
    plat::test::PostMouse(*tree, WM_LBUTTONDOWN, from.X, from.Y, MK_LBUTTON);
    plat::test::PostMouse(*tree, WM_MOUSEMOVE, to.X, to.Y, MK_LBUTTON);
    plat::test::PumpPending();
  }
  static void EndRubberBand(TBaseLazyTree* tree) {
    plat::test::PostMouse(*tree, WM_LBUTTONUP, 0, 0);
    plat::test::PumpPending();
  }
};

TEST_F(ScrollingTest, PanningDoesNotStartWhenTheContentFits) {
  TBaseLazyTree* tree = NewTree(3);
  // Three rows fit in the 200-pixel client height, so StartWheelPanning refuses: no state is set,
  // no indicator is made and the mouse is not captured.
  ASSERT_LE(static_cast<int>(tree->RangeY()), tree->ClientHeight());
  tree->StartWheelPanning(plat::Point(50, 20));
  EXPECT_FALSE(tree->HasState(S::tsWheelPanning));
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningWindow(), nullptr);
  EXPECT_NE(GetCapture(), tree->Handle());
}

TEST_F(ScrollingTest, PanningShowsItsShapedIndicatorAndStopsCleanly) {
  TBaseLazyTree* tree = NewTree(100);
  // The cursor is placed on the anchor first, so panning starts at rest.
  MoveCursor(tree, 100, 100);
  tree->StartWheelPanning(plat::Point(100, 100));
  ASSERT_TRUE(tree->HasState(S::tsWheelPanning));
  EXPECT_TRUE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningAnchor(), plat::Point(100, 100));
  EXPECT_EQ(GetCapture(), tree->Handle());
  EXPECT_EQ(GetFocus(), tree->Handle());

  HWND indicator = tree->PanningWindow();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(IsWindowVisible(indicator));
  wchar_t className[64] = {};
  GetClassNameW(indicator, className, 64);
  EXPECT_EQ(std::wstring(className), L"LTPanningWindow");
  RECT r;
  GetWindowRect(indicator, &r);
  POINT anchor{100, 100};
  ClientToScreen(tree->Handle(), &anchor);
  // kSize is 32, so the indicator's top-left corner is 16 pixels up and to the left of the anchor.
  EXPECT_EQ(r.left, anchor.x - 16);
  EXPECT_EQ(r.top, anchor.y - 16);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  // Shaped by its bitmap: the fuchsia corner is outside, the middle inside.
  plat::UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(indicator, region.get()), ERROR);
  EXPECT_FALSE(PtInRegion(region.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(region.get(), 16, 16));

  // Stopping clears both states, destroys the indicator, releases the capture and drops the
  // panning cursor.
  tree->StopWheelPanning();
  EXPECT_FALSE(tree->HasState(S::tsWheelPanning));
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningWindow(), nullptr);
  EXPECT_FALSE(IsWindow(indicator));
  EXPECT_NE(GetCapture(), tree->Handle());
  EXPECT_EQ(tree->PanningCursor(), nullptr);
}

TEST_F(ScrollingTest, PanningScrollsOnlyBeyondTheDeadZoneAndTheCursorTurnsAfterSevenPixels) {
  TBaseLazyTree* tree = NewTree(100);
  const plat::TPoint anchor = plat::Point(100, 100);
  MoveCursor(tree, anchor.X, anchor.Y);
  tree->StartWheelPanning(anchor);
  ASSERT_TRUE(tree->HasState(S::tsWheelPanning));

  struct Step {
    int dy;
    int scrolled;  // OffsetY change of one timer step
  };
  // Below the anchor the view moves down: the offset falls by the distance beyond 8.
  const Step steps[] = {{0, 0}, {7, 0}, {8, 0}, {9, -1}, {20, -12}, {-20, 12}};
  HCURSOR atRest = nullptr;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dy);
    MoveCursor(tree, anchor.X, anchor.Y + s.dy);
    const int before = tree->OffsetY();
    // The timer step is called directly, so each change can be measured exactly.
    tree->DoTimerScroll();
    EXPECT_EQ(tree->OffsetY() - before, s.scrolled);
    ASSERT_NE(tree->PanningCursor(), nullptr);
    EXPECT_EQ(GetCursor(), tree->PanningCursor());
    if (s.dy == 0) atRest = tree->PanningCursor();
    if (s.dy == 7) {
      EXPECT_EQ(tree->PanningCursor(), atRest) << "still the resting cursor";
    }
    if (s.dy == 8) {
      EXPECT_NE(tree->PanningCursor(), atRest) << "directional after 7 pixels";
    }
  }
  tree->StopWheelPanning();
  EXPECT_NE(GetCursor(), atRest);
}

TEST_F(ScrollingTest, ReleasedWithoutMovingPanningKeepsScrollingUntilTheNextClick) {
  TBaseLazyTree* tree = NewTree(200);
  const plat::TPoint anchor = plat::Point(100, 100);
  MoveCursor(tree, anchor.X, anchor.Y);
  tree->StartWheelPanning(anchor);
  // Small moves while the button is held keep the scroll mode...
  MoveCursor(tree, anchor.X, anchor.Y + plat::Mouse().DragThreshold() - 1);
  EXPECT_TRUE(tree->HasState(S::tsWheelScrolling));
  MoveCursor(tree, anchor.X, anchor.Y);
  // ...and the release leaves only the button's panning state.
  tree->DoStateChange({}, {S::tsWheelPanning});

  MoveCursor(tree, anchor.X, anchor.Y + 30);
  for (int i = 1; i <= 3; ++i) {
    tree->DoTimerScroll();
    // 30 pixels below the anchor is 30 - 8 = 22 beyond the dead zone, so the offset goes -22, -44,
    // -66.
    EXPECT_EQ(tree->OffsetY(), -22 * i) << "step " << i;
  }
  EXPECT_EQ(GetCapture(), tree->Handle());
  // The next click only ends the scrolling.
  PLazyNode focused = tree->FocusedNode();
  // The click is built by hand and passed to HandleMouseDown with its hit test, not sent through
  // the window.
  plat::TMessage m;
  m.Msg = WM_LBUTTONDOWN;
  m.LParam = MAKELPARAM(anchor.X, anchor.Y + 30);
  THitTestInfo hit;
  tree->HitTest(anchor.X, anchor.Y + 30, true, hit);
  tree->HandleMouseDown(m, hit);
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningWindow(), nullptr);
  // The click only ends the scrolling: it neither focuses nor selects a node.
  EXPECT_EQ(tree->FocusedNode(), focused) << "the click did nothing else";
  const int offset = tree->OffsetY();
  tree->DoTimerScroll();
  EXPECT_EQ(tree->OffsetY(), offset);
}

TEST_F(ScrollingTest, AMiddleClickWithoutMovingScrollsOnTheTimerUntilTheNextClick) {
  TBaseLazyTree* tree = NewTree(200);
  const plat::TPoint anchor = plat::Point(100, 100);
  PlaceCursor(tree, anchor.X, anchor.Y);
  plat::test::PostMouse(*tree, WM_MBUTTONDOWN, anchor.X, anchor.Y, MK_MBUTTON);
  plat::test::PostMouse(*tree, WM_MBUTTONUP, anchor.X, anchor.Y);
  plat::test::PumpPending();
  ASSERT_TRUE(tree->HasState(S::tsWheelScrolling));
  EXPECT_FALSE(tree->HasState(S::tsWheelPanning));
  ASSERT_NE(tree->PanningWindow(), nullptr);

  // Released: the timer goes on scrolling toward the cursor.
  plat::test::PostMouse(*tree, WM_MOUSEMOVE, anchor.X, anchor.Y + 40);
  PlaceCursor(tree, anchor.X, anchor.Y + 40);
  // 40 pixels below is 32 beyond the dead zone, so three real timer steps reach -96; the wait is
  // capped at 3000 ms.
  EXPECT_TRUE(plat::test::PumpUntil([&] { return tree->OffsetY() <= -3 * 32; }, 3000));

  plat::test::PostMouse(*tree, WM_LBUTTONDOWN, anchor.X, anchor.Y + 40, MK_LBUTTON);
  plat::test::PostMouse(*tree, WM_LBUTTONUP, anchor.X, anchor.Y + 40);
  plat::test::PumpPending();
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningWindow(), nullptr);
  const int offset = tree->OffsetY();
  // The predicate is never true, so this only runs messages for 100 ms; the offset must not change
  // meanwhile.
  plat::test::PumpUntil([] { return false; }, 100);
  EXPECT_EQ(tree->OffsetY(), offset) << "stopped";
}

TEST_F(ScrollingTest, MovingWhileTheButtonIsHeldMakesTheReleaseEndPanning) {
  TBaseLazyTree* tree = NewTree(200);
  const plat::TPoint anchor = plat::Point(100, 100);
  MoveCursor(tree, anchor.X, anchor.Y);
  tree->StartWheelPanning(anchor);
  // A move of the full drag threshold while the button is held ends the scroll mode, so the
  // release will end panning.
  MoveCursor(tree, anchor.X + plat::Mouse().DragThreshold(), anchor.Y);
  EXPECT_TRUE(tree->HasState(S::tsWheelPanning));
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  tree->StopWheelPanning();
}

TEST_F(ScrollingTest, AutoScrollBelowTheClientAreaWhileDrawingScrollsFartherTheFartherOut) {
  TBaseLazyTree* tree = NewTree(200);
  tree->TreeOptions().SetSelectionOptions({TLTSelectionOption::toMultiSelect});
  tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoScroll});
  // Start a rubber band in empty space and pull it past the threshold.
  tree->DoStateChange({S::tsLeftButtonDown});
  plat::TMessage m;
  m.Msg = WM_LBUTTONDOWN;
  m.WParam = MK_LBUTTON;
  // (200, 5) lies in empty space right of the 40-pixel labels in the first row.
  m.LParam = MAKELPARAM(200, 5);
  THitTestInfo hit;
  tree->HitTest(200, 5, true, hit);
  tree->HandleMouseDown(m, hit);
  MoveCursor(tree, 30, 60, MK_LBUTTON);
  ASSERT_TRUE(tree->HasState(S::tsDrawSelecting));

  // Below the tree's border: over the form, not over the tree.
  const int bottom = tree->ClientHeight();
  // Four pixels below the client area is outside the tree.
  MoveCursor(tree, 30, bottom + 4, MK_LBUTTON);
  EXPECT_TRUE(tree->ScrollDirections() & TB::sdDown);
  EXPECT_TRUE(tree->HasState(S::tsScrollPending)) << "outside the tree: no resting delay";

  int previous = 0;
  const int distances[] = {5, 10, 20};
  for (int distance : distances) {
    SCOPED_TRACE(distance);
    // The distance is counted from the last client row, at bottom - 1. Each step is 20 times that
    // distance: 100, 200, then 400 pixels.
    MoveCursor(tree, 30, bottom - 1 + distance, MK_LBUTTON);
    const int before = tree->OffsetY();
    tree->DoTimerScroll();
    EXPECT_TRUE(tree->HasState(S::tsScrolling));
    const int step = before - tree->OffsetY();
    EXPECT_EQ(step, 20 * distance);
    EXPECT_GT(step, previous);
    previous = step;
  }
  // The band's end followed the mouse into the newly shown rows.
  THitTestInfo last;
  // A row just above the bottom edge, brought into view by the scrolling, is inside the band.
  tree->HitTest(30, bottom - 2, true, last);
  ASSERT_NE(last.HitNode, nullptr);
  EXPECT_TRUE(tree->IsNodeSelected(last.HitNode));

  // Back inside and away from the border: the scrolling stops.
  MoveCursor(tree, 30, bottom / 2, MK_LBUTTON);
  EXPECT_FALSE(tree->HasState(S::tsScrolling));
  EXPECT_FALSE(tree->HasState(S::tsScrollPending));
  EXPECT_EQ(tree->ScrollDirections(), 0);
}

TEST_F(ScrollingTest, InsideTheBorderZoneTheScrollWaitsForTheDelay) {
  TBaseLazyTree* tree = NewTree(200);
  AllowRubberBandScrolling(tree);
  constexpr uint32_t kDelay = 400;
  tree->SetAutoScrollDelay(kDelay);
  // At the default 1 ms a loaded machine always finds the next tick due, so
  // one pump would scroll to the end before the test could look.
  tree->SetAutoScrollInterval(50);
  StartRubberBand(tree, plat::Point(200, 5), plat::Point(30, 60));
  ASSERT_TRUE(tree->HasState(S::tsDrawSelecting));
  EXPECT_EQ(tree->ScrollDirectionsAt(150, tree->ClientHeight() / 2), 0) << "away from the border";

  // One move into the zone at the bottom, then the mouse rests there.
  const int y = tree->ClientHeight() - kRow / 2;
  // Taken before the move is posted, so the measured wait includes the delay in full.
  const DWORD moved = timeGetTime();
  plat::test::PostMouse(*tree, WM_MOUSEMOVE, 150, y, MK_LBUTTON);
  // Waits for either outcome, then the next lines show that arming came first with no scrolling.
  ASSERT_TRUE(plat::test::PumpUntil([&] { return tree->HasState(S::tsScrollPending) || tree->OffsetY() != 0; }));
  EXPECT_TRUE(tree->HasState(S::tsScrollPending)) << "the first move into the zone arms the timer";
  EXPECT_EQ(tree->ScrollDirections(), TB::sdDown);
  EXPECT_EQ(tree->OffsetY(), 0) << "nothing moves before the delay";

  ASSERT_TRUE(plat::test::PumpUntil([&] { return tree->OffsetY() != 0; }));
  // A little slack for the clocks' granularity; the timer never fires early by more.
  EXPECT_GE(timeGetTime() - moved + 15, kDelay);
  EXPECT_TRUE(tree->HasState(S::tsScrolling));
  // Waits for at least five 20-pixel steps while the mouse stays still.
  EXPECT_TRUE(plat::test::PumpUntil([&] { return tree->OffsetY() <= -5 * 20; })) << "it goes on while held still";

  plat::test::PostMouse(*tree, WM_LBUTTONUP, 150, y);
  plat::test::PumpPending();
  EXPECT_FALSE(tree->HasState(S::tsScrolling));
  EXPECT_FALSE(tree->HasState(S::tsScrollPending));
}

// Rows 600 pixels wide in a 300 pixel wide tree, with room below them to
// start a rubber band.
class TWideRowsTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // 600-pixel rows in a 300-pixel-wide client give a horizontal range to scroll.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 600; }
};

TEST_F(ScrollingTest, AutoScrollMovesSidewaysAtTheLeftAndRightBorders) {
  TBaseLazyTree* tree = NewTree<TWideRowsTree>(3);
  AllowRubberBandScrolling(tree);
  ASSERT_GT(static_cast<int>(tree->RangeX()), tree->ClientWidth());
  // The band starts at y = 150, below the three rows, in empty space.
  StartRubberBand(tree, plat::Point(150, 150), plat::Point(140, 130));
  ASSERT_TRUE(tree->HasState(S::tsDrawSelecting));
  const int step = tree->ScrollBarOptions().HorizontalIncrement();

  struct Move {
    int x;
    TB::TScrollDirections directions;
    int offsetX;  // after one timer step
  };
  const int right = tree->ClientWidth() - 5;
  // At x = 5 with OffsetX 0 nothing lies to the left, so no direction is set. Two steps right give
  // -step and -2 * step; one step left brings it back to -step. OffsetY stays 0 because the three
  // rows fit.
  const Move moves[] = {
      {5, 0, 0},  // at the left end already
      {right, TB::sdRight, -step},
      {right, TB::sdRight, -2 * step},
      {5, TB::sdLeft, -step},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.x);
    MoveCursor(tree, m.x, 130, MK_LBUTTON);
    EXPECT_EQ(tree->ScrollDirections(), m.directions);
    tree->DoTimerScroll();
    EXPECT_EQ(tree->OffsetX(), m.offsetX);
    EXPECT_EQ(tree->OffsetY(), 0);
  }
  EndRubberBand(tree);
}

TEST_F(ScrollingTest, ADirectionThatReachesTheEndStopsTheTimerAndLeavesBothStates) {
  TBaseLazyTree* tree = NewTree<TWideRowsTree>(3);
  AllowRubberBandScrolling(tree);
  tree->SetAutoScrollDelay(10);
  StartRubberBand(tree, plat::Point(150, 150), plat::Point(140, 130));
  ASSERT_TRUE(tree->HasState(S::tsDrawSelecting));
  // The most negative OffsetX, where the right end of the rows meets the right edge.
  const int end = tree->ClientWidth() - static_cast<int>(tree->RangeX());
  // 30 pixels short of that end, so real timer steps reach it.
  tree->SetOffsetX(end + 30);

  plat::test::PostMouse(*tree, WM_MOUSEMOVE, tree->ClientWidth() - 5, 130, MK_LBUTTON);
  // Real timer messages scroll to the right end, where the direction drops.
  ASSERT_TRUE(plat::test::PumpUntil([&] { return tree->OffsetX() == end; }));
  EXPECT_TRUE(plat::test::PumpUntil(
      [&] { return !tree->HasState(S::tsScrolling) && !tree->HasState(S::tsScrollPending); }));
  EXPECT_EQ(tree->ScrollDirections(), 0);
  // KillTimer returns FALSE when the window has no timer with that identifier.
  EXPECT_FALSE(KillTimer(tree->Handle(), kScrollTimer)) << "timer 4 was stopped already";
  EXPECT_TRUE(tree->HasState(S::tsDrawSelecting)) << "the rubber band goes on";
  EndRubberBand(tree);
}

TEST_F(ScrollingTest, AMiddleClickOnATreeThatFitsIsAnOrdinaryClick) {
  TBaseLazyTree* tree = NewTree(3);
  // Wheel panning is on, but the rows fit, so a middle click does not start it.
  ASSERT_TRUE(tree->Has(TLTMiscOption::toWheelPanning));
  ASSERT_LE(static_cast<int>(tree->RangeY()), tree->ClientHeight());
  tree->TreeOptions().SetSelectionOptions({TLTSelectionOption::toMiddleClickSelect});
  std::vector<plat::TMouseButton> pressed;
  tree->OnMouseDown = [&](plat::TPersistent*, plat::TMouseButton button, plat::TShiftState, int, int) {
    pressed.push_back(button);
  };
  PLazyNode second = tree->FirstNodeRaw()->NextSibling;

  // y = kRow + 5 lies in the second row.
  PlaceCursor(tree, 30, kRow + 5);
  plat::test::PostMouse(*tree, WM_MBUTTONDOWN, 30, kRow + 5, MK_MBUTTON);
  plat::test::PostMouse(*tree, WM_MBUTTONUP, 30, kRow + 5);
  plat::test::PumpPending();
  tree->OnMouseDown = nullptr;

  EXPECT_FALSE(tree->HasState(S::tsWheelPanning));
  EXPECT_FALSE(tree->HasState(S::tsWheelScrolling));
  EXPECT_EQ(tree->PanningWindow(), nullptr);
  EXPECT_NE(GetCapture(), tree->Handle());
  // Exactly one press was reported, and it was the middle button.
  EXPECT_EQ(pressed, std::vector<plat::TMouseButton>{plat::mbMiddle});
  EXPECT_EQ(tree->FocusedNode(), second) << "the click selects as a left click would";
  EXPECT_TRUE(tree->IsNodeSelected(second));
}

}  // namespace
}  // namespace lazytree
