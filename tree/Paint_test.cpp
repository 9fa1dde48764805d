// The tree's paint, probed pixel by pixel: PaintTree into a memory bitmap,
// and the window paint of a shown tree under Wine.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/TestSurface.h"
#include "tree/TreeColumns.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;
using PO = TLTPaintOption;

// Distinct colours ($00BBGGRR) so that every probe tells its part apart.
constexpr plat::TColor kTree = 0x00F0E0D0;
constexpr plat::TColor kFocused = 0x000000C0;
constexpr plat::TColor kUnfocused = 0x0000C000;
constexpr plat::TColor kGrid = 0x00C00000;
constexpr plat::TColor kLine = 0x00008080;
constexpr plat::TColor kStroke = 0x00800080;
constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr int kRow = 18;

// A tree whose cells have 40 pixels of content, so that the selection of a
// cell has an area.
class TContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 40; }
};

class PaintTest : public TreeTest {
 protected:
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
  TContentTree* NewTree(uint32_t roots) {
    auto* tree = MakeTree<TContentTree>();
    Prepare(tree);
    // Lines and buttons only where a test asks for them.
    SetPaint(tree, {}, {PO::toShowTreeLines, PO::toShowButtons});
    tree->SetRootNodeCount(roots);
    return tree;
  }
  static void SetPaint(TBaseLazyTree* tree, TLTPaintOptions add, TLTPaintOptions remove = {}) {
    tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() + add - remove);
  }
  static TLazyTreeColumn* AddColumn(TBaseLazyTree* tree, int width, plat::TColor color) {
    TLazyTreeColumn* column = tree->Header().Columns().Add();
    column->SetWidth(width);
    column->SetOptions(column->Options() - TLTColumnOptions{TLTColumnOption::coParentColor});
    column->SetColor(color);
    return column;
  }
  // Paints the tree's top-left kWidth x kHeight into a fresh surface.
  static void Render(TBaseLazyTree* tree, plat::test::TestSurface& surface,
                     TLTPaintPasses passes = kWindowPaintPasses) {
    plat::TCanvas canvas;
    canvas.SetHandle(surface.dc());
    tree->PaintTree(canvas, plat::Rect(0, 0, surface.width(), surface.height()), plat::Point(0, 0), passes);
    canvas.SetHandle(nullptr);
    surface.Flush();
  }
  static int32_t Rgb(plat::TColor c) { return plat::ColorToRGB(c); }
};

TEST_F(PaintTest, EmptyTreePaintsOnlyTheBackground) {
  auto* tree = NewTree(0);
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
  const Case cases[] = {
      {true, false, kFocused},
      {false, false, kUnfocused},
      {false, true, kTree},
      {true, true, kFocused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focused " << c.focused << " hide " << c.hideSelection);
    auto* tree = MakeShownTree<TContentTree>(kWidth, kHeight);
    Prepare(tree);
    tree->SetRootNodeCount(3);
    SetPaint(tree, c.hideSelection ? TLTPaintOptions{PO::toHideSelection} : TLTPaintOptions{},
             c.hideSelection ? TLTPaintOptions{} : TLTPaintOptions{PO::toHideSelection});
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
  for (int shift : {0, 8, 16}) {
    const int m = (mixed >> shift) & 0xFF;
    const int a = (kTree >> shift) & 0xFF;
    const int b = (kUnfocused >> shift) & 0xFF;
    EXPECT_GT(m, std::min(a, b) - 1) << shift;
    EXPECT_LT(m, std::max(a, b) + 1) << shift;
  }
  EXPECT_NE(mixed, Rgb(kTree));
  EXPECT_NE(mixed, Rgb(kUnfocused));
  EXPECT_EQ(surface.Rgb(100, kRow + 5), Rgb(kTree));
}

TEST_F(PaintTest, GridLinesLieOnTheCellsLastPixels) {
  auto* tree = NewTree(2);
  AddColumn(tree, 50, kTree);
  AddColumn(tree, 60, kTree);
  SetPaint(tree, {PO::toShowHorzGridLines, PO::toShowVertGridLines});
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
  EXPECT_NE(dotted.Rgb(20, kRow - 1), dotted.Rgb(21, kRow - 1));
  EXPECT_EQ(dotted.Rgb(20, kRow - 1), dotted.Rgb(22, kRow - 1));
}

TEST_F(PaintTest, FullVertGridLinesContinueBelowTheLastNode) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full);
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
  tree->SetChildCount(root, 2);
  plat::test::TestSurface collapsed(kWidth, kHeight);
  Render(tree, collapsed);
  // Button x: half of (indent 18 - 9) rounded to even = 4; y: 9 / 2 rounded
  // by MulDiv = 5, plus 4, minus 4 = 5.
  EXPECT_EQ(collapsed.Rgb(4, 5), Rgb(kLine)) << "frame corner";
  EXPECT_EQ(collapsed.Rgb(12, 13), Rgb(kLine)) << "frame corner";
  EXPECT_EQ(collapsed.Rgb(7, 7), Rgb(kTree)) << "fill";
  EXPECT_EQ(collapsed.Rgb(8, 7), Rgb(kStroke)) << "vertical stroke of the plus";
  EXPECT_EQ(collapsed.Rgb(6, 9), Rgb(kStroke)) << "horizontal stroke";
  EXPECT_EQ(collapsed.Rgb(3, 9), Rgb(kTree)) << "left of the button";
  // The only top-level node: a line from the middle to the level's end.
  EXPECT_EQ(collapsed.Rgb(15, 9), Rgb(kLine));
  EXPECT_EQ(collapsed.Rgb(15, 8), Rgb(kTree));

  tree->SetNodeExpanded(root, true);
  plat::test::TestSurface expanded(kWidth, kHeight);
  Render(tree, expanded);
  EXPECT_EQ(expanded.Rgb(8, 7), Rgb(kTree)) << "the minus has no vertical stroke";
  EXPECT_EQ(expanded.Rgb(6, 9), Rgb(kStroke));
  // First child: on through the row at x = 18 + 9, branch at its middle.
  EXPECT_EQ(expanded.Rgb(27, kRow + 1), Rgb(kLine));
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow - 1), Rgb(kLine));
  EXPECT_EQ(expanded.Rgb(33, kRow + 9), Rgb(kLine));
  // Last child: down to the middle only.
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow + 3), Rgb(kLine));
  EXPECT_EQ(expanded.Rgb(27, 2 * kRow + 14), Rgb(kTree));
  EXPECT_EQ(expanded.Rgb(33, 2 * kRow + 9), Rgb(kLine));
  // The root level has nothing below the root's row.
  EXPECT_EQ(expanded.Rgb(9, kRow + 3), Rgb(kTree));
}

