// The skinned scroll bars' arithmetic: sizes, the room the bars take, their
// rectangles and corner, the thumb, the part under a point, what a bar
// paints and the dragged thumb's position. Every expected value below is
// worked out from the rules by hand; the arithmetic is in the comments.
#include "skin/windows/ScrollBarGeometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace skin {
namespace {

using plat::Point;
using plat::Rect;
using plat::TRect;

constexpr TScrollBarKind kHorz = TScrollBarKind::Horizontal;
constexpr TScrollBarKind kVert = TScrollBarKind::Vertical;

TScrollState State(int min, int max, unsigned page, int pos) { return {min, max, page, pos}; }

// A horizontal bar 200 long with 16-pixel arrows: a track of 168.
TScrollBarTrack HorzBar() { return {Rect(0, 0, 200, 17), kHorz, 16, 10}; }
// The same lengths upright, at 300,20 in its window.
TScrollBarTrack VertBar() { return {Rect(300, 20, 317, 220), kVert, 16, 10}; }

// The rectangles a bar paints, thumb aside.
struct PaintedParts {
  TRect firstArrow, secondArrow, trackBefore, trackAfter;
};

void ExpectPainted(const std::optional<TScrollBarPaint>& paint, bool split, const PaintedParts& parts,
                   const std::optional<TRect>& thumb) {
  ASSERT_TRUE(paint.has_value());
  EXPECT_EQ(paint->Split, split);
  EXPECT_EQ(paint->FirstArrow, parts.firstArrow);
  EXPECT_EQ(paint->SecondArrow, parts.secondArrow);
  EXPECT_EQ(paint->TrackBefore, parts.trackBefore);
  EXPECT_EQ(paint->TrackAfter, parts.trackAfter);
  EXPECT_EQ(paint->Thumb, thumb);
}

TEST(ScrollBarGeometry, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int64_t a, b, c, expected;
  };
  const Case cases[] = {
      {10, 20, 40, 5},  {1, 1, 3, 0},    // 0.33
      {7, 1, 3, 2},                      // 2.33
      {1, 3, 2, 2},     {2, 5, 4, 3},    // 1.5 and 2.5 up
      {-1, 3, 2, -2},   {3, 1, -2, -2},  // -1.5 down
      {5, 7, 0, -1},                     // no divisor
      {4294967295LL, 2147483647LL, 4294967295LL, 2147483647LL},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollMulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ScrollBarGeometry, ThicknessAndArrowLengthInPixelsOrUnits) {
  EXPECT_EQ(ScrollBarThickness({-1, -1, 10}, 17), 17);
  EXPECT_EQ(ScrollBarThickness({-1, -2, 10}, 17), 34);
  EXPECT_EQ(ScrollBarThickness({-1, 5, 10}, 17), 5);
  EXPECT_EQ(ScrollBarThickness({-1, 0, 10}, 17), 0);

  struct Case {
    int arrowLength, unit, skinSize, expected;
  };
  const Case cases[] = {
      {-1, 16, 0, 16},   // one unit
      {-2, 16, 0, 32},   // two units
      {12, 16, 20, 12},  // pixels: the skin does not matter
      {0, 16, 20, 0},
      {-1, 16, 20, 20},  // a longer skin arrow lengthens it
      {-1, 16, 12, 16},  // a shorter one does not shorten it
      {-2, 16, 20, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollArrowLength({c.arrowLength, -1, 10}, c.unit, c.skinSize), c.expected)
        << c.arrowLength << " " << c.unit << " " << c.skinSize;

  // Horizontal: width per image; vertical: height per image row.
  EXPECT_EQ(ArrowMaskStateSize(kHorz, Rect(0, 0, 60, 42), 3, 1), 20);
  EXPECT_EQ(ArrowMaskStateSize(kVert, Rect(0, 0, 60, 42), 3, 1), 21);
  EXPECT_EQ(ArrowMaskStateSize(kVert, Rect(10, 10, 70, 27), 3, 0), 17);
  EXPECT_EQ(ArrowMaskStateSize(kHorz, Rect(0, 0, 60, 42), 0, 1), 0);
}

TEST(ScrollBarGeometry, BarsTakeTheirRoomFromTheClient) {
  const TRect window = Rect(100, 50, 400, 350);
  const TRect client = Rect(102, 52, 398, 348);  // a 2-pixel frame
  struct Case {
    const char* name;
    TRect client;
    TScrollBarRequest request;
    TRect expected;
    bool horz, vert;
  };
  const Case cases[] = {
      {"both", client, {true, true, false, 17, 17}, Rect(102, 52, 381, 331), true, true},
      {"both, vertical on the left", client, {true, true, true, 17, 17}, Rect(119, 52, 398, 331), true, true},
      {"horizontal only", client, {true, false, false, 17, 17}, Rect(102, 52, 398, 331), true, false},
      {"vertical only", client, {false, true, false, 17, 17}, Rect(102, 52, 381, 348), false, true},
      {"none", client, {false, false, false, 17, 17}, client, false, false},
      // A client lower than the bar keeps its height; one just as high
      // gives it all.
      {"too low", Rect(102, 52, 398, 68), {true, true, false, 17, 17}, Rect(102, 52, 381, 68), false, true},
      {"just high enough", Rect(102, 52, 398, 69), {true, false, false, 17, 17}, Rect(102, 52, 398, 52), true,
       false},
      {"too narrow", Rect(102, 52, 118, 348), {true, true, false, 17, 17}, Rect(102, 52, 118, 331), true, false},
  };
  for (const Case& c : cases) {
    const TScrollBarRoom room = TakeScrollBarRoom(window, c.client, c.request);
    EXPECT_EQ(room.Client, c.expected) << c.name;
    EXPECT_EQ(room.HorzShown, c.horz) << c.name;
    EXPECT_EQ(room.VertShown, c.vert) << c.name;
  }
  EXPECT_EQ(TakeScrollBarRoom(window, client, {}).Edges, (TFrameEdges{2, 2, 2, 2}));
  // A caption on top and a thicker frame on the sides.
  EXPECT_EQ(TakeScrollBarRoom(Rect(0, 0, 200, 100), Rect(3, 22, 197, 97), {}).Edges, (TFrameEdges{3, 22, 3, 3}));
}

TEST(ScrollBarGeometry, BarsAndCornerInTheWindow) {
  const TRect window = Rect(100, 50, 400, 350);
  const TFrameEdges edges{2, 2, 2, 2};  // inside: 102,52 .. 398,348
  struct Case {
    const char* name;
    TRect window;
    TFrameEdges edges;
    TShownBars bars;
    TRect horz, vert, corner;
  };
  const Case cases[] = {
      {"both", window, edges, {true, true, false, 17, 17}, Rect(102, 331, 381, 348), Rect(381, 52, 398, 331),
       Rect(381, 331, 398, 348)},
      {"vertical on the left", window, edges, {true, true, true, 17, 17}, Rect(119, 331, 398, 348),
       Rect(102, 52, 119, 331), Rect(102, 331, 119, 348)},
      {"horizontal only", window, edges, {true, false, false, 17, 17}, Rect(102, 331, 398, 348), TRect{}, TRect{}},
      {"vertical only", window, edges, {false, true, false, 17, 17}, TRect{}, Rect(381, 52, 398, 348), TRect{}},
      // Frame 1, 20, 3, 4 leaves 1,20 .. 197,96; bars 15 high and 19 wide.
      {"uneven", Rect(0, 0, 200, 100), {1, 20, 3, 4}, {true, true, false, 15, 19}, Rect(1, 81, 178, 96),
       Rect(178, 20, 197, 81), Rect(178, 81, 197, 96)},
  };
  for (const Case& c : cases) {
    const TScrollBarRects rects = PlaceScrollBars(c.window, c.edges, c.bars);
    EXPECT_EQ(rects.Horz, c.horz) << c.name;
    EXPECT_EQ(rects.Vert, c.vert) << c.name;
    EXPECT_EQ(rects.Corner, c.corner) << c.name;
  }
}

TEST(ScrollBarGeometry, SizeGripWhereTheCornerMeetsTheParentsClientCorner) {
  const TFrameEdges edges{2, 2, 2, 2};
  // Right: the corner 381,331..398,348 plus the frame ends at 400,350.
  const TRect right = Rect(381, 331, 398, 348);
  EXPECT_TRUE(CornerMeetsParentClient(right, edges, false, Rect(0, 0, 400, 350)));
  EXPECT_FALSE(CornerMeetsParentClient(right, edges, false, Rect(0, 0, 401, 350)));
  EXPECT_FALSE(CornerMeetsParentClient(right, edges, false, Rect(0, 0, 400, 351)));
  // Left: 102,331..119,348 less the frame starts at 100, ends at 350.
  const TRect left = Rect(102, 331, 119, 348);
  EXPECT_TRUE(CornerMeetsParentClient(left, edges, true, Rect(100, 0, 500, 350)));
  EXPECT_FALSE(CornerMeetsParentClient(left, edges, true, Rect(99, 0, 500, 350)));
  EXPECT_FALSE(CornerMeetsParentClient(left, edges, false, Rect(100, 0, 500, 350)));

  EXPECT_EQ(SizeGripRect(right, 13, 12), Rect(385, 336, 398, 348));
}

TEST(ScrollBarGeometry, NonClientHitOnBarsAndCorner) {
  // The "both" layout: horizontal 102,331..381,348, vertical
  // 381,52..398,331, corner 381,331..398,348.
  const TScrollBarRects rects{Rect(102, 331, 381, 348), Rect(381, 52, 398, 331), Rect(381, 331, 398, 348)};
  using A = TScrollBarArea;
  struct Case {
    int x, y;
    bool horzActive, vertActive, grip;
    A expected;
  };
  const Case cases[] = {
      {200, 340, true, true, true, A::HorzBar},   {200, 340, false, true, true, A::Nowhere},
      {390, 100, true, true, true, A::VertBar},   {390, 100, true, false, true, A::Nowhere},
      {390, 340, true, true, true, A::SizeGrip},  {390, 340, true, true, false, A::Elsewhere},
      {200, 200, true, true, true, A::Elsewhere}, {381, 330, true, true, true, A::VertBar},
      {380, 331, true, true, true, A::HorzBar},   {398, 100, true, true, true, A::Elsewhere},
      {200, 348, true, true, true, A::Elsewhere}, {101, 340, true, true, true, A::Elsewhere},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrollBarAreaAt(Point(c.x, c.y), rects, c.horzActive, c.vertActive, c.grip), c.expected)
        << c.x << "," << c.y;
}

TEST(ScrollBarGeometry, ThumbSizeAndStart) {
  struct Case {
    const char* name;
    TScrollBarTrack bar;
    TScrollState state;
    TThumb expected;
  };
  const TScrollBarTrack shortBar{Rect(0, 0, 40, 17), kHorz, 16, 10};  // track 8
  const Case cases[] = {
      // 0..99, page 10: size 10*168/100 = 16.8 -> 17; free 151 over
      // 100 - 10 = 90 steps; start 16 + offset.
      {"first", HorzBar(), State(0, 99, 10, 0), {17, 16}},
      {"middle", HorzBar(), State(0, 99, 10, 45), {17, 92}},         // 45*151/90 = 75.5 -> 76
      {"last", HorzBar(), State(0, 99, 10, 90), {17, 167}},          // ends at 184, the second arrow
      {"past the last", HorzBar(), State(0, 99, 10, 99), {17, 167}}, // 166.1 lowered to 151
      {"before the first", HorzBar(), State(0, 99, 10, -5), {17, 16}},
      // -50..50: 101 positions, size 16.63 -> 17, 91 steps.
      {"min not 0, first", HorzBar(), State(-50, 50, 10, -50), {17, 16}},
      {"min not 0, zero", HorzBar(), State(-50, 50, 10, 0), {17, 99}},  // 50*151/91 = 82.97 -> 83
      {"min not 0, last", HorzBar(), State(-50, 50, 10, 41), {17, 167}},
      {"min not 0, upright", VertBar(), State(-50, 50, 10, 41), {17, 187}},  // 20 + 16 + 151
      {"min not 0, upright first", VertBar(), State(-50, 50, 10, -50), {17, 36}},
      // No page: the thumb is an arrow long, free 152 over 99 steps.
      {"page 0, first", HorzBar(), State(0, 99, 0, 0), {16, 16}},
      {"page 0, middle", HorzBar(), State(0, 99, 0, 50), {16, 93}},  // 50*152/99 = 76.8 -> 77
      {"page 0, last", HorzBar(), State(0, 99, 0, 99), {16, 168}},
      // A page over the whole range: longer than the track, at its start.
      {"page over range", HorzBar(), State(0, 9, 20, 0), {336, 16}},
      {"page is range", HorzBar(), State(0, 9, 10, 0), {168, 16}},
      {"one position", HorzBar(), State(5, 5, 1, 5), {168, 16}},
      // 10*168/10000 rounds to 0, raised to the minimum 10; free 158.
      {"minimum thumb, last", HorzBar(), State(0, 9999, 10, 9990), {10, 174}},
      {"minimum thumb, middle", HorzBar(), State(0, 9999, 10, 4995), {10, 95}},
      // An empty or inverted range: no steps, the thumb at the start.
      {"empty range", HorzBar(), State(10, 9, 5, 10), {0, 16}},
      {"inverted range, page 0", HorzBar(), State(10, 0, 0, 5), {16, 16}},
      // Track 8, thumb raised to 10: it starts at the track's start.
      {"track too short", shortBar, State(0, 99, 10, 50), {10, 16}},
      {"no arrows, offset bar", {Rect(50, 0, 150, 10), kHorz, 0, 10}, State(0, 9, 1, 9), {10, 140}},
  };
  for (const Case& c : cases) EXPECT_EQ(CalcThumb(c.bar, c.state), c.expected) << c.name;
}

TEST(ScrollBarGeometry, PartUnderAPointAlongTheHorizontalBar) {
  struct Case {
    TScrollState state;
    int x, y;
    TScrollBarPart expected;
  };
  const TScrollState middle = State(0, 99, 10, 45);  // thumb 92..109
  const TScrollState first = State(0, 99, 10, 0);    // thumb 16..33
  const TScrollState last = State(0, 99, 10, 90);    // thumb 167..184
  const TScrollState noPage = State(0, 99, 0, 50);   // thumb 93..109
  const TScrollState overPage = State(0, 9, 20, 0);  // thumb longer than the track
  const TScrollState fullPage = State(0, 9, 10, 0);  // thumb as long as the track
  const Case cases[] = {
      {middle, 0, 5, sbpFirstArrow},    {middle, 15, 5, sbpFirstArrow},   {middle, 16, 5, sbpPageBefore},
      {middle, 91, 5, sbpPageBefore},   {middle, 92, 5, sbpThumb},        {middle, 108, 5, sbpThumb},
      {middle, 109, 5, sbpPageAfter},   {middle, 183, 5, sbpPageAfter},   {middle, 184, 5, sbpSecondArrow},
      {middle, 199, 16, sbpSecondArrow}, {middle, 200, 5, sbpNone},       {middle, -1, 5, sbpNone},
      {middle, 100, 17, sbpNone},       {middle, 100, -1, sbpNone},       {middle, 100, 0, sbpThumb},
      {first, 16, 5, sbpThumb},         {first, 32, 5, sbpThumb},         {first, 33, 5, sbpPageAfter},
      {last, 166, 5, sbpPageBefore},    {last, 167, 5, sbpThumb},         {last, 183, 5, sbpThumb},
      {last, 184, 5, sbpSecondArrow},   {noPage, 92, 5, sbpPageBefore},   {noPage, 93, 5, sbpThumb},
      {noPage, 108, 5, sbpThumb},       {noPage, 109, 5, sbpPageAfter},
      // A thumb that fills its track leaves only the arrows.
      {overPage, 10, 5, sbpFirstArrow}, {overPage, 100, 5, sbpNone},     {overPage, 190, 5, sbpSecondArrow},
      {fullPage, 16, 5, sbpNone},       {fullPage, 100, 5, sbpNone},      {fullPage, 184, 5, sbpSecondArrow},
  };
  const TScrollBarTrack bar = HorzBar();
  for (const Case& c : cases)
    EXPECT_EQ(ScrollBarPartAt(bar, CalcThumb(bar, c.state), Point(c.x, c.y)), c.expected)
        << c.state.Pos << "/" << c.state.Page << " at " << c.x << "," << c.y;
}

TEST(ScrollBarGeometry, PartUnderAPointAlongTheVerticalBar) {
  // -50..50, page 10, position 0: thumb 119..136 (20 + 16 + 83).
  const TScrollBarTrack bar = VertBar();
  const TThumb thumb = CalcThumb(bar, State(-50, 50, 10, 0));
  struct Case {
    int x, y;
    TScrollBarPart expected;
  };
  const Case cases[] = {
      {305, 20, sbpFirstArrow},  {305, 35, sbpFirstArrow},  {305, 36, sbpPageBefore}, {305, 118, sbpPageBefore},
      {305, 119, sbpThumb},      {305, 135, sbpThumb},      {305, 136, sbpPageAfter}, {305, 203, sbpPageAfter},
      {305, 204, sbpSecondArrow}, {305, 219, sbpSecondArrow}, {305, 220, sbpNone},     {305, 19, sbpNone},
      {299, 100, sbpNone},       {317, 100, sbpNone},       {316, 100, sbpPageBefore}, {300, 125, sbpThumb},
  };
  for (const Case& c : cases) EXPECT_EQ(ScrollBarPartAt(bar, thumb, Point(c.x, c.y)), c.expected) << c.x << "," << c.y;
}

TEST(ScrollBarGeometry, BarTooShortForBothArrowsIsTwoArrowHalves) {
  // 30 long with 16-pixel arrows: each arrow takes 15.
  const TScrollBarTrack even{Rect(0, 0, 30, 17), kHorz, 16, 10};
  const TScrollState state = State(0, 99, 10, 50);
  EXPECT_EQ(ScrollBarPartAt(even, CalcThumb(even, state), Point(0, 5)), sbpFirstArrow);
  EXPECT_EQ(ScrollBarPartAt(even, CalcThumb(even, state), Point(14, 5)), sbpFirstArrow);
  EXPECT_EQ(ScrollBarPartAt(even, CalcThumb(even, state), Point(15, 5)), sbpSecondArrow);
  EXPECT_EQ(ScrollBarPartAt(even, CalcThumb(even, state), Point(29, 5)), sbpSecondArrow);
  // 31 long: the middle pixel 15 belongs to neither.
  const TScrollBarTrack odd{Rect(0, 0, 31, 17), kHorz, 16, 10};
  EXPECT_EQ(ScrollBarPartAt(odd, CalcThumb(odd, state), Point(14, 5)), sbpFirstArrow);
  EXPECT_EQ(ScrollBarPartAt(odd, CalcThumb(odd, state), Point(15, 5)), sbpNone);
  EXPECT_EQ(ScrollBarPartAt(odd, CalcThumb(odd, state), Point(16, 5)), sbpSecondArrow);
  // Room for the arrows but a track of 8 under a thumb of 10: arrows only.
  const TScrollBarTrack shortTrack{Rect(0, 0, 40, 17), kHorz, 16, 10};
  EXPECT_EQ(ScrollBarPartAt(shortTrack, CalcThumb(shortTrack, state), Point(15, 5)), sbpFirstArrow);
  EXPECT_EQ(ScrollBarPartAt(shortTrack, CalcThumb(shortTrack, state), Point(20, 5)), sbpNone);
  EXPECT_EQ(ScrollBarPartAt(shortTrack, CalcThumb(shortTrack, state), Point(24, 5)), sbpSecondArrow);

  // Painted: each half an arrow over a track section, no thumb.
  ExpectPainted(LayOutScrollBarPaint(even, 16, state, true), true,
                {Rect(0, 0, 15, 17), Rect(15, 0, 30, 17), Rect(0, 0, 15, 17), Rect(15, 0, 30, 17)}, std::nullopt);
  // Exactly twice the arrow is split as well.
  EXPECT_TRUE(LayOutScrollBarPaint({Rect(0, 0, 32, 17), kHorz, 16, 10}, 16, state, true)->Split);
  // A bar under 2 pixels long paints nothing.
  EXPECT_FALSE(LayOutScrollBarPaint({Rect(0, 0, 1, 17), kHorz, 0, 10}, 0, state, true).has_value());
}

TEST(ScrollBarGeometry, WhatABarPaints) {
  // 0..99, page 10, position 45: thumb 92..109, centre 100.
  const TScrollState state = State(0, 99, 10, 45);
  ExpectPainted(LayOutScrollBarPaint(HorzBar(), 16, state, true), false,
                {Rect(0, 0, 16, 17), Rect(184, 0, 200, 17), Rect(0, 0, 100, 17), Rect(100, 0, 200, 17)},
                Rect(92, 0, 109, 17));

  // An inactive bar shows no thumb.
  EXPECT_FALSE(LayOutScrollBarPaint(HorzBar(), 16, state, false)->Thumb.has_value());

  // Longer skin arrows are painted longer; the thumb keeps its geometry.
  ExpectPainted(LayOutScrollBarPaint(HorzBar(), 20, state, true), false,
                {Rect(0, 0, 20, 17), Rect(180, 0, 200, 17), Rect(0, 0, 100, 17), Rect(100, 0, 200, 17)},
                Rect(92, 0, 109, 17));

  // A dragged thumb at 150: centre 158.
  ExpectPainted(LayOutScrollBarPaint(HorzBar(), 16, state, true, 150), false,
                {Rect(0, 0, 16, 17), Rect(184, 0, 200, 17), Rect(0, 0, 158, 17), Rect(158, 0, 200, 17)},
                Rect(150, 0, 167, 17));

  // Whether the thumb fits is judged over Max - Min: page 9 of 0..9
  // gives 9*168/9 = 168, which fits, and the thumb itself is
  // 9*168/10 = 151.2 -> 151; page 10 gives 186.7, which does not.
  EXPECT_EQ(LayOutScrollBarPaint(HorzBar(), 16, State(0, 9, 9, 0), true)->Thumb, Rect(16, 0, 167, 17));
  EXPECT_FALSE(LayOutScrollBarPaint(HorzBar(), 16, State(0, 9, 10, 0), true)->Thumb.has_value());
  EXPECT_FALSE(LayOutScrollBarPaint(HorzBar(), 16, State(0, 9, 20, 0), true)->Thumb.has_value());
  // 33 long: a track of 1 under a thumb of at least 10.
  EXPECT_FALSE(LayOutScrollBarPaint({Rect(0, 0, 33, 17), kHorz, 16, 10}, 16, state, true)->Thumb.has_value());

  // An empty range: thumb length 0. The upright bar then paints none; the
  // horizontal one a thumb of no length.
  const TScrollState empty = State(10, 9, 5, 10);
  EXPECT_FALSE(LayOutScrollBarPaint(VertBar(), 16, empty, true)->Thumb.has_value());
  EXPECT_EQ(LayOutScrollBarPaint(HorzBar(), 16, empty, true)->Thumb, Rect(16, 0, 16, 17));

  // Upright, -50..50, page 10, position 0: thumb 119..136, centre 127.
  ExpectPainted(LayOutScrollBarPaint(VertBar(), 16, State(-50, 50, 10, 0), true), false,
                {Rect(300, 20, 317, 36), Rect(300, 204, 317, 220), Rect(300, 20, 317, 127), Rect(300, 127, 317, 220)},
                Rect(300, 119, 317, 136));
}

TEST(ScrollBarGeometry, DraggedThumbStaysInTheTrack) {
  // Position 45: thumb 92..109, pressed at 100 -> 8 pixels into it.
  const TThumbDrag drag(HorzBar(), State(0, 99, 10, 45), 100);
  EXPECT_EQ(drag.PressedThumb(), (TThumb{17, 92}));
  EXPECT_EQ(drag.ClickOffset(), 8);
  EXPECT_EQ(drag.LastPosition(), 45);
  EXPECT_EQ(drag.ThumbStartAt(100), 92);
  EXPECT_EQ(drag.ThumbStartAt(110), 102);
  EXPECT_EQ(drag.ThumbStartAt(0), 16);     // raised to the track's start
  EXPECT_EQ(drag.ThumbStartAt(300), 167);  // 184 - 17
}

TEST(ScrollBarGeometry, DraggedThumbPosition) {
  struct Case {
    const char* name;
    TScrollBarTrack bar;
    TScrollState state;
    int thumbStart, expected;
  };
  const Case cases[] = {
      // Free room 151 over 90 steps (the last position a page shows is 90).
      {"start", HorzBar(), State(0, 99, 10, 45), 16, 0},
      {"end", HorzBar(), State(0, 99, 10, 45), 167, 90},
      {"inside", HorzBar(), State(0, 99, 10, 45), 92, 45},   // 76*90/151 = 45.3
      {"upright end", VertBar(), State(0, 99, 10, 45), 187, 90},
      // -50..50: 91 steps from -50.
      {"min not 0, start", HorzBar(), State(-50, 50, 10, 0), 16, -50},
      {"min not 0, end", HorzBar(), State(-50, 50, 10, 0), 167, 41},
      {"min not 0, upright start", VertBar(), State(-50, 50, 10, 0), 36, -50},
      {"min not 0, upright end", VertBar(), State(-50, 50, 10, 0), 187, 41},
      {"min not 0, upright inside", VertBar(), State(-50, 50, 10, 0), 119, 0},  // 83*91/151 = 50.02
      // No page: the last position is Max.
      {"page 0, end", HorzBar(), State(0, 99, 0, 0), 168, 99},
      {"page 0, upright end", VertBar(), State(0, 99, 0, 0), 188, 99},
      // A single position: the pixel offset from Min.
      {"one position", HorzBar(), State(10, 10, 0, 10), 21, 15},
  };
  for (const Case& c : cases) {
    const TThumbDrag drag(c.bar, c.state, c.bar.Start() + c.bar.Arrow);
    EXPECT_EQ(drag.PositionOf(c.thumbStart), c.expected) << c.name;
  }
}

TEST(ScrollBarGeometry, ThumbTrackPositionReportedOnlyWhenItChanges) {
  TThumbDrag drag(HorzBar(), State(0, 99, 10, 45), 100);
  EXPECT_FALSE(drag.MoveTo(100));  // not moved: still 45
  EXPECT_TRUE(drag.MoveTo(101));   // thumb 93: 77*90/151 = 45.9 -> 46
  EXPECT_EQ(drag.LastPosition(), 46);
  EXPECT_FALSE(drag.MoveTo(101));
  EXPECT_TRUE(drag.MoveTo(0));
  EXPECT_EQ(drag.LastPosition(), 0);
  EXPECT_FALSE(drag.MoveTo(-100));  // held at the start
  EXPECT_TRUE(drag.MoveTo(500));
  EXPECT_EQ(drag.LastPosition(), 90);
}

// Every position a page can reach puts the thumb where a drag maps back to
// that position, on both axes; pressing the thumb without moving it keeps
// the position.
TEST(ScrollBarGeometry, EveryPositionSurvivesTheThumbRoundTrip) {
  struct Case {
    const char* name;
    TScrollState state;
    int last;
  };
  const Case cases[] = {
      {"0..99 page 10", State(0, 99, 10, 0), 90},
      {"-50..50 page 10", State(-50, 50, 10, 0), 41},
      {"0..99 page 0", State(0, 99, 0, 0), 99},
      {"1000..1020 page 5", State(1000, 1020, 5, 0), 1016},
      // Thumb 10, free room 158: as many steps as pixels.
      {"0..158 page 1", State(0, 158, 1, 0), 158},
  };
  for (const TScrollBarTrack& bar : {HorzBar(), VertBar()}) {
    const int trackStart = bar.Start() + bar.Arrow;
    const int trackEnd = bar.End() - bar.Arrow;
    for (const Case& c : cases) {
      TScrollState state = c.state;
      state.Pos = c.state.Min;
      EXPECT_EQ(CalcThumb(bar, state).Start, trackStart) << c.name;
      state.Pos = c.last;
      const TThumb lastThumb = CalcThumb(bar, state);
      EXPECT_EQ(lastThumb.Start + lastThumb.Size, trackEnd) << c.name;
      for (int pos = c.state.Min; pos <= c.last; ++pos) {
        state.Pos = pos;
        const TThumb thumb = CalcThumb(bar, state);
        TThumbDrag drag(bar, state, thumb.Start + thumb.Size / 2);
        EXPECT_EQ(drag.PositionOf(thumb.Start), pos) << c.name << " at " << pos;
        EXPECT_FALSE(drag.MoveTo(thumb.Start + thumb.Size / 2)) << c.name << " at " << pos;
      }
    }
  }
}

// With more positions than pixels, every pixel the thumb can take maps to
// a position whose thumb sits on that pixel.
TEST(ScrollBarGeometry, EveryThumbPixelSurvivesTheRoundTrip) {
  // 0..9999, page 10: thumb 10 long, free room 158, 9990 steps.
  for (const TScrollBarTrack& bar : {HorzBar(), VertBar()}) {
    TScrollState state = State(0, 9999, 10, 0);
    const TThumbDrag drag(bar, state, bar.Start() + bar.Arrow);
    const int trackStart = bar.Start() + bar.Arrow;
    for (int start = trackStart; start <= trackStart + 158; ++start) {
      state.Pos = drag.PositionOf(start);
      EXPECT_GE(state.Pos, 0);
      EXPECT_LE(state.Pos, 9990);
      EXPECT_EQ(CalcThumb(bar, state).Start, start) << start;
    }
    EXPECT_EQ(drag.PositionOf(trackStart + 158), 9990);
  }
}

}  // namespace
}  // namespace skin
