/*
 * Checks the drag, snap and cover arithmetic against a 400 × 300 form and a 1920 × 1040 work area,
 * with expected rectangles worked out by hand. The BorderDrag tests walk through Arm,
 * RecordHitCode, Start, MouseMove and Stop, checking the pending and active flags along the way.
 * Table-driven cases cover every sizing edge and corner, with and without minimum sizes, and each
 * snapping edge just inside and just outside the buffer. Further cases pin down the
 * right-before-left snapping order, forms larger than the work area, and work areas away from the
 * origin.
 */
#include "skin/windows/FormDragging.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using plat::Point;
using plat::Rect;
using plat::TPoint;
using plat::TRect;

// A form at (200, 150), 400 x 300, so its bounds are (200, 150, 600, 450).
constexpr TRect kForm = Rect(200, 150, 600, 450);

TEST(FormDraggingTest, SizingHitCodesAndTheEdgesTheyMove) {
  // Codes 9, 17 and 18 bracket the sizing range, so both ends of the closed interval are checked.
  EXPECT_FALSE(IsSizingHitCode(HtMaxButton));  // 9
  EXPECT_TRUE(IsSizingHitCode(HtLeft));        // 10
  EXPECT_TRUE(IsSizingHitCode(HtBottomRight));  // 17
  EXPECT_FALSE(IsSizingHitCode(18));
  EXPECT_FALSE(IsSizingHitCode(HtCaption));

  struct Case {
    int code;
    DragEdges edges;
  } cases[] = {
      {HtTop, {.top = true}},
      {HtLeft, {.left = true}},
      {HtTopLeft, {.left = true, .top = true}},
      {HtTopRight, {.top = true, .right = true}},
      {HtRight, {.right = true}},
      {HtBottom, {.bottom = true}},
      {HtBottomLeft, {.left = true, .bottom = true}},
      {HtBottomRight, {.right = true, .bottom = true}},
      // Codes that name no edge size from the bottom-right corner.
      {HtCaption, {.right = true, .bottom = true}},
      {HtNowhere, {.right = true, .bottom = true}},
  };
  // DragEdges' defaulted operator== lets whole edge sets be compared at once.
  for (const auto& c : cases) EXPECT_EQ(EdgesForHitCode(c.code), c.edges) << "code " << c.code;
}

TEST(FormDraggingTest, HitCodeIsRecordedOnceAndForgottenWhenSizingIsArmed) {
  BorderDrag drag;
  // HtClient is neither caption nor a sizing code, so nothing is recorded and the next code can
  // still be taken.
  drag.RecordHitCode(HtClient);  // neither caption nor an edge
  EXPECT_EQ(drag.hitCode, HtNowhere);
  drag.RecordHitCode(HtTopLeft);
  drag.RecordHitCode(HtBottom);  // a code is already recorded
  EXPECT_EQ(drag.hitCode, HtTopLeft);

  drag.Arm(true);  // moving keeps it
  EXPECT_TRUE(drag.pending);
  EXPECT_TRUE(drag.moving);
  EXPECT_EQ(drag.hitCode, HtTopLeft);

  drag.Arm(false);  // sizing starts over
  EXPECT_TRUE(drag.pending);
  EXPECT_FALSE(drag.moving);
  EXPECT_EQ(drag.hitCode, HtNowhere);
  drag.RecordHitCode(HtCaption);
  EXPECT_EQ(drag.hitCode, HtCaption);
}

TEST(FormDraggingTest, MovingShiftsTheFrameByEachMotionAndMovesTheFormOnRelease) {
  BorderDrag drag;
  drag.Arm(true);
  drag.RecordHitCode(HtCaption);
  // The constraints are passed, but a move never reads them.
  drag.Start(Point(250, 160), kForm, 150, 100);
  EXPECT_TRUE(drag.active);
  // Before any motion, the frame's top-left is the form's, and FrameRect supplies the 400 × 300
  // size.
  EXPECT_EQ(drag.FrameRect(kForm), kForm);

  EXPECT_TRUE(drag.MouseMove(Point(260, 170), kForm));
  EXPECT_FALSE(drag.pending);
  // (260,170) − (250,160) = (10,10), so Left is 210, Top is 160 and the size is kept.
  EXPECT_EQ(drag.FrameRect(kForm), Rect(210, 160, 610, 460));
  // The next motion counts from the last point, not from the press.
  EXPECT_TRUE(drag.MouseMove(Point(240, 200), kForm));
  // (240,200) − (260,170) = (−20,30), applied to (210,160), gives (190,190).
  EXPECT_EQ(drag.FrameRect(kForm), Rect(190, 190, 590, 490));
  // Far off the screen's corner: nothing holds a moved form back.
  EXPECT_TRUE(drag.MouseMove(Point(-100, -50), kForm));
  // (−100,−50) − (240,200) = (−340,−250), applied to (190,190), gives (−150,−60).
  EXPECT_EQ(drag.FrameRect(kForm), Rect(-150, -60, 250, 240));

  EXPECT_EQ(drag.Stop(kForm), Rect(-150, -60, 250, 240));
  EXPECT_FALSE(drag.active);
  EXPECT_FALSE(drag.pending);
  // Once ended, motion draws nothing.
  EXPECT_FALSE(drag.MouseMove(Point(0, 0), kForm));
}

