// Update brackets, the selection with its constraints, range, click and
// rubber-band selection, and the focused node.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::PumpUntil;
using S = TLazyTreeState;

// The top-level nodes of a tree, in order.
std::vector<PLazyNode> TopLevel(TBaseLazyTree& tree) {
  // Follows NextSibling from FirstNodeRaw, so only top-level nodes are collected, never their
  // children; an empty tree gives an empty vector.
  std::vector<PLazyNode> nodes;
  for (PLazyNode run = tree.FirstNodeRaw(); run; run = run->NextSibling) nodes.push_back(run);
  return nodes;
}

// Lets each test set the selection options through the tree's option object in a single call.
void SetSelectionOptions(TBaseLazyTree& tree, TLTSelectionOptions options) {
  tree.TreeOptions().SetSelectionOptions(options);
}

// The selection holds each selected node once, sorted by address, and
// exactly the nodes that carry vsSelected.
void ExpectSelectionSound(TBaseLazyTree& tree) {
  // Reads the tree's own selection vector directly, so a duplicate or stale entry is visible to
  // the checks below.
  const std::vector<PLazyNode>& selection = tree.Selection();
  // std::less<> orders the pointers by address; the binary_search in the loop below gives correct
  // answers only if this order holds.
  EXPECT_TRUE(std::is_sorted(selection.begin(), selection.end(), std::less<>()));
  // Because the vector is sorted, a node listed twice would sit right next to its twin, which
  // adjacent_find catches.
  EXPECT_EQ(std::adjacent_find(selection.begin(), selection.end()), selection.end()) << "a node stands twice";
  size_t listedNodes = 0;
  // Checks both ways for each node reached from the first: a flagged node must be listed, and a
  // listed node must be flagged.
  for (PLazyNode run = tree.FirstNodeRaw(); run; run = tree.NextNodeRaw(run)) {
    const bool listed = std::binary_search(selection.begin(), selection.end(), run, std::less<>());
    EXPECT_EQ(run->Has(vsSelected), listed);
    if (listed) ++listedNodes;
  }
  // Comparing the listed nodes found in the walk with the vector's size catches entries for nodes
  // the walk never reached, which the per-node check alone cannot see.
  EXPECT_EQ(listedNodes, selection.size());
}

// Adds nothing of its own; MakeTree and MakeShownTree come from test::TreeTest.
class SelectionTest : public test::TreeTest {};

// Two BeginUpdate calls report usBegin, then usUpdate. The inner EndUpdate reports usUpdate and
// keeps tsUpdating; the outer one reports usEnd. A surplus third EndUpdate still reports usEnd,
// but it leaves the count at 0 and fires no state or change event.
TEST_F(SelectionTest, NestedBracketsReportBeginUpdateUpdateEndAndASurplusEndOnlyReportsEnd) {
  TBaseLazyTree* tree = MakeTree();
  std::vector<TLTUpdateState> states;
  tree->OnUpdating = [&](TBaseLazyTree*, TLTUpdateState state) { states.push_back(state); };
  tree->BeginUpdate();
  tree->BeginUpdate();
  // UpdateCount is the nesting depth of open brackets.
  EXPECT_EQ(tree->UpdateCount(), 2);
  EXPECT_TRUE(tree->HasState(S::tsUpdating));
  tree->EndUpdate();
  EXPECT_TRUE(tree->HasState(S::tsUpdating));
  tree->EndUpdate();
  EXPECT_EQ(tree->UpdateCount(), 0);
  EXPECT_FALSE(tree->HasState(S::tsUpdating));
  using U = TLTUpdateState;
  EXPECT_EQ(states, (std::vector<U>{U::usBegin, U::usUpdate, U::usUpdate, U::usEnd}));

  states.clear();
  int stateChanges = 0;
  int changes = 0;
  tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates, TLazyTreeStates) { ++stateChanges; };
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode) { ++changes; };
  // This call has no matching BeginUpdate; the count must not go below 0.
  tree->EndUpdate();
  EXPECT_EQ(states, std::vector<U>{U::usEnd});
  EXPECT_EQ(tree->UpdateCount(), 0);
  EXPECT_EQ(stateChanges, 0);
  EXPECT_EQ(changes, 0);
  // The tree outlives this body; its clean-up must not reach the counters.
  tree->OnStateChange = nullptr;
}

