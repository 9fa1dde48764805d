// Key presses under Wine: real WM_KEYDOWN messages sent to a shown tree,
// with the modifiers set in the thread's keyboard state, moving the focus
// through nodes and columns, carrying the selection and acting on nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using S = TLazyTreeState;
using SO = TLTSelectionOption;
using MO = TLTMiscOption;
using CO = TLTColumnOption;

// Bit flags for Key; they combine with |, as in kCtrl | kShift.
enum Mods : unsigned { kNone = 0, kShift = 1, kCtrl = 2 };

// Trees come from MakeShownTree with window handles, so keys reach them as WM_KEYDOWN messages
// through Key instead of direct method calls.
class KeyboardTest : public test::TreeTest {
 protected:
  // A shown tree of `count` top-level nodes, 18 pixels each.
  TBaseLazyTree* MakeListTree(uint32_t count, int clientWidth = 300, int clientHeight = 200) {
    TBaseLazyTree* tree = MakeShownTree(clientWidth, clientHeight);
    tree->SetSynchronousValidation(true);
    tree->SetRootNodeCount(count);
    plat::test::PumpPending();
    return tree;
  }
  // A visible header with `widths.size()` columns.
  static void AddColumns(TBaseLazyTree& tree, const std::vector<int>& widths) {
    TLTHeader& header = tree.Header();
    for (int width : widths) header.Columns().Add()->SetWidth(width);
    // The header option is added to the existing options instead of replacing them. Without
    // hoVisible, KeyColumnsShown is false and the column keys do nothing.
    header.SetOptions(header.Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
    plat::test::PumpPending();
  }
  // Options are added to the current set, never replacing it.
  static void Select(TBaseLazyTree& tree, TLTSelectionOptions add) {
    tree.TreeOptions().SetSelectionOptions(tree.TreeOptions().SelectionOptions() + add);
  }
  static void Misc(TBaseLazyTree& tree, TLTMiscOptions add) {
    tree.TreeOptions().SetMiscOptions(tree.TreeOptions().MiscOptions() + add);
  }
  // One key press with the modifiers held, through the window.
  static void Key(TBaseLazyTree& tree, WPARAM key, unsigned mods = kNone) {
    // The modifiers are set only around this one message and cleared afterwards, so no later key
    // sees them. An lParam of 1 is a repeat count of one.
    plat::test::SetModifiers(mods & kShift, mods & kCtrl);
    SendMessageW(tree.Handle(), WM_KEYDOWN, key, 1);
    plat::test::SetModifiers(false, false);
  }
  static PLazyNode Nth(TBaseLazyTree& tree, uint32_t index) {
    // Steps with NextNode, which creates and initialises nodes on the way, so `index` is a
    // tree-order position; in a flat list it equals the node's Index.
    PLazyNode node = tree.FirstNode();
    while (node && index-- > 0) node = tree.NextNode(node);
    return node;
  }
  static std::vector<uint32_t> SelectedIndexes(TBaseLazyTree& tree) {
    std::vector<uint32_t> result;
    // Goes in visible order and reports each node's Index among its siblings, which in the flat
    // lists used here is its row.
    for (PLazyNode run = tree.FirstVisibleNode(); run; run = tree.NextVisibleNode(run))
      if (run->Has(vsSelected)) result.push_back(run->Index);
    return result;
  }
};

TEST_F(KeyboardTest, DownOnTheLastVisibleNodeKeepsTheFocusAndRepaintsOnlyItsRow) {
  TBaseLazyTree* tree = MakeListTree(5);
  PLazyNode last = Nth(*tree, 4);
  tree->SetFocusedNode(last);
  tree->AddNodeToSelection(last);
  // Painting first and then validating empties the update region, so after the key it holds only
  // what the key invalidated.
  UpdateWindow(tree->Handle());
  ValidateRect(tree->Handle(), nullptr);

  Key(*tree, VK_DOWN);

  EXPECT_EQ(tree->FocusedNode(), last);
  EXPECT_EQ(SelectedIndexes(*tree), (std::vector<uint32_t>{4}));
  plat::UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  // SIMPLEREGION means the update region is a single rectangle, which is then compared with the
  // focused row.
  ASSERT_EQ(GetUpdateRgn(tree->Handle(), region.get(), FALSE), SIMPLEREGION);
  RECT dirty;
  GetRgnBox(region.get(), &dirty);
  // InvalidateNode is called again only for the row rectangle it returns; it marks the same area.
  const plat::TRect row = tree->InvalidateNode(last);
  EXPECT_EQ(dirty.left, row.Left);
  EXPECT_EQ(dirty.top, row.Top);
  EXPECT_EQ(dirty.right, row.Right);
  EXPECT_EQ(dirty.bottom, row.Bottom);
}

TEST_F(KeyboardTest, PageKeysMoveByTheRowsThatFitIntoTheClientArea) {
  // 200 pixels hold eleven further rows of 18 (198) but not twelve.
  struct Case {
    WPARAM key;
    int from;  // -1: no focused node
    uint32_t expected;
  };
  // Worked from PageTarget's rule that a row is taken only while the sum stays below 200. From 0,
  // rows 1 to 11 add up to 198, so page down ends at 11. From 45 only 46 to 49 follow; from 49
  // nothing follows. No focus gives the last or first visible node. From 30, page up passes 29
  // down to 19.
  const Case cases[] = {
      {VK_NEXT, 0, 11}, {VK_NEXT, 45, 49}, {VK_NEXT, 49, 49}, {VK_NEXT, -1, 49},
      {VK_PRIOR, 30, 19}, {VK_PRIOR, 5, 0}, {VK_PRIOR, -1, 0},
  };
  TBaseLazyTree* tree = MakeListTree(50);
  for (const Case& c : cases) {
    tree->SetFocusedNode(c.from < 0 ? nullptr : Nth(*tree, c.from));
    Key(*tree, c.key);
    ASSERT_NE(tree->FocusedNode(), nullptr);
    EXPECT_EQ(tree->FocusedNode()->Index, c.expected) << "key " << c.key << " from " << c.from;
    // After each plain page key only the new focus is selected, since without modifiers
    // HandleNavigationKey clears the selection and adds the focus.
    EXPECT_EQ(SelectedIndexes(*tree), (std::vector<uint32_t>{c.expected}));
  }
}

TEST_F(KeyboardTest, ShiftPageUpMovesTheFocusedColumnAndNotTheNode) {
  struct Case {
    bool fixedFirst;
    TColumnIndex from;
    WPARAM key;
    TColumnIndex expected;
  };
  // Client width 300: three columns of 100 fit; a fixed first column takes
  // 100 of it and is never passed.
  const Case cases[] = {
      {false, 5, VK_PRIOR, 2}, {false, 1, VK_PRIOR, 0}, {false, 0, VK_NEXT, 3},
      {false, 4, VK_NEXT, 5},  {true, 5, VK_PRIOR, 3},  {true, 2, VK_PRIOR, 1},
  };
  // Worked from PageColumns. Without a fixed column the room is 300: from 5, page up takes 4, 3
  // and 2 (300, not above the room) and stops before 1; from 1 it reaches 0, and no column comes
  // before. With column 0 fixed the room is 200: from 5 it takes 4 and 3, and from 2 it stops at 1
  // because 0 is fixed.
  for (const Case& c : cases) {
    TBaseLazyTree* tree = MakeListTree(5, 300);  // too few rows for a vertical scroll bar
    AddColumns(*tree, {100, 100, 100, 100, 100, 100});
    // The worked column numbers hold only for a client width of exactly 300.
    ASSERT_EQ(tree->ClientWidth(), 300);
    if (c.fixedFirst) {
      TLazyTreeColumn* first = tree->Header().Columns().ColumnByIndex(0);
      first->SetOptions(first->Options() + TLTColumnOptions{CO::coFixed});
    }
    PLazyNode node = Nth(*tree, 2);
    tree->FocusNodeAndColumn(node, c.from);
    // Shift alone on a page key takes the column branch. Without multi-select it is no range
    // toggle, so the focused node stays.
    Key(*tree, c.key, kShift);
    EXPECT_EQ(tree->FocusedColumn(), c.expected) << "from " << c.from << " fixed " << c.fixedFirst;
    EXPECT_EQ(tree->FocusedNode(), node);
  }
}

TEST_F(KeyboardTest, CtrlHomeAndEndWithoutGridExtensionsOnlyScroll) {
  // 100 rows of 18 pixels and three 250-pixel columns overflow the 300 by 200 client area both
  // ways, so both offsets can move.
  TBaseLazyTree* tree = MakeListTree(100, 300, 200);
  AddColumns(*tree, {250, 250, 250});
  PLazyNode focused = Nth(*tree, 50);
  tree->SetFocusedNode(focused);
  tree->SetOffsetX(-200);

  // Ctrl alone without grid extensions only scrolls: the first node is brought into view and the
  // horizontal offset goes to 0.
  Key(*tree, VK_HOME, kCtrl);
  EXPECT_EQ(tree->OffsetY(), 0);
  EXPECT_EQ(tree->OffsetX(), 0);
  EXPECT_EQ(tree->FocusedNode(), focused);

  Key(*tree, VK_END, kCtrl);
  // The expected offsets put the content's bottom and right edges at the client's edges; EXPECT_LT
  // confirms there was horizontal room to scroll.
  EXPECT_EQ(tree->OffsetY(), tree->ClientHeight() - static_cast<int>(tree->RangeY()));
  EXPECT_EQ(tree->OffsetX(), tree->ClientWidth() - static_cast<int>(tree->RangeX()));
  EXPECT_LT(tree->OffsetX(), 0);
  EXPECT_EQ(tree->FocusedNode(), focused);

  // Without Ctrl the ends take the focus.
  Key(*tree, VK_HOME);
  // Without modifiers, Home and End move the focus to the first and last visible node.
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 0));
  Key(*tree, VK_END);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 99));
}

