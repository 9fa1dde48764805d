// Mouse clicks on a shown tree under Wine: selection in single and multiple
// mode, the deferred reduction of a selection, right clicks with a popup
// menu, check boxes, double clicks on buttons and labels, arming an edit,
// Shift and Ctrl clicks, the rubber band and the hot node.
#include <gtest/gtest.h>

#include <windowsx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Menus.h"
#include "platform/win/Screen.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using S = TLazyTreeState;
using SO = TLTSelectionOption;
using MO = TLTMiscOption;

// Each test takes a row as kRow pixels tall, so row r spans r*18 to r*18+17 and Y(r) is its
// middle, e.g. Y(2) = 2*18 + 9 = 45.
constexpr int kRow = 18;

// Cells with 40 pixels of content, so that each row has a label to hit.
class TContentTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Every node in every column reports 40 pixels of content, whatever the canvas, so label hits
  // are possible on every row and x = 200 lies well right of any label.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 40; }
};

// nodes_ holds the nodes of the tree most recently built by NewTree, in the order FirstNode and
// NextNode walk them, which the tests treat as row order.
class MouseTest : public test::TreeTest {
 protected:
  // Each call builds a new 300 by 200 shown tree and refills nodes_, so Rows and nodes_ always
  // refer to the latest tree.
  TContentTree* NewTree(uint32_t roots, TLTSelectionOptions selection = {}) {
    auto* tree = MakeShownTree<TContentTree>(300, 200);
    tree->SetRootNodeCount(roots);
    tree->TreeOptions().SetSelectionOptions(selection);
    ::SetFocus(tree->Handle());
    // Pumping lets the focus change arrive before any click, since the edit test needs a focused
    // tree.
    plat::test::PumpPending();
    nodes_.clear();
    for (PLazyNode n = tree->FirstNode(); n; n = tree->NextNode(n)) nodes_.push_back(n);
    return tree;
  }
  static void SetMisc(TBaseLazyTree* tree, TLTMiscOptions add, TLTMiscOptions remove = {}) {
    // Set arithmetic runs left to right, so an option named in both add and remove ends up
    // removed.
    tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + add - remove);
  }
  // The first x on a row's middle where the hit test reports `position`.
  static int XOf(TBaseLazyTree* tree, int row, THitPositions position) {
    // The scan runs left to right and stops at the first hit, so the result is the leftmost x on
    // that row with the position; it costs up to ClientWidth hit tests.
    for (int x = 0; x < tree->ClientWidth(); ++x) {
      THitTestInfo hit;
      tree->HitTest(x, row * kRow + kRow / 2, true, hit);
      if (hit.HitPositions & position) return x;
    }
    // The failure is non-fatal: -1 is returned and the test goes on with a point left of the
    // client area.
    ADD_FAILURE() << "no such position on row " << row;
    return -1;
  }
  // Five pixels past the label's first x keeps the click off its edge.
  static int Label(TBaseLazyTree* tree, int row) { return XOf(tree, row, htOnItemLabel) + 5; }
  static int Y(int row) { return row * kRow + kRow / 2; }

  // What the button messages do before and after the tree's own handling:
  // the button state around it and the hit test at the point.
  static plat::TMessage Message(UINT msg, int x, int y, WPARAM keys) {
    plat::TMessage m;
    m.Msg = msg;
    m.WParam = keys;
    // The casts keep negative coordinates in 16 bits, e.g. -1 becomes the low word 0xFFFF.
    m.LParam = MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y));
    return m;
  }
  static void Down(TBaseLazyTree* tree, int x, int y, WPARAM keys = 0, S button = S::tsLeftButtonDown) {
    // The button state is set before the handler runs, as for a real press; the message is built
    // as WM_LBUTTONDOWN for either button, so the button is told only by the state and the keys
    // passed in.
    tree->DoStateChange({button});
    plat::TMessage m = Message(WM_LBUTTONDOWN, x, y, keys);
    THitTestInfo hit;
    // The hit test is taken at the same point as the message, because HandleMouseDown receives
    // both.
    tree->HitTest(x, y, true, hit);
    tree->HandleMouseDown(m, hit);
  }
  static void Up(TBaseLazyTree* tree, int x, int y, WPARAM keys = 0, S button = S::tsLeftButtonDown) {
    // The button state is cleared before HandleMouseUp runs, so the handler sees the button
    // already released.
    tree->DoStateChange({}, {button});
    plat::TMessage m = Message(WM_LBUTTONUP, x, y, keys);
    THitTestInfo hit;
    tree->HitTest(x, y, true, hit);
    tree->HandleMouseUp(m, hit);
  }
  static void Click(TBaseLazyTree* tree, int x, int y, WPARAM keys = 0) {
    Down(tree, x, y, keys);
    Up(tree, x, y, keys);
  }
  // Follows the Windows order for a double click: press, release, double-click message, release.
  static void DblClick(TBaseLazyTree* tree, int x, int y) {
    Click(tree, x, y);
    plat::TMessage m = Message(WM_LBUTTONDBLCLK, x, y, 0);
    THitTestInfo hit;
    tree->HitTest(x, y, true, hit);
    tree->HandleMouseDblClick(m, hit);
    Up(tree, x, y);
  }
  static void Move(TBaseLazyTree* tree, int x, int y, WPARAM keys = MK_LBUTTON) {
    // Perform sends the move through the tree's full message handling, unlike Down and Up, which
    // call the handlers directly; the default keys mean the left button is held, as for a drag.
    tree->Perform(WM_MOUSEMOVE, keys, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
  }
  // The result is compared element by element with Rows, so the order of the selection matters.
  std::vector<PLazyNode> Selected(TBaseLazyTree* tree) const { return tree->SortedSelection(false); }
  std::vector<PLazyNode> Rows(std::initializer_list<int> rows) const {
    std::vector<PLazyNode> out;
    for (int r : rows) out.push_back(nodes_[r]);
    return out;
  }
  std::vector<PLazyNode> nodes_;
};

