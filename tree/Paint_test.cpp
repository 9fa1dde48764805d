// The tree's paint, probed pixel by pixel: PaintTree into a memory bitmap,
// and the window paint of a shown tree under Wine.
#include <windows.h>

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <memory>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/TestSurface.h"
#include "tree/TreeColumns.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;
using PO = TLTPaintOption;

// Distinct colours ($00BBGGRR) so that every probe tells its part apart.
constexpr plat::TColor kTree = 0x00F0E0D0;
// The selection and border colours are given the same value in Prepare, so a selection border
// cannot show up as a separate colour in the probes.
constexpr plat::TColor kFocused = 0x000000C0;
constexpr plat::TColor kUnfocused = 0x0000C000;
constexpr plat::TColor kGrid = 0x00C00000;
constexpr plat::TColor kLine = 0x00008080;
constexpr plat::TColor kStroke = 0x00800080;
// Every surface is kWidth x kHeight. kRow is the row height that the probe positions below assume.
constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr int kRow = 18;

// A tree whose cells have 40 pixels of content, so that the selection of a
// cell has an area.
class TContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // A fixed content width of 40 gives the selection rectangle a known width, whatever the node's
  // text is.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 40; }
};

class PaintTest : public TreeTest {
 protected:
  // Gives each painted part its own colour from the constants, so the colour a probe reads shows
  // which part painted that pixel.
  void Prepare(TBaseLazyTree* tree) {
    tree->SetColor(kTree);
    tree->Font().SetColor(kStroke);
    TLTColors& colors = tree->Colors();
    colors.SetColor(TLTColors::FocusedSelectionColor, kFocused);
    colors.SetColor(TLTColors::FocusedSelectionBorderColor, kFocused);
    colors.SetColor(TLTColors::UnfocusedSelectionColor, kUnfocused);
    colors.SetColor(TLTColors::UnfocusedSelectionBorderColor, kUnfocused);
    colors.SetColor(TLTColors::GridLineColor, kGrid);
    colors.SetColor(TLTColors::TreeLineColor, kLine);
  }
  // MakeTree creates a tree without a window, so the tree is unfocused. With lines and buttons
  // removed, a row shows only the background and its content.
  TContentTree* NewTree(uint32_t roots) {
    auto* tree = MakeTree<TContentTree>();
    Prepare(tree);
    // Lines and buttons only where a test asks for them.
    SetPaint(tree, {}, {PO::toShowTreeLines, PO::toShowButtons});
    tree->SetRootNodeCount(roots);
    return tree;
  }
  // Repaints the whole window and copies what it shows into `surface`.
  static void RepaintAndCopy(TBaseLazyTree* tree, plat::test::TestSurface& surface) {
    // Erasing invalidation followed by UpdateWindow makes the paint happen before this function
    // copies from the window DC.
    InvalidateRect(tree->Handle(), nullptr, TRUE);
    UpdateWindow(tree->Handle());
    HDC window = GetDC(tree->Handle());
    BitBlt(surface.dc(), 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
    ReleaseDC(tree->Handle(), window);
    surface.Flush();
  }
  static void SetPaint(TBaseLazyTree* tree, TLTPaintOptions add, TLTPaintOptions remove = {}) {
    // The options are added first and then removed, so an option that appears in both sets ends up
    // off.
    tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() + add - remove);
  }
  static TLazyTreeColumn* AddColumn(TBaseLazyTree* tree, int width, plat::TColor color) {
    TLazyTreeColumn* column = tree->Header().Columns().Add();
    column->SetWidth(width);
    // Without coParentColor the column paints in its own colour, which the column strips in the
    // empty-tree test rely on.
    column->SetOptions(column->Options() - TLTColumnOptions{TLTColumnOption::coParentColor});
    column->SetColor(color);
    return column;
  }
  // Paints the tree's top-left kWidth x kHeight into a fresh surface.
  static void Render(TBaseLazyTree* tree, plat::test::TestSurface& surface,
                     TLTPaintPasses passes = kWindowPaintPasses) {
    plat::TCanvas canvas;
    canvas.SetHandle(surface.dc());
    // The paint area starts at the tree's origin and the target point is the surface's origin, so
    // surface pixel (x, y) shows tree pixel (x, y).
    tree->PaintTree(canvas, plat::Rect(0, 0, surface.width(), surface.height()), plat::Point(0, 0), passes);
    canvas.SetHandle(nullptr);
    surface.Flush();
  }
  // Converts a TColor into the form that surface.Rgb returns, so each probe compares values of the
  // same kind.
  static int32_t Rgb(plat::TColor c) { return plat::ColorToRGB(c); }
};

TEST_F(PaintTest, EmptyTreePaintsOnlyTheBackground) {
  auto* tree = NewTree(0);
  // The fill colour matches none of the test colours, so any pixel the paint misses is counted.
  plat::test::TestSurface surface(kWidth, kHeight, 0x123456);
  Render(tree, surface);
  EXPECT_EQ(surface.CountOtherThan(Rgb(kTree), 0, 0, kWidth, kHeight), 0);

  // With columns: each column's strip in its colour, the rest in the tree's.
  AddColumn(tree, 50, 0x000000FF);
  AddColumn(tree, 60, 0x0000FF00);
  plat::test::TestSurface columns(kWidth, kHeight, 0x123456);
  Render(tree, columns);
  EXPECT_EQ(columns.CountOtherThan(0x0000FF, 0, 0, 50, kHeight), 0);
  EXPECT_EQ(columns.CountOtherThan(0x00FF00, 50, 0, 110, kHeight), 0);
  EXPECT_EQ(columns.CountOtherThan(Rgb(kTree), 110, 0, kWidth, kHeight), 0);
}