TEST_F(KeyboardTest, HomeAndEndWithGridExtensionsMoveTheColumnAndKeepTheNode) {
  TBaseLazyTree* tree = MakeListTree(20);
  AddColumns(*tree, {80, 80, 80, 80});
  Misc(*tree, {MO::toGridExtensions});
  TLazyTreeColumn* last = tree->Header().Columns().ColumnByIndex(3);
  // Column 3 no longer allows the focus, so FocusableColumn, going backwards from the end, settles
  // on 2.
  last->SetOptions(last->Options() - TLTColumnOptions{CO::coAllowFocus});
  PLazyNode node = Nth(*tree, 7);
  tree->FocusNodeAndColumn(node, 1);

  // With grid extensions and no Ctrl, Home and End change only the focused column.
  Key(*tree, VK_END);
  EXPECT_EQ(tree->FocusedColumn(), 2) << "the last column refuses the focus";
  EXPECT_EQ(tree->FocusedNode(), node);
  Key(*tree, VK_HOME);
  EXPECT_EQ(tree->FocusedColumn(), 0);
  EXPECT_EQ(tree->FocusedNode(), node);
  // With Ctrl the node goes to the end too.
  Key(*tree, VK_END, kCtrl);
  EXPECT_EQ(tree->FocusedColumn(), 2);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 19));
}