// With multi-select, two selections inside a bracket only set tsChangePending. EndUpdate then
// fires OnChange once, with the last node touched (nodes[2]), and clears the pending flag. Both
// nodes stay selected.
TEST_F(SelectionTest, InsideABracketOnChangeWaitsForTheEndAndReportsTheLastNodeOnce) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(3);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  std::vector<PLazyNode> changed;
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode node) { changed.push_back(node); };
  const auto nodes = TopLevel(*tree);
  tree->BeginUpdate();
  tree->SetNodeSelected(nodes[0], true);
  tree->SetNodeSelected(nodes[2], true);
  EXPECT_TRUE(changed.empty());
  EXPECT_TRUE(tree->HasState(S::tsChangePending));
  tree->EndUpdate();
  EXPECT_EQ(changed, std::vector<PLazyNode>{nodes[2]});
  EXPECT_FALSE(tree->HasState(S::tsChangePending));
  EXPECT_EQ(tree->SelectionCount(), 2);
}

// EndUpdate must restore the update count and the window's visible bit even when OnChange throws
// from inside it. Otherwise an exception from a handler would leave the window hidden.
TEST_F(SelectionTest, TheEndOfABracketTurnsDrawingBackOnEvenWhenOnChangeRaises) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetRootNodeCount(2);
  HWND window = tree->Handle();
  tree->BeginUpdate();
  // Switching drawing off takes the window's visible bit away.
  EXPECT_FALSE(IsWindowVisible(window));
  tree->SetNodeSelected(tree->FirstNodeRaw(), true);
  // The selection made above is still pending, so EndUpdate is the call that runs this handler and
  // lets its exception out.
  tree->OnChange = [](TBaseLazyTree*, PLazyNode) { throw std::runtime_error("handler failed"); };
  EXPECT_THROW(tree->EndUpdate(), std::runtime_error);
  tree->OnChange = nullptr;
  EXPECT_EQ(tree->UpdateCount(), 0);
  EXPECT_TRUE(IsWindowVisible(window));
}

// Without toMultiSelect, selecting nodes[1] clears nodes[0]. That clearing is reported as
// OnChange(nullptr), then nodes[1] is reported; outside a bracket both reports arrive immediately.
TEST_F(SelectionTest, WithoutMultiSelectASecondNodeReplacesTheFirstAndOnChangeFiresAtOnce) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(2);
  const auto nodes = TopLevel(*tree);
  std::vector<PLazyNode> changed;
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode node) { changed.push_back(node); };
  tree->SetNodeSelected(nodes[0], true);
  // Drops the report of the first selection, so only the replacement's two events are compared.
  changed.clear();
  tree->SetNodeSelected(nodes[1], true);
  EXPECT_FALSE(nodes[0]->Has(vsSelected));
  EXPECT_TRUE(nodes[1]->Has(vsSelected));
  EXPECT_EQ(tree->SelectionCount(), 1);
  EXPECT_EQ(changed, (std::vector<PLazyNode>{nullptr, nodes[1]}));
}

// On a shown tree with a 100 ms change delay, neither selection is reported at once. After the
// messages are pumped, only nodes[1] arrives, exactly once.
TEST_F(SelectionTest, WithAChangeDelayOnlyTheLastNodeIsReportedOnceTheDelayHasPassed) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetRootNodeCount(2);
  const auto nodes = TopLevel(*tree);
  tree->SetChangeDelay(100);
  std::vector<PLazyNode> changed;
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode node) { changed.push_back(node); };
  tree->SetNodeSelected(nodes[0], true);
  tree->SetNodeSelected(nodes[1], true);
  EXPECT_TRUE(changed.empty());
  // PumpUntil runs the message loop until the handler has fired; ASSERT ends the test if that
  // never happens.
  ASSERT_TRUE(PumpUntil([&] { return !changed.empty(); }));
  // One more pump shows that no second, later report follows the first.
  plat::test::PumpPending();
  EXPECT_EQ(changed, std::vector<PLazyNode>{nodes[1]});
  EXPECT_FALSE(tree->HasState(S::tsChangePending));
}