TEST_F(PaintTest, SelectedCellShowsTheSelectionColourOverItsContent) {
  struct Case {
    bool focused;
    bool hideSelection;
    plat::TColor expected;
  };
  // hideSelection hides the selection only while the tree is unfocused; a focused tree shows it
  // anyway.
  const Case cases[] = {
      {true, false, kFocused},
      {false, false, kUnfocused},
      {false, true, kTree},
      {true, true, kFocused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focused " << c.focused << " hide " << c.hideSelection);
    // Each case gets a new shown tree, so focus and options do not carry over from the previous
    // case.
    auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
    Prepare(tree);
    tree->SetRootNodeCount(3);
    // The option is added or removed explicitly in both cases, so the tree's default does not
    // decide the outcome.
    SetPaint(tree, c.hideSelection ? TLTPaintOptions{PO::toHideSelection} : TLTPaintOptions{},
             c.hideSelection ? TLTPaintOptions{} : TLTPaintOptions{PO::toHideSelection});
    // The second root lies on row 1, so y = 18 + 9 = 27 is the middle of the selected row.
    PLazyNode second = tree->NextNode(tree->FirstNode());
    tree->SetNodeSelected(second, true);
    ::SetFocus(c.focused ? tree->Handle() : nullptr);
    ASSERT_EQ(tree->Focused(), c.focused);
    plat::test::TestSurface surface(kWidth, kHeight);
    Render(tree, surface);
    // Content: margin 4 after one level of 18, then 40 pixels.
    const int y = kRow + kRow / 2;
    EXPECT_EQ(surface.Rgb(23, y), Rgb(c.expected));
    EXPECT_EQ(surface.Rgb(60, y), Rgb(c.expected));
    EXPECT_EQ(surface.Rgb(63, y), Rgb(kTree)) << "beyond the content";
    EXPECT_EQ(surface.Rgb(30, kRow / 2), Rgb(kTree)) << "an unselected row";
  }
}

TEST_F(PaintTest, FullRowSelectFillsTheRow) {
  auto* tree = NewTree(2);
  tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() +
                                          TLTSelectionOptions{TLTSelectionOption::toFullRowSelect});
  tree->SetNodeSelected(tree->FirstNode(), true);
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  // Unfocused: the tree has no window.
  EXPECT_EQ(surface.CountOtherThan(Rgb(kUnfocused), 0, 0, kWidth, kRow), 0);
  EXPECT_EQ(surface.Rgb(100, kRow + 5), Rgb(kTree));
}

TEST_F(PaintTest, BlendedSelectionMixesTheSelectionColourIntoTheRow) {
  // The test is skipped on machines without MMX.
  if (!HasMMX()) GTEST_SKIP() << "no blending without MMX";
  auto* tree = NewTree(2);
  SetPaint(tree, {PO::toUseBlendedSelection});
  tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() +
                                          TLTSelectionOptions{TLTSelectionOption::toFullRowSelect});
  tree->SetNodeSelected(tree->FirstNode(), true);
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  // Half of the unfocused green over the tree colour: every channel between.
  const int32_t mixed = surface.Rgb(100, 5);
  // Shifts 0, 8 and 16 select the three channels. The bounds min - 1 < m < max + 1 mean that each
  // channel of the blend lies between the two source channels, inclusive.
  for (int shift : {0, 8, 16}) {
    const int m = (mixed >> shift) & 0xFF;
    const int a = (kTree >> shift) & 0xFF;
    const int b = (kUnfocused >> shift) & 0xFF;
    EXPECT_GT(m, std::min(a, b) - 1) << shift;
    EXPECT_LT(m, std::max(a, b) + 1) << shift;
  }
  // These two checks rule out a result that simply shows one of the two source colours.
  EXPECT_NE(mixed, Rgb(kTree));
  EXPECT_NE(mixed, Rgb(kUnfocused));
  EXPECT_EQ(surface.Rgb(100, kRow + 5), Rgb(kTree));
}

TEST_F(PaintTest, GridLinesLieOnTheCellsLastPixels) {
  auto* tree = NewTree(2);
  // Both columns take the tree's colour, so only the grid lines differ from the background. Their
  // right edges fall at x 49 and 109.
  AddColumn(tree, 50, kTree);
  AddColumn(tree, 60, kTree);
  SetPaint(tree, {PO::toShowHorzGridLines, PO::toShowVertGridLines});
  // Grid lines follow the tree's line style, as the dotted half of this test shows, so a solid
  // style is needed here.
  tree->SetLineStyle(TLTLineStyle::lsSolid);
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  // Horizontal along each row's last pixel row, vertical along each column's
  // last pixel column.
  for (int x : {5, 70, 105}) {
    EXPECT_EQ(surface.Rgb(x, kRow - 1), Rgb(kGrid)) << x;
    EXPECT_EQ(surface.Rgb(x, 2 * kRow - 1), Rgb(kGrid)) << x;
    EXPECT_EQ(surface.Rgb(x, kRow - 2), Rgb(kTree)) << x;
    EXPECT_EQ(surface.Rgb(x, kRow), Rgb(kTree)) << x;
  }
  // The probes take one y in each of the first two rows. The pixels on both sides of each vertical
  // line (48 and 50) keep the background.
  for (int y : {3, kRow + 3}) {
    EXPECT_EQ(surface.Rgb(49, y), Rgb(kGrid));
    EXPECT_EQ(surface.Rgb(109, y), Rgb(kGrid));
    EXPECT_EQ(surface.Rgb(48, y), Rgb(kTree));
    EXPECT_EQ(surface.Rgb(50, y), Rgb(kTree));
  }

  // Dotted: every second pixel along the line.
  tree->SetLineStyle(TLTLineStyle::lsDotted);
  plat::test::TestSurface dotted(kWidth, kHeight);
  Render(tree, dotted);
  // Neighbouring pixels differ and pixels two apart match, which is the alternating pattern of the
  // dotted brush.
  EXPECT_NE(dotted.Rgb(20, kRow - 1), dotted.Rgb(21, kRow - 1));
  EXPECT_EQ(dotted.Rgb(20, kRow - 1), dotted.Rgb(22, kRow - 1));
}