TEST_F(KeyboardTest, SpaceStartsAKeyCheckOnlyWhereAClickCould) {
  struct Case {
    const char* name;
    bool disabled;
    bool mouseCheckPending;
    bool starts;
  };
  const Case cases[] = {
      {"enabled", false, false, true},
      {"disabled", true, false, false},
      {"mouse check pending", false, true, false},
  };
  // Each case gets a fresh tree, so a disabled node or a pending mouse check cannot carry over.
  for (const Case& c : cases) {
    TBaseLazyTree* tree = MakeListTree(3);
    Misc(*tree, {MO::toCheckSupport});
    PLazyNode node = Nth(*tree, 1);
    PLazyNode other = Nth(*tree, 2);
    tree->SetCheckType(node, TNodeCheckType::ctCheckBox);
    tree->SetCheckType(other, TNodeCheckType::ctCheckBox);
    tree->SetNodeDisabled(node, c.disabled);
    tree->SetFocusedNode(node);
    if (c.mouseCheckPending) {
      // The mouse check on the other node starts first, so the space key finds it pending.
      ASSERT_TRUE(tree->BeginMouseCheck(other));
    }

    Key(*tree, VK_SPACE);

    // Only the enabled case starts a key check, which shows the node pressed and makes it
    // CheckNode. Otherwise CheckNode stays the mouse check's node, or null. With check support on,
    // space is never a search character here.
    EXPECT_EQ(tree->HasState(S::tsKeyCheckPending), c.starts) << c.name;
    EXPECT_EQ(node->CheckState,
              c.starts ? TCheckState::csUncheckedPressed : TCheckState::csUncheckedNormal) << c.name;
    EXPECT_EQ(tree->CheckNode(), c.starts ? node : (c.mouseCheckPending ? other : nullptr)) << c.name;
    EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending)) << c.name;
  }
}

TEST_F(KeyboardTest, AnotherKeyDropsAPendingSpaceCheck) {
  TBaseLazyTree* tree = MakeListTree(3);
  Misc(*tree, {MO::toCheckSupport});
  PLazyNode node = Nth(*tree, 0);
  tree->SetCheckType(node, TNodeCheckType::ctCheckBox);
  tree->SetFocusedNode(node);
  // Space leaves the check pending until key-up.
  Key(*tree, VK_SPACE);
  ASSERT_TRUE(tree->HasState(S::tsKeyCheckPending));
  // The Down arrow drops the pending check: the node returns to its normal unchecked state and no
  // node is being checked, yet the focus still moves.
  Key(*tree, VK_DOWN);
  EXPECT_FALSE(tree->HasState(S::tsKeyCheckPending));
  EXPECT_EQ(tree->CheckNode(), nullptr);
  EXPECT_EQ(node->CheckState, TCheckState::csUncheckedNormal);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 1));
}