TEST(FormDraggingTest, MoveThatNeverMovedLeavesTheFormInPlace) {
  BorderDrag drag;
  drag.Arm(true);
  drag.Start(Point(300, 160), kForm, 0, 0);
  // Without a MouseMove, pending is still set, but a move ignores it and returns the frame, whose
  // top-left Start copied from the form.
  EXPECT_EQ(drag.Stop(kForm), kForm);
}

TEST(FormDraggingTest, MotionBeforeTheDragStartsDrawsNothing) {
  BorderDrag moving;
  moving.Arm(true);
  // Moving clears pending even while inactive, yet returns false because Start was never called.
  EXPECT_FALSE(moving.MouseMove(Point(10, 10), kForm));
  EXPECT_FALSE(moving.pending);

  BorderDrag sizing;
  sizing.Arm(false);
  EXPECT_FALSE(sizing.MouseMove(Point(10, 10), kForm));
  EXPECT_FALSE(sizing.pending);
  // While pending, sizing records the point as its start even though nothing is active.
  EXPECT_EQ(sizing.start, Point(10, 10));
}

// Sizing: the first motion only fixes the start point, the following ones
// move the code's edges by their distance from it.
TEST(FormDraggingTest, SizingFromEveryEdgeAndCornerWithTheMinimumSize) {
  // kFirst is the first motion, which only fixes the start; each case's dx and dy are measured
  // from it.
  constexpr TPoint kFirst = Point(400, 300);
  struct Case {
    const char* name;
    int code;
    int dx, dy;
    int minWidth, minHeight;
    TRect expected;
  } cases[] = {
      {"top up", HtTop, 30, -40, 150, 100, Rect(200, 110, 600, 450)},
      {"top down to the minimum height", HtTop, 0, 260, 150, 100, Rect(200, 350, 600, 450)},
      {"top exactly at the minimum", HtTop, 0, 200, 150, 100, Rect(200, 350, 600, 450)},
      {"left out", HtLeft, -50, 20, 150, 100, Rect(150, 150, 600, 450)},
      {"left in to the minimum width", HtLeft, 300, 0, 150, 100, Rect(450, 150, 600, 450)},
      {"right out", HtRight, 70, 9, 150, 100, Rect(200, 150, 670, 450)},
      {"right in to the minimum width", HtRight, -320, 0, 150, 100, Rect(200, 150, 350, 450)},
      {"bottom down", HtBottom, 5, 25, 150, 100, Rect(200, 150, 600, 475)},
      {"bottom up to the minimum height", HtBottom, 0, -250, 150, 100, Rect(200, 150, 600, 250)},
      {"top-left out", HtTopLeft, -20, -10, 150, 100, Rect(180, 140, 600, 450)},
      {"top-left past both minimums", HtTopLeft, 400, 400, 150, 100, Rect(450, 350, 600, 450)},
      {"top-right out", HtTopRight, 15, -25, 150, 100, Rect(200, 125, 615, 450)},
      {"top-right past both minimums", HtTopRight, -300, 300, 150, 100, Rect(200, 350, 350, 450)},
      {"bottom-left out", HtBottomLeft, -35, 45, 150, 100, Rect(165, 150, 600, 495)},
      {"bottom-left past both minimums", HtBottomLeft, 260, -260, 150, 100, Rect(450, 150, 600, 250)},
      {"bottom-right out", HtBottomRight, 10, 20, 150, 100, Rect(200, 150, 610, 470)},
      {"bottom-right past both minimums", HtBottomRight, -400, -400, 150, 100, Rect(200, 150, 350, 250)},
      {"caption code sizes bottom-right", HtCaption, 5, 6, 150, 100, Rect(200, 150, 605, 456)},
      {"no code sizes bottom-right", HtNowhere, -7, 8, 150, 100, Rect(200, 150, 593, 458)},
      // Without constraints an edge stops at the opposite one.
      {"top without a minimum", HtTop, 0, 350, 0, 0, Rect(200, 450, 600, 450)},
      {"left without a minimum", HtLeft, 500, 0, 0, 0, Rect(600, 150, 600, 450)},
      {"right without a minimum", HtRight, -500, 0, 0, 0, Rect(200, 150, 200, 450)},
      {"bottom without a minimum", HtBottom, 0, -400, 0, 0, Rect(200, 150, 600, 150)},
  };
  // Worked rows: "top down to the minimum height" is min(150 + 260, 450 − 100) = 350, and "right
  // in to the minimum width" is max(600 − 320, 200 + 150) = 350.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BorderDrag drag;
    drag.Arm(false);
    drag.RecordHitCode(c.code);
    // Sizing never reads the press point (598,448); the start comes from kFirst.
    drag.Start(Point(598, 448), kForm, c.minWidth, c.minHeight);
    EXPECT_EQ(drag.FrameRect(kForm), kForm);
    EXPECT_TRUE(drag.MouseMove(kFirst, kForm));
    // Right after the first motion dx = dy = 0, so every edge is computed back onto the form's own
    // bounds.
    EXPECT_EQ(drag.FrameRect(kForm), kForm);
    EXPECT_TRUE(drag.MouseMove(Point(kFirst.X + c.dx, kFirst.Y + c.dy), kForm));
    EXPECT_EQ(drag.FrameRect(kForm), c.expected);
    // Stop returns the frame because the first motion cleared pending.
    EXPECT_EQ(drag.Stop(kForm), c.expected);
  }
}