TEST_F(PaintTest, FullVertGridLinesContinueBelowTheLastNode) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full);
    // With a single node, the rows end at y 18, so y 80 and 100 lie below all the nodes.
    auto* tree = NewTree(1);
    AddColumn(tree, 50, kTree);
    AddColumn(tree, 60, kTree);
    SetPaint(tree, full ? TLTPaintOptions{PO::toShowVertGridLines, PO::toFullVertGridLines}
                        : TLTPaintOptions{PO::toShowVertGridLines});
    tree->SetLineStyle(TLTLineStyle::lsSolid);
    plat::test::TestSurface surface(kWidth, kHeight);
    Render(tree, surface);
    EXPECT_EQ(surface.Rgb(49, 5), Rgb(kGrid)) << "in the row";
    EXPECT_EQ(surface.Rgb(49, 80), Rgb(full ? kGrid : kTree)) << "below the row";
    EXPECT_EQ(surface.Rgb(109, 100), Rgb(full ? kGrid : kTree));
  }
}

TEST_F(PaintTest, TreeLinesAndButtonsAtTheirPositions) {
  auto* tree = NewTree(1);
  SetPaint(tree, {PO::toShowTreeLines, PO::toShowButtons});
  tree->SetLineStyle(TLTLineStyle::lsSolid);
  PLazyNode root = tree->FirstNode();
  // Giving the root children makes it show a button. The default rectangle style draws the button
  // with a frame and a plus or minus.
  tree->SetChildCount(root, 2);
  plat::test::TestSurface collapsed(kWidth, kHeight);
  Render(tree, collapsed);
  // Button x: half of (indent 18 - 9) rounded to even = 4; y: 9 / 2 rounded
  // by MulDiv = 5, plus 4, minus 4 = 5.
  EXPECT_EQ(collapsed.Rgb(4, 5), Rgb(kLine)) << "frame corner";
  // The button covers 9 pixels, x 4..12 and y 5..13. Its middle pixel is (8, 9), where the plus
  // stroke at x 8 and the horizontal stroke at y 9 cross.
  EXPECT_EQ(collapsed.Rgb(12, 13), Rgb(kLine)) << "frame corner";
  EXPECT_EQ(collapsed.Rgb(7, 7), Rgb(kTree)) << "fill";
  EXPECT_EQ(collapsed.Rgb(8, 7), Rgb(kStroke)) << "vertical stroke of the plus";
  EXPECT_EQ(collapsed.Rgb(6, 9), Rgb(kStroke)) << "horizontal stroke";
  EXPECT_EQ(collapsed.Rgb(3, 9), Rgb(kTree)) << "left of the button";
  // The only top-level node: a line from the middle to the level's end.
  EXPECT_EQ(collapsed.Rgb(15, 9), Rgb(kLine));
  EXPECT_EQ(collapsed.Rgb(15, 8), Rgb(kTree));

  // Expanding the root puts its children on rows 1 and 2.
  tree->SetNodeExpanded(root, true);
  plat::test::TestSurface expanded(kWidth, kHeight);
  Render(tree, expanded);
  EXPECT_EQ(expanded.Rgb(8, 7), Rgb(kTree)) << "the minus has no vertical stroke";
  EXPECT_EQ(expanded.Rgb(6, 9), Rgb(kStroke));
  // First child: on through the row at x = 18 + 9, branch at its middle.
  EXPECT_EQ(expanded.Rgb(27, kRow + 1), Rgb(kLine));
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow - 1), Rgb(kLine));
  // The branch leaves the child line at y 18 + 9 = 27 and is probed at x 33.
  EXPECT_EQ(expanded.Rgb(33, kRow + 9), Rgb(kLine));
  // Last child: down to the middle only.
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow + 3), Rgb(kLine));
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow + 14), Rgb(kTree));
  EXPECT_EQ(expanded.Rgb(33, 2 * kRow + 9), Rgb(kLine));
  // The root level has nothing below the root's row.
  EXPECT_EQ(expanded.Rgb(9, kRow + 3), Rgb(kTree));
}

// Bands frame each group of rows: the band edges run through every pixel
// row, and a band closes along its row's last pixel row, in line with the
// horizontal grid line of the content.
TEST_F(PaintTest, BandLinesReachTheRowsLastPixelRow) {
  auto* tree = NewTree(2);
  SetPaint(tree, {PO::toShowTreeLines, PO::toShowHorzGridLines});
  tree->SetLineStyle(TLTLineStyle::lsSolid);
  // Bands are drawn in the grid colour, which is why the edge probes below expect kGrid.
  tree->SetLineMode(TLTLineMode::lmBands);
  PLazyNode first = tree->FirstNode();
  tree->SetChildCount(first, 2);
  tree->SetNodeExpanded(first, true);
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  // Rows: the expanded first root, its two children, the second root.
  for (int y = 0; y < 4 * kRow; ++y) EXPECT_EQ(surface.Rgb(0, y), Rgb(kGrid)) << "root band edge, y " << y;
  // x 18 is the child level's band edge and covers only the two child rows, pixel rows 18..53.
  for (int y = kRow; y < 3 * kRow; ++y) EXPECT_EQ(surface.Rgb(18, y), Rgb(kGrid)) << "child band edge, y " << y;
  struct Probe {
    int x;
    int row;
    bool closed;  // a line along the row's last pixel row
  };
  const Probe probes[] = {
      {9, 0, false},  // the expanded root's band goes on into its children
      {9, 1, false},  // the root band goes on past the first child
      {27, 1, true},  // the first child's own band
      {9, 2, true},   // the last child closes the root's band
      {27, 2, true},
      {9, 3, true},   // a leaf root
      {100, 0, true}, // the content's horizontal grid line
  };
  // For row r the last pixel row is (r + 1) * 18 - 1, for example 35 for row 1. The pixel row
  // above it must stay background, so each line is one pixel high.
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "x " << p.x << " row " << p.row);
    const int last = (p.row + 1) * kRow - 1;
    EXPECT_EQ(surface.Rgb(p.x, last), Rgb(p.closed ? kGrid : kTree));
    EXPECT_EQ(surface.Rgb(p.x, last - 1), Rgb(kTree));
  }
}