TEST_F(KeyboardTest, SpaceAsksOnKeyDownAndChecksOnKeyUpUnlessEscapeCameBetween) {
  for (bool escape : {false, true}) {
    TBaseLazyTree* tree = MakeListTree(0);
    Misc(*tree, {MO::toCheckSupport});
    TLTAutoOptions autoOptions = tree->TreeOptions().AutoOptions();
    // Tristate tracking is added so that checking the parent also checks its children, which the
    // expectations after key-up rely on.
    tree->TreeOptions().SetAutoOptions(autoOptions + TLTAutoOptions{TLTAutoOption::toAutoTristateTracking});
    PLazyNode parent = tree->AddChildNode(nullptr);
    tree->SetCheckType(parent, TNodeCheckType::ctTriStateCheckBox);
    std::vector<PLazyNode> children;
    for (int i = 0; i < 2; ++i) {
      children.push_back(tree->AddChildNode(parent));
      tree->SetCheckType(children.back(), TNodeCheckType::ctCheckBox);
    }
    tree->SetNodeExpanded(parent, true);
    tree->SetFocusedNode(parent);
    std::vector<std::pair<char, PLazyNode>> events;  // 'a' asked, 'c' checked
    tree->OnChecking = [&](TBaseLazyTree*, PLazyNode node, TCheckState&, bool&) { events.push_back({'a', node}); };
    tree->OnChecked = [&](TBaseLazyTree*, PLazyNode node) { events.push_back({'c', node}); };

    // On key-down only the parent is asked and shown pressed; nothing is checked yet.
    Key(*tree, VK_SPACE);
    EXPECT_EQ(events, (std::vector<std::pair<char, PLazyNode>>{{'a', parent}})) << "escape " << escape;
    EXPECT_EQ(parent->CheckState, TCheckState::csUncheckedPressed) << "escape " << escape;
    if (escape) Key(*tree, VK_ESCAPE);
    events.clear();
    // This lParam sets the previous-state and transition bits of a key release, with a repeat
    // count of one.
    SendMessageW(tree->Handle(), WM_KEYUP, VK_SPACE, 0xC0000001);

    // Either way the pending check ends. With Escape in between, the parent and children stay
    // unchecked and no handler is called.
    EXPECT_FALSE(tree->HasState(S::tsKeyCheckPending));
    EXPECT_EQ(tree->CheckNode(), nullptr);
    const TCheckState expected = escape ? TCheckState::csUncheckedNormal : TCheckState::csCheckedNormal;
    EXPECT_EQ(parent->CheckState, expected) << "escape " << escape;
    for (PLazyNode child : children) EXPECT_EQ(child->CheckState, expected) << "escape " << escape;
    if (escape) {
      EXPECT_TRUE(events.empty());
    } else {
      // The children are asked and reported inside the parent's change, the
      // parent itself (asked at key-down) last.
      EXPECT_EQ(events, (std::vector<std::pair<char, PLazyNode>>{
                            {'a', children[0]}, {'c', children[0]}, {'a', children[1]}, {'c', children[1]}, {'c', parent}}));
    }
    // The handlers capture this round's locals by reference, so they are removed before those go
    // out of scope.
    tree->OnChecking = nullptr;
    tree->OnChecked = nullptr;
  }
}

TEST_F(KeyboardTest, ShiftArrowsExtendTheSelectionFromTheAnchorAndShrinkItBack) {
  TBaseLazyTree* tree = MakeListTree(10);
  Select(*tree, {SO::toMultiSelect});
  tree->SetFocusedNode(Nth(*tree, 3));
  Key(*tree, VK_DOWN);  // no modifier: node 4 alone, the anchor
  ASSERT_EQ(tree->RangeAnchor(), Nth(*tree, 4));
  struct Step {
    WPARAM key;
    std::vector<uint32_t> selected;
  };
  const Step steps[] = {
      {VK_DOWN, {4, 5}},    {VK_DOWN, {4, 5, 6}}, {VK_UP, {4, 5}},
      {VK_UP, {4}},         {VK_UP, {3, 4}},      {VK_UP, {2, 3, 4}},
      {VK_DOWN, {3, 4}},
  };
  // Worked through NavigateVertically. Shift+Down adds each new focus. While the last focus is
  // after anchor 4, Shift+Up removes the node it leaves (6, then 5). At 4 itself the comparison
  // gives 0, so nothing is removed and 3, then 2, are added. The final Shift+Down starts before
  // the anchor and removes 2.
  for (const Step& s : steps) {
    Key(*tree, s.key, kShift);
    EXPECT_EQ(SelectedIndexes(*tree), s.selected) << "after key " << s.key;
    // Shift keeps the anchor, since HandleNavigationKey moves it only for keys without modifiers.
    EXPECT_EQ(tree->RangeAnchor(), Nth(*tree, 4));
  }
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 3));
  // A plain arrow ends the range: one node and a new anchor.
  Key(*tree, VK_DOWN);
  EXPECT_EQ(SelectedIndexes(*tree), (std::vector<uint32_t>{4}));
  EXPECT_EQ(tree->RangeAnchor(), Nth(*tree, 4));
}