// A tree from MakeTree has no window, so no delay can be timed. OnChange fires inside
// SetNodeSelected and nothing is left pending.
TEST_F(SelectionTest, ATreeWithoutAWindowReportsAtOnceDespiteADelay) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(1);
  tree->SetChangeDelay(100);
  std::vector<PLazyNode> changed;
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode node) { changed.push_back(node); };
  tree->SetNodeSelected(tree->FirstNodeRaw(), true);
  EXPECT_EQ(changed, std::vector<PLazyNode>{tree->FirstNodeRaw()});
  EXPECT_FALSE(tree->HasState(S::tsChangePending));
}

// Under the level constraint, the first selected node fixes LastSelectionLevel (0 for a top-level
// node). A level-1 child is refused while anything is selected. DeselectAll resets the level to
// -1, so the next node sets it anew.
TEST_F(SelectionTest, TheLevelConstraintHoldsUntilTheSelectionIsCleared) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(2);
  PLazyNode top = tree->FirstNodeRaw();
  tree->SetChildCount(top, 2);
  PLazyNode child = top->FirstChild;
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect, TLTSelectionOption::toLevelSelectConstraint});
  tree->SetNodeSelected(top, true);
  EXPECT_EQ(tree->LastSelectionLevel(), 0);
  tree->SetNodeSelected(child, true);
  EXPECT_FALSE(child->Has(vsSelected));
  tree->SetNodeSelected(top->NextSibling, true);  // the same level is fine
  EXPECT_EQ(tree->SelectionCount(), 2);

  tree->DeselectAll();
  EXPECT_EQ(tree->LastSelectionLevel(), -1);
  tree->SetNodeSelected(child, true);
  EXPECT_TRUE(child->Has(vsSelected));
  EXPECT_EQ(tree->LastSelectionLevel(), 1);
}

// Under the sibling constraint, the first child of nodes[0] fixes the parent. nodes[1], a
// top-level node, is refused, while nodes[0]'s other child is accepted, giving 2.
TEST_F(SelectionTest, TheSiblingConstraintRefusesNodesOfAnotherParent) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(2);
  const auto nodes = TopLevel(*tree);
  tree->SetChildCount(nodes[0], 2);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect, TLTSelectionOption::toSiblingSelectConstraint});
  tree->SetNodeSelected(nodes[0]->FirstChild, true);
  tree->SetNodeSelected(nodes[1], true);
  tree->SetNodeSelected(nodes[0]->LastChild, true);
  EXPECT_FALSE(nodes[1]->Has(vsSelected));
  EXPECT_EQ(tree->SelectionCount(), 2);
  ExpectSelectionSound(*tree);
}

// RemoveNode inside a bracket leaves the removed nodes' slots in the selection, so the count stays
// at 3. EndUpdate packs them away, leaving 0 selected and 5 - 3 = 2 root nodes.
TEST_F(SelectionTest, DeletingThreeSelectedNodesInsideOneBracketPacksAtTheEnd) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(5);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  auto nodes = TopLevel(*tree);
  for (int i : {0, 2, 4}) tree->SetNodeSelected(nodes[i], true);
  ASSERT_EQ(tree->SelectionCount(), 3);
  tree->BeginUpdate();
  for (int i : {0, 2, 4}) tree->RemoveNode(nodes[i]);
  // Inside the bracket the slots are only flagged.
  EXPECT_EQ(tree->SelectionCount(), 3);
  tree->EndUpdate();
  EXPECT_EQ(tree->SelectionCount(), 0);
  EXPECT_EQ(tree->RootNodeCount(), 2u);
  // Checks that the tree's structure is still whole after the three removals.
  test::ExpectConsistent(*tree);
}

