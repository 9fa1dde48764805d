// Changing the tree's shape: child counts, adding, moving and deleting nodes,
// initialisation on demand, expansion, and the structure notifications; every
// aggregate is checked against a recount after the changes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/core/Exceptions.h"
#include "tree/TreeError.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::ExpectConsistent;

// One recorded OnStructureChange call; the defaulted == lets whole vectors of them be compared.
struct StructureChange {
  PLazyNode node;
  TChangeReason reason;
  bool operator==(const StructureChange&) const = default;
};

class StructureTest : public test::TreeTest {
 protected:
  // The tree is made on first use and its structure notifications are recorded; trees made
  // directly with MakeTree record nothing.
  TBaseLazyTree* Tree() {
    if (!tree_) {
      tree_ = MakeTree();
      tree_->OnStructureChange = [this](TBaseLazyTree*, PLazyNode node, TChangeReason reason) {
        changes_.push_back({node, reason});
      };
    }
    return tree_;
  }
  // Collects the Index fields of parent's direct children in sibling order.
  std::vector<uint32_t> Indexes(PLazyNode parent) {
    std::vector<uint32_t> result;
    for (PLazyNode n = parent->FirstChild; n; n = n->NextSibling) result.push_back(n->Index);
    return result;
  }

  TBaseLazyTree* tree_ = nullptr;
  std::vector<StructureChange> changes_;
};

TEST_F(StructureTest, SettingTheRootCountMakesDenseUninitialisedNodes) {
  TBaseLazyTree* tree = Tree();
  // A null parent means the root.
  tree->SetChildCount(nullptr, 3);
  EXPECT_EQ(Indexes(tree->RootNode()), (std::vector<uint32_t>{0, 1, 2}));
  // Four counts the root plus its three children, while VisibleCount leaves the root out.
  EXPECT_EQ(tree->RootNode()->TotalCount, 4u);
  EXPECT_EQ(tree->VisibleCount(), 3u);
  EXPECT_EQ(changes_, (std::vector<StructureChange>{{nullptr, TChangeReason::crChildAdded}}));
  for (PLazyNode n = tree->FirstNodeRaw(); n; n = n->NextSibling) {
    // New children carry only vsVisible and the default alignment and height.
    EXPECT_EQ(n->States, vsVisible);
    EXPECT_EQ(n->Align, 50);
    EXPECT_EQ(n->NodeHeight, 18);
  }
  // Shrinking deletes the last children.
  tree->SetChildCount(nullptr, 1);
  EXPECT_EQ(tree->RootNodeCount(), 1u);
  EXPECT_EQ(tree->VisibleCount(), 1u);
  ExpectConsistent(*tree);
}

TEST_F(StructureTest, DeletingTheMiddleChildRenumbersOnlyWhenAsked) {
  for (const bool reindex : {true, false}) {
    TBaseLazyTree* tree = MakeTree();
    tree->SetRootNodeCount(3);
    tree->RemoveNode(tree->FirstNodeRaw()->NextSibling, reindex);
    // Indexes 0, 1, 2 lose 1: with reindexing the last child becomes 1, otherwise it keeps 2.
    EXPECT_EQ(tree->RootNode()->LastChild->Index, reindex ? 1u : 2u);
    EXPECT_EQ(tree->RootNodeCount(), 2u);
    EXPECT_EQ(tree->VisibleCount(), 2u);
  }
}

TEST_F(StructureTest, DeletingTheLastChildCollapsesItsParent) {
  TBaseLazyTree* tree = Tree();
  tree->SetRootNodeCount(1);
  PLazyNode parent = tree->FirstNodeRaw();
  tree->SetChildCount(parent, 1);
  tree->SetChildCount(parent->FirstChild, 2);
  tree->ToggleExpansion(parent);
  tree->ToggleExpansion(parent->FirstChild);
  // Four are visible: parent, child and two grandchildren.
  EXPECT_EQ(tree->VisibleCount(), 4u);
  // Removing the only child clears the parent's expansion and child flags, so its TotalHeight
  // falls to its own 18.
  tree->RemoveNode(parent->FirstChild);
  EXPECT_FALSE(parent->Has(vsExpanded));
  EXPECT_FALSE(parent->Has(vsHasChildren));
  EXPECT_EQ(tree->VisibleCount(), 1u);
  EXPECT_EQ(parent->TotalHeight, 18u);
  ExpectConsistent(*tree);
}