TEST_F(PaintTest, TriangleButtonsPointRightAndDown) {
  auto* tree = NewTree(1);
  SetPaint(tree, {PO::toShowButtons});
  // Triangles are drawn in black. Rgb of black is 0, so the probes below compare with 0.
  tree->SetButtonStyle(TLTButtonStyle::bsTriangle);
  PLazyNode root = tree->FirstNode();
  tree->SetChildCount(root, 1);
  plat::test::TestSurface plus(kWidth, kHeight);
  Render(tree, plus);
  // Button at (4, 5): the plus points right, its tip at (6, 4).
  EXPECT_EQ(plus.Rgb(4 + 2, 5 + 0), 0);
  EXPECT_EQ(plus.Rgb(4 + 6, 5 + 4), 0);
  EXPECT_EQ(plus.Rgb(4 + 7, 5 + 1), Rgb(kTree));
  tree->SetNodeExpanded(root, true);
  plat::test::TestSurface minus(kWidth, kHeight);
  Render(tree, minus);
  // The first two probes fall on or inside the downward triangle with vertices (0, 2), (8, 2) and
  // (4, 6). (1, 6) lies outside it, below its left slope.
  EXPECT_EQ(minus.Rgb(4 + 1, 5 + 2), 0);
  EXPECT_EQ(minus.Rgb(4 + 4, 5 + 5), 0);
  EXPECT_EQ(minus.Rgb(4 + 1, 5 + 6), Rgb(kTree));
}

TEST_F(PaintTest, PaintInsideOnBeforePaintPaintsNothing) {
  auto* tree = NewTree(2);
  plat::test::TestSurface inner(kWidth, kHeight, 0x123456);
  int calls = 0;
  // Render is called again while the tree is already painting. The nested PaintTree leaves `inner`
  // untouched, and its fill reads back as 0x563412.
  tree->OnBeforePaint = [&](TBaseLazyTree* sender, plat::TCanvas&) {
    ++calls;
    EXPECT_TRUE(sender->HasState(TLazyTreeState::tsPainting));
    Render(sender, inner);
  };
  plat::test::TestSurface outer(kWidth, kHeight, 0x123456);
  Render(tree, outer);
  // The outer paint still completes, the handler runs once, and the painting state is cleared
  // afterwards.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner.CountOtherThan(0x563412, 0, 0, kWidth, kHeight), 0);
  EXPECT_EQ(outer.CountOtherThan(Rgb(kTree), 0, 0, kWidth, kHeight), 0);
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsPainting));
}

TEST_F(PaintTest, PaintingIsLeftWhenAHandlerRaises) {
  auto* tree = NewTree(2);
  // Throws on every item. The exception passes out of PaintTree, and tsPainting must still be
  // cleared, so later paints are not blocked.
  tree->OnAfterItemPaint = [](TBaseLazyTree*, plat::TCanvas&, PLazyNode, const plat::TRect&) {
    throw std::runtime_error("handler");
  };
  plat::test::TestSurface surface(kWidth, kHeight);
  EXPECT_THROW(Render(tree, surface), std::runtime_error);
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsPainting));
}

TEST_F(PaintTest, SelectedOnlyPaintsSelectedNodesAndTheirDescendants) {
  auto* tree = NewTree(3);
  tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() +
                                          TLTSelectionOptions{TLTSelectionOption::toMultiSelect});
  PLazyNode first = tree->FirstNode();
  tree->SetChildCount(first, 1);
  tree->SetNodeExpanded(first, true);
  tree->SetNodeSelected(first, true);
  PLazyNode third = tree->NextSiblingNode(tree->NextSiblingNode(first));
  tree->SetNodeSelected(third, true);
  plat::test::TestSurface surface(kWidth, kHeight, 0x123456);
  // Only these passes are requested. A row is painted when it is selected or lies below a selected
  // node, and other rows keep the surface's fill.
  Render(tree, surface, {TLTPaintPass::ppSelection, TLTPaintPass::ppSelectedOnly});
  const int32_t untouched = 0x563412;
  // A count of kWidth * kRow means every pixel of that row band was painted.
  EXPECT_EQ(surface.CountOtherThan(untouched, 0, 0, kWidth, kRow), kWidth * kRow) << "selected";
  EXPECT_EQ(surface.CountOtherThan(untouched, 0, kRow, kWidth, 2 * kRow), kWidth * kRow) << "its child";
  EXPECT_EQ(surface.CountOtherThan(untouched, 0, 2 * kRow, kWidth, 3 * kRow), 0) << "not selected";
  EXPECT_EQ(surface.CountOtherThan(untouched, 0, 3 * kRow, kWidth, 4 * kRow), kWidth * kRow) << "selected";
}