TEST_F(MouseTest, SingleSelectionClickSelectsOnlyTheClickedNodeAndEmptySpaceKeepsIt) {
  TContentTree* tree = NewTree(5);
  Click(tree, Label(tree, 1), Y(1));
  EXPECT_EQ(Selected(tree), Rows({1}));
  EXPECT_EQ(tree->FocusedNode(), nodes_[1]);

  Click(tree, Label(tree, 3), Y(3));
  EXPECT_EQ(Selected(tree), Rows({3}));
  EXPECT_EQ(tree->FocusedNode(), nodes_[3]);

  // Right of the label and below the last row: nothing changes.
  Click(tree, 200, Y(2));
  Click(tree, 50, Y(8));
  EXPECT_EQ(Selected(tree), Rows({3}));
  EXPECT_EQ(tree->FocusedNode(), nodes_[3]);
  test::ExpectConsistent(*tree);
}

TEST_F(MouseTest, PlainClickOnOneOfSeveralSelectedNodesReducesTheSelection) {
  struct Case {
    bool dragAllowed;
    std::vector<int> afterDown;
  };
  // With a possible drag the reduction waits for the release.
  const Case cases[] = {{true, {0, 1, 2}}, {false, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragAllowed);
    TContentTree* tree = NewTree(4, {SO::toMultiSelect});
    // The handler reads this iteration's case through the reference c.
    tree->OnDragAllowed = [&](TBaseLazyTree*, PLazyNode, TColumnIndex, bool& allowed) { allowed = c.dragAllowed; };
    for (int i = 0; i < 3; ++i) tree->SetNodeSelected(nodes_[i], true);
    Down(tree, Label(tree, 1), Y(1));
    std::vector<PLazyNode> expected;
    for (int r : c.afterDown) expected.push_back(nodes_[r]);
    EXPECT_EQ(Selected(tree), expected);
    EXPECT_EQ(tree->HasState(S::tsClearPending), c.dragAllowed);
    Up(tree, Label(tree, 1), Y(1));
    EXPECT_EQ(Selected(tree), Rows({1}));
    EXPECT_FALSE(tree->HasState(S::tsClearPending));
    EXPECT_EQ(tree->FocusedNode(), nodes_[1]);
    // The handlers are detached before the next iteration builds a new tree.
    test::DetachHandlers(*tree);
  }
}