TEST_F(StructureTest, APresetValueNeedsRoomInTheOwnerBlock) {
  TBaseLazyTree* tree = Tree();
  // Two bytes of user data cannot hold a uintptr_t preset value.
  tree->SetNodeDataSize(2);
  try {
    tree->AddChildNode(nullptr, uintptr_t{7});
    FAIL() << "no error";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.HelpContext(), 2008);
    EXPECT_EQ(e.Message(), "Cannot set initial user data because there is not enough user data space allocated.");
  }
  EXPECT_EQ(tree->RootNodeCount(), 1u);  // the child was added before the check

  TBaseLazyTree* other = MakeTree();
  // Room for the preset value and 4 bytes more.
  other->SetNodeDataSize(sizeof(uintptr_t) + 4);
  int freed = 0;
  other->OnFreeNode = [&](TBaseLazyTree*, PLazyNode) { ++freed; };
  PLazyNode node = other->AddChildNode(nullptr, uintptr_t{0xABCDEF});
  uintptr_t stored = 0;
  // The preset value is stored at the start of the node's user data.
  std::memcpy(&stored, other->NodeUserData(node), sizeof(stored));
  EXPECT_EQ(stored, 0xABCDEFu);
  EXPECT_TRUE(node->Has(vsUserDataPreset));
  EXPECT_FALSE(node->Has(vsInitialized));
  other->Clear();
  EXPECT_EQ(freed, 1);  // preset data is reported although never initialised
}

TEST_F(StructureTest, ANodeAskingToBeExpandedCreatesItsChildrenOnFirstAccess) {
  TBaseLazyTree* tree = Tree();
  std::vector<std::string> log;
  tree->OnInitNode = [&](TBaseLazyTree* t, PLazyNode parent, PLazyNode node, TLazyNodeInitStates& states) {
    log.push_back("init " + std::to_string(t->NodeLevel(node)) + (parent ? " child" : " top"));
    // Only top-level nodes ask for children and to be expanded.
    if (!parent) states |= ivsHasChildren | ivsExpanded;
  };
  tree->OnInitChildren = [&](TBaseLazyTree*, PLazyNode, uint32_t& count) {
    log.push_back("children");
    // OnInitChildren receives a count of 0 and sets it.
    EXPECT_EQ(count, 0u);
    count = 2;
  };
  tree->SetRootNodeCount(1);
  // FirstNode initialises the node; the log shows init running before children are created.
  PLazyNode top = tree->FirstNode();
  EXPECT_EQ(log, (std::vector<std::string>{"init 0 top", "children"}));
  EXPECT_TRUE(top->Has(vsExpanded));
  EXPECT_EQ(top->ChildCount, 2u);
  // Three are visible: the top node and its two children.
  EXPECT_EQ(tree->VisibleCount(), 3u);
  ExpectConsistent(*tree);
}

TEST_F(StructureTest, ExpandingANodeWithoutChildrenLeavesItCollapsed) {
  TBaseLazyTree* tree = Tree();
  std::vector<std::string> log;
  tree->OnExpanding = [&](TBaseLazyTree*, PLazyNode, bool& allowed) {
    EXPECT_TRUE(allowed);
    log.push_back("expanding");
  };
  tree->OnExpanded = [&](TBaseLazyTree*, PLazyNode) { log.push_back("expanded"); };
  tree->OnCollapsing = [&](TBaseLazyTree*, PLazyNode, bool& allowed) {
    log.push_back("collapsing");
    allowed = false;
  };
  tree->SetRootNodeCount(2);
  PLazyNode first = tree->FirstNodeRaw();
  // Without children, only OnExpanding runs and the node stays collapsed.
  tree->ToggleExpansion(first);
  EXPECT_FALSE(first->Has(vsExpanded));
  EXPECT_EQ(log, std::vector<std::string>{"expanding"});

  // A refused collapse leaves the node expanded.
  tree->SetChildCount(first, 2);
  // The first toggle expands (expanding, expanded); the second asks to collapse and is refused.
  tree->ToggleExpansion(first);
  tree->ToggleExpansion(first);
  EXPECT_TRUE(first->Has(vsExpanded));
  EXPECT_EQ(log, (std::vector<std::string>{"expanding", "expanding", "expanded", "collapsing"}));
  EXPECT_THROW(tree->ToggleExpansion(nullptr), plat::EAssertionFailed);
}

