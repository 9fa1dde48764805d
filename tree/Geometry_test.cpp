// Scroll ranges and offsets, the scroll bars, the node at a position, the hit
// test, scrolling into view and the position cache, on real windows.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gdi/WinGeometry.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;
using test::ChildPosition;
using TS = TLazyTreeState;

// Rows in display order, walked over the links (what the cache must agree with).
std::vector<PLazyNode> ShownRows(TBaseLazyTree& tree) {
  // The reference order: a depth-first walk over the child links that skips invisible nodes with
  // their subtrees and descends only into expanded nodes.
  std::vector<PLazyNode> rows;
  struct Walk {
    std::vector<PLazyNode>& rows;
    void Children(PLazyNode parent) {
      for (PLazyNode child = parent->FirstChild; child; child = child->NextSibling) {
        if (!child->Has(vsVisible)) continue;
        rows.push_back(child);
        if (child->Has(vsExpanded)) Children(child);
      }
    }
  } walk{rows};
  walk.Children(tree.RootNode());
  return rows;
}

// The scroll bars' visibility is read from the window style bits, not from the tree's own state.
bool VerticalBarShown(TBaseLazyTree& tree) {
  return (GetWindowLongPtrW(tree.Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
}
bool HorizontalBarShown(TBaseLazyTree& tree) {
  return (GetWindowLongPtrW(tree.Handle(), GWL_STYLE) & WS_HSCROLL) != 0;
}

// 10 rows of 18 make a range of 180 in a 100 high client, so the offset can go from 0 to -80;
// bottom space adds to the range and moves that limit to -100 for 20.
TEST_F(TreeTest, RangeYAndOffsetClamping) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(10);
  ASSERT_EQ(tree->ClientHeight(), 100);
  EXPECT_EQ(tree->RangeY(), 180u);
  std::vector<int> scrolled;
  // Only the vertical delta is logged; each call that really moves the offset reports once.
  tree->OnScroll = [&](TBaseLazyTree*, int dx, int dy) { scrolled.push_back(dy); };

  struct Case {
    uint32_t bottomSpace;
    int32_t asked;
    int32_t expected;
  };
  const Case cases[] = {
      {0, -500, -80}, {0, 5, 0}, {0, -30, -30}, {20, -500, -100}, {20, 0, 0},
  };
  for (const Case& c : cases) {
    tree->SetBottomSpace(c.bottomSpace);
    EXPECT_EQ(tree->RangeY(), 180u + c.bottomSpace);
    tree->SetOffsetY(c.asked);
    EXPECT_EQ(tree->OffsetY(), c.expected) << "asked " << c.asked << " with bottom space " << c.bottomSpace;
    // The scroll bar's position is the offset with its sign flipped.
    EXPECT_EQ(GetScrollPos(tree->Handle(), SB_VERT), -c.expected);
  }
  // Each actual change reported its delta once; clamping to the same place reports nothing.
  EXPECT_EQ(scrolled, (std::vector<int>{-80, 80, -30, 30 - 100, 100}));
  EXPECT_TRUE(VerticalBarShown(*tree));
  EXPECT_FALSE(HorizontalBarShown(*tree));
}

// Five rows (90 pixels) fit in 200, so both offsets clamp to 0 and no bar is shown until
// AlwaysVisible.
TEST_F(TreeTest, ContentSmallerThanClientHidesBarsUnlessAlwaysVisible) {
  auto* tree = MakeShownTree(300, 200);
  tree->SetRootNodeCount(5);
  tree->SetOffsetY(-50);
  tree->SetOffsetX(-50);
  EXPECT_EQ(tree->OffsetY(), 0);
  EXPECT_EQ(tree->OffsetX(), 0);
  EXPECT_FALSE(VerticalBarShown(*tree));
  EXPECT_FALSE(HorizontalBarShown(*tree));

  tree->ScrollBarOptions().SetAlwaysVisible(true);
  tree->UpdateScrollBars(true);
  ASSERT_TRUE(VerticalBarShown(*tree));
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetScrollBarInfo(tree->Handle(), OBJID_VSCROLL, &info));
  // rgstate[0] describes the bar as a whole: shown, but unavailable since there is nothing to
  // scroll.
  EXPECT_TRUE(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) << "shown but disabled";
  EXPECT_FALSE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  tree->SetOffsetY(-50);
  EXPECT_EQ(tree->OffsetY(), 0);
}