TEST_F(MouseTest, RightClickKeepsTheMultiSelectionWhenAPopupMenuApplies) {
  struct Case {
    bool menu;
    std::vector<int> after;
  };
  // A popup menu keeps rows 0 to 2 selected; without one the right click reduces the selection to
  // row 1.
  const Case cases[] = {{true, {0, 1, 2}}, {false, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    TContentTree* tree = NewTree(4, {SO::toMultiSelect, SO::toRightClickSelect});
    auto* menu = new plat::TPopupMenu(tree);
    tree->OnGetPopupMenu = [&](TBaseLazyTree*, PLazyNode, TColumnIndex, const plat::TPoint&, bool&,
                               plat::TPopupMenu*& result) { result = c.menu ? menu : nullptr; };
    for (int i = 0; i < 3; ++i) tree->SetNodeSelected(nodes_[i], true);
    // A right press is simulated with MK_RBUTTON and the right-button state rather than the left
    // one.
    Down(tree, Label(tree, 1), Y(1), MK_RBUTTON, S::tsRightButtonDown);
    Up(tree, Label(tree, 1), Y(1), 0, S::tsRightButtonDown);
    std::vector<PLazyNode> expected;
    for (int r : c.after) expected.push_back(nodes_[r]);
    EXPECT_EQ(Selected(tree), expected);
    test::DetachHandlers(*tree);
  }
}

TEST_F(MouseTest, CheckBoxAppliesOnlyWhenReleasedOverTheSameNode) {
  struct Case {
    int releaseRow;
    TCheckState after;
  };
  // A release over row 0, where the press was, checks the box; a release over row 2 leaves row 0
  // unchecked.
  const Case cases[] = {{0, TCheckState::csCheckedNormal}, {2, TCheckState::csUncheckedNormal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releaseRow);
    TContentTree* tree = NewTree(3);
    SetMisc(tree, {MO::toCheckSupport});
    int checkedEvents = 0;
    tree->OnChecked = [&](TBaseLazyTree*, PLazyNode) { ++checkedEvents; };
    for (PLazyNode n : nodes_) tree->SetCheckType(n, TNodeCheckType::ctCheckBox);
    // Two pixels inside the box of row 0, past its left edge.
    const int box = XOf(tree, 0, htOnItemCheckBox) + 2;
    Down(tree, box, Y(0));
    EXPECT_TRUE(tree->HasState(S::tsMouseCheckPending));
    EXPECT_EQ(nodes_[0]->CheckState, TCheckState::csUncheckedPressed);
    EXPECT_TRUE(Selected(tree).empty()) << "a box press selects nothing";
    Up(tree, XOf(tree, c.releaseRow, htOnItemCheckBox) + 2, Y(c.releaseRow));
    EXPECT_FALSE(tree->HasState(S::tsMouseCheckPending));
    EXPECT_EQ(nodes_[0]->CheckState, c.after);
    EXPECT_EQ(checkedEvents, c.after == TCheckState::csCheckedNormal ? 1 : 0);
    // The row under the check test (row 2 in both cases) stays unchecked, even when the release
    // lands on its own box.
    EXPECT_EQ(nodes_[c.releaseRow == 0 ? 2 : c.releaseRow]->CheckState, TCheckState::csUncheckedNormal);
    test::DetachHandlers(*tree);
  }
}

TEST_F(MouseTest, DoubleClickTogglesOnTheButtonAlwaysAndOnTheLabelWithToggleOnDblClick) {
  struct Case {
    bool toggleOption;
    bool onButton;
    bool expanded;
  };
  // A button double click toggles without the option, a label double click does not, and with
  // toToggleOnDblClick a label double click toggles too.
  const Case cases[] = {
      {false, true, true},
      {false, false, false},
      {true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.toggleOption << " button " << c.onButton);
    TContentTree* tree = NewTree(2);
    SetMisc(tree, c.toggleOption ? TLTMiscOptions{MO::toToggleOnDblClick} : TLTMiscOptions{},
            c.toggleOption ? TLTMiscOptions{} : TLTMiscOptions{MO::toToggleOnDblClick});
    PLazyNode node = tree->FirstNode();
    // Two children give the first root a button to hit.
    tree->SetChildCount(node, 2);
    const int x = c.onButton ? XOf(tree, 0, htOnItemButton) + 2 : Label(tree, 0);
    // The press of a button click toggles once already; the double click
    // toggles again: an even number of toggles of the button leaves it
    // as it was, so compare with the state after the first click.
    Click(tree, x, Y(0));
    const bool afterClick = tree->IsNodeExpanded(node);
    plat::TMessage m = Message(WM_LBUTTONDBLCLK, x, Y(0), 0);
    THitTestInfo hit;
    tree->HitTest(x, Y(0), true, hit);
    tree->HandleMouseDblClick(m, hit);
    EXPECT_EQ(tree->IsNodeExpanded(node) != afterClick, c.expanded);
    test::ExpectConsistent(*tree);
  }
}

TEST_F(MouseTest, ClickOnTheFocusedSelectedLabelArmsAnEditThatStartsAfterTheRelease) {
  struct Case {
    TLTMiscOptions misc;
    bool armed;
  };
  // Editable arms an edit; adding read-only cancels it by the release; no option never keeps it.
  const Case cases[] = {{{MO::toEditable}, true}, {{MO::toEditable, MO::toReadOnly}, false}, {{}, false}};
  for (const Case& c : cases) {
    TContentTree* tree = NewTree(3);
    SetMisc(tree, c.misc);
    tree->SetEditDelay(30);
    bool editTimer = false;
    // The hook sees the edit timer before the tree, records it and kills the timer so it does not
    // fire again; other messages return false.
    const int hook = tree->AddMessageHook(plat::HookOrder::Before, [&](plat::TMessage& m) {
      if (m.Msg == WM_TIMER && m.WParam == kEditTimer) {
        editTimer = true;
        KillTimer(tree->Handle(), kEditTimer);
        return true;
      }
      return false;
    });
    Click(tree, Label(tree, 1), Y(1));
    EXPECT_FALSE(tree->HasState(S::tsEditPending)) << "the first click only selects";
    ASSERT_TRUE(tree->Focused());
    // The second press hits the label of a node that is now focused and selected, which arms the
    // edit.
    Down(tree, Label(tree, 1), Y(1));
    EXPECT_TRUE(tree->HasState(S::tsEditPending)) << "armed at the press";
    EXPECT_FALSE(editTimer);
    Up(tree, Label(tree, 1), Y(1));
    EXPECT_EQ(tree->HasState(S::tsEditPending), c.armed);
    if (c.armed) {
      // When armed, the timer must fire within the wait, and the edit goes to the focused column.
      EXPECT_TRUE(plat::test::PumpUntil([&] { return editTimer; }, 2000));
      EXPECT_EQ(tree->EditColumn(), tree->FocusedColumn());
    } else {
      // A short wait gives a wrongly started timer the chance to fire.
      plat::test::PumpUntil([&] { return editTimer; }, 100);
      EXPECT_FALSE(editTimer);
    }
    tree->RemoveMessageHook(hook);
  }
}

TEST_F(MouseTest, ShiftAndCtrlClicksFollowTheClickSelectionRules) {
  struct Step {
    int row;
    WPARAM keys;
    std::vector<int> selected;
  };
  // Row 1, Ctrl row 3 adds it, Ctrl row 1 removes it but sets the anchor, Shift row 5 selects 1 to
  // 5, Shift+Ctrl row 0 adds 0 to 5 to what is selected, and a plain click keeps only row 2.
  const Step steps[] = {
      {1, 0, {1}},
      {3, MK_CONTROL, {1, 3}},
      {1, MK_CONTROL, {3}},
      // Ctrl moved the range anchor to row 1 even as it unselected it.
      {5, MK_SHIFT, {1, 2, 3, 4, 5}},
      {0, MK_SHIFT | MK_CONTROL, {0, 1, 2, 3, 4, 5}},
      {2, 0, {2}},
  };
  TContentTree* tree = NewTree(6, {SO::toMultiSelect});
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "row " << s.row << " keys " << s.keys);
    Click(tree, Label(tree, s.row), Y(s.row), s.keys);
    std::vector<PLazyNode> expected;
    for (int r : s.selected) expected.push_back(nodes_[r]);
    EXPECT_EQ(Selected(tree), expected);
    EXPECT_EQ(tree->FocusedNode(), nodes_[s.row]);
  }
}

