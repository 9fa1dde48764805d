// Geometry with header columns: the horizontal range, hit tests per column,
// a cell's display rectangle and scrolling a column into view.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "platform/gdi/TestSurface.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

// Every cell's content is `contentWidth` wide.
class TSizedContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // The width every cell reports; tests change it between cases to move the label.
  int contentWidth = 40;
  // Ignores node and column, so every cell's label is exactly `contentWidth` wide.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return contentWidth; }
};

// Shown trees with three header columns, used by every test in this group.
class GeometryColumnsTest : public test::TreeTest {
 protected:
  // Three visible columns of 100, 150 and 200 pixels in a tree of 10 rows.
  template <class T = TBaseLazyTree>
  T* MakeColumnTree(int clientWidth = 300) {
    // The height 150 is less than the 10 rows * 18 = 180, so a vertical scroll bar may take part
    // of the asked width.
    T* tree = MakeShownTree<T>(clientWidth, 150);
    // Column spans: 0..99, 100..249 and 250..449.
    for (const int width : {100, 150, 200}) tree->Header().Columns().Add()->SetWidth(width);
    tree->SetRootNodeCount(10);
    // The horizontal range is recomputed here so it reflects the columns before the test reads it.
    tree->UpdateScrollBars(true);
    return tree;
  }
};

// The range is the sum of the visible columns: 100 + 150 + 200 = 450; hiding the 150 wide column
// leaves 300.
TEST_F(GeometryColumnsTest, TheHorizontalRangeIsTheColumnsTotalWidth) {
  TBaseLazyTree* tree = MakeColumnTree();
  EXPECT_EQ(tree->RangeX(), 450u);
  TLTColumnOptions options = tree->Header().Columns().ColumnByIndex(1)->Options();
  options.Exclude(TLTColumnOption::coVisible);
  tree->Header().Columns().ColumnByIndex(1)->SetOptions(options);
  tree->UpdateScrollBars(true);
  EXPECT_EQ(tree->RangeX(), 300u);
  EXPECT_EQ(tree->AvailableColumnWidth(false), 0);
}

// The client is 500 wide, so every column is fully shown and x 470 lies past the last column's end
// at 450.
TEST_F(GeometryColumnsTest, AHitTestNamesTheColumnUnderThePoint) {
  TBaseLazyTree* tree = MakeColumnTree(500);
  const struct {
    int x;
    TColumnIndex column;
    THitPositions positions;
  } cases[] = {
      {10, 0, htOnItem},
      // The base tree's cells have no content: right of the images is right
      // of the label.
      {120, 1, htOnItem | htOnItemRight},
      {260, 2, htOnItem | htOnItemRight},
      {470, InvalidColumn, htNowhere},  // right of the last column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    THitTestInfo info;
    tree->HitTest(c.x, 5, true, info);
    EXPECT_EQ(info.HitNode, tree->FirstNodeRaw());
    EXPECT_EQ(info.HitColumn, c.column);
    // Only the listed bits are required; the hit test may set more.
    EXPECT_EQ(info.HitPositions & c.positions, c.positions);
  }
}

// The second node is row 1, so its cell spans y 18..36; column 1 starts at 100 and the rectangle
// ends at 249.
TEST_F(GeometryColumnsTest, ACellsRectangleSpansItsColumn) {
  TBaseLazyTree* tree = MakeColumnTree(500);
  PLazyNode second = tree->FirstNodeRaw()->NextSibling;
  const plat::TRect cell = tree->DisplayRect(second, 1, false);
  EXPECT_EQ(cell.Left, 100);
  EXPECT_EQ(cell.Right, 249);
  EXPECT_EQ(cell.Top, 18);
  EXPECT_EQ(cell.Bottom, 36);
}

// A 200 wide client cannot show all 450 pixels, so scrolling to column 2 must move the offset.
TEST_F(GeometryColumnsTest, AColumnScrolledIntoViewIsCentred) {
  TBaseLazyTree* tree = MakeColumnTree(200);
  ASSERT_EQ(tree->RangeX(), 450u);
  EXPECT_TRUE(tree->ScrollColumnIntoView(2, false));
  // Centred: the column's middle (250 + 100) in the middle of the client
  // area (narrower than asked by the vertical scroll bar).
  EXPECT_EQ(tree->OffsetX(), -(250 + 100 - tree->ClientWidth() / 2));
  // Column 7 does not exist, so nothing scrolls and the call reports false.
  EXPECT_FALSE(tree->ScrollColumnIntoView(7, false));
}

