// Walking the tree: tree order and visible order in both directions, the
// initialising and the raw flavours, position comparison and the sorted
// selection.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Exceptions.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

// A tree of two levels below the top: every top node and every first child
// has three children, created on demand; nodes are named by their path.
class IterationTest : public test::TreeTest {
 protected:
  // Builds two top nodes. Every top node and every first child (level 1, index 0) gets three
  // children when initialised, and inits_ counts each initialisation.
  void SetUp() override {
    TreeTest::SetUp();
    tree_ = MakeTree();
    tree_->OnInitNode = [this](TBaseLazyTree* t, PLazyNode, PLazyNode node, TLazyNodeInitStates& states) {
      ++inits_;
      if (t->NodeLevel(node) == 0 || (t->NodeLevel(node) == 1 && node->Index == 0)) states |= ivsHasChildren;
    };
    tree_->OnInitChildren = [](TBaseLazyTree*, PLazyNode, uint32_t& count) { count = 3; };
    tree_->SetRootNodeCount(2);
  }
  std::string Name(PLazyNode node) {
    if (!node) return "-";
    std::string name;
    // The name joins the indices from the top down, for example "102" is top 1, child 0, child 2.
    // This is only unambiguous for single-digit indices.
    for (; node != tree_->RootNode(); node = node->Parent) name = std::to_string(node->Index) + name;
    return name;
  }
  // Takes the initialising walkers; WalkRaw takes the const raw ones.
  std::vector<std::string> Walk(PLazyNode start, PLazyNode (TBaseLazyTree::*step)(PLazyNode)) {
    std::vector<std::string> names;
    for (PLazyNode n = start; n; n = (tree_->*step)(n)) names.push_back(Name(n));
    return names;
  }
  std::vector<std::string> WalkRaw(PLazyNode start, PLazyNode (TBaseLazyTree::*step)(PLazyNode) const) {
    std::vector<std::string> names;
    for (PLazyNode n = start; n; n = (tree_->*step)(n)) names.push_back(Name(n));
    return names;
  }
  PLazyNode Find(const std::string& path) {
    // Find uses the raw walk, so it finds only nodes that already exist and initialises none.
    for (PLazyNode n = tree_->FirstNodeRaw(); n; n = tree_->NextNodeRaw(n)) {
      if (Name(n) == path) return n;
    }
    return nullptr;
  }

  TBaseLazyTree* tree_ = nullptr;
  int inits_ = 0;
};

TEST_F(IterationTest, AnEmptyTreeHasNoFirstOrLastNode) {
  TBaseLazyTree* empty = MakeTree();
  EXPECT_EQ(empty->FirstNode(), nullptr);
  EXPECT_EQ(empty->FirstNodeRaw(), nullptr);
  EXPECT_EQ(empty->LastNode(), nullptr);
  EXPECT_EQ(empty->LastNodeRaw(), nullptr);
  EXPECT_EQ(empty->FirstVisibleNode(), nullptr);
  EXPECT_EQ(empty->LastVisibleNode(), nullptr);
  EXPECT_EQ(empty->FirstInitializedNode(), nullptr);
  EXPECT_EQ(empty->FirstSelectedNode(), nullptr);
  // LastChildNodeRaw(nullptr) also returns null on an empty tree.
  EXPECT_EQ(empty->LastChildNodeRaw(nullptr), nullptr);
}