TEST_F(PaintTest, OnBeforeItemPaintCustomDrawReplacesTheRow) {
  auto* tree = NewTree(3);
  PLazyNode second = tree->NextNode(tree->FirstNode());
  tree->SetNodeSelected(second, true);
  int cellPaints = 0;
  tree->OnAfterCellPaint = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode node, TColumnIndex, const plat::TRect&) {
    if (node == second) ++cellPaints;
  };
  // Setting customDraw takes over the second row completely. The row shows only the handler's
  // fill, even though the node is selected, and no cell handler runs for it.
  tree->OnBeforeItemPaint = [&](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode node, const plat::TRect& r,
                                bool& customDraw) {
    if (node != second) return;
    canvas.Brush().SetColor(0x00336699);
    canvas.FillRect(r);
    customDraw = true;
  };
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  EXPECT_EQ(surface.CountOtherThan(Rgb(0x00336699), 0, kRow, kWidth, 2 * kRow), 0);
  EXPECT_EQ(cellPaints, 0);
  // The row after the custom-drawn one is painted normally.
  EXPECT_EQ(surface.Rgb(30, 2 * kRow + 5), Rgb(kTree));
}

TEST_F(PaintTest, OnlyRowsInsideTheWindowAreVisited) {
  auto* tree = NewTree(100000);
  // With the positions validated in advance, the paint can locate row 5000 directly.
  tree->SetSynchronousValidation(true);
  tree->ValidatePositionCache();
  int rows = 0;
  tree->OnBeforeItemPaint = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode, const plat::TRect&, bool&) { ++rows; };
  plat::test::TestSurface surface(kWidth, kHeight);
  plat::TCanvas canvas;
  canvas.SetHandle(surface.dc());
  // Rows 5000 .. 5006 (the last one partly) at the window's top.
  tree->PaintTree(canvas, plat::Rect(0, 5000 * kRow + 3, kWidth, 5000 * kRow + 3 + kHeight), plat::Point(0, 0),
                  kWindowPaintPasses);
  canvas.SetHandle(nullptr);
  EXPECT_EQ(rows, 7);
}

// An image list of 21 16 x 16 images: 0 solid green, 20 a red 4 x 4 corner
// on a transparent ground.
plat::UniqueHimagelist MakeOverlayImages() {
  // Image 20 exists only because the list holds 21 images. Fuchsia is the mask colour for
  // ImageList_AddMasked, so image 20 is transparent except for its red corner.
  plat::UniqueHimagelist list(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 21, 0));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  for (int i = 0; i <= 20; ++i) {
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 16, 16};
    HBRUSH ground = CreateSolidBrush(i == 20 ? RGB(255, 0, 255) : RGB(0, 255, 0));
    FillRect(dc, &all, ground);
    DeleteObject(ground);
    if (i == 20) {
      RECT corner{0, 0, 4, 4};
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dc, &corner, red);
      DeleteObject(red);
    }
    // The bitmap is taken out of the memory DC before it is added to the list and deleted.
    SelectObject(dc, old);
    ImageList_AddMasked(list.get(), bitmap, RGB(255, 0, 255));
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return list;
}

TEST_F(PaintTest, OverlaysBeyondTheMaskAreDrawnSeparately) {
  plat::UniqueHimagelist images = MakeOverlayImages();
  // Registers image 20 as overlay image 4 of the list.
  ImageList_SetOverlayImage(images.get(), 20, 4);
  struct Case {
    int overlay;
    bool red;
  };
  // -1 asks for no overlay, so the corner stays the image's green.
  for (const Case c : {Case{-1, false}, Case{20, true}, Case{3, true}}) {
    SCOPED_TRACE(c.overlay);
    auto* tree = NewTree(1);
    tree->SetImages(images.get());
    tree->OnGetImageIndex = [c](TBaseLazyTree*, PLazyNode, TLTImageKind kind, TColumnIndex, bool&, int& index) {
      index = kind == TLTImageKind::ikOverlay ? c.overlay : 0;
    };
    plat::test::TestSurface surface(kWidth, kHeight);
    Render(tree, surface);
    // x: level 18 + margin 4; y: (18 - 16) * 50 % + 8 - 8 = 1.
    EXPECT_EQ(surface.Rgb(22 + 8, 1 + 8), 0x00FF00) << "the image";
    EXPECT_EQ(surface.Rgb(22 + 1, 1 + 1), c.red ? 0x0000FF : 0x00FF00) << "the overlay's corner";
    tree->SetImages(nullptr);
  }
}

TEST_F(PaintTest, DropMarkBelowTheTargetRow) {
  auto* tree = NewTree(2);
  tree->Colors().SetColor(TLTColors::DropMarkColor, 0x00FF0000);
  // dmBelow places the mark near the bottom of the row.
  tree->SetDropMode(TDropMode::dmBelow);
  // The drop target is set by dragging; a cell test of its mark:
  plat::test::TestSurface surface(kWidth, kRow);
  plat::TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Brush().SetColor(kTree);
  canvas.FillRect(plat::Rect(0, 0, kWidth, kRow));
  tree->PaintDropMark(canvas, plat::Rect(0, 0, kWidth, kRow));
  canvas.SetHandle(nullptr);
  surface.Flush();
  // The mark shows at y 16 across the row and at x 3, y 13. It does not show at the top or at x 1.
  EXPECT_EQ(surface.Rgb(100, kRow - 2), 0xFF0000);
  EXPECT_EQ(surface.Rgb(3, kRow - 5), 0xFF0000);
  EXPECT_EQ(surface.Rgb(100, 2), Rgb(kTree));
  EXPECT_EQ(surface.Rgb(1, kRow - 2), Rgb(kTree));
}

TEST_F(PaintTest, WindowPaintShowsTheRows) {
  auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
  Prepare(tree);
  tree->SetRootNodeCount(4);
  tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() +
                                          TLTSelectionOptions{TLTSelectionOption::toFullRowSelect});
  tree->SetNodeSelected(tree->NextNode(tree->FirstNode()), true);
  ::SetFocus(tree->Handle());
  plat::test::TestSurface surface(kWidth, kHeight);
  RepaintAndCopy(tree, surface);
  EXPECT_EQ(surface.Rgb(100, kRow + 5), Rgb(kFocused));
  EXPECT_EQ(surface.Rgb(100, 5), Rgb(kTree));
  // y 100 lies below the four rows, which end at 72.
  EXPECT_EQ(surface.Rgb(100, 100), Rgb(kTree));
}