// OnInitNode asks for ivsSelected on both nodes but adds ivsDisabled to the first. The disabled
// node stays unselected through initialization, an explicit SetNodeSelected and SelectAllNodes
// alike.
TEST_F(SelectionTest, ADisabledNodeIsNeverSelectedNotEvenByItsInitialStates) {
  TBaseLazyTree* tree = MakeTree();
  tree->OnInitNode = [](TBaseLazyTree*, PLazyNode, PLazyNode node, TLazyNodeInitStates& states) {
    // Index 0 is the first top-level node, so only nodes[0] gets the disabled state.
    states = node->Index == 0 ? TLazyNodeInitStates(ivsDisabled | ivsSelected) : TLazyNodeInitStates(ivsSelected);
  };
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  tree->SetRootNodeCount(2);
  const auto nodes = TopLevel(*tree);
  tree->InitializeNode(nodes[0]);
  tree->InitializeNode(nodes[1]);
  EXPECT_FALSE(nodes[0]->Has(vsSelected));
  EXPECT_TRUE(nodes[1]->Has(vsSelected));
  tree->SetNodeSelected(nodes[0], true);
  tree->SelectAllNodes(false);
  EXPECT_FALSE(nodes[0]->Has(vsSelected));
  EXPECT_EQ(tree->SelectionCount(), 1);
}

// No multi-select option is set here, yet a batch passed with true ends with three selected nodes,
// including the disabled nodes[1]. The already selected nodes[0] and the repeated nodes[2] each
// still appear once.
TEST_F(SelectionTest, AForcedBatchSkipsTheRulesButNeverListsANodeTwice) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(3);
  const auto nodes = TopLevel(*tree);
  tree->SetNodeDisabled(nodes[1], true);
  tree->SetNodeSelected(nodes[0], true);
  tree->AddNodesToSelection({nodes[0], nodes[1], nodes[2], nodes[2]}, true);
  EXPECT_TRUE(nodes[1]->Has(vsSelected));  // forced past the disabled state
  EXPECT_EQ(tree->SelectionCount(), 3);
  ExpectSelectionSound(*tree);
}

// Forty nodes added in two batches, one ascending and one reversed, must merge into one sorted
// list of 40 with no duplicates.
TEST_F(SelectionTest, BatchesMergeIntoOneSortedSelectionAndDropsWaitForPacking) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(40);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  const auto nodes = TopLevel(*tree);
  std::vector<PLazyNode> even;
  std::vector<PLazyNode> odd;
  // Even indices 0, 2, ..., 38 go to the first batch and odd ones to the second. The second batch
  // is reversed so it arrives out of order.
  for (size_t i = 0; i < nodes.size(); ++i) (i % 2 ? odd : even).push_back(nodes[i]);
  std::reverse(odd.begin(), odd.end());
  tree->AddNodesToSelection(even, false);
  tree->AddNodesToSelection(odd, false);
  EXPECT_EQ(tree->SelectionCount(), 40);
  ExpectSelectionSound(*tree);

  int index = -1;
  // FindInSelection returns the slot through index, and that slot must hold the node asked for.
  EXPECT_TRUE(tree->FindInSelection(nodes[7], index));
  EXPECT_EQ(tree->Selection()[index], nodes[7]);

  // Inside a bracket, DropFromSelection only marks slots: the count stays at 40, but nodes[7] can
  // no longer be found. Re-adding nodes[7] gives it a fresh entry, and EndUpdate packs the two
  // dropped slots away: 40 - 2 + 1 = 39.
  tree->BeginUpdate();
  tree->DropFromSelection(nodes[7]);
  tree->DropFromSelection(nodes[8]);
  EXPECT_EQ(tree->SelectionCount(), 40);
  EXPECT_FALSE(tree->FindInSelection(nodes[7], index));
  tree->AddNodeToSelection(nodes[7]);  // back in while its old slot waits
  tree->EndUpdate();
  EXPECT_EQ(tree->SelectionCount(), 39);
  ExpectSelectionSound(*tree);
}

