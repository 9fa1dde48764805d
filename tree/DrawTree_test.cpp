// The draw tree on a real window under Wine: its cells are painted by the
// owner, its content widths and margins come from the owner, and its node
// hints take the owner's size and painting.
#include <windows.h>

#include <set>
#include <utility>

#include "platform/win/Application.h"
#include "tree/DrawTree.h"
#include "tree/HintWindow.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::PumpPending;
using plat::test::PumpUntil;
using test::TreeTest;

// A colour the tree itself does not paint here, so a pixel of it can only come from the owner's
// handler.
constexpr plat::TColor kInk = 0x00209040;   // what the owner paints
constexpr plat::TColor kHint = 0x00C02060;  // the owner's hint

// Each test gets a shown 300 by 200 tree with three root nodes; the pending messages are pumped so
// the first paint is over before the test installs its handlers.
class DrawTreeTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    tree_ = MakeShownTree<TLazyDrawTree>(300, 200);
    tree_->SetRootNodeCount(3);
    PumpPending();
  }
  // The handlers capture the test body's locals by reference, so they are cleared before the tree
  // goes away; a paint or hint during teardown would otherwise call into a finished frame.
  void TearDown() override {
    tree_->OnDrawCell = nullptr;
    tree_->OnGetCellMargin = nullptr;
    tree_->OnGetCellWidth = nullptr;
    tree_->OnGetHintRect = nullptr;
    tree_->OnDrawHintContent = nullptr;
    TreeTest::TearDown();
  }
  TLazyDrawTree* tree_ = nullptr;
};

// With no header columns every cell is painted with NoColumn, and each of the three rows reaches
// the handler once.
TEST_F(DrawTreeTest, TheOwnerPaintsEveryVisibleCell) {
  std::set<PLazyNode> painted;
  plat::TRect firstContent;
  tree_->OnDrawCell = [&](TBaseLazyTree* sender, const TCellPaintInfo& info) {
    EXPECT_EQ(sender, tree_);
    EXPECT_EQ(info.Column, NoColumn);
    // The first row's content rectangle is kept so the pixel checks below can aim inside it.
    if (info.Node == tree_->FirstNode()) firstContent = info.ContentRect;
    painted.insert(info.Node);
    info.Canvas->Brush().SetColor(kInk);
    info.Canvas->FillRect(info.ContentRect);
  };
  // Invalidate followed by Update paints at once, so the handler has run before the checks read
  // `painted`.
  tree_->Invalidate();
  tree_->Update();
  // The three rows take 3 * 18 = 54 of the 200 pixels of height, so all of them are visible and
  // painted.
  EXPECT_EQ(painted.size(), 3u) << "each of the three rows";
  ASSERT_FALSE(firstContent.IsEmpty());
  // The owner's ink reaches the window inside the first row's content.
  const int row = static_cast<int>(tree_->DefaultNodeHeight());
  // Two pixels into the first row's content, half a row down, must show the owner's ink.
  EXPECT_EQ(plat::test::ClientPixel(*tree_, firstContent.Left + 2, row / 2), kInk);
  // x 1 lies left of the content rectangle, in the indentation, where only the tree's background
  // is painted.
  EXPECT_EQ(plat::test::ClientPixel(*tree_, 1, row / 2), plat::ColorToRGB(tree_->Color()))
      << "the margin stays the tree's";
  // y 3 * row + 5 is five pixels below the third row's bottom, where no node exists.
  EXPECT_EQ(plat::test::ClientPixel(*tree_, firstContent.Left + 2, 3 * row + 5), plat::ColorToRGB(tree_->Color()))
      << "below the last node nothing is the owner's";
}

// With no OnDrawCell, PaintCellContent does nothing, so samples across the first row all show the
// tree's colour.
TEST_F(DrawTreeTest, WithoutAPaintHandlerOnlyTheBackgroundShows) {
  tree_->Invalidate();
  tree_->Update();
  const int row = static_cast<int>(tree_->DefaultNodeHeight());
  for (const int x : {2, 20, 100, 250})
    EXPECT_EQ(plat::test::ClientPixel(*tree_, x, row / 2), plat::ColorToRGB(tree_->Color())) << x;
}