TEST_F(KeyboardTest, ShiftEndSelectsTheRangeToTheLastNode) {
  TBaseLazyTree* tree = MakeListTree(8);
  Select(*tree, {SO::toMultiSelect});
  tree->SetFocusedNode(Nth(*tree, 2));
  Key(*tree, VK_RIGHT);  // no children: nothing moves, node 2 becomes the anchor
  ASSERT_EQ(SelectedIndexes(*tree), (std::vector<uint32_t>{2}));
  // With multi-select, Shift+End is a range toggle: HomeOrEnd moves the focus to node 7, and the
  // expected selection runs from the last focus 2 to 7.
  Key(*tree, VK_END, kShift);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 7));
  EXPECT_EQ(SelectedIndexes(*tree), (std::vector<uint32_t>{2, 3, 4, 5, 6, 7}));
}

TEST_F(KeyboardTest, LeftAndRightCollapseAndExpandOrMoveBetweenParentAndChild) {
  TBaseLazyTree* tree = MakeListTree(0);
  // Children are added directly, so `parent` starts collapsed and the first Right expands it.
  PLazyNode parent = tree->AddChildNode(nullptr);
  PLazyNode child = tree->AddChildNode(parent);
  tree->AddChildNode(parent);
  PLazyNode after = tree->AddChildNode(nullptr);
  tree->SetFocusedNode(parent);
  struct Step {
    WPARAM key;
    PLazyNode focused;
    bool expanded;
  };
  const Step steps[] = {
      {VK_RIGHT, parent, true},  // expands
      {VK_RIGHT, child, true},   // to the first child
      {VK_RIGHT, child, true},   // no children: stays
      {VK_LEFT, parent, true},   // to the parent
      {VK_LEFT, parent, false},  // collapses
      {VK_LEFT, parent, false},  // top-level: stays focused
  };
  // Worked from NavigateLeft and NavigateRight. Right expands a collapsed node with children, or
  // else moves to the first visible child. Left collapses an expanded node, or else moves to the
  // parent, but never to the hidden root.
  for (const Step& s : steps) {
    Key(*tree, s.key);
    EXPECT_EQ(tree->FocusedNode(), s.focused) << "key " << s.key;
    EXPECT_EQ(parent->Has(vsExpanded), s.expanded) << "key " << s.key;
  }
  // Backspace goes to the parent, not above the top level.
  tree->SetNodeExpanded(parent, true);
  // Focuses the second child of the expanded parent.
  tree->SetFocusedNode(child->NextSibling);
  Key(*tree, VK_BACK);
  EXPECT_EQ(tree->FocusedNode(), parent);
  // A top-level node's parent is the hidden root, so Backspace leaves the focus where it is.
  Key(*tree, VK_BACK);
  EXPECT_EQ(tree->FocusedNode(), parent);
  EXPECT_NE(after, nullptr);
}

TEST_F(KeyboardTest, TabWalksTheFocusableColumnsAndSkipsRefusedOnes) {
  TBaseLazyTree* tree = MakeListTree(3, 500);
  AddColumns(*tree, {80, 80, 80, 80});
  Select(*tree, {SO::toExtendedFocus});
  TLazyTreeColumn* noFocus = tree->Header().Columns().ColumnByIndex(1);
  // Column 1 loses coAllowFocus and the handler below refuses column 2, so only columns 0 and 3
  // can take the focus.
  noFocus->SetOptions(noFocus->Options() - TLTColumnOptions{CO::coAllowFocus});
  // Column 2 is refused by the owner.
  tree->OnFocusChanging = [](TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex newColumn,
                             bool& allowed) { allowed = newColumn != 2; };
  PLazyNode n0 = Nth(*tree, 0);
  PLazyNode n1 = Nth(*tree, 1);
  PLazyNode n2 = Nth(*tree, 2);
  tree->FocusNodeAndColumn(n0, 0);
  struct Step {
    bool back;
    PLazyNode node;
    TColumnIndex column;
  };
  const Step steps[] = {
      {false, n0, 3}, {false, n1, 0}, {true, n0, 3}, {true, n0, 0}, {true, n0, 0},  // nothing before
      {false, n0, 3}, {false, n1, 0}, {false, n1, 3}, {false, n2, 0}, {false, n2, 3},
      {false, n2, 3},  // nothing after
  };
  // Worked from TabToColumn. Past the last focusable column, Tab goes to the next visible node's
  // first focusable column, and Shift+Tab to the previous node's last. With no node before n0 or
  // after n2, the focus stays put.
  for (const Step& s : steps) {
    Key(*tree, VK_TAB, s.back ? kShift : kNone);
    EXPECT_EQ(tree->FocusedNode(), s.node);
    EXPECT_EQ(tree->FocusedColumn(), s.column);
  }
}