// SelectRange selects the visible nodes between its two ends in tree order, whichever end is given
// first. The collapsed children of nodes[2] are skipped.
TEST_F(SelectionTest, RangesSelectOnlyVisibleNodesInTreeOrder) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(6);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  const auto nodes = TopLevel(*tree);
  tree->SetChildCount(nodes[2], 2);  // collapsed: its children take no rows
  // nodes[5] is selected first. The range call with false below replaces it, so afterwards only
  // nodes 1 to 4 are selected, a count of 4.
  tree->SetNodeSelected(nodes[5], true);

  tree->SelectRange(nodes[4], nodes[1], false);  // given backwards
  for (int i = 0; i < 6; ++i) EXPECT_EQ(nodes[i]->Has(vsSelected), i >= 1 && i <= 4) << i;
  EXPECT_FALSE(nodes[2]->FirstChild->Has(vsSelected));
  EXPECT_EQ(tree->SelectionCount(), 4);

  // With true the range adds to the existing four; only nodes[0] is new, so 4 + 1 = 5.
  tree->SelectRange(nullptr, nodes[0], true);  // nil starts at the first node
  EXPECT_EQ(tree->SelectionCount(), 5);

  // Removes nodes 1 to 3 from the five, leaving nodes[0] and nodes[4].
  tree->UnselectRange(nodes[1], nodes[3]);
  EXPECT_EQ(tree->SelectionCount(), 2);
  EXPECT_TRUE(nodes[0]->Has(vsSelected));
  EXPECT_TRUE(nodes[4]->Has(vsSelected));
  ExpectSelectionSound(*tree);
  // A null start stands for the first node, but a null end fails an assertion.
  EXPECT_THROW(tree->SelectRange(nodes[0], nullptr, true), plat::EAssertionFailed);
}

// With nodes[1] as the anchor, toggling up to nodes[4] flips nodes 2 to 4: 2 becomes selected, 3
// unselected, 4 selected. The anchor itself stays selected.
TEST_F(SelectionTest, ToggleRangeKeepsTheAnchorAndFlipsTheNodesUpToTheOtherEnd) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(5);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  const auto nodes = TopLevel(*tree);
  tree->SetNodeSelected(nodes[1], true);  // the anchor
  tree->SetNodeSelected(nodes[3], true);
  ASSERT_EQ(tree->RangeAnchor(), nodes[1]);
  tree->ToggleRangeSelection(nodes[1], nodes[4]);
  const bool expected[] = {false, true, true, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(nodes[i]->Has(vsSelected), expected[i]) << i;
  ExpectSelectionSound(*tree);
}

// The rows run in order and build on each other; after each click both the selected indices and
// the range anchor are checked. In the last row, anchor 2 and Ctrl+Shift add nodes 2 to 4 to {0,
// 1, 3}, giving all five, while the anchor stays at 2.
TEST_F(SelectionTest, ClicksSelectByTheirModifiers) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(5);
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect});
  const auto nodes = TopLevel(*tree);
  const auto selected = [&] {
    std::vector<int> result;
    for (int i = 0; i < 5; ++i)
      if (nodes[i]->Has(vsSelected)) result.push_back(i);
    return result;
  };
  struct Click {
    int node;
    plat::TShiftState shift;
    std::vector<int> selected;
    int anchor;
  };
  const Click clicks[] = {
      {1, 0, {1}, 1},                           // plain: add and anchor
      {3, plat::ssShift, {1, 2, 3}, 1},         // shift: replace by the range
      {0, plat::ssCtrl, {0, 1, 2, 3}, 0},       // ctrl: toggle in, anchor moves
      {2, plat::ssCtrl, {0, 1, 3}, 2},          // ctrl: toggle out
      {4, plat::ssCtrl | plat::ssShift, {0, 1, 2, 3, 4}, 2},  // both: add the range
  };
  for (const Click& click : clicks) {
    // The focused node is passed as the first argument. The final false means no drag is pending,
    // so a Ctrl toggle applies at once.
    tree->ApplyClickSelection(tree->FocusedNode(), nodes[click.node], click.shift, false);
    EXPECT_EQ(selected(), click.selected) << "click on " << click.node;
    EXPECT_EQ(tree->RangeAnchor(), nodes[click.anchor]) << "click on " << click.node;
  }
  // With a drag pending the ctrl toggle waits for the button release.
  tree->ApplyClickSelection(nullptr, nodes[4], plat::ssCtrl, true);
  // nodes[4] was already selected by the last row and stays so; the toggle is only recorded in the
  // state flag.
  EXPECT_TRUE(tree->HasState(S::tsToggleFocusedSelection));
  EXPECT_TRUE(nodes[4]->Has(vsSelected));
}

