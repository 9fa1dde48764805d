// Sorting siblings: the merge sort's order and stability, what is sorted and
// initialised on the way, and a comparison that raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using S = TLazyTreeState;

// Fixture whose keyed trees count each comparison in `compares`; tests reset it just before the
// step they measure.
class SortingTest : public test::TreeTest {
 protected:
  // A tree whose nodes carry an integer key in their owner data.
  TBaseLazyTree* MakeKeyedTree() {
    TBaseLazyTree* tree = MakeTree();
    // One int of node data per node holds the key that the comparison reads.
    tree->SetNodeDataSize(sizeof(int));
    // The result is the key difference, so it is negative when a's key is smaller; the keys here
    // stay below 50, so the subtraction cannot overflow. The EXPECT_NE catches a merge that
    // compares a node with itself.
    tree->OnCompareNodes = [this](TBaseLazyTree* sender, PLazyNode a, PLazyNode b, TColumnIndex, int& result) {
      EXPECT_NE(a, b) << "a node compared with itself";
      ++compares;
      result = Key(*sender, a) - Key(*sender, b);
    };
    return tree;
  }
  static int& Key(TBaseLazyTree& tree, PLazyNode node) { return *tree.NodeData<int>(node); }

  // Gives the children of `parent` (nil: the top level) these keys in order.
  void SetKeys(TBaseLazyTree& tree, PLazyNode parent, const std::vector<int>& keys) {
    // The count creates the nodes first; the walk below then assumes there are exactly keys.size()
    // siblings.
    if (parent)
      tree.SetChildCount(parent, static_cast<uint32_t>(keys.size()));
    else
      tree.SetRootNodeCount(static_cast<uint32_t>(keys.size()));
    PLazyNode run = parent ? parent->FirstChild : tree.FirstNodeRaw();
    for (int key : keys) {
      Key(tree, run) = key;
      run = run->NextSibling;
    }
  }
  // Reads the sibling links directly and initialises nothing, so tests compare node identities and
  // not just keys.
  static std::vector<PLazyNode> Children(TBaseLazyTree& tree, PLazyNode parent) {
    std::vector<PLazyNode> nodes;
    for (PLazyNode run = parent ? parent->FirstChild : tree.FirstNodeRaw(); run; run = run->NextSibling)
      nodes.push_back(run);
    return nodes;
  }
  std::vector<int> Keys(TBaseLazyTree& tree, PLazyNode parent) {
    std::vector<int> keys;
    for (PLazyNode node : Children(tree, parent)) keys.push_back(Key(tree, node));
    return keys;
  }

  int compares = 0;
};

// With no handler, CompareNodes yields 0 for every pair, and ties take the left node, so neither
// direction moves anything.
TEST_F(SortingTest, WithoutACompareHandlerNothingMoves) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(5);
  const auto before = Children(*tree, nullptr);
  for (TSortDirection direction : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
    tree->SortChildren(nullptr, NoColumn, direction);
    EXPECT_EQ(Children(*tree, nullptr), before);
    tree->SortAllNodes(NoColumn, direction);
    EXPECT_EQ(Children(*tree, nullptr), before);
  }
}

TEST_F(SortingTest, EqualNodesKeepTheirOrderInBothDirections) {
  // Repeated keys make stability visible: ascending gives 0,0,1,1,2,2,2 with the two 0s still in
  // the order of positions 3 then 6, and descending keeps the 2s in the order of positions 0, 2
  // and 5.
  const std::vector<int> keys = {2, 1, 2, 0, 1, 2, 0};
  for (TSortDirection direction : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
    TBaseLazyTree* tree = MakeKeyedTree();
    SetKeys(*tree, nullptr, keys);
    std::vector<PLazyNode> expected = Children(*tree, nullptr);
    std::stable_sort(expected.begin(), expected.end(), [&](PLazyNode a, PLazyNode b) {
      return direction == TSortDirection::sdAscending ? Key(*tree, a) < Key(*tree, b) : Key(*tree, a) > Key(*tree, b);
    });
    tree->SortChildren(nullptr, NoColumn, direction);
    EXPECT_EQ(Children(*tree, nullptr), expected);
    test::ExpectConsistent(*tree);

    // Three nodes that all compare equal do not move.
    PLazyNode parent = tree->FirstNodeRaw();
    // After the sort the first top-level node gets three equal children, so the same stability is
    // checked one level down.
    SetKeys(*tree, parent, {5, 5, 5});
    const auto equal = Children(*tree, parent);
    tree->SortChildren(parent, NoColumn, direction);
    EXPECT_EQ(Children(*tree, parent), equal);
  }
}

