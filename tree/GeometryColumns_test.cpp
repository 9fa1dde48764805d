// Geometry with header columns: the horizontal range, hit tests per column,
// a cell's display rectangle and scrolling a column into view.
#include <gtest/gtest.h>

#include "platform/gdi/TestSurface.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

class GeometryColumnsTest : public test::TreeTest {
 protected:
  // Three visible columns of 100, 150 and 200 pixels in a tree of 10 rows.
  TBaseLazyTree* MakeColumnTree(int clientWidth = 300) {
    TBaseLazyTree* tree = MakeShownTree(clientWidth, 150);
    for (const int width : {100, 150, 200}) tree->Header().Columns().Add()->SetWidth(width);
    tree->SetRootNodeCount(10);
    tree->UpdateScrollBars(true);
    return tree;
  }
};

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
    EXPECT_EQ(info.HitPositions & c.positions, c.positions);
  }
}

TEST_F(GeometryColumnsTest, ACellsRectangleSpansItsColumn) {
  TBaseLazyTree* tree = MakeColumnTree(500);
  PLazyNode second = tree->FirstNodeRaw()->NextSibling;
  const plat::TRect cell = tree->DisplayRect(second, 1, false);
  EXPECT_EQ(cell.Left, 100);
  EXPECT_EQ(cell.Right, 249);
  EXPECT_EQ(cell.Top, 18);
  EXPECT_EQ(cell.Bottom, 36);
}

TEST_F(GeometryColumnsTest, AColumnScrolledIntoViewIsCentred) {
  TBaseLazyTree* tree = MakeColumnTree(200);
  ASSERT_EQ(tree->RangeX(), 450u);
  EXPECT_TRUE(tree->ScrollColumnIntoView(2, false));
  // Centred: the column's middle (250 + 100) in the middle of the client
  // area (narrower than asked by the vertical scroll bar).
  EXPECT_EQ(tree->OffsetX(), -(250 + 100 - tree->ClientWidth() / 2));
  EXPECT_FALSE(tree->ScrollColumnIntoView(7, false));
}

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
  HDC window = GetDC(tree.Handle());
  BitBlt(surface.dc(), 0, 0, surface.width(), surface.height(), window, 0, 0, SRCCOPY);
  ReleaseDC(tree.Handle(), window);
  surface.Flush();
}

TEST_F(GeometryColumnsTest, ScrollingSidewaysLeavesAFixedColumnWhereItIs) {
  TBaseLazyTree* tree = MakeColumnTree(260);
  TLazyTreeColumn* fixed = tree->Header().Columns().ColumnByIndex(0);
  fixed->SetOptions(fixed->Options() + TLTColumnOptions{TLTColumnOption::coFixed});
  tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() +
                                      TLTPaintOptions{TLTPaintOption::toShowVertGridLines,
                                                      TLTPaintOption::toShowHorzGridLines});
  UpdateWindow(tree->Handle());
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
  EXPECT_EQ(tree->OffsetX(), width - static_cast<int>(tree->RangeX()));
}

}  // namespace
}  // namespace lazytree