// Without handlers the width is 2 * TextMargin and the margins are (0, 0), the defaults
// CellContentWidth and ContentMargins start from.
TEST_F(DrawTreeTest, ContentWidthAndMarginsComeFromTheOwner) {
  PLazyNode node = tree_->FirstNode();
  EXPECT_EQ(tree_->CellContentWidth(node, NoColumn, nullptr), 2 * tree_->TextMargin());
  EXPECT_EQ(tree_->ContentMargins(node, NoColumn, TContentMarginKind::cmkAllSides, tree_->Canvas()),
            plat::Point(0, 0));

  plat::TCanvas* widthCanvas = nullptr;
  // The handler receives the default width already filled in and may change it; the asked node
  // gets 77, every other node 5.
  tree_->OnGetCellWidth = [&](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode n, TColumnIndex, int& width) {
    widthCanvas = &canvas;
    EXPECT_EQ(width, 2 * tree_->TextMargin()) << "starts at the default";
    width = n == node ? 77 : 5;
  };
  std::vector<TContentMarginKind> kinds;
  tree_->OnGetCellMargin = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode, TColumnIndex, TContentMarginKind kind,
                               plat::TPoint& margin) {
    kinds.push_back(kind);
    // Different answers per kind show that ContentMargins hands the caller's kind through
    // unchanged.
    margin = kind == TContentMarginKind::cmkTopLeftOnly ? plat::Point(3, 1) : plat::Point(6, 2);
  };
  EXPECT_EQ(tree_->CellContentWidth(node, NoColumn, nullptr), 77);
  // A null canvas makes CellContentWidth fall back to the tree's own Canvas.
  EXPECT_EQ(widthCanvas, &tree_->Canvas()) << "no canvas given: the tree's own";
  EXPECT_EQ(tree_->ContentMargins(node, NoColumn, TContentMarginKind::cmkTopLeftOnly, tree_->Canvas()),
            plat::Point(3, 1));
  EXPECT_EQ(tree_->ContentMargins(node, NoColumn, TContentMarginKind::cmkAllSides, tree_->Canvas()),
            plat::Point(6, 2));
  // Each ContentMargins call asks the handler exactly once, so two calls log two kinds.
  EXPECT_EQ(kinds.size(), 2u);
  // The width decides the text rectangle the tree reports for the node.
  const plat::TRect text = tree_->DisplayRect(node, NoColumn, true, true);
  EXPECT_EQ(text.Width(), 77);
}

// Hints are switched on in hmHint mode without animation, and the tree takes the focus before the
// hint is raised.
TEST_F(DrawTreeTest, ANodeHintTakesTheOwnersSizeAndPainting) {
  tree_->SetHintMode(TLTHintMode::hmHint);
  tree_->SetHintAnimation(THintAnimationType::hatNone);
  tree_->SetHint(u"tree");
  tree_->SetShowHint(true);
  tree_->SetFocus();
  PumpPending();
  PLazyNode asked = nullptr;
  // NodeHintRect starts from an empty rectangle and returns whatever the handler leaves in it;
  // here 64 by 24.
  tree_->OnGetHintRect = [&](TBaseLazyTree*, PLazyNode node, TColumnIndex column, plat::TRect& r) {
    asked = node;
    EXPECT_EQ(column, NoColumn);
    r = plat::Rect(0, 0, 64, 24);
  };
  plat::TRect drawnIn;
  // PaintHint passes a copy of the hint window's rectangle, so `drawnIn` records the copy's value.
  tree_->OnDrawHintContent = [&](TBaseLazyTree*, plat::TCanvas& canvas, PLazyNode node, const plat::TRect& r,
                                 TColumnIndex) {
    EXPECT_EQ(node, tree_->FirstNode());
    drawnIn = r;
    canvas.Brush().SetColor(kHint);
    canvas.FillRect(r);
  };
  const int row = static_cast<int>(tree_->DefaultNodeHeight());
  // The mouse is reported over the tree, then the hint is raised at x 20, half a row down, which
  // is inside the first node's row, converted to screen coordinates.
  plat::Application().MouseMovedOver(tree_);
  plat::Application().ActivateHint(tree_->ClientToScreen(plat::Point(20, row / 2)));
  auto* hint = dynamic_cast<TLazyTreeHintWindow*>(plat::Application().HintWindow());
  ASSERT_NE(hint, nullptr);
  // The hint rectangle is asked for synchronously while ActivateHint runs, for the node under the
  // point.
  EXPECT_EQ(asked, tree_->FirstNode());
  // The hint window is created and shown through messages, so pump for up to 3000 ms until it has
  // a handle and is visible.
  ASSERT_TRUE(PumpUntil([hint] { return hint->HandleAllocated() && IsWindowVisible(hint->Handle()); }, 3000));
  RECT bounds{};
  GetWindowRect(hint->Handle(), &bounds);
  // The window's outer size equals the rectangle the owner returned, with nothing added.
  EXPECT_EQ(bounds.right - bounds.left, 64) << "the owner's size, unchanged";
  EXPECT_EQ(bounds.bottom - bounds.top, 24);
  // Repaint drives the hint's paint, which calls OnDrawHintContent with the full client rectangle.
  hint->Repaint();
  EXPECT_EQ(drawnIn, plat::Rect(0, 0, 64, 24));
  HDC dc = GetDC(hint->Handle());
  // (32, 12) is the centre of the 64 by 24 hint, inside the rectangle the owner filled.
  const COLORREF centre = GetPixel(dc, 32, 12);
  ReleaseDC(hint->Handle(), dc);
  EXPECT_EQ(centre, static_cast<COLORREF>(plat::ColorToRGB(kHint))) << "the owner painted the hint";
  // The hint is cancelled and the messages pumped so no hint window still uses the handlers when
  // TearDown clears them.
  plat::Application().CancelHint();
  PumpPending();
}

}  // namespace
}  // namespace lazytree