// ssNone hides the bar, yet the offset is still clamped to the range, here -(180 - 100) = -80.
TEST_F(TreeTest, NoVerticalBarsStillClampTheOffset) {
  auto* tree = MakeShownTree(200, 100);
  tree->ScrollBarOptions().SetScrollBars(TScrollStyle::ssNone);
  tree->SetRootNodeCount(10);
  tree->UpdateScrollBars(true);
  EXPECT_FALSE(VerticalBarShown(*tree));
  tree->SetOffsetY(-500);
  EXPECT_EQ(tree->OffsetY(), -80);
}

// Ten roots with the first expanded over three children give 13 rows of 18, 234 pixels in all.
TEST_F(TreeTest, NodeAtPositionWalksRowsAndSubtrees) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(10);
  PLazyNode first = tree->RootNode()->FirstChild;
  tree->SetChildCount(first, 3);
  tree->ToggleExpansion(first);
  const std::vector<PLazyNode> rows = ShownRows(*tree);
  ASSERT_EQ(rows.size(), 13u);

  struct Case {
    int y;
    int row;  // -1: no node
    int top;
  };
  // A y above 0 still finds row 0; y 60 falls in row 3 (54..71); y 233 is the last pixel of row 12
  // (216..233); 234 and beyond find no node.
  const Case cases[] = {{-7, 0, 0}, {0, 0, 0}, {17, 0, 0}, {18, 1, 18}, {60, 3, 54},
                        {72, 4, 72}, {233, 12, 216}, {234, -1, 0}, {5000, -1, 0}};
  for (const Case& c : cases) {
    int top = -1;
    PLazyNode node = tree->NodeAtPosition(0, c.y, false, &top);
    if (c.row < 0) {
      EXPECT_EQ(node, nullptr) << "y " << c.y;
    } else {
      EXPECT_EQ(node, rows[c.row]) << "y " << c.y;
      EXPECT_EQ(top, c.top) << "y " << c.y;
    }
  }

  // Relative: client coordinates in, client coordinates out.
  tree->SetOffsetY(-40);
  ASSERT_EQ(tree->OffsetY(), -40);
  int top = 0;
  EXPECT_EQ(tree->NodeAtPosition(0, 0, true, &top), rows[2]);
  EXPECT_EQ(top, 36 - 40);
  EXPECT_EQ(tree->TopNode(), rows[2]);
  EXPECT_EQ(tree->NodeAtPosition(0, 20, true, &top), rows[3]);
  EXPECT_EQ(top, 54 - 40);

  // A collapsed subtree takes one row.
  tree->ToggleExpansion(first);
  EXPECT_EQ(tree->NodeAtPosition(0, 18, false), first->NextSibling);
}

// A tree whose every cell has content 50 pixels wide.
class TWideContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Every cell reports 50 pixels of content, so labels have a known width.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 50; }
};