TEST_F(PaintTest, WithoutColumnsTheTreesAlignmentPlacesTheSelection) {
  struct Case {
    plat::TAlignment alignment;
    int left;  // the 40 pixels of content, in a content area of 22 .. 200
  };
  // The content area spans 22..199, 178 pixels wide. Right alignment gives 200 - 40 = 160 and
  // centring gives 22 + (178 - 40) / 2 = 91.
  const Case cases[] = {{plat::taLeftJustify, 22}, {plat::taRightJustify, 160}, {plat::taCenter, 91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment));
    auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
    Prepare(tree);
    tree->SetRootNodeCount(2);
    tree->SetAlignment(c.alignment);
    tree->SetNodeSelected(tree->FirstNode(), true);
    // Focus is not forced here, so the expected colour follows whether the shown tree got focus.
    const int32_t selection = Rgb(tree->Focused() ? kFocused : kUnfocused);
    plat::test::TestSurface surface(kWidth, kHeight);
    Render(tree, surface);
    const int y = kRow / 2;
    EXPECT_EQ(surface.Rgb(c.left, y), selection);
    EXPECT_EQ(surface.Rgb(c.left + 39, y), selection);
    EXPECT_EQ(surface.Rgb(c.left - 1, y), Rgb(kTree));
    // With right alignment the content ends at 199, and 160 + 40 lies outside the surface.
    if (c.left + 40 < kWidth) EXPECT_EQ(surface.Rgb(c.left + 40, y), Rgb(kTree));
  }
}

TEST_F(PaintTest, AnEditedCellKeepsItsColumnColourInASelectedFullRow) {
  auto* tree = NewTree(2);
  AddColumn(tree, 50, 0x000000FF);
  AddColumn(tree, 60, 0x0000FF00);
  // Extended focus lets the focused column be set to 1, the green column spanning x 50..109.
  tree->TreeOptions().SetSelectionOptions(
      tree->TreeOptions().SelectionOptions() +
      TLTSelectionOptions{TLTSelectionOption::toFullRowSelect, TLTSelectionOption::toExtendedFocus});
  PLazyNode first = tree->FirstNode();
  tree->SetNodeSelected(first, true);
  tree->SetFocusedNode(first);
  tree->SetFocusedColumn(1);
  ASSERT_EQ(tree->FocusedColumn(), 1);
  // The editing state is entered and left around the render only, so the tree is not left editing.
  tree->DoStateChange({TLazyTreeState::tsEditing});
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  tree->DoStateChange({}, {TLazyTreeState::tsEditing});
  // Unfocused: the tree has no window.
  EXPECT_EQ(surface.Rgb(25, 5), Rgb(kUnfocused)) << "the selected cell";
  // The edited cell keeps its column colour, while the selected cell in column 0 shows the
  // selection.
  EXPECT_EQ(surface.Rgb(80, 5), 0x00FF00) << "the edited cell";
  EXPECT_EQ(surface.Rgb(80, kRow + 5), 0x00FF00) << "the row below";
}

// A 20 x 20 red picture.
std::unique_ptr<plat::TPicture> RedPicture() {
  auto picture = std::make_unique<plat::TPicture>();
  plat::TBitmap& bitmap = picture->Bitmap();
  bitmap.SetPixelFormat(plat::pf32bit);
  bitmap.SetSize(20, 20);
  bitmap.Canvas().Brush().SetColor(plat::clRed);
  bitmap.Canvas().FillRect(plat::Rect(0, 0, 20, 20));
  return picture;
}

TEST_F(PaintTest, AStaticBackgroundStaysPutInTheStripOfFixedColumns) {
  auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
  Prepare(tree);
  // The fixed column spans x 0..59. The 400-pixel column makes the tree wide enough to scroll.
  TLazyTreeColumn* fixed = tree->Header().Columns().Add();
  fixed->SetWidth(60);
  fixed->SetOptions(fixed->Options() + TLTColumnOptions{TLTColumnOption::coFixed});
  tree->Header().Columns().Add()->SetWidth(400);
  SetPaint(tree, {PO::toShowBackground, PO::toStaticBackground});
  const std::unique_ptr<plat::TPicture> picture = RedPicture();
  tree->SetBackground(picture.get());
  tree->SetBackgroundOffset(0, 5);
  tree->SetBackgroundOffset(1, 10);
  // A negative offset scrolls the content 100 pixels, as EffectiveOffsetX confirms.
  tree->SetOffsetX(-100);
  ASSERT_EQ(tree->EffectiveOffsetX(), 100);
  plat::test::TestSurface surface(kWidth, kHeight);
  RepaintAndCopy(tree, surface);
  // The picture sits at its offset in the client area, scrolled or not.
  EXPECT_EQ(surface.Rgb(5, 10), Rgb(plat::clRed));
  EXPECT_EQ(surface.Rgb(24, 29), Rgb(plat::clRed));
  EXPECT_EQ(surface.Rgb(25, 10), Rgb(kTree));
  EXPECT_EQ(surface.Rgb(4, 10), Rgb(kTree));
  // (The horizontal scroll bar takes the client area's bottom.)
  EXPECT_EQ(surface.CountOtherThan(Rgb(kTree), 60, 0, kWidth, tree->ClientHeight()), 0)
      << "nothing of it right of the strip";
}