TEST_F(IterationTest, TreeOrderCreatesChildrenOnTheWayButTheRawWalkDoesNot) {
  // The raw walk sees only the two top nodes that exist and initialises nothing.
  EXPECT_EQ(WalkRaw(tree_->FirstNodeRaw(), &TBaseLazyTree::NextNodeRaw), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(inits_, 0);
  const std::vector<std::string> all{"0",  "00", "000", "001", "002", "01", "02",  "1",
                                     "10", "100", "101", "102", "11",  "12"};
  EXPECT_EQ(Walk(tree_->FirstNode(), &TBaseLazyTree::NextNode), all);
  // 14 = 2 top nodes + 3 children under each + 3 grandchildren under each first child, each
  // initialised once.
  EXPECT_EQ(inits_, 14);
  EXPECT_EQ(Name(tree_->LastNode()), "12");
  EXPECT_EQ(Name(tree_->LastNodeRaw(Find("0"))), "02");
  // "02" has no children, so it has no last node below it.
  EXPECT_EQ(tree_->LastNode(Find("02")), nullptr);
  std::vector<std::string> backwards(all.rbegin(), all.rend());
  EXPECT_EQ(Walk(tree_->LastNode(), &TBaseLazyTree::PreviousNode), backwards);
  EXPECT_EQ(WalkRaw(tree_->LastNodeRaw(), &TBaseLazyTree::PreviousNodeRaw), backwards);
  EXPECT_EQ(tree_->PreviousNode(tree_->FirstNode()), nullptr);
  EXPECT_EQ(tree_->NextNode(tree_->LastNode()), nullptr);
}

TEST_F(IterationTest, VisibleOrderSkipsCollapsedSubtrees) {
  tree_->EnsureInitialized(nullptr, true);
  // Only "0" is expanded, so "00" stays collapsed.
  tree_->ToggleExpansion(Find("0"));
  EXPECT_EQ(Walk(tree_->FirstVisibleNode(), &TBaseLazyTree::NextVisibleNode),
            (std::vector<std::string>{"0", "00", "01", "02", "1"}));
  EXPECT_EQ(WalkRaw(tree_->LastVisibleNodeRaw(), &TBaseLazyTree::PreviousVisibleNodeRaw),
            (std::vector<std::string>{"1", "02", "01", "00", "0"}));
  EXPECT_EQ(Name(tree_->LastVisibleNode()), "1");
  EXPECT_EQ(Name(tree_->LastVisibleChildNode(Find("0"))), "02");
  EXPECT_EQ(tree_->LastVisibleChildNode(Find("00")), nullptr);  // collapsed
  EXPECT_EQ(Name(tree_->FirstVisibleChildNode(Find("0"))), "00");

  // From inside a collapsed parent the walk goes on from the nearest
  // expanded, fully visible ancestor.
  EXPECT_EQ(Name(tree_->NextVisibleNode(Find("001"))), "00");
  EXPECT_EQ(Name(tree_->PreviousVisibleNode(Find("001"))), "02");
  EXPECT_EQ(Name(tree_->NextVisibleNode(Find("101"))), "0");
  EXPECT_EQ(Name(tree_->PreviousVisibleNodeRaw(Find("101"))), "1");
  // A walk from the root node, or from null, fails an assertion that throws EAssertionFailed.
  EXPECT_THROW(tree_->NextVisibleNode(tree_->RootNode()), plat::EAssertionFailed);
  EXPECT_THROW(tree_->NextVisibleSiblingNode(nullptr), plat::EAssertionFailed);

  // A hidden sibling takes no row.
  Find("01")->Exclude(vsVisible);
  EXPECT_EQ(Name(tree_->NextVisibleSiblingNode(Find("00"))), "02");
  EXPECT_EQ(Name(tree_->PreviousVisibleSiblingNode(Find("02"))), "00");
  EXPECT_EQ(Name(tree_->NextVisibleNodeRaw(Find("00"))), "02");
  // The flag is restored so that later checks see "01" again.
  Find("01")->Include(vsVisible);
}

TEST_F(IterationTest, PositionsCompareByTheCommonAncestorsChildren) {
  // Six top nodes, all initialised, so Find can reach any of them.
  tree_->SetRootNodeCount(6);
  tree_->EnsureInitialized(nullptr, true);
  // Traced: a descendant after its ancestor gives 1, and the reverse gives -1. Otherwise the
  // result is the index difference of the common ancestor's children on each path: "2" against "5"
  // gives 2 - 5 = -3, and "002" against "01" gives 0 - 1 = -1.
  EXPECT_EQ(tree_->ComparePosition(Find("00"), Find("0")), 1);
  EXPECT_EQ(tree_->ComparePosition(Find("0"), Find("002")), -1);
  EXPECT_EQ(tree_->ComparePosition(Find("2"), Find("5")), -3);
  EXPECT_EQ(tree_->ComparePosition(Find("002"), Find("01")), -1);
  EXPECT_EQ(tree_->ComparePosition(Find("12"), Find("001")), 1);
  EXPECT_EQ(tree_->ComparePosition(Find("1"), Find("1")), 0);
  EXPECT_THROW(tree_->ComparePosition(nullptr, Find("1")), plat::EAssertionFailed);
}

TEST_F(IterationTest, TheSortedSelectionLeavesOutDescendantsOfSelectedNodes) {
  TLTSelectionOptions selection = tree_->TreeOptions().SelectionOptions();
  // Multi-select is needed, or the four SetNodeSelected calls would not all stay selected.
  selection.Include(TLTSelectionOption::toMultiSelect);
  tree_->TreeOptions().SetSelectionOptions(selection);
  tree_->EnsureInitialized(nullptr, true);
  for (const char* path : {"101", "0", "00", "12"}) tree_->SetNodeSelected(Find(path), true);
  const auto names = [this](const std::vector<PLazyNode>& nodes) {
    std::vector<std::string> result;
    for (PLazyNode n : nodes) result.push_back(Name(n));
    return result;
  };
  EXPECT_EQ(names(tree_->SortedSelection(false)), (std::vector<std::string>{"0", "00", "101", "12"}));
  // With true, "00" is dropped because its parent "0" is selected.
  EXPECT_EQ(names(tree_->SortedSelection(true)), (std::vector<std::string>{"0", "101", "12"}));
  EXPECT_EQ(Name(tree_->FirstSelectedNode()), "0");
  // Started at the unselected "00", the walk returns the next selected node in tree order.
  EXPECT_EQ(Name(tree_->NextSelectedNode(Find("00"))), "101");
  EXPECT_EQ(tree_->FirstClipboardNode(), nullptr);  // neither copy nor cut pending
}

TEST_F(IterationTest, TheFirstInitialisedNodeIsFoundWithoutInitialising) {
  tree_->SetRootNodeCount(4);
  // The node reached here is "1", taken raw. Asking for its next sibling initialises only "2".
  tree_->NextSiblingNode(tree_->FirstNodeRaw()->NextSibling);  // initialises "2"
  EXPECT_EQ(inits_, 1);
  EXPECT_EQ(Name(tree_->FirstInitializedNode()), "2");
  // Both calls below skip uninitialised nodes without initialising them, so inits_ stays 1.
  EXPECT_EQ(tree_->NextInitializedNode(Find("2")), nullptr);
  EXPECT_EQ(inits_, 1);
}

}  // namespace
}  // namespace lazytree