// Level 0 rows: 0..17 the button zone, 18..21 margin, label 22..71, right of it from 72. Level 1
// rows: 0..17 indentation, 18..35 button, 36..39 margin, label 40..89. The leaf has no children,
// so its first 18 pixels are indentation, not a button. y 100 is below the last row but inside the
// client; points outside the 300 by 200 client report the side they lie on.
TEST_F(TreeTest, HitTestPositionsOnKnownGeometry) {
  auto* tree = MakeShownTree<TWideContentTree>(300, 200);
  tree->SetRootNodeCount(2);
  PLazyNode parent = tree->RootNode()->FirstChild;
  PLazyNode leaf = parent->NextSibling;
  tree->SetChildCount(parent, 2);
  tree->ToggleExpansion(parent);
  PLazyNode child = parent->FirstChild;
  // The child only gets a button because it has a child count; its sibling and the leaf have none.
  tree->SetChildCount(child, 1);  // a child that has children of its own, collapsed
  ASSERT_EQ(tree->Indent(), 18u);
  ASSERT_EQ(tree->Margin(), 4);

  // Rows: parent 0..17, child 18..35, its sibling 36..53, leaf 54..71.
  // With the root shown, level 0 is indented by 18 and level 1 by 36; the
  // label starts after the margin and is 50 wide.
  struct Case {
    int x, y;
    PLazyNode node;
    THitPositions positions;
  };
  const Case cases[] = {
      {5, 5, parent, htOnItem | htOnItemButton},
      {20, 5, parent, htOnItem},
      {25, 5, parent, htOnItem | htOnItemLabel},
      {71, 5, parent, htOnItem | htOnItemLabel},
      {72, 5, parent, htOnItem | htOnItemRight},
      {5, 20, child, htOnItem | htOnItemIndent},
      {20, 20, child, htOnItem | htOnItemButton},
      {35, 20, child, htOnItem | htOnItemButton},
      {38, 20, child, htOnItem},
      {40, 20, child, htOnItem | htOnItemLabel},
      {45, 20, child, htOnItem | htOnItemLabel},
      {100, 20, child, htOnItem | htOnItemRight},
      {5, 60, leaf, htOnItem | htOnItemIndent},
      {17, 60, leaf, htOnItem | htOnItemIndent},
      {5, 100, nullptr, htNowhere},
      {-1, 5, nullptr, htToLeft},
      {5, -1, nullptr, htAbove},
      {301, 5, nullptr, htToRight},
      {5, 201, nullptr, htBelow},
  };
  for (const Case& c : cases) {
    THitTestInfo info;
    tree->HitTest(c.x, c.y, true, info);
    EXPECT_EQ(info.HitNode, c.node) << c.x << "," << c.y;
    EXPECT_EQ(info.HitPositions, c.positions) << c.x << "," << c.y;
    EXPECT_EQ(info.HitColumn, NoColumn);
  }

  // Without buttons the button zone is indentation.
  tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() -
                                      TLTPaintOptions{TLTPaintOption::toShowButtons});
  THitTestInfo info;
  tree->HitTest(5, 5, true, info);
  EXPECT_EQ(info.HitPositions, htOnItem | htOnItemIndent);
}

// No columns: the label's room runs from 22 to the client's right edge 300, 278 wide;
// right-justified the 50 wide label is 250..299, centred (278 - 50) / 2 = 114 in, 136..185.
TEST_F(TreeTest, WithoutColumnsTheTreesAlignmentPlacesTheLabel) {
  auto* tree = MakeShownTree<TWideContentTree>(300, 200);
  tree->SetRootNodeCount(3);
  PLazyNode first = tree->RootNode()->FirstChild;
  ASSERT_EQ(tree->ClientWidth(), 300);
  // The label (50 wide) may go from 22, after indentation and margin, to
  // the client area's right edge.
  const THitPositions left = htOnItem | htOnItemLeft;
  const THitPositions label = htOnItem | htOnItemLabel;
  const THitPositions right = htOnItem | htOnItemRight;
  struct Case {
    plat::TAlignment alignment;
    int x;
    THitPositions positions;
  };
  const Case cases[] = {
      {plat::taLeftJustify, 71, label},   {plat::taLeftJustify, 72, right},   {plat::taRightJustify, 100, left},
      {plat::taRightJustify, 249, left},  {plat::taRightJustify, 250, label}, {plat::taRightJustify, 299, label},
      {plat::taCenter, 135, left},        {plat::taCenter, 136, label},       {plat::taCenter, 185, label},
      {plat::taCenter, 186, right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << int{c.alignment} << " x " << c.x);
    tree->SetAlignment(c.alignment);
    THitTestInfo info;
    tree->HitTest(c.x, 5, true, info);
    EXPECT_EQ(info.HitNode, first);
    EXPECT_EQ(info.HitPositions, c.positions);
  }
  // The text rectangles agree with the hit test ranges above, right edge exclusive.
  const struct {
    plat::TAlignment alignment;
    plat::TRect text;
  } rects[] = {
      {plat::taLeftJustify, plat::Rect(22, 0, 72, 18)},
      {plat::taRightJustify, plat::Rect(250, 0, 300, 18)},
      {plat::taCenter, plat::Rect(136, 0, 186, 18)},
  };
  for (const auto& r : rects) {
    tree->SetAlignment(r.alignment);
    EXPECT_EQ(tree->DisplayRect(first, NoColumn, true), r.text) << int{r.alignment};
  }
}