TEST_F(PaintTest, TriangleButtonsPointRightAndDown) {
  auto* tree = NewTree(1);
  SetPaint(tree, {PO::toShowButtons});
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
  EXPECT_EQ(minus.Rgb(4 + 1, 5 + 2), 0);
  EXPECT_EQ(minus.Rgb(4 + 4, 5 + 5), 0);
  EXPECT_EQ(minus.Rgb(4 + 1, 5 + 6), Rgb(kTree));
}

TEST_F(PaintTest, PaintInsideOnBeforePaintPaintsNothing) {
  auto* tree = NewTree(2);
  plat::test::TestSurface inner(kWidth, kHeight, 0x123456);
  int calls = 0;
  tree->OnBeforePaint = [&](TBaseLazyTree* sender, plat::TCanvas&) {
    ++calls;
    EXPECT_TRUE(sender->HasState(TLazyTreeState::tsPainting));
    Render(sender, inner);
  };
  plat::test::TestSurface outer(kWidth, kHeight, 0x123456);
  Render(tree, outer);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(inner.CountOtherThan(0x563412, 0, 0, kWidth, kHeight), 0);
  EXPECT_EQ(outer.CountOtherThan(Rgb(kTree), 0, 0, kWidth, kHeight), 0);
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsPainting));
}

TEST_F(PaintTest, PaintingIsLeftWhenAHandlerRaises) {
  auto* tree = NewTree(2);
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
  Render(tree, surface, {TLTPaintPass::ppSelection, TLTPaintPass::ppSelectedOnly});
  const int32_t untouched = 0x563412;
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
  EXPECT_EQ(surface.Rgb(30, 2 * kRow + 5), Rgb(kTree));
}

TEST_F(PaintTest, OnlyRowsInsideTheWindowAreVisited) {
  auto* tree = NewTree(100000);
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
  ImageList_SetOverlayImage(images.get(), 20, 4);
  struct Case {
    int overlay;
    bool red;
  };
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
  InvalidateRect(tree->Handle(), nullptr, TRUE);
  UpdateWindow(tree->Handle());
  plat::test::TestSurface surface(kWidth, kHeight);
  HDC window = GetDC(tree->Handle());
  BitBlt(surface.dc(), 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
  ReleaseDC(tree->Handle(), window);
  surface.Flush();
  EXPECT_EQ(surface.Rgb(100, kRow + 5), Rgb(kFocused));
  EXPECT_EQ(surface.Rgb(100, 5), Rgb(kTree));
  EXPECT_EQ(surface.Rgb(100, 100), Rgb(kTree));
}

}  // namespace
}  // namespace lazytree