TEST_F(PaintTest, ADisabledNodesImageIsGrey) {
  plat::UniqueHimagelist images = MakeOverlayImages();
  for (bool treeDisabled : {false, true}) {
    SCOPED_TRACE(treeDisabled ? "disabled tree" : "disabled node");
    auto* tree = NewTree(2);
    tree->SetImages(images.get());
    tree->OnGetImageIndex = [](TBaseLazyTree*, PLazyNode, TLTImageKind kind, TColumnIndex, bool&, int& index) {
      // -1 for the overlay means only image 0, the green one, is drawn.
      index = kind == TLTImageKind::ikOverlay ? -1 : 0;
    };
    if (treeDisabled) {
      tree->SetEnabled(false);
    } else {
      tree->SetNodeDisabled(tree->FirstNode(), true);
    }
    plat::test::TestSurface surface(kWidth, kHeight);
    Render(tree, surface);
    // The image's middle, as in the overlay test.
    const int32_t disabled = surface.Rgb(22 + 8, 1 + 8);
    const int red = disabled & 0xFF;
    EXPECT_EQ((disabled >> 8) & 0xFF, red) << std::hex << disabled;
    EXPECT_EQ((disabled >> 16) & 0xFF, red) << std::hex << disabled;
    // A disabled tree greys every node, while a single disabled node leaves the second node's
    // image green.
    EXPECT_EQ(surface.Rgb(22 + 8, kRow + 1 + 8), treeDisabled ? disabled : 0x00FF00) << "the second node";
    if (!HasCommonControls6()) {
      // Embossed: the shadow, and the highlight showing one pixel down and
      // right of the image.
      EXPECT_EQ(disabled, plat::ColorToRGB(plat::clBtnShadow));
      // The image covers x 22..37 and y 1..16, so (38, 17) is the pixel one step down and right of
      // its last corner.
      EXPECT_EQ(surface.Rgb(22 + 16, 1 + 16), plat::ColorToRGB(plat::clBtnHighlight));
    }
    tree->SetImages(nullptr);
  }
}

// A tree whose check boxes come from a list of its own choosing.
class TOwnCheckImagesTree : public TContentTree {
 public:
  using TContentTree::TContentTree;
  // Returns `list` for every node. The default nullptr lasts until the test sets the list.
  HIMAGELIST GetCheckImageList(PLazyNode) override { return list; }
  HIMAGELIST list = nullptr;
};

TEST_F(PaintTest, TheCheckImageListIsTheTreesToChoose) {
  plat::UniqueHimagelist images = MakeOverlayImages();
  auto* tree = MakeTree<TOwnCheckImagesTree>();
  Prepare(tree);
  SetPaint(tree, {}, {PO::toShowTreeLines, PO::toShowButtons});
  tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() +
                                     TLTMiscOptions{TLTMiscOption::toCheckSupport});
  tree->list = images.get();
  tree->SetRootNodeCount(1);
  tree->SetCheckType(tree->FirstNode(), TNodeCheckType::ctCheckBox);
  // The check image index must be above 0 for the probes below to make sense.
  ASSERT_GT(tree->GetCheckImageIndex(tree->FirstNode()), 0);
  plat::test::TestSurface surface(kWidth, kHeight);
  Render(tree, surface);
  // Every image of that list but the last is green; the check box sits
  // after the margin and one level: x 22, y (18 - 16) / 2.
  EXPECT_EQ(surface.Rgb(22 + 8, 1 + 8), 0x00FF00);
  EXPECT_EQ(surface.Rgb(22 + 15, 1 + 15), 0x00FF00);
}

// Keeps every theme from the window: SetWindowTheme with a class list that
// names no class.
void WithoutThemes(HWND window) {
  HMODULE uxtheme = GetModuleHandleW(L"uxtheme.dll");
  ASSERT_NE(uxtheme, nullptr) << "the tree loaded it";
  // SetWindowTheme is looked up in the uxtheme module that is already loaded instead of being
  // linked directly.
  const auto setWindowTheme = reinterpret_cast<decltype(&SetWindowTheme)>(
      reinterpret_cast<void (*)()>(GetProcAddress(uxtheme, "SetWindowTheme")));
  ASSERT_NE(setWindowTheme, nullptr);
  ASSERT_EQ(setWindowTheme(window, L" ", L" "), S_OK);
}

TEST_F(PaintTest, ButtonsAndCheckBoxesAreThemedOnlyWhileAThemeIsOpen) {
  auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
  Prepare(tree);
  // Theme awareness is removed first, so the first render shows the plain button and check boxes.
  SetPaint(tree, {PO::toShowButtons}, {PO::toShowTreeLines, PO::toThemeAware});
  tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() +
                                     TLTMiscOptions{TLTMiscOption::toCheckSupport});
  tree->SetRootNodeCount(2);
  tree->SetChildCount(tree->FirstNode(), 1);
  for (PLazyNode node = tree->FirstNode(); node; node = tree->NextSiblingNode(node))
    tree->SetCheckType(node, TNodeCheckType::ctCheckBox);
  tree->SetCheckState(tree->FirstNode(), TCheckState::csCheckedNormal);
  ASSERT_FALSE(tree->HasState(TLazyTreeState::tsUseThemes));
  plat::test::TestSurface plain(kWidth, 2 * kRow);
  Render(tree, plain);
  // Button at (4, 5), check boxes after the margin and one level (22).
  ASSERT_GT(plain.CountOtherThan(Rgb(kTree), 4, 5, 13, 14), 0);
  ASSERT_GT(plain.CountOtherThan(Rgb(kTree), 22, 0, 38, kRow), 0);
  // Counts the differing pixels in x 0..39 and y 0..35, an area that covers the button and both
  // check boxes.
  const auto differences = [&plain](const plat::test::TestSurface& other) {
    int n = 0;
    for (int y = 0; y < 2 * kRow; ++y)
      for (int x = 0; x < 40; ++x) n += other.Rgb(x, y) != plain.Rgb(x, y);
    return n;
  };

  SetPaint(tree, {PO::toThemeAware});
  // Themed also where the system has no theme: then none opens.
  tree->DoStateChange({TLazyTreeState::tsUseThemes});
  const HWND window = tree->Handle();
  // The themed render is compared only when a Button theme actually opened.
  if (tree->Theme().IsOpen(window, TThemeClass::Button)) {
    plat::test::TestSurface themed(kWidth, 2 * kRow);
    Render(tree, themed);
    EXPECT_GT(differences(themed), 0) << "the theme draws the check boxes";
  }

  // The theme change this sends closes the open handles; none opens again.
  WithoutThemes(window);
  tree->DoStateChange({TLazyTreeState::tsUseThemes});
  ASSERT_FALSE(tree->Theme().IsOpen(window, TThemeClass::Button));
  ASSERT_FALSE(tree->Theme().IsOpen(window, TThemeClass::TreeView));
  plat::test::TestSurface unthemed(kWidth, 2 * kRow);
  Render(tree, unthemed);
  // Once no theme opens, the output must match the unthemed render pixel for pixel.
  EXPECT_EQ(differences(unthemed), 0);
}