// The last child is row 2 (36..54); at level 1 its label starts at 36 + 4 = 40 and is 50 wide, so
// it ends at 90.
TEST_F(TreeTest, DisplayRectFollowsOffsetsAndIndentation) {
  auto* tree = MakeShownTree<TWideContentTree>(300, 100);
  tree->SetRootNodeCount(10);
  PLazyNode first = tree->RootNode()->FirstChild;
  tree->SetChildCount(first, 2);
  tree->ToggleExpansion(first);
  PLazyNode child = first->LastChild;  // row 2
  const int width = tree->ClientWidth();
  EXPECT_EQ(tree->DisplayRect(child, NoColumn, false), plat::Rect(0, 36, width, 54));
  // Level 1 with the root shown: 36 of indentation and the margin.
  EXPECT_EQ(tree->DisplayRect(child, NoColumn, true), plat::Rect(40, 36, 90, 54));
  // Scrolling by -20 moves the rectangle from 36 to 16, client coordinates.
  tree->SetOffsetY(-20);
  EXPECT_EQ(tree->DisplayRect(child, NoColumn, false), plat::Rect(0, 16, width, 34));
  // A node inside a collapsed parent has no rectangle.
  tree->ToggleExpansion(first);
  EXPECT_TRUE(tree->DisplayRect(child, NoColumn, false).IsEmpty());
  // A null node and the root node both fail the tree's assertion, which throws.
  EXPECT_THROW(tree->DisplayRect(nullptr, NoColumn, false), plat::EAssertionFailed);
  EXPECT_THROW(tree->DisplayRect(tree->RootNode(), NoColumn, false), plat::EAssertionFailed);
}

TEST_F(TreeTest, ScrollNodeIntoViewExpandsParentsAndScrollsOnlyWhenNeeded) {
  auto* tree = MakeShownTree(200, 100);
  // Expanding must not scroll by itself here.
  tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() -
                                     TLTAutoOptions{TLTAutoOption::toAutoScrollOnExpand});
  tree->SetRootNodeCount(10);
  PLazyNode third = tree->RootNode()->FirstChild->NextSibling->NextSibling;
  tree->SetChildCount(third, 2);
  PLazyNode inner = third->FirstChild;
  tree->SetChildCount(inner, 2);
  PLazyNode deep = inner->LastChild;
  ASSERT_FALSE(third->Has(vsExpanded));

  // Visible already: nothing to do.
  EXPECT_FALSE(tree->ScrollNodeIntoView(tree->RootNode()->FirstChild, false));
  EXPECT_EQ(tree->OffsetY(), 0);

  // Inside two collapsed parents, row 5 (90..108) of a 100 high client.
  EXPECT_TRUE(tree->ScrollNodeIntoView(deep, false));
  EXPECT_TRUE(third->Has(vsExpanded));
  EXPECT_TRUE(inner->Has(vsExpanded));
  EXPECT_EQ(tree->DisplayRect(deep, NoColumn, false).Bottom, tree->ClientHeight());

  // Above the client area: it becomes the top row.
  tree->SetOffsetY(-80);
  PLazyNode second = tree->RootNode()->FirstChild->NextSibling;
  EXPECT_TRUE(tree->ScrollNodeIntoView(second, false));
  EXPECT_EQ(tree->DisplayRect(second, NoColumn, false).Top, 0);

  // Neither null nor the root node has a row, so nothing scrolls.
  EXPECT_FALSE(tree->ScrollNodeIntoView(nullptr, false));
  EXPECT_FALSE(tree->ScrollNodeIntoView(tree->RootNode(), false));
}