TEST_F(SelectionTest, TheRubberBandSelectsWhatItCoversAndDropsWhatItLeaves) {
  TBaseLazyTree* tree = MakeShownTree(300, 200);
  tree->SetRootNodeCount(6);  // rows of 18 pixels
  SetSelectionOptions(*tree, {TLTSelectionOption::toMultiSelect, TLTSelectionOption::toSimpleDrawSelection});
  const auto nodes = TopLevel(*tree);
  const auto selected = [&] {
    std::vector<int> result;
    for (int i = 0; i < 6; ++i)
      if (nodes[i]->Has(vsSelected)) result.push_back(i);
    return result;
  };
  // Returns false until tsDrawSelecting is set.
  EXPECT_FALSE(tree->ApplyDrawSelection());  // only while the band is drawn
  tree->DoStateChange({S::tsDrawSelecting});

  const plat::TRect start{10, 20, 10, 20};
  const plat::TRect rows1to2{10, 20, 40, 50};  // given corner to corner
  // The new band arrives with its corners swapped and must select the same rows as rows1to2. A
  // true result means the selection changed.
  tree->SetDrawSelection(start, plat::TRect{40, 50, 10, 20}, 0);
  EXPECT_TRUE(tree->ApplyDrawSelection());
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));

  const plat::TRect rows1to4{10, 20, 40, 80};
  // Growing the band to y 80 adds rows 3 and 4 (y 54 to 89).
  tree->SetDrawSelection(rows1to2, rows1to4, 0);
  EXPECT_TRUE(tree->ApplyDrawSelection());
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));

  // Shrinking the band back drops rows 3 and 4 again.
  tree->SetDrawSelection(rows1to4, rows1to2, 0);
  EXPECT_TRUE(tree->ApplyDrawSelection());
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));

  // The old and new bands are equal, so nothing changes and the result is false.
  tree->SetDrawSelection(rows1to2, rows1to2, 0);
  EXPECT_FALSE(tree->ApplyDrawSelection());

  // With Ctrl held at the start the covered rows flip.
  tree->SetDrawSelection(start, plat::TRect{10, 20, 40, 60}, plat::ssCtrl);
  EXPECT_TRUE(tree->ApplyDrawSelection());
  EXPECT_EQ(selected(), std::vector<int>{3});
  ExpectSelectionSound(*tree);
}

// Every cell's text is 50 pixels wide.
class WideTextTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // A fixed width puts each top-level row's text at x 22 to 72.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return 50; }
};

TEST_F(SelectionTest, WithoutSimpleDrawSelectionTheBandMustMeetTheText) {
  // toSimpleDrawSelection is not set, so the band must overlap a cell's text and not merely its
  // row.
  auto* tree = MakeShownTree<WideTextTree>(300, 200);
  tree->SetRootNodeCount(3);
  tree->TreeOptions().SetSelectionOptions({TLTSelectionOption::toMultiSelect});
  tree->DoStateChange({S::tsDrawSelecting});
  // A top-level row's text starts after one indent (the root's lines) and
  // the margin: 18 + 4, and ends 50 pixels later.
  struct Band {
    int left;
    int right;
    bool selects;
  };
  // Against text at x 22 to 72: 60..150 overlaps 60..72, 100..150 lies past 72, 0..30 overlaps
  // 22..30, and 0..10 ends before 22.
  const Band bands[] = {
      {60, 150, true},    // over the end of the text
      {100, 150, false},  // right of the text
      {0, 30, true},      // from the left into the text
      {0, 10, false},     // left of the text
  };
  // The band's y 20..30 lies inside row 1 (y 18 to 35), the only row it can touch.
  PLazyNode row1 = tree->FirstNodeRaw()->NextSibling;
  for (const Band& band : bands) {
    // Clears the selection before each band, so every band is judged on its own.
    tree->DeselectAll();
    tree->SetDrawSelection(plat::TRect{band.left, 20, band.left, 20}, plat::TRect{band.left, 20, band.right, 30}, 0);
    EXPECT_EQ(tree->ApplyDrawSelection(), band.selects) << band.left << ".." << band.right;
    EXPECT_EQ(row1->Has(vsSelected), band.selects) << band.left << ".." << band.right;
    EXPECT_EQ(tree->SelectionCount(), band.selects ? 1 : 0);
  }
}