// MaxColumnContentWidth with false for on-screen announces itself as "all" before measuring and
// hands the measured width to the after event.
TEST_F(GeometryColumnsTest, MeasuringAColumnAsksTheOwnerBeforeAndAfter) {
  TBaseLazyTree* tree = MakeColumnTree();
  std::vector<std::string> log;
  tree->OnBeforeGetMaxColumnWidth = [&](TLTHeader*, TColumnIndex column, bool& onScreen) {
    log.push_back("before " + std::to_string(column) + (onScreen ? " screen" : " all"));
  };
  tree->OnAfterGetMaxColumnWidth = [&](TLTHeader*, TColumnIndex column, int& width) {
    log.push_back("after " + std::to_string(column) + " " + std::to_string(width));
  };
  const int width = tree->MaxColumnContentWidth(1, false);
  // Not the main column: only the margin.
  EXPECT_EQ(width, tree->Margin());
  EXPECT_EQ(log, (std::vector<std::string>{"before 1 all", "after 1 " + std::to_string(width)}));
}

// The client area as it stands on the screen.
void CaptureClient(TBaseLazyTree& tree, plat::test::TestSurface& surface) {
  // Copies the window's current pixels, not a fresh paint, so what scrolling left on the screen is
  // what gets compared.
  HDC window = GetDC(tree.Handle());
  BitBlt(surface.dc(), 0, 0, surface.width(), surface.height(), window, 0, 0, SRCCOPY);
  ReleaseDC(tree.Handle(), window);
  surface.Flush();
}

// A scroll with a fixed column and grid lines must leave the same pixels as painting the scrolled
// view from scratch; any differing pixel counts as a fault of the scroll.
TEST_F(GeometryColumnsTest, ScrollingSidewaysLeavesAFixedColumnWhereItIs) {
  TBaseLazyTree* tree = MakeColumnTree(260);
  TLazyTreeColumn* fixed = tree->Header().Columns().ColumnByIndex(0);
  fixed->SetOptions(fixed->Options() + TLTColumnOptions{TLTColumnOption::coFixed});
  tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() +
                                      TLTPaintOptions{TLTPaintOption::toShowVertGridLines,
                                                      TLTPaintOption::toShowHorzGridLines});
  UpdateWindow(tree->Handle());
  // SetOffsets returns true only when the offsets change.
  ASSERT_TRUE(tree->SetOffsets(plat::Point(-40, -18)));
  UpdateWindow(tree->Handle());
  const int width = tree->ClientWidth();
  const int height = tree->ClientHeight();
  plat::test::TestSurface scrolled(width, height);
  CaptureClient(*tree, scrolled);
  // The same view painted from scratch.
  InvalidateRect(tree->Handle(), nullptr, FALSE);
  UpdateWindow(tree->Handle());
  plat::test::TestSurface repainted(width, height);
  CaptureClient(*tree, repainted);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += scrolled.Rgb(x, y) != repainted.Rgb(x, y);
  EXPECT_EQ(differing, 0);
  // Nothing moved by more than asked; a further ask past the end clamps.
  EXPECT_FALSE(tree->SetOffsets(plat::Point(-40, -18)));
  EXPECT_TRUE(tree->SetOffsets(plat::Point(-5000, -18)));
  // -5000 clamps to the smallest offset, client width minus the range, so the right edge of the
  // last column meets the client's right edge.
  EXPECT_EQ(tree->OffsetX(), width - static_cast<int>(tree->RangeX()));
}

using plat::taCenter;
using plat::taLeftJustify;
using plat::taRightJustify;
using test::ChildPosition;

// Column 0: room 22..99, 78 wide; a 40 wide label left-justified is 22..61, right-justified
// 60..99, centred (78 - 40) / 2 = 19 in, 41..80. Column 1: hits count the label from 100, so
// left-justified 100..143; right-justified 210..249; centred 157..196. Content wider than the room
// (90 in column 0, 160 in column 1) covers the whole room from its start.
TEST_F(GeometryColumnsTest, AHitTestFindsTheLabelWhereTheColumnsAlignmentPutsIt) {
  auto* tree = MakeColumnTree<TSizedContentTree>(500);
  // Column 0 is the main column: the root level's indentation 18 and the
  // margin 4 come before the label, which may reach x 100. Column 1 starts
  // at 100 and has only the margin before its label, which may reach 250.
  const THitPositions left = htOnItem | htOnItemLeft;
  const THitPositions label = htOnItem | htOnItemLabel;
  const THitPositions right = htOnItem | htOnItemRight;
  struct Case {
    TColumnIndex column;
    plat::TAlignment alignment;
    int content;
    int x;
    THitPositions positions;
  };
  const Case cases[] = {
      {0, taLeftJustify, 40, 22, label},        {0, taLeftJustify, 40, 61, label},
      {0, taLeftJustify, 40, 62, right},        {0, taRightJustify, 40, 20, htOnItem},
      {0, taRightJustify, 40, 59, left},        {0, taRightJustify, 40, 60, label},
      {0, taRightJustify, 40, 99, label},       {0, taCenter, 40, 40, left},
      {0, taCenter, 40, 41, label},             {0, taCenter, 40, 80, label},
      {0, taCenter, 40, 81, right},             {0, taRightJustify, 90, 30, label},
      {1, taLeftJustify, 40, 100, label},       {1, taLeftJustify, 40, 143, label},
      {1, taLeftJustify, 40, 144, right},       {1, taRightJustify, 40, 100, left},
      {1, taRightJustify, 40, 209, left},       {1, taRightJustify, 40, 210, label},
      {1, taRightJustify, 40, 249, label},      {1, taCenter, 40, 156, left},
      {1, taCenter, 40, 157, label},            {1, taCenter, 40, 196, label},
      {1, taCenter, 40, 197, right},            {1, taCenter, 160, 100, label},
      {1, taRightJustify, 160, 249, label},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " alignment " << int{c.alignment} << " content "
                                    << c.content << " x " << c.x);
    // Alignment and content width are changed per case on the same tree; each case sets both, so
    // the order of the cases does not matter.
    tree->Header().Columns().ColumnByIndex(c.column)->SetAlignment(c.alignment);
    tree->contentWidth = c.content;
    THitTestInfo info;
    tree->HitTest(c.x, 5, true, info);
    EXPECT_EQ(info.HitNode, tree->FirstNodeRaw());
    EXPECT_EQ(info.HitColumn, c.column);
    // Here the positions must match exactly, not just contain the listed bits.
    EXPECT_EQ(info.HitPositions, c.positions);
  }
}