TEST_F(TreeTest, ScrollNodeToTopMakesTheRowTheTopRow) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(20);
  PLazyNode node = tree->RootNode()->FirstChild;
  for (int i = 0; i < 4; ++i) node = node->NextSibling;
  tree->SetChildCount(node, 3);
  PLazyNode child = node->LastChild;
  // The fifth root is row 4; expanding it puts its third child at row 4 + 1 + 2 = 7, so the offset
  // becomes -7 * 18 = -126.
  tree->ScrollNodeToTop(child);
  EXPECT_TRUE(node->Has(vsExpanded));
  EXPECT_EQ(tree->OffsetY(), -(5 + 2) * 18);
  EXPECT_EQ(tree->TopNode(), child);
}

TEST_F(TreeTest, InvalidateNodeGivesTheRowOnlyOutsideUpdates) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(3);
  PLazyNode second = tree->RootNode()->FirstChild->NextSibling;
  // Pending paints are flushed first so the update region then holds only what InvalidateNode
  // adds.
  plat::test::PumpPending();
  // The returned rectangle is row 1 across the whole 200 pixel client width, and exactly that
  // region is invalidated.
  EXPECT_EQ(tree->InvalidateNode(second), plat::Rect(0, 18, 200, 36));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(tree->Handle(), &update, FALSE));
  EXPECT_EQ(plat::FromRECT(update), plat::Rect(0, 18, 200, 36));
  plat::test::PumpPending();
  // Inside BeginUpdate the call returns an empty rectangle and invalidates nothing.
  tree->BeginUpdate();
  EXPECT_TRUE(tree->InvalidateNode(second).IsEmpty());
  EXPECT_FALSE(GetUpdateRect(tree->Handle(), &update, FALSE));
  tree->EndUpdate();
}

TEST_F(TreeTest, InvalidateFromNodeRepaintsEverythingBelowItsRow) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(20);
  PLazyNode node = tree->RootNode()->FirstChild->NextSibling;  // row 1
  tree->InitializeNode(node);
  plat::test::PumpPending();
  tree->InvalidateFromNode(node);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(tree->Handle(), &update, FALSE));
  // Row 1 starts at 18, so everything from 18 down to the client's bottom 100 is invalidated.
  EXPECT_EQ(plat::FromRECT(update), plat::Rect(0, 18, tree->ClientWidth(), 100));
  plat::test::PumpPending();

  // Scrolled out above: all that is shown sits below it.
  tree->SetOffsetY(-60);
  plat::test::PumpPending();
  tree->InvalidateFromNode(node);
  ASSERT_TRUE(GetUpdateRect(tree->Handle(), &update, FALSE));
  EXPECT_EQ(plat::FromRECT(update), plat::Rect(0, 0, tree->ClientWidth(), 100));
}