TEST(FormDraggingTest, SizingCountsFromTheFirstMotionNotTheLastOne) {
  BorderDrag drag;
  drag.Arm(false);
  drag.RecordHitCode(HtRight);
  // The press is ignored; the first motion at (600,300) becomes the start.
  drag.Start(Point(599, 300), kForm, 0, 0);
  drag.MouseMove(Point(600, 300), kForm);
  drag.MouseMove(Point(650, 300), kForm);
  // 650 − 600 = 50 is added to the form's Right of 600.
  EXPECT_EQ(drag.FrameRect(kForm), Rect(200, 150, 650, 450));
  drag.MouseMove(Point(620, 300), kForm);
  // This is measured again from 600, not from 650, giving Right 620, so a sizing drag can shrink
  // back.
  EXPECT_EQ(drag.FrameRect(kForm), Rect(200, 150, 620, 450));
}

TEST(FormDraggingTest, SizingThatNeverMovedLeavesTheFormAlone) {
  BorderDrag drag;
  drag.Arm(false);
  drag.RecordHitCode(HtLeft);
  drag.Start(Point(200, 300), kForm, 150, 100);
  // Without any motion, pending stays set and Stop yields nothing.
  EXPECT_EQ(drag.Stop(kForm), std::nullopt);
  EXPECT_FALSE(drag.active);
  EXPECT_FALSE(drag.pending);
}

TEST(FormDraggingTest, FramePolylineIsClosed) {
  const auto points = DragFramePolyline(Rect(10, 20, 110, 70));
  const std::array<TPoint, 5> expected{{{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}}};
  // The fifth point repeats the first, so the outline closes.
  EXPECT_EQ(points, expected);
}

TEST(FormDraggingTest, MDIChildFrameIsShiftedIntoTheParentsClientArea) {
  // Only what the shift reads; a menu line is one less than the metric.
  const FrameSystemMetrics sys{.captionHeight = 23, .fixedFrameWidth = 3, .fixedFrameHeight = 4,
                                .sizeFrameWidth = 7, .sizeFrameHeight = 8, .menuHeight = 20};
  FormFrameState mdiFrame{.borderStyle = FormBorderStyle::bsSizeable, .formStyle = FormStyle::fsMDIForm,
                          .borderWidth = 2, .hasMainMenu = true};
  const MDIParentFrame sizeable{.left = 100, .top = 50, .form = mdiFrame, .sys = sys, .menuLines = 2,
                                .menuVisible = true};
  // x: 100 + 7 + 2 + 1; y: 50 + 2 * 8 + 23 + 2 * 19 + 2 - 2.
  EXPECT_EQ(MDIDragFrameShift(sizeable), Point(110, 127));

  MDIParentFrame hiddenMenu = sizeable;
  hiddenMenu.menuVisible = false;
  // Without the menu, the 2 × 19 = 38 drops out: 127 − 38 = 89.
  EXPECT_EQ(MDIDragFrameShift(hiddenMenu), Point(110, 89));

  MDIParentFrame single = sizeable;
  // bsSingle switches to the fixed frame metrics, 3 wide and 4 high.
  single.form.borderStyle = FormBorderStyle::bsSingle;
  single.form.borderWidth = 0;
  single.menuLines = 1;
  // x: 100 + 3 + 0 + 1; y: 50 + 2 * 4 + 23 + 19 + 0 - 2.
  EXPECT_EQ(MDIDragFrameShift(single), Point(104, 98));
}