TEST_F(MouseTest, RubberBandSelectsTheRowsItCoversOnceBeyondTheDragThreshold) {
  TContentTree* tree = NewTree(8, {SO::toMultiSelect});
  tree->SetNodeSelected(nodes_[6], true);
  const int threshold = plat::Mouse().DragThreshold();
  // x = 200 on row 0 is empty space, so the press clears the selection of row 6 and only arms the
  // band.
  Down(tree, 200, Y(0));
  EXPECT_TRUE(tree->HasState(S::tsDrawSelPending));
  EXPECT_TRUE(Selected(tree).empty()) << "a press in empty space clears at once";

  // Moving by exactly the threshold is not beyond it, so the band stays pending.
  Move(tree, 200 - threshold, Y(0));
  EXPECT_TRUE(tree->HasState(S::tsDrawSelPending)) << "not beyond the threshold yet";
  EXPECT_TRUE(Selected(tree).empty());

  // The band from (200, 9) to (30, 63) spans rows 0 to 3.
  Move(tree, 30, Y(3));
  EXPECT_TRUE(tree->HasState(S::tsDrawSelecting));
  EXPECT_FALSE(tree->HasState(S::tsDrawSelPending));
  EXPECT_EQ(Selected(tree), Rows({0, 1, 2, 3}));

  // Back up: rows the band no longer covers are dropped again.
  Move(tree, 30, Y(1));
  EXPECT_EQ(Selected(tree), Rows({0, 1}));

  Up(tree, 30, Y(1));
  // The release ends the band but keeps what it last selected.
  EXPECT_FALSE(tree->IsMouseSelecting());
  EXPECT_EQ(Selected(tree), Rows({0, 1}));
}