// Synchronous validation builds the cache inside ValidatePositionCache, so its state can be
// checked right after the call.
TEST_F(TreeTest, NoPositionCacheUpToTheThreshold) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetSynchronousValidation(true);
  tree->SetRootNodeCount(kCacheThreshold);
  tree->InvalidatePositionCache();
  tree->ValidatePositionCache();
  EXPECT_TRUE(tree->PositionCache().empty());
  EXPECT_FALSE(tree->HasState(TS::tsUseCache));
  int top = 0;
  // The last root is row 1999, so this lookup hits the last row only when kCacheThreshold is 2000;
  // without a cache it is found by walking the rows.
  EXPECT_EQ(tree->NodeAtPosition(0, 1999 * 18 + 5, false, &top), tree->RootNode()->LastChild);
  EXPECT_EQ(top, 1999 * 18);

  tree->SetRootNodeCount(kCacheThreshold + 1);
  tree->InvalidatePositionCache();
  tree->ValidatePositionCache();
  EXPECT_TRUE(tree->HasState(TS::tsUseCache));
  EXPECT_FALSE(tree->HasState(TS::tsValidationNeeded));
  // One row more than the threshold makes the cache start: an entry for row 0 and one for row
  // kCacheThreshold.
  ASSERT_EQ(tree->PositionCache().size(), 2u);
}

// The cache of a tree with nested, collapsed and taller rows against a walk.
TEST_F(TreeTest, PositionCacheEntriesAgreeWithAWalk) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetSynchronousValidation(true);
  tree->BeginUpdate();
  // Four roots with 1500, 1800, 2100 and 2400 children; all but the third are expanded, so 4 +
  // 1500 + 1800 + 2400 = 5704 rows are shown.
  tree->SetRootNodeCount(4);
  uint32_t level = 0;
  for (PLazyNode node = tree->RootNode()->FirstChild; node; node = node->NextSibling, ++level) {
    tree->SetChildCount(node, 1500 + 300 * level);
    // The third stays collapsed: its children take no rows.
    if (level != 2) tree->ToggleExpansion(node);
  }
  PLazyNode second = tree->RootNode()->FirstChild->NextSibling;
  int n = 0;
  for (PLazyNode child = second->FirstChild; child; child = child->NextSibling, ++n) {
    // Every seventh child of the second root gets a height of 30 to 40, so row tops are no longer
    // multiples of 18.
    if (n % 7 == 0) tree->SetNodeHeight(child, 30 + n % 11);
  }
  tree->EndUpdate();
  tree->InvalidatePositionCache();
  tree->ValidatePositionCache();
  test::ExpectConsistent(*tree);

  const std::vector<PLazyNode> rows = ShownRows(*tree);
  ASSERT_EQ(rows.size(), tree->VisibleCount());
  ASSERT_TRUE(tree->HasState(TS::tsUseCache));
  const auto& cache = tree->PositionCache();
  // One entry for each started block of kCacheThreshold rows.
  ASSERT_EQ(cache.size(), (rows.size() + kCacheThreshold - 1) / kCacheThreshold);
  std::vector<uint32_t> tops;
  uint32_t top = 0;
  for (PLazyNode row : rows) {
    tops.push_back(top);
    top += row->NodeHeight;
  }
  for (size_t i = 0; i < cache.size(); ++i) {
    // Entry i holds the row at i * kCacheThreshold and its absolute top from the walk.
    EXPECT_EQ(cache[i].Node, rows[i * kCacheThreshold]) << "entry " << i;
    EXPECT_EQ(cache[i].AbsoluteTop, tops[i * kCacheThreshold]) << "entry " << i;
  }
  // Lookups through the cache and display rectangles land where the walk says.
  for (size_t i = 0; i < rows.size(); i += 997) {
    int found = -1;
    EXPECT_EQ(tree->NodeAtPosition(0, tops[i] + 1, false, &found), rows[i]) << "row " << i;
    EXPECT_EQ(found, static_cast<int>(tops[i]));
    EXPECT_EQ(tree->DisplayRect(rows[i], NoColumn, false).Top, static_cast<int>(tops[i]));
  }
  // `top` ends as the total height, the first pixel past the last row.
  EXPECT_EQ(tree->NodeAtPosition(0, top, false), nullptr);
}