// Outside the main column the 4 pixel margin counts as part of whatever comes first: with the
// state image 100..121 is the icon (4 + 16 + 2), the label starts at 122; without it the label
// spans 100..143. In report mode only htOnItem is reported.
TEST_F(GeometryColumnsTest, OutsideTheMainColumnTheMarginBelongsToTheImagesAndTheLabel) {
  auto* tree = MakeColumnTree<TSizedContentTree>(500);
  // A 16 by 16 state image list; the handler below gives image 0 only in column 1 and only while
  // `stateImage` is set.
  plat::UniqueHimagelist images(ImageList_Create(16, 16, ILC_COLOR32, 1, 1));
  tree->SetStateImages(images.get());
  bool stateImage = true;
  tree->OnGetImageIndex = [&](TBaseLazyTree*, PLazyNode, TLTImageKind kind, TColumnIndex column, bool&, int& index) {
    if (kind == TLTImageKind::ikState && column == 1 && stateImage) index = 0;
  };
  struct Case {
    bool stateImage;
    bool reportMode;
    int x;
    THitPositions positions;
  };
  // Column 1 starts at 100: margin 4, then the state image's 16 + 2.
  const Case cases[] = {
      {true, false, 100, htOnItem | htOnStateIcon},  {true, false, 121, htOnItem | htOnStateIcon},
      {true, false, 122, htOnItem | htOnItemLabel},  {false, false, 100, htOnItem | htOnItemLabel},
      {false, false, 143, htOnItem | htOnItemLabel}, {false, false, 144, htOnItem | htOnItemRight},
      {true, true, 100, htOnItem},                   {false, true, 150, htOnItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state image " << c.stateImage << " report " << c.reportMode << " x " << c.x);
    stateImage = c.stateImage;
    TLTMiscOptions misc = tree->TreeOptions().MiscOptions();
    if (c.reportMode)
      misc.Include(TLTMiscOption::toReportMode);
    else
      misc.Exclude(TLTMiscOption::toReportMode);
    tree->TreeOptions().SetMiscOptions(misc);
    THitTestInfo info;
    tree->HitTest(c.x, 5, true, info);
    EXPECT_EQ(info.HitColumn, 1);
    EXPECT_EQ(info.HitPositions, c.positions);
  }
  // The tree drops its state image list before `images` destroys the list at the end of the test.
  tree->SetStateImages(nullptr);
}

// Column 1's room runs from 104, after the margin, to 249, 145 wide: left-justified 104..144,
// right-justified 249 - 40 = 209..249, centred (145 - 40) / 2 = 52 in, 156..196. A 200 wide label
// clipped keeps the room 104..249; unclipped it starts at 104 and ends at 104 + 200 = 304.
TEST_F(GeometryColumnsTest, TheTextRectanglePlacesTheContentByTheColumnsAlignment) {
  auto* tree = MakeColumnTree<TSizedContentTree>(500);
  PLazyNode second = tree->FirstNodeRaw()->NextSibling;
  // Column 1: after the margin from 104 to its last pixel 249; row 18..36.
  struct Case {
    plat::TAlignment alignment;
    int content;
    bool unclipped;
    int left, right;
  };
  const Case cases[] = {
      {taLeftJustify, 40, false, 104, 144},  {taRightJustify, 40, false, 209, 249},
      {taCenter, 40, false, 156, 196},       {taRightJustify, 40, true, 209, 249},
      {taCenter, 40, true, 156, 196},
      // Wider than the room: clipped it keeps the room, unclipped it starts
      // where the room does.
      {taRightJustify, 200, false, 104, 249}, {taCenter, 200, false, 104, 249},
      {taRightJustify, 200, true, 104, 304},  {taCenter, 200, true, 104, 304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int{c.alignment} << " content " << c.content << " unclipped "
                                    << c.unclipped);
    tree->Header().Columns().ColumnByIndex(1)->SetAlignment(c.alignment);
    tree->contentWidth = c.content;
    EXPECT_EQ(tree->DisplayRect(second, 1, true, c.unclipped), plat::Rect(c.left, 18, c.right, 36));
  }
}

// Makes column 0 a fixed column.
void FixFirstColumn(TBaseLazyTree& tree) {
  // Options are read, extended and written back so the column's other options stay as they were.
  TLazyTreeColumn* fixed = tree.Header().Columns().ColumnByIndex(0);
  fixed->SetOptions(fixed->Options() + TLTColumnOptions{TLTColumnOption::coFixed});
}

// The vertical bar makes the client less than 400 wide but more than 350, so column 2 (250..449)
// does not fit while column 1 (100..249) does.
TEST_F(GeometryColumnsTest, WithAFixedColumnAColumnScrollsJustIntoView) {
  TBaseLazyTree* tree = MakeColumnTree(400);
  FixFirstColumn(*tree);
  const int width = tree->ClientWidth();
  ASSERT_LT(width, 450);
  ASSERT_GT(width, 350);
  struct Step {
    TColumnIndex column;
    int offsetX;
  };
  // Unlike the centring case without a fixed column, with a fixed column the view moves only as
  // far as needed to show the asked column.
  const Step steps[] = {
      {1, 0},                // in view already: nothing moves
      {2, -(450 - width)},   // its right edge becomes the client area's
      {2, -(450 - width)},
      {1, 0},                // its left edge comes out from under the fixed column
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.column);
    EXPECT_TRUE(tree->ScrollColumnIntoView(s.column, false));
    EXPECT_EQ(tree->OffsetX(), s.offsetX);
  }
}