TEST(FormDraggingTest, SnapCoordinateIsStrictlyInsideTheBuffer) {
  struct Case {
    int p, edge, buffer, size, expected;
  } cases[] = {
      {99, 0, 100, 0, 0},       // just inside
      {100, 0, 100, 0, 100},    // at the distance: no snap
      {-99, 0, 100, 0, 0},      // past the edge counts too
      {-100, 0, 100, 0, -100},
      {1421, 1920, 100, 400, 1520},
      {1420, 1920, 100, 400, 1420},
      {5, 0, 0, 0, 5},  // no buffer, no snapping
      {0, 0, 0, 0, 0},
  };
  // Rows pair a distance with one just past it: 99 snaps with a buffer of 100 and 100 does not, on
  // either side of the edge. 1421 with size 400 is 99 short of 1920 and snaps to 1520.
  for (const auto& c : cases) {
    int p = c.p;
    SnapCoordinate(p, c.edge, c.buffer, c.size);
    EXPECT_EQ(p, c.expected) << c.p << " to " << c.edge << " within " << c.buffer;
  }
}

TEST(FormDraggingTest, SnapsOnlyAMovedFormThatIsNotMaximized) {
  EXPECT_TRUE(ShouldSnap(true, false, Point(5, 0)));
  EXPECT_TRUE(ShouldSnap(true, false, Point(0, 7)));
  EXPECT_TRUE(ShouldSnap(true, false, Point(-5, -5)));
  // The origin is never snapped, even with snapping on.
  EXPECT_FALSE(ShouldSnap(true, false, Point(0, 0)));
  EXPECT_FALSE(ShouldSnap(false, false, Point(5, 5)));
  EXPECT_FALSE(ShouldSnap(true, true, Point(5, 5)));
}

TEST(FormDraggingTest, SnapsToEachEdgeAndCornerOfTheWorkArea) {
  // kSize puts the right-aligned x at 1920 − 400 = 1520 and the bottom-aligned y at 1040 − 300 =
  // 740.
  constexpr TRect kWork = Rect(0, 0, 1920, 1040);  // taskbar below
  constexpr plat::TSize kSize{400, 300};
  struct Case {
    const char* name;
    TPoint asked;
    int buffer;
    TPoint expected;
  } cases[] = {
      {"free in the middle", {700, 400}, 100, {700, 400}},
      {"left just inside", {99, 400}, 100, {0, 400}},
      {"left just outside", {100, 400}, 100, {100, 400}},
      {"left overhang just inside", {-99, 400}, 100, {0, 400}},
      {"left overhang just outside", {-100, 400}, 100, {-100, 400}},
      {"top just inside", {700, 99}, 100, {700, 0}},
      {"top just outside", {700, 100}, 100, {700, 100}},
      {"right just inside", {1421, 400}, 100, {1520, 400}},
      {"right just outside", {1420, 400}, 100, {1420, 400}},
      {"right overhang just inside", {1619, 400}, 100, {1520, 400}},
      {"right overhang just outside", {1620, 400}, 100, {1620, 400}},
      {"bottom just inside", {700, 641}, 100, {700, 740}},
      {"bottom just outside", {700, 640}, 100, {700, 640}},
      {"bottom overhang just inside", {700, 839}, 100, {700, 740}},
      {"top-left corner", {50, -30}, 100, {0, 0}},
      {"top-right corner", {1550, 20}, 100, {1520, 0}},
      {"bottom-left corner", {-10, 700}, 100, {0, 740}},
      {"bottom-right corner", {1500, 760}, 100, {1520, 740}},
      {"near one edge only", {50, 500}, 100, {0, 500}},
      {"default distance inside", {9, 1031}, 10, {0, 1031}},
      {"default distance outside", {10, 1030}, 10, {10, 1030}},
      {"default distance: right at it, bottom inside", {1510, 731}, 10, {1510, 740}},
  };
  // In the last row, with a buffer of 10, x 1510 leaves the right edge exactly 10 away and stays,
  // while y 731 leaves the bottom 9 away and snaps to 740.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SnapToWorkArea(c.asked, kSize, kWork, c.buffer), c.expected);
  }
}