TEST_F(TreeTest, WorkerBuildsTheCacheOfABigTree) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(5 * kCacheThreshold + 1);
  tree->InvalidatePositionCache();
  tree->ValidatePositionCache();
  // Without synchronous validation a worker builds the cache; the test pumps until the worker's
  // state change arrives.
  ASSERT_TRUE(plat::test::PumpUntil([&] { return tree->HasState(TS::tsUseCache); }));
  EXPECT_FALSE(tree->HasState(TS::tsValidating));
  EXPECT_FALSE(tree->HasState(TS::tsValidationNeeded));
  const auto& cache = tree->PositionCache();
  // 5 * kCacheThreshold + 1 rows need six entries, the last for the single row after five full
  // blocks.
  ASSERT_EQ(cache.size(), 6u);
  PLazyNode node = tree->RootNode()->FirstChild;
  for (size_t i = 0; i < cache.size(); ++i) {
    EXPECT_EQ(cache[i].Node, node);
    // All rows are 18 high, so entry i's top is i * kCacheThreshold * 18.
    EXPECT_EQ(cache[i].AbsoluteTop, i * kCacheThreshold * 18);
    for (uint32_t k = 0; k < kCacheThreshold && node; ++k) node = node->NextSibling;
  }
  // A structure change stops using it until it is built again.
  tree->InvalidatePositionCache();
  EXPECT_FALSE(tree->HasState(TS::tsUseCache));
}

// WM_CHANGESTATE sets the state bits named in wParam and clears those named in lParam; the cases
// run in order on the same tree, so each case also starts from the previous one's states.
TEST_F(TreeTest, ChangeStateMessageMapsItsBits) {
  auto* tree = MakeShownTree(200, 100);
  struct Case {
    WPARAM enter;
    LPARAM leave;
    std::vector<TS> set;
    std::vector<TS> clear;
  };
  const Case cases[] = {
      {CHANGESTATE_VALIDATING, CHANGESTATE_USECACHE, {TS::tsValidating}, {TS::tsUseCache}},
      {CHANGESTATE_USECACHE | CHANGESTATE_STOPVALIDATION, CHANGESTATE_VALIDATING,
       {TS::tsUseCache, TS::tsStopValidation}, {TS::tsValidating}},
      {CHANGESTATE_VALIDATIONNEEDED, CHANGESTATE_STOPVALIDATION | CHANGESTATE_USECACHE,
       {TS::tsValidationNeeded}, {TS::tsStopValidation, TS::tsUseCache}},
      {0, CHANGESTATE_VALIDATIONNEEDED, {}, {TS::tsValidationNeeded}},
  };
  for (const Case& c : cases) {
    SendMessageW(tree->Handle(), WM_CHANGESTATE, c.enter, c.leave);
    for (TS s : c.set) EXPECT_TRUE(tree->HasState(s)) << static_cast<int>(s);
    for (TS s : c.clear) EXPECT_FALSE(tree->HasState(s)) << static_cast<int>(s);
  }
}

// Rows `width` wide, except the row at `wideIndex` among its siblings.
class TRowWidthTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // The width of every row whose Index differs from `wideIndex`.
  int width = 40;
  uint32_t wideIndex = UINT32_MAX;
  int CellContentWidth(PLazyNode node, TColumnIndex, plat::TCanvas*) override {
    // Index is the position among siblings, so with only root nodes one row reports 400.
    return node->Index == wideIndex ? 400 : width;
  }
};