TEST_F(SortingTest, ALargeLevelSortsLikeAStableSortWithFewComparisons) {
  TBaseLazyTree* tree = MakeKeyedTree();
  // A fixed seed makes the 1000 keys, drawn from 50 values, the same on every run.
  std::mt19937 random(7);
  std::vector<int> keys(1000);
  for (int& key : keys) key = static_cast<int>(random() % 50);
  SetKeys(*tree, nullptr, keys);
  compares = 0;
  // Column 3 is only passed through to the handler, which ignores it.
  tree->SortChildren(nullptr, 3, TSortDirection::sdDescending);
  std::vector<int> expected = keys;
  std::stable_sort(expected.begin(), expected.end(), std::greater<>());
  EXPECT_EQ(Keys(*tree, nullptr), expected);
  // The merge recursion is ceil(log2 1000) = 10 levels deep, and each level makes at most n
  // comparisons, so the count is at most 10000.
  EXPECT_LE(compares, 1000 * 10);  // n log2 n
  test::ExpectConsistent(*tree);
}

TEST_F(SortingTest, TheColumnReachesTheHandlerAndMinusTwoSortsNothingButRepaints) {
  TBaseLazyTree* tree = MakeShownTree();
  std::vector<TColumnIndex> columns;
  tree->OnCompareNodes = [&](TBaseLazyTree*, PLazyNode a, PLazyNode b, TColumnIndex column, int& result) {
    columns.push_back(column);
    // Reverses by the old Index: MergeSortedSiblings relinks only NextSibling, and Index is
    // rewritten only by Relink afterwards, so every comparison during the sort sees the pre-sort
    // indexes.
    result = static_cast<int>(b->Index) - static_cast<int>(a->Index);
  };
  tree->SetRootNodeCount(4);
  const auto before = Children(*tree, nullptr);
  // Pending paints are handled and the window validated, so any update region found afterwards
  // comes from the sort.
  plat::test::PumpPending();
  ValidateRect(tree->Handle(), nullptr);
  // SortAllNodes walks only when column >= NoColumn. With InvalidColumn it skips the walk, yet
  // finish() still invalidates the window once the private update bracket has closed.
  tree->SortAllNodes(InvalidColumn, TSortDirection::sdAscending);
  EXPECT_TRUE(columns.empty());
  EXPECT_EQ(Children(*tree, nullptr), before);
  EXPECT_TRUE(GetUpdateRect(tree->Handle(), nullptr, FALSE));
  EXPECT_EQ(tree->UpdateCount(), 0);

  // Four nodes with indexes 0 to 3: compare(a, b) = b->Index - a->Index is positive when a came
  // first, so an ascending merge takes the right node and the order reverses.
  tree->SortAllNodes(2, TSortDirection::sdAscending);
  ASSERT_FALSE(columns.empty());
  EXPECT_TRUE(std::all_of(columns.begin(), columns.end(), [](TColumnIndex c) { return c == 2; }));
  std::vector<PLazyNode> reversed(before.rbegin(), before.rend());
  EXPECT_EQ(Children(*tree, nullptr), reversed);
}

TEST_F(SortingTest, OneChildIsNeverComparedAndANodeWithoutChildrenFlagIsSkipped) {
  TBaseLazyTree* tree = MakeKeyedTree();
  SetKeys(*tree, nullptr, {1, 0});
  const auto top = Children(*tree, nullptr);
  SetKeys(*tree, top[0], {9});
  SetKeys(*tree, top[1], {3, 2, 1});
  // Without vsHasChildren, SortChildren returns before looking at the children, and the walk does
  // not descend into them either.
  top[1]->Exclude(vsHasChildren);
  const auto skipped = Children(*tree, top[1]);

  compares = 0;
  // A single child never reaches the merge, because the sort runs only when ChildCount > 1.
  tree->SortChildren(top[0], NoColumn, TSortDirection::sdAscending);
  EXPECT_EQ(compares, 0);
  tree->SortChildren(top[1], NoColumn, TSortDirection::sdAscending);
  EXPECT_EQ(compares, 0);
  tree->SortAllNodes(NoColumn, TSortDirection::sdAscending);
  // The two top-level nodes swap, so top[1] now comes first.
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{0, 1}));
  EXPECT_EQ(Children(*tree, top[1]), skipped);
  EXPECT_EQ(compares, 1);  // only the two top-level nodes met
}