TEST_F(MouseTest, HotNodeFollowsTheMouseWithOnHotChange) {
  TContentTree* tree = NewTree(4);
  std::vector<std::pair<PLazyNode, PLazyNode>> changes;
  tree->OnHotChange = [&](TBaseLazyTree*, PLazyNode from, PLazyNode to) {
    // When the event fires, HotNode still holds the old node, so the handler sees from and not to.
    EXPECT_EQ(tree->HotNode(), from) << "reported before the change";
    changes.emplace_back(from, to);
  };
  // No keys are held, so the moves only track the hot node.
  Move(tree, Label(tree, 1), Y(1), 0);
  Move(tree, Label(tree, 1) + 2, Y(1), 0);  // the same node: no event
  Move(tree, Label(tree, 2), Y(2), 0);
  Move(tree, 250, Y(2), 0);  // right of the label: no hot node
  const std::vector<std::pair<PLazyNode, PLazyNode>> expected = {
      {nullptr, nodes_[1]}, {nodes_[1], nodes_[2]}, {nodes_[2], nullptr}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(tree->HotNode(), nullptr);

  // With full-row selection the whole row counts.
  tree->TreeOptions().SetSelectionOptions({SO::toFullRowSelect});
  Move(tree, 250, Y(3), 0);
  EXPECT_EQ(tree->HotNode(), nodes_[3]);
}

TEST_F(MouseTest, ColumnClickNeedsPressAndReleaseInTheSameColumn) {
  TContentTree* tree = NewTree(3);
  // With two 100-pixel columns, x = 150 lies in column 1 and x = 50 in column 0.
  for (int i = 0; i < 2; ++i) tree->Header().Columns().Add()->SetWidth(100);
  std::vector<TColumnIndex> clicks;
  tree->OnColumnClick = [&](TBaseLazyTree*, TColumnIndex column, plat::TShiftState) { clicks.push_back(column); };
  Click(tree, 150, Y(0));
  // The press in column 1 and the release in column 0 add no click, so only the first click
  // counts.
  Down(tree, 150, Y(1));
  Up(tree, 50, Y(1));
  EXPECT_EQ(clicks, std::vector<TColumnIndex>{1});
}

}  // namespace
}  // namespace lazytree