// The range is 18 + 4 = 22 before the content plus the widest row now in view: 22 + 40 = 62, or 22
// + 400 = 422 while row 30 (540..557) is visible. At -557 the client starts at 557, row 30's last
// pixel; at -558 it is just above; at -486 the client spans 486..585 and row 30 is in its lower
// half.
TEST_F(TreeTest, WithoutColumnsTheHorizontalRangeIsTheWidestRowInView) {
  auto* tree = MakeShownTree<TRowWidthTree>(300, 100);
  tree->wideIndex = 30;
  tree->SetRootNodeCount(100);
  tree->UpdateScrollBars(true);
  // Indentation 18 and margin 4 before the content.
  struct Case {
    int offsetY;
    uint32_t rangeX;
  };
  const Case cases[] = {
      {0, 62},
      {-30 * 18, 422},      // the wide row at the top
      {-31 * 18 + 1, 422},  // its last pixel row still in view
      {-31 * 18, 62},       // just above the client area
      {-20 * 18, 62},       // still below it
      {-27 * 18, 422},      // in the lower half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetY);
    tree->SetOffsetY(c.offsetY);
    ASSERT_EQ(tree->OffsetY(), c.offsetY);
    EXPECT_EQ(tree->RangeX(), c.rangeX);
    // The horizontal bar is shown exactly when the range is wider than the client.
    EXPECT_EQ(HorizontalBarShown(*tree), static_cast<int>(c.rangeX) > tree->ClientWidth());
  }
}

// Rows 500 wide are wider than the client, so the tree can scroll sideways as well as down.
TEST_F(TreeTest, ChildWindowsMoveWithTheScrolledContent) {
  auto* tree = MakeShownTree<TRowWidthTree>(300, 100);
  tree->width = 500;
  tree->SetRootNodeCount(100);
  tree->UpdateScrollBars(true);
  auto* editor = new plat::test::TestEdit(tree);
  editor->SetParent(tree);
  editor->SetBounds(100, 40, 60, 18);
  plat::test::PumpPending();
  const RECT client{0, 0, tree->ClientWidth(), tree->ClientHeight()};
  struct Step {
    plat::TPoint offsets;
    const RECT* clip;
    plat::TPoint position;
  };
  // Steps accumulate: up 18 moves the edit from y 40 to 22; then left 30 moves it from x 100 to
  // 70; then 20 more left and 36 more up bring it to (50, -14).
  const Step steps[] = {
      {plat::Point(0, -18), nullptr, plat::Point(100, 22)},
      {plat::Point(-30, -18), nullptr, plat::Point(70, 22)},
      // Auto-scroll clips to the client area.
      {plat::Point(-50, -54), &client, plat::Point(50, -14)},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.offsets.X << "," << s.offsets.Y);
    // The clip rectangle is handed through to the scroll; a null clip means no clipping was asked
    // for.
    ASSERT_TRUE(tree->SetOffsets(s.offsets, kDefaultScrollUpdateFlags, s.clip));
    EXPECT_EQ(ChildPosition(editor->Handle()), s.position);
  }
}

TEST_F(TreeTest, LayoutPropertiesChangeTheWidthOfTheRows) {
  auto* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(3);
  tree->UpdateScrollBars(true);
  // The root shown: one indentation, then the margin; no content of its own.
  EXPECT_EQ(tree->RangeX(), 18u + 4u);
  tree->SetIndent(30);
  EXPECT_EQ(tree->RangeX(), 30u + 4u);
  tree->SetMargin(10);
  EXPECT_EQ(tree->RangeX(), 30u + 10u);
  // An indentation of 300 makes rows 310 wide, more than the client, so the horizontal bar
  // appears.
  tree->SetIndent(300);
  EXPECT_EQ(tree->RangeX(), 310u);
  EXPECT_TRUE(HorizontalBarShown(*tree));
  tree->SetOffsetX(-1000);
  // -1000 clamps to client width minus 310; EffectiveOffsetX is the same amount with its sign
  // flipped.
  EXPECT_EQ(tree->OffsetX(), tree->ClientWidth() - 310);
  EXPECT_EQ(tree->EffectiveOffsetX(), 310 - tree->ClientWidth());
}

}  // namespace
}  // namespace lazytree