TEST_F(SortingTest, WithoutInitialisingUninitialisedNodesKeepTheirChildrenInOrder) {
  TBaseLazyTree* tree = MakeKeyedTree();
  int initialised = 0;
  tree->OnInitNode = [&](TBaseLazyTree*, PLazyNode, PLazyNode, TLazyNodeInitStates&) { ++initialised; };
  SetKeys(*tree, nullptr, {1, 0});
  const auto top = Children(*tree, nullptr);
  SetKeys(*tree, top[0], {3, 1, 2});
  SetKeys(*tree, top[1], {3, 1, 2});
  // Only top[0] is initialised, so with doInit false the walk descends into it and not into
  // top[1].
  tree->InitializeNode(top[0]);
  initialised = 0;

  // The trailing argument is doInit.
  tree->SortAllNodes(NoColumn, TSortDirection::sdAscending, false);
  EXPECT_EQ(initialised, 0);
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{0, 1}));
  EXPECT_EQ(Keys(*tree, top[0]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Keys(*tree, top[1]), (std::vector<int>{3, 1, 2}));
  EXPECT_FALSE(top[1]->Has(vsInitialized));

  // Initialising on the way reaches every node once.
  tree->SortAllNodes(NoColumn, TSortDirection::sdAscending, true);
  EXPECT_EQ(Keys(*tree, top[1]), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(initialised, 7);  // top[1] and the six children
  test::ExpectConsistent(*tree);
}

// Sorting only relinks siblings; the state flags and the focused node pointer stay on the same
// nodes.
TEST_F(SortingTest, SortingKeepsSelectionFocusAndExpansion) {
  TBaseLazyTree* tree = MakeKeyedTree();
  SetKeys(*tree, nullptr, {3, 2, 1});
  const auto top = Children(*tree, nullptr);
  SetKeys(*tree, top[0], {2, 1});
  tree->ToggleExpansion(top[0]);
  tree->SetNodeSelected(top[1], true);
  tree->SetFocusedNode(top[2]);
  tree->SortAllNodes(NoColumn, TSortDirection::sdAscending);
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(top[0]->Has(vsExpanded));
  EXPECT_TRUE(top[1]->Has(vsSelected));
  EXPECT_EQ(tree->SelectionCount(), 1);
  EXPECT_EQ(tree->FocusedNode(), top[2]);
  test::ExpectConsistent(*tree);
}

TEST_F(SortingTest, AComparisonThatRaisesLosesNoNode) {
  TBaseLazyTree* tree = MakeKeyedTree();
  std::vector<int> keys(37);
  // Keys (i * 17) % 11 for 37 nodes give a mixed order with repeats.
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<int>((i * 17) % 11);
  SetKeys(*tree, nullptr, keys);
  // The list is sorted by pointer value, so the test checks that the same set of nodes is present
  // whatever their order.
  auto original = Children(*tree, nullptr);
  std::sort(original.begin(), original.end());
  // The keyed handler is saved so the throwing wrapper can delegate to it for every call except
  // the failing one.
  const auto compare = tree->OnCompareNodes;
  // Fail at several depths of the merge: early, in the middle, near the end.
  for (int failAt : {1, 20, 50, 80}) {
    // Each run starts from whatever order the previous interrupted sort left behind.
    int calls = 0;
    tree->OnCompareNodes = [&](TBaseLazyTree* sender, PLazyNode a, PLazyNode b, TColumnIndex c, int& result) {
      if (++calls == failAt) throw std::runtime_error("compare failed");
      compare(sender, a, b, c, result);
    };
    EXPECT_THROW(tree->SortAllNodes(NoColumn, TSortDirection::sdAscending), std::runtime_error) << failAt;
    // The private update bracket must close even though the sort was interrupted by the exception.
    EXPECT_EQ(tree->UpdateCount(), 0);
    auto now = Children(*tree, nullptr);
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, original) << failAt;
    test::ExpectConsistent(*tree);
  }
}

TEST_F(SortingTest, TheEndOfABracketSortsAnAutoSortingTree) {
  TBaseLazyTree* tree = MakeKeyedTree();
  tree->TreeOptions().SetAutoOptions(kDefaultAutoOptions + TLTAutoOptions{TLTAutoOption::toAutoSort});
  // Inside the bracket, the nodes that SetKeys creates trigger no sort, so the keys stay in the
  // order they were written.
  tree->BeginUpdate();
  SetKeys(*tree, nullptr, {3, 1, 2});
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{3, 1, 2}));
  tree->EndUpdate();
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(tree->HasState(S::tsUpdating));
}

TEST_F(SortingTest, TheHeaderClampsItsSortColumnAndSortsOnlyOutsideBrackets) {
  TBaseLazyTree* tree = MakeKeyedTree();
  SetKeys(*tree, nullptr, {2, 3, 1});
  TLTHeader& header = tree->Header();
  // Without columns every sort column clamps to "no column".
  for (TColumnIndex value : {10, -5, 0}) {
    header.SetSortColumn(value);
    EXPECT_EQ(header.SortColumn(), NoColumn) << value;
  }

  // Without toAutoSort the keys are only stored.
  compares = 0;
  // Without toAutoSort, changing the direction only stores it and makes no comparison.
  header.SetSortDirection(TSortDirection::sdDescending);
  EXPECT_EQ(compares, 0);

  tree->TreeOptions().SetAutoOptions(kDefaultAutoOptions + TLTAutoOptions{TLTAutoOption::toAutoSort});
  tree->BeginUpdate();
  // With toAutoSort but inside a bracket, the change is only stored; the sort waits for EndUpdate
  // and uses the header's final direction.
  header.SetSortDirection(TSortDirection::sdAscending);
  EXPECT_EQ(compares, 0);
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{2, 3, 1}));
  header.SetSortDirection(TSortDirection::sdDescending);
  tree->EndUpdate();  // the end of the bracket sorts, by the header's keys
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{3, 2, 1}));

  // Outside any bracket, toAutoSort sorts as soon as the direction changes.
  header.SetSortDirection(TSortDirection::sdAscending);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdAscending);
  EXPECT_EQ(Keys(*tree, nullptr), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace lazytree