TEST_F(StructureTest, AReadOnlyTreeIsClearedOnlyWhenItIsDestroyed) {
  // Created with new and no owner, so the test decides when it is destroyed.
  auto* tree = new TBaseLazyTree(nullptr);
  int freed = 0;
  tree->OnFreeNode = [&](TBaseLazyTree*, PLazyNode) { ++freed; };
  tree->SetRootNodeCount(3);
  tree->EnsureInitialized(nullptr, true);
  TLTMiscOptions misc = tree->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toReadOnly);
  tree->TreeOptions().SetMiscOptions(misc);
  // Clear, RemoveNode, SetChildCount and AddChildNode all leave a read-only tree unchanged.
  tree->Clear();
  tree->RemoveNode(tree->FirstNodeRaw());
  tree->SetChildCount(nullptr, 5);
  EXPECT_EQ(tree->AddChildNode(nullptr), nullptr);
  EXPECT_EQ(tree->RootNodeCount(), 3u);
  EXPECT_EQ(freed, 0);
  plat::FreeComponent(tree);
  // Destruction frees all three nodes despite read-only.
  EXPECT_EQ(freed, 3);
}

TEST_F(StructureTest, NodesMoveWithEveryAttachMode) {
  TBaseLazyTree* tree = Tree();
  tree->SetRootNodeCount(4);
  PLazyNode a = tree->FirstNodeRaw();
  PLazyNode b = a->NextSibling;
  PLazyNode c = b->NextSibling;
  PLazyNode d = c->NextSibling;
  tree->SetChildCount(b, 2);
  tree->ToggleExpansion(b);
  const auto order = [&](PLazyNode parent) {
    std::vector<PLazyNode> nodes;
    for (PLazyNode n = parent->FirstChild; n; n = n->NextSibling) nodes.push_back(n);
    return nodes;
  };
  tree->DisconnectNode(d, false, true);
  // Trace: a, b, c, d becomes d, a, b, c.
  tree->ConnectNode(d, a, TLTNodeAttachMode::amInsertBefore);
  EXPECT_EQ(order(tree->RootNode()), (std::vector<PLazyNode>{d, a, b, c}));
  ExpectConsistent(*tree);
  tree->DisconnectNode(a, false, true);
  // d, a, b, c becomes d, b, c, a.
  tree->ConnectNode(a, c, TLTNodeAttachMode::amInsertAfter);
  EXPECT_EQ(order(tree->RootNode()), (std::vector<PLazyNode>{d, b, c, a}));
  ExpectConsistent(*tree);
  tree->DisconnectNode(c, false, true);
  tree->ConnectNode(c, b, TLTNodeAttachMode::amAddChildFirst);
  EXPECT_EQ(order(b).front(), c);
  ExpectConsistent(*tree);
  tree->DisconnectNode(d, false, true);
  tree->ConnectNode(d, b, TLTNodeAttachMode::amAddChildLast);
  EXPECT_EQ(order(b).back(), d);
  // Six are visible: roots d… after the moves, b and a at the top plus expanded b's c, two
  // original children and d.
  EXPECT_EQ(tree->VisibleCount(), 6u);
  ExpectConsistent(*tree);
  // Disconnecting the root asserts.
  EXPECT_THROW(tree->DisconnectNode(tree->RootNode(), false, true), plat::EAssertionFailed);
}

TEST_F(StructureTest, ExpandAllAndCollapseAllReachEveryLevel) {
  TBaseLazyTree* tree = Tree();
  tree->OnInitNode = [](TBaseLazyTree* t, PLazyNode, PLazyNode node, TLazyNodeInitStates& states) {
    // Levels 0 and 1 get children, three each.
    if (t->NodeLevel(node) < 2) states |= ivsHasChildren;
  };
  tree->OnInitChildren = [](TBaseLazyTree*, PLazyNode, uint32_t& count) { count = 3; };
  tree->SetRootNodeCount(2);
  tree->ExpandAll();
  // 2 roots, 6 at level 1, 18 at level 2: 26 in all.
  EXPECT_EQ(tree->VisibleCount(), 2u + 6 + 18);
  EXPECT_EQ(tree->TotalCount(), 26u);
  ExpectConsistent(*tree);
  // Collapsing the first root hides its 3 + 9 descendants, leaving 26 - 12 = 14 visible.
  tree->CollapseAll(tree->FirstNodeRaw());
  EXPECT_EQ(tree->VisibleCount(), 2u + 3 + 9);
  for (PLazyNode n = tree->FirstNodeRaw()->FirstChild; n; n = n->NextSibling) EXPECT_FALSE(n->Has(vsExpanded));
  ExpectConsistent(*tree);
  tree->CollapseAll();
  EXPECT_EQ(tree->VisibleCount(), 2u);
  // Neither expansion state is left set after CollapseAll.
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsCollapsing));
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsExpanding));
  ExpectConsistent(*tree);
}