TEST_F(KeyboardTest, TabWithoutExtendedFocusLeavesTheColumn) {
  TBaseLazyTree* tree = MakeListTree(3, 500);
  AddColumns(*tree, {80, 80});
  tree->FocusNodeAndColumn(Nth(*tree, 0), 0);
  // Without toExtendedFocus, Tab does not call TabToColumn, so neither the node nor the column
  // changes.
  Key(*tree, VK_TAB);
  EXPECT_EQ(tree->FocusedColumn(), 0);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 0));
}

TEST_F(KeyboardTest, KeypadOperatorsExpandAndCollapse) {
  TBaseLazyTree* tree = MakeListTree(0);
  PLazyNode a = tree->AddChildNode(nullptr);
  PLazyNode a1 = tree->AddChildNode(a);
  tree->AddChildNode(a1);
  PLazyNode b = tree->AddChildNode(nullptr);
  tree->AddChildNode(b);
  tree->SetFocusedNode(a);
  struct Step {
    WPARAM key;
    unsigned mods;
    bool a, a1, b;  // expanded afterwards
  };
  const Step steps[] = {
      {VK_ADD, kNone, true, false, false},      {VK_SUBTRACT, kNone, false, false, false},
      {VK_MULTIPLY, kNone, true, true, false},  {VK_DIVIDE, kNone, false, false, false},
      {VK_ADD, kCtrl | kShift, true, true, true}, {VK_SUBTRACT, kCtrl | kShift, false, false, false},
  };
  // Plain + and - expand and collapse the focused node. * also expands a1 below it, and /
  // collapses both. With Ctrl and Shift, + and - act on every node, b included.
  for (const Step& s : steps) {
    Key(*tree, s.key, s.mods);
    EXPECT_EQ(a->Has(vsExpanded), s.a) << "key " << s.key << " mods " << s.mods;
    EXPECT_EQ(a1->Has(vsExpanded), s.a1) << "key " << s.key << " mods " << s.mods;
    EXPECT_EQ(b->Has(vsExpanded), s.b) << "key " << s.key << " mods " << s.mods;
  }
  // The tree must stay consistent after all the expansions and collapses.
  test::ExpectConsistent(*tree);
}

TEST_F(KeyboardTest, MainKeyboardOperatorsActAsTheKeypadOnesUnlessSearching) {
  // Shift+"=" gives "+", "-" gives "-" and Shift+"8" gives "*" on the US and
  // the Russian layouts alike.
  struct Step {
    WPARAM key;
    unsigned mods;
    bool a, a1;  // expanded afterwards
  };
  const Step steps[] = {
      {VK_OEM_PLUS, kShift, true, false},
      {VK_OEM_MINUS, kNone, false, false},
      {'8', kShift, true, true},
  };
  TBaseLazyTree* tree = MakeListTree(0);
  PLazyNode a = tree->AddChildNode(nullptr);
  PLazyNode a1 = tree->AddChildNode(a);
  tree->AddChildNode(a1);
  tree->SetFocusedNode(a);
  // The main-keyboard keys give the same expansions as the keypad rows, and none of them counts as
  // a search character.
  for (const Step& s : steps) {
    Key(*tree, s.key, s.mods);
    EXPECT_EQ(a->Has(vsExpanded), s.a) << "key " << s.key;
    EXPECT_EQ(a1->Has(vsExpanded), s.a1) << "key " << s.key;
    EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending)) << "key " << s.key;
  }
  // While a search runs they are characters of the search.
  tree->DoStateChange({S::tsIncrementalSearching});
  // With a search running, "-" goes to the search: `a` stays expanded and a search character is
  // pending.
  Key(*tree, VK_OEM_MINUS);
  EXPECT_TRUE(a->Has(vsExpanded));
  EXPECT_TRUE(tree->HasState(S::tsIncrementalSearchPending));
  // Both search states are cleared again.
  tree->DoStateChange({}, {S::tsIncrementalSearching, S::tsIncrementalSearchPending});
}

TEST_F(KeyboardTest, CtrlASelectsEveryVisibleNodeOfAMultiSelectTree) {
  for (bool multi : {true, false}) {
    TBaseLazyTree* tree = MakeListTree(6);
    if (multi) Select(*tree, {SO::toMultiSelect});
    // No node is focused. Either way Ctrl+A is no search character, and only a multi-select tree
    // selects its 6 nodes.
    Key(*tree, 'A', kCtrl);
    EXPECT_EQ(tree->SelectionCount(), multi ? 6 : 0);
    EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending));
  }
}