TEST(FormDraggingTest, LeftAndTopWinWhenBothOppositeEdgesAreInReach) {
  constexpr TRect kWork = Rect(0, 0, 1920, 1040);
  // 1900 wide: at 15 the right edge (1915) snaps it to 20, then the left
  // edge is 20 away and takes it.
  EXPECT_EQ(SnapToWorkArea(Point(15, 400), {1900, 300}, kWork, 100), Point(0, 400));
  // 1950 wide at -120: out of the left edge's reach until the right edge
  // has pulled it to -30, so the order decides it ends at 0.
  EXPECT_EQ(SnapToWorkArea(Point(-120, 400), {1950, 300}, kWork, 100), Point(0, 400));
  // The same vertically: 1000 high at 30 goes to 40, then to 0.
  EXPECT_EQ(SnapToWorkArea(Point(700, 30), {400, 1000}, kWork, 100), Point(700, 0));
}

TEST(FormDraggingTest, FormLargerThanTheWorkArea) {
  constexpr TRect kWork = Rect(0, 0, 1920, 1040);
  constexpr plat::TSize kHuge{2000, 1200};  // 80 wider, 160 higher
  struct Case {
    const char* name;
    TPoint asked, expected;
  } cases[] = {
      // Horizontally the right-aligned spot (-80) lies within reach of the
      // left edge, so the form ends at the left.
      {"right overhang in reach", {-179, 500}, {0, 500}},
      {"right overhang out of reach", {-180, 500}, {-180, 500}},
      {"left in reach", {-60, 500}, {0, 500}},
      // Vertically the bottom-aligned spot (-160) is beyond the top's reach
      // and stays.
      {"bottom aligned", {500, -200}, {500, -160}},
      {"top in reach", {500, -50}, {500, 0}},
      {"both", {-150, -200}, {0, -160}},
      {"out of every reach", {-300, -300}, {-300, -300}},
  };
  // For −179, 2000 − 179 = 1821 is 99 from 1920, so x goes to −80, which is within reach of 0 and
  // ends there; −180 is 100 away and stays. For y −200, 1000 is 40 from 1040, so y goes to −160,
  // which is 160 from the top and stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SnapToWorkArea(c.asked, kHuge, kWork, 100), c.expected);
  }
}

TEST(FormDraggingTest, SnapsToAWorkAreaAwayFromTheOrigin) {
  // A second monitor right of the first, its taskbar at the top.
  constexpr TRect kWork = Rect(1920, 40, 3200, 1024);
  constexpr plat::TSize kSize{400, 300};
  // (1990,100) is 70 right of 1920 and 60 below 40, so both coordinates snap to the work area's
  // corner.
  EXPECT_EQ(SnapToWorkArea(Point(1990, 100), kSize, kWork, 100), Point(1920, 40));
  // 2850 + 400 = 3250 overshoots 3200 by 50, so x goes to 2800; 760 + 300 = 1060 overshoots 1024
  // by 36, so y goes to 724.
  EXPECT_EQ(SnapToWorkArea(Point(2850, 760), kSize, kWork, 100), Point(2800, 724));
  // x 1800 is 120 left of 1920, outside the buffer; the next row's 1821 is 99 away and snaps.
  EXPECT_EQ(SnapToWorkArea(Point(1800, 500), kSize, kWork, 100), Point(1800, 500));
  EXPECT_EQ(SnapToWorkArea(Point(1821, 500), kSize, kWork, 100), Point(1920, 500));
}

TEST(FormDraggingTest, MDIIconsCoverTheMenuLinesRightEnd) {
  // A frame at (100, 50), 800 x 600; caption 23, menu metric 20.
  EXPECT_EQ(MDIIconsScreenRect(Rect(100, 50, 900, 650), 23, 20), Rect(840, 73, 900, 96));
  // The cache rect is frame-relative: 800 − 60 = 740, top 23, height 20 + 3.
  EXPECT_EQ(MDIIconsCacheRect(800, 23, 20), Rect(740, 23, 800, 46));
}

TEST(FormDraggingTest, CoverOverTheTitleOrTheWholeForm) {
  // With a title band of 31, the bottom is 150 + 31 = 181.
  EXPECT_EQ(CoverRect(kForm, 31, false), Rect(200, 150, 600, 181));
  EXPECT_EQ(CoverRect(kForm, 31, true), kForm);
  // A child at (10, 20) in a frame with a 120-wide left panel and a 40-high
  // tool bar.
  EXPECT_EQ(MDIChildCoverOrigin(10, 20, 120, 40), Point(132, 62));
  // Even with no aligned controls, the origin is offset by 2 on each axis.
  EXPECT_EQ(MDIChildCoverOrigin(0, 0, 0, 0), Point(2, 2));
}

}  // namespace
}  // namespace skin