// A veto keeps the focus on nodes[0] whether the change is asked for through SetFocusedNode or
// FocusNodeAndColumn. OnFocusChanged reports only accepted changes.
TEST_F(SelectionTest, AVetoFromOnFocusChangingKeepsTheFocusAndFiresNoFocusChange) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(2);
  const auto nodes = TopLevel(*tree);
  bool allow = true;
  std::vector<PLazyNode> focusChanges;
  tree->OnFocusChanging = [&](TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex, bool& allowed) {
    allowed = allow;
  };
  tree->OnFocusChanged = [&](TBaseLazyTree*, PLazyNode node, TColumnIndex) { focusChanges.push_back(node); };
  tree->SetFocusedNode(nodes[0]);
  EXPECT_EQ(tree->FocusedNode(), nodes[0]);
  // With nothing selected the anchor follows the focus.
  EXPECT_EQ(tree->RangeAnchor(), nodes[0]);
  allow = false;
  tree->SetFocusedNode(nodes[1]);
  EXPECT_EQ(tree->FocusedNode(), nodes[0]);
  tree->FocusNodeAndColumn(nodes[1], NoColumn);
  EXPECT_EQ(tree->FocusedNode(), nodes[0]);
  EXPECT_EQ(focusChanges, std::vector<PLazyNode>{nodes[0]});

  // The root stands for no node; asking the same node again changes nothing.
  allow = true;
  tree->SetFocusedNode(nodes[0]);
  // Focusing the root leaves no focused node and is reported as nullptr. Re-focusing nodes[0] just
  // above added no report.
  tree->SetFocusedNode(tree->RootNode());
  EXPECT_EQ(tree->FocusedNode(), nullptr);
  EXPECT_EQ(focusChanges, (std::vector<PLazyNode>{nodes[0], nullptr}));
}

// Without an OnFocusChanging handler, the request for column 0 is refused. Once the handler allows
// it, column 0 is taken and reported once; asking for it again reports nothing.
TEST_F(SelectionTest, AFocusedColumnChangeIsAskedForAndReported) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(1);
  std::vector<TColumnIndex> reported;
  tree->OnFocusChanged = [&](TBaseLazyTree*, PLazyNode, TColumnIndex column) { reported.push_back(column); };
  // Without columns no column can take the focus: the default answer refuses.
  tree->SetFocusedColumn(0);
  EXPECT_EQ(tree->FocusedColumn(), NoColumn);
  tree->OnFocusChanging = [](TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex, bool& allowed) {
    allowed = true;
  };
  tree->SetFocusedColumn(0);
  EXPECT_EQ(tree->FocusedColumn(), 0);
  tree->SetFocusedColumn(0);  // unchanged: nothing
  EXPECT_EQ(reported, std::vector<TColumnIndex>{0});
}

// With no edit open, both CancelEditNode and EndEditNode return true.
TEST_F(SelectionTest, EditingAnswersThatItCanEndAndCancelWhenNoEditIsOpen) {
  TBaseLazyTree* tree = MakeTree();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(tree->CancelEditNode());
  EXPECT_TRUE(tree->EndEditNode());
}

// The focus is on nodes[2] and the only selected node is nodes[0], which is the anchor.
// Unselecting nodes[0] reports it through OnChange and moves the anchor back to the focused node.
// Null nodes passed to selection calls fail assertions.
TEST_F(SelectionTest, RemovingTheLastSelectedNodeResetsTheAnchorToTheFocus) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(3);
  const auto nodes = TopLevel(*tree);
  tree->SetFocusedNode(nodes[2]);
  tree->SetNodeSelected(nodes[0], true);
  EXPECT_EQ(tree->RangeAnchor(), nodes[0]);
  std::vector<PLazyNode> changed;
  tree->OnChange = [&](TBaseLazyTree*, PLazyNode node) { changed.push_back(node); };
  tree->SetNodeSelected(nodes[0], false);
  EXPECT_EQ(tree->SelectionCount(), 0);
  EXPECT_EQ(tree->RangeAnchor(), nodes[2]);
  EXPECT_EQ(changed, std::vector<PLazyNode>{nodes[0]});
  EXPECT_THROW(tree->RemoveNodeFromSelection(nullptr), plat::EAssertionFailed);
  EXPECT_THROW(tree->AddNodeToSelection(nullptr), plat::EAssertionFailed);
}

}  // namespace
}  // namespace lazytree