TEST_F(KeyboardTest, CharacterKeysWaitForTheSearchAndOthersDoNot) {
  struct Case {
    WPARAM key;
    unsigned mods;
    bool pending;
  };
  const Case cases[] = {
      {'B', kNone, true}, {'B', kShift, true}, {'B', kCtrl, false}, {'A', kNone, true},
      {VK_RETURN, kNone, false}, {VK_SPACE, kNone, true},  // no check support: a search character
  };
  TBaseLazyTree* tree = MakeListTree(3);
  for (const Case& c : cases) {
    // The pending search state is cleared before each key, so each case reads only its own key's
    // effect.
    tree->DoStateChange({}, {S::tsIncrementalSearchPending});
    Key(*tree, c.key, c.mods);
    EXPECT_EQ(tree->HasState(S::tsIncrementalSearchPending), c.pending) << "key " << c.key << " mods " << c.mods;
  }
}

TEST_F(KeyboardTest, KeyActionCanChangeOrSwallowTheKeyAndKeyDownFiresOnce) {
  TBaseLazyTree* tree = MakeListTree(5);
  tree->SetFocusedNode(Nth(*tree, 2));
  int keyDowns = 0;
  tree->OnKeyDown = [&](plat::TPersistent*, uint16_t&, plat::TShiftState) { ++keyDowns; };
  bool swallow = false;
  tree->OnKeyAction = [&](TBaseLazyTree* sender, uint16_t& key, plat::TShiftState&, bool& doDefault) {
    EXPECT_EQ(sender, tree);
    if (key == VK_DOWN) key = VK_UP;
    doDefault = !swallow;
  };
  // OnKeyAction turns Down into Up, so the focus moves from 2 up to 1, and OnKeyDown has fired
  // once.
  Key(*tree, VK_DOWN);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 1));
  EXPECT_EQ(keyDowns, 1);
  swallow = true;
  // With doDefault false the key is dropped, yet OnKeyDown still fires once more.
  Key(*tree, VK_DOWN);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 1));
  EXPECT_EQ(keyDowns, 2);

  // A key that OnKeyDown takes goes no further.
  swallow = false;
  bool asked = false;
  tree->OnKeyAction = [&](TBaseLazyTree*, uint16_t&, plat::TShiftState&, bool&) { asked = true; };
  // An OnKeyDown that sets the key to 0 stops it before OnKeyAction is asked, and the focus stays
  // on 1.
  tree->OnKeyDown = [&](plat::TPersistent*, uint16_t& key, plat::TShiftState) { key = 0; };
  Key(*tree, VK_DOWN);
  EXPECT_FALSE(asked);
  EXPECT_EQ(tree->FocusedNode(), Nth(*tree, 1));
  tree->OnKeyDown = nullptr;
}

TEST_F(KeyboardTest, EscapeEndsAPendingRubberBand) {
  TBaseLazyTree* tree = MakeListTree(3);
  // The pending rubber-band state is set directly, without a mouse press.
  tree->DoStateChange({S::tsDrawSelPending});
  Key(*tree, VK_ESCAPE);
  EXPECT_FALSE(tree->IsMouseSelecting());
  EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending));
}

TEST_F(KeyboardTest, TheContextMenuKeyAsksForTheMenuAtTheMiddleOfTheFocusedRow) {
  TBaseLazyTree* tree = MakeListTree(5);
  PLazyNode node = Nth(*tree, 3);
  std::vector<PLazyNode> asked;
  plat::TPoint where;
  tree->OnGetPopupMenu = [&](TBaseLazyTree*, PLazyNode n, TColumnIndex column, const plat::TPoint& p,
                             bool& askParent, plat::TPopupMenu*& menu) {
    asked.push_back(n);
    where = p;
    EXPECT_EQ(column, NoColumn);
  };
  // With no focused node the handler is not called.
  Key(*tree, VK_APPS);
  EXPECT_TRUE(asked.empty()) << "no focused node: no menu";
  tree->SetFocusedNode(node);
  Key(*tree, VK_APPS);
  ASSERT_EQ(asked, (std::vector<PLazyNode>{node}));
  const plat::TRect text = tree->DisplayRect(node, NoColumn, true);
  EXPECT_EQ(where.X, text.Left);  // the base tree's cells have no content width
  // The menu is asked for at the left of the focused node's text rectangle, halfway down it.
  EXPECT_EQ(where.Y, (text.Top + text.Bottom) / 2);
  EXPECT_FALSE(tree->HasState(S::tsPopupMenuShown)) << "no menu was given";
}