// After scrolling 60 to the left, x in the fixed column 0 stays as it is, while x 100 and beyond
// map to x + 60 in the content: 160 is in column 1 right of its label 100..143, and 260 is on
// column 2's label 250..289.
TEST_F(GeometryColumnsTest, AHitInAFixedColumnIgnoresTheSidewaysScroll) {
  auto* tree = MakeColumnTree<TSizedContentTree>(300);
  FixFirstColumn(*tree);
  ASSERT_TRUE(tree->SetOffsets(plat::Point(-60, 0)));
  struct Case {
    int x;
    TColumnIndex column;
    THitPositions positions;
  };
  const Case cases[] = {
      {30, 0, htOnItem | htOnItemLabel},    // the fixed column's label: 22..61
      {70, 0, htOnItem | htOnItemRight},
      {99, 0, htOnItem | htOnItemRight},
      {100, 1, htOnItem | htOnItemRight},   // 160: column 1 (100..249), right of its label
      {189, 1, htOnItem | htOnItemRight},
      {200, 2, htOnItem | htOnItemLabel},   // 260: column 2 (250..449), on its label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    THitTestInfo info;
    tree->HitTest(c.x, 5, true, info);
    EXPECT_EQ(info.HitColumn, c.column);
    EXPECT_EQ(info.HitPositions, c.positions);
  }
}

TEST_F(GeometryColumnsTest, ScrollingMovesChildWindowsOutsideTheFixedColumnsWithTheContent) {
  TBaseLazyTree* tree = MakeColumnTree(260);
  FixFirstColumn(*tree);
  // Two edit windows: one inside the fixed column 0 (x 10) and one in column 1 (x 120), both at y
  // 40.
  auto* inFixed = new plat::test::TestEdit(tree);
  inFixed->SetParent(tree);
  inFixed->SetBounds(10, 40, 60, 18);
  auto* inScrolled = new plat::test::TestEdit(tree);
  inScrolled->SetParent(tree);
  inScrolled->SetBounds(120, 40, 60, 18);
  plat::test::PumpPending();

  // Scrolling by (-30, -18): the edit in the fixed column only moves up 18, the other also moves
  // 30 to the left, from 120 to 90.
  ASSERT_TRUE(tree->SetOffsets(plat::Point(-30, -18)));
  EXPECT_EQ(ChildPosition(inFixed->Handle()), plat::Point(10, 22)) << "only up";
  EXPECT_EQ(ChildPosition(inScrolled->Handle()), plat::Point(90, 22)) << "up and left";
}

}  // namespace
}  // namespace lazytree