TEST_F(PaintTest, ContentMarginsMeasureTheHandlersMarginsAroundTheTextRectangle) {
  auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
  tree->SetRootNodeCount(2);
  PLazyNode node = tree->NextSiblingNode(tree->FirstNode());
  plat::TCanvas& canvas = tree->Canvas();
  EXPECT_EQ(tree->ContentMargins(node, NoColumn, TContentMarginKind::cmkAllSides, canvas), plat::Point(0, 0))
      << "no handler";

  plat::TRect asked;
  bool visibleDuringCall = true;
  // The handler answers only the margin query. It insets the text rectangle by 3 on the left, 1 at
  // the top, 5 on the right and 2 at the bottom.
  tree->OnBeforeCellPaint = [&](TBaseLazyTree* sender, plat::TCanvas&, PLazyNode, TColumnIndex,
                                TLTCellPaintMode mode, const plat::TRect& cellRect, plat::TRect& contentRect) {
    if (mode != TLTCellPaintMode::cpmGetContentMargin) return;
    asked = cellRect;
    // WS_VISIBLE is cleared while redraw is turned off, so this bit shows whether the call ran
    // with redraw off.
    visibleDuringCall = (GetWindowLongW(sender->Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    contentRect = plat::Rect(cellRect.Left + 3, cellRect.Top + 1, cellRect.Right - 5, cellRect.Bottom - 2);
  };
  struct Case {
    TContentMarginKind kind;
    plat::TPoint expected;
  };
  // All sides adds the opposite margins: 3 + 5 = 8 and 1 + 2 = 3. Each one-sided kind returns only
  // its own pair.
  const Case cases[] = {{TContentMarginKind::cmkAllSides, plat::Point(8, 3)},
                        {TContentMarginKind::cmkTopLeftOnly, plat::Point(3, 1)},
                        {TContentMarginKind::cmkBottomRightOnly, plat::Point(5, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Reset before each case, so a stale false from an earlier case cannot pass the check.
    visibleDuringCall = true;
    EXPECT_EQ(tree->ContentMargins(node, NoColumn, c.kind, canvas), c.expected);
    EXPECT_EQ(asked, tree->DisplayRect(node, NoColumn, true)) << "the cell's text rectangle";
    EXPECT_FALSE(visibleDuringCall) << "redraw is off during the call";
    EXPECT_TRUE(IsWindowVisible(tree->Handle())) << "and on again after it";
  }
}

TEST_F(PaintTest, TheToggleAnimationUncoversTheTreeAndColumnColours) {
  struct Case {
    bool columns;
    int x;
    plat::TColor expected;
  };
  // The columns span 0..49 in red, 50..109 in green and 110..179 in the tree's colour, so x 30, 80
  // and 150 fall in one each. Without columns, x 100 shows the tree's colour.
  const Case cases[] = {{false, 100, kTree}, {true, 30, 0x000000FF}, {true, 80, 0x0000FF00}, {true, 150, kTree}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "columns " << c.columns << " x " << c.x);
    auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
    Prepare(tree);
    SetPaint(tree, {}, {PO::toShowTreeLines, PO::toShowButtons});
    if (c.columns) {
      AddColumn(tree, 50, 0x000000FF);
      AddColumn(tree, 60, 0x0000FF00);
      tree->Header().Columns().Add()->SetWidth(70);  // the tree's colour
    }
    tree->TreeOptions().SetAnimationOptions(tree->TreeOptions().AnimationOptions() +
                                            TLTAnimationOptions{TLTAnimationOption::toAnimatedToggle});
    tree->SetRootNodeCount(3);
    tree->SetChildCount(tree->FirstNode(), 2);
    // Paints the tree before expanding, so the animation starts from a finished screen.
    UpdateWindow(tree->Handle());
    // What the animation leaves on the screen, before any paint.
    plat::test::TestSurface surface(kWidth, kHeight, 0x123456);
    // Copies the screen at the moment the tree leaves the animation state, before any repaint can
    // cover what the animation left.
    tree->OnStateChange = [&](TBaseLazyTree* sender, TLazyTreeStates, TLazyTreeStates leave) {
      if (!leave.Contains(TLazyTreeState::tsInAnimation)) return;
      HDC window = GetDC(sender->Handle());
      BitBlt(surface.dc(), 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
      ReleaseDC(sender->Handle(), window);
    };
    tree->SetNodeExpanded(tree->FirstNode(), true);
    tree->OnStateChange = nullptr;
    surface.Flush();
    // The first strip uncovered lies right below the expanded row.
    EXPECT_EQ(surface.Rgb(c.x, kRow), Rgb(c.expected));
  }
}

}  // namespace
}  // namespace lazytree