TEST_F(KeyboardTest, TheHelpContextComesFromTheFocusedNodeOrItsAncestors) {
  TBaseLazyTree* tree = MakeListTree(0);
  PLazyNode top = tree->AddChildNode(nullptr);
  PLazyNode middle = tree->AddChildNode(top);
  PLazyNode leaf = tree->AddChildNode(middle);
  tree->SetNodeExpanded(top, true);
  tree->SetNodeExpanded(middle, true);
  tree->SetFocusedNode(leaf);
  // Without a handler the context is 0.
  EXPECT_EQ(tree->FocusedHelpContext(), 0) << "no handler";
  std::vector<PLazyNode> asked;
  tree->OnGetHelpContext = [&](TBaseLazyTree*, PLazyNode node, TColumnIndex column, int& context) {
    asked.push_back(node);
    EXPECT_EQ(column, 0);
    if (node == top) context = 42;
  };
  // The nodes are asked from the focused leaf up through its ancestors. Only `top` sets a context,
  // 42, and every level is asked.
  EXPECT_EQ(tree->FocusedHelpContext(), 42);
  EXPECT_EQ(asked, (std::vector<PLazyNode>{leaf, middle, top}));
  // F1 with a handler is the help key, not a search character, and asks
  // the same way.
  asked.clear();
  Key(*tree, VK_F1);
  EXPECT_EQ(asked, (std::vector<PLazyNode>{leaf, middle, top}));
  EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending));
  tree->OnGetHelpContext = nullptr;
  // Without a handler, F1 is an ordinary key and leaves a search character pending.
  Key(*tree, VK_F1);
  EXPECT_TRUE(tree->HasState(S::tsIncrementalSearchPending));
}

TEST_F(KeyboardTest, F2ChoosesTheEditColumnOfAnEditableFocusedCellAndIsNoSearchKey) {
  struct Case {
    const char* name;
    TLTMiscOptions misc;
    bool focused;
    unsigned mods;
    bool chosen;
  };
  const Case cases[] = {
      {"editable", {MO::toEditable}, true, kNone, true},
      {"read-only", {MO::toEditable, MO::toReadOnly}, true, kNone, false},
      {"not editable", {}, true, kNone, false},
      {"no focused node", {MO::toEditable}, false, kNone, false},
      {"with Shift", {MO::toEditable}, true, kShift, false},
      {"with Ctrl", {MO::toEditable}, true, kCtrl, false},
  };
  for (const Case& c : cases) {
    TBaseLazyTree* tree = MakeListTree(3, 300);
    AddColumns(*tree, {100, 100});
    Misc(*tree, c.misc);
    if (c.focused) tree->FocusNodeAndColumn(Nth(*tree, 1), 1);
    // No edit column has been chosen before the key.
    ASSERT_EQ(tree->EditColumn(), NoColumn) << c.name;

    // F2 chooses the focused column 1 only for an editable, not read-only tree with a focused node
    // and no Shift or Ctrl. In every case it is no search character.
    Key(*tree, VK_F2, c.mods);

    EXPECT_EQ(tree->EditColumn(), c.chosen ? 1 : NoColumn) << c.name;
    EXPECT_FALSE(tree->HasState(S::tsIncrementalSearchPending)) << c.name;
  }
}

TEST_F(KeyboardTest, CtrlArrowsScrollWithoutMovingTheFocus) {
  TBaseLazyTree* tree = MakeListTree(50, 300, 200);
  AddColumns(*tree, {250, 250, 250});
  PLazyNode focused = Nth(*tree, 5);
  tree->SetFocusedNode(focused);
  // The step is read from the header, so the horizontal expectations follow its column widths.
  const int step = tree->Header().Columns().AverageColumnWidth();
  Key(*tree, VK_DOWN, kCtrl);
  // Ctrl+Down scrolls by one default row height and Ctrl+Up scrolls back, as in
  // NavigateVertically.
  EXPECT_EQ(tree->OffsetY(), -static_cast<int>(tree->DefaultNodeHeight()));
  Key(*tree, VK_UP, kCtrl);
  EXPECT_EQ(tree->OffsetY(), 0);
  Key(*tree, VK_RIGHT, kCtrl);
  // Ctrl+Right scrolls the content left by the average column width, and Ctrl+Left scrolls it
  // back.
  EXPECT_EQ(tree->OffsetX(), -step);
  Key(*tree, VK_LEFT, kCtrl);
  EXPECT_EQ(tree->OffsetX(), 0);
  Key(*tree, VK_NEXT, kCtrl);
  // Ctrl+PgDn scrolls a full client height; 50 rows of 18 pixels leave room for it.
  EXPECT_EQ(tree->OffsetY(), -tree->ClientHeight());
  // None of the Ctrl keys moved the focus.
  EXPECT_EQ(tree->FocusedNode(), focused);
}

}  // namespace
}  // namespace lazytree