TEST_F(StructureTest, DeletingWhileIteratingAsserts) {
  TBaseLazyTree* tree = Tree();
  tree->SetRootNodeCount(2);
  // tsIterating is set by hand to simulate a running iteration.
  tree->DoStateChange({TLazyTreeState::tsIterating});
  EXPECT_THROW(tree->RemoveNode(tree->FirstNodeRaw()), plat::EAssertionFailed);
  EXPECT_THROW(tree->RemoveChildren(tree->RootNode()), plat::EAssertionFailed);
  // Once the state is cleared, both refused removals leave the nodes in place.
  tree->DoStateChange({}, {TLazyTreeState::tsIterating});
  EXPECT_EQ(tree->RootNodeCount(), 2u);
}

TEST_F(StructureTest, ResettingANodeForgetsItsChildrenAndInitialisation) {
  TBaseLazyTree* tree = Tree();
  int resets = 0;
  tree->OnResetNode = [&](TBaseLazyTree*, PLazyNode) { ++resets; };
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNode();
  tree->SetChildCount(node, 3);
  tree->ToggleExpansion(node);
  // Reset calls OnResetNode once and drops the children along with the initialised, expanded and
  // has-children flags.
  tree->ResetNodeContent(node);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(node->ChildCount, 0u);
  EXPECT_FALSE(node->Has(vsInitialized | vsExpanded | vsHasChildren));
  EXPECT_EQ(tree->VisibleCount(), 1u);
  ExpectConsistent(*tree);
}

// Random changes on a tree of a few hundred nodes, each followed by a full
// recount of every aggregate.
TEST_F(StructureTest, RandomChangesKeepEveryAggregateExact) {
  TBaseLazyTree* tree = Tree();
  tree->SetNodeDataSize(4);
  // A fixed seed makes each run repeat the same changes; SCOPED_TRACE names the failing step.
  std::mt19937 random(20261212);
  // Walks target steps from the first node, so any node can be picked; it returns null only for an
  // empty tree.
  const auto pick = [&](TBaseLazyTree* t) -> PLazyNode {
    const uint32_t total = t->TotalCount();
    if (total == 0) return nullptr;
    uint32_t target = random() % total;
    PLazyNode n = t->FirstNodeRaw();
    while (target-- > 0) n = t->NextNodeRaw(n);
    return n;
  };
  tree->SetRootNodeCount(20);
  for (int step = 0; step < 400; ++step) {
    SCOPED_TRACE(step);
    PLazyNode node = pick(tree);
    switch (random() % 6) {
      // A null node here means the root.
      case 0: tree->SetChildCount(node, random() % 5); break;
      case 1: tree->AddChildNode(random() % 2 ? node : nullptr); break;
      case 2: tree->RemoveNode(node); break;
      case 3:
        // ToggleExpansion asserts on null, hence the guard.
        if (node) tree->ToggleExpansion(node);
        break;
      case 4:
        // Only nodes below top level are moved, and the target may be neither the node itself nor
        // inside its subtree.
        if (node && node->Parent != tree->RootNode()) {
          PLazyNode target = pick(tree);
          if (target && target != node && !tree->HasAsAncestor(target, node)) {
            tree->DisconnectNode(node, false, true);
            // Picks one of the attach modes with values 1 to 4.
            tree->ConnectNode(node, target, static_cast<TLTNodeAttachMode>(1 + random() % 4));
          }
        }
        break;
      case 5: tree->SetNodeHeight(node, 10 + random() % 30); break;
    }
    // Refilling keeps the tree from running empty.
    if (tree->TotalCount() < 5) tree->SetRootNodeCount(tree->RootNodeCount() + 10);
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent(*tree));
    // Stops at the first failing step.
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace lazytree
