// The node record and its storage: where the owner block lies, the data size
// and its rebuild, the aggregates up the parent chain and the per-node queries.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Exceptions.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::ExpectConsistent;

// Reserves an internal area as the string tree does.
class ReservingTree : public TBaseLazyTree {
 public:
  // Reserved in the constructor, before any node exists, as ReserveInternalData requires.
  explicit ReservingTree(plat::TComponent* owner) : TBaseLazyTree(owner) { offset = ReserveInternalData(3); }
  uint32_t offset;
  using TBaseLazyTree::ReserveInternalData;
};

class NodeStorageTest : public test::TreeTest {};

// The first reservation starts right after the node header. Its 3 bytes round up to 4, so the
// 16-byte owner block begins at header + 4. Null and the root have no owner block.
TEST_F(NodeStorageTest, TheOwnerBlockFollowsTheHeaderAndTheInternalAreas) {
  auto* tree = MakeTree<ReservingTree>();
  EXPECT_EQ(tree->offset, sizeof(TLazyNode));
  EXPECT_EQ(tree->TotalInternalDataSize(), 4u);  // rounded up to 4
  tree->SetNodeDataSize(16);
  tree->SetRootNodeCount(2);
  PLazyNode node = tree->FirstNodeRaw();
  EXPECT_EQ(tree->NodeUserData(node), reinterpret_cast<uint8_t*>(node) + sizeof(TLazyNode) + 4);
  EXPECT_EQ(tree->NodeUserData(nullptr), nullptr);
  EXPECT_EQ(tree->NodeUserData(tree->RootNode()), nullptr);
  // The block starts zero-filled.
  const auto* bytes = static_cast<const uint8_t*>(tree->NodeUserData(node));
  EXPECT_TRUE(std::all_of(bytes, bytes + 16, [](uint8_t b) { return b == 0; }));
  // The root's Parent holds the tree, so TreeOfNode works from the root as well as from a child.
  EXPECT_EQ(TreeOfNode(node), tree);
  EXPECT_EQ(TreeOfNode(tree->RootNode()), tree);
}

// The failure is an EAssertionFailed whose message holds the rule's text and "LazyTrees".
TEST_F(NodeStorageTest, ReservingInternalDataAfterANodeExistsAsserts) {
  auto* tree = MakeTree<ReservingTree>();
  tree->SetRootNodeCount(1);
  try {
    tree->ReserveInternalData(4);
    FAIL() << "no assertion";
  } catch (const plat::EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("Internal data allocation must be done before any node is created."),
              std::string::npos);
    EXPECT_NE(e.Message().find("LazyTrees"), std::string::npos);
  }
}

// A data size of 0 leaves no owner block, so asking for one asserts.
TEST_F(NodeStorageTest, OwnerDataWithoutASizeAsserts) {
  auto* tree = MakeTree();
  tree->SetNodeDataSize(0);
  tree->SetRootNodeCount(1);
  EXPECT_THROW(tree->NodeUserData(tree->FirstNodeRaw()), plat::EAssertionFailed);
}

// -1 means not yet asked. The first allocation asks OnGetNodeDataSize with 0 as the start value,
// and five top-level nodes still make a single call.
TEST_F(NodeStorageTest, TheDataSizeIsAskedOnceWhenTheFirstNodeIsMade) {
  auto* tree = MakeTree();
  int asked = 0;
  tree->OnGetNodeDataSize = [&](TBaseLazyTree*, int32_t& size) {
    ++asked;
    EXPECT_EQ(size, 0);
    size = 12;
  };
  EXPECT_EQ(tree->NodeDataSize(), -1);
  tree->SetRootNodeCount(5);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(tree->NodeDataSize(), 12);
}

// -5 is stored as -1, and setting the same size again does nothing. A new size clears the tree and
// rebuilds all 3 top-level nodes uninitialised. Only the initialised first node and the preset one
// added last reach OnFreeNode, last first; the untouched middle node does not.
TEST_F(NodeStorageTest, ANewDataSizeRebuildsTheTopLevelAndFreesOnlyInitialisedOrPresetNodes) {
  auto* tree = MakeTree();
  tree->SetNodeDataSize(-5);
  EXPECT_EQ(tree->NodeDataSize(), -1);
  tree->SetNodeDataSize(8);
  tree->SetRootNodeCount(2);
  tree->AddChildNode(nullptr, uintptr_t{0x1234});
  std::vector<PLazyNode> freed;
  tree->OnFreeNode = [&](TBaseLazyTree*, PLazyNode node) { freed.push_back(node); };
  PLazyNode first = tree->FirstNode();  // initialises the first
  PLazyNode preset = tree->RootNode()->LastChild;
  tree->SetNodeDataSize(8);  // unchanged: nothing happens
  EXPECT_TRUE(freed.empty());

  tree->SetNodeDataSize(32);
  EXPECT_EQ(freed, (std::vector<PLazyNode>{preset, first}));  // deleted from the last
  EXPECT_EQ(tree->RootNodeCount(), 3u);
  for (PLazyNode n = tree->FirstNodeRaw(); n; n = n->NextSibling) EXPECT_FALSE(n->Has(vsInitialized));
  ExpectConsistent(*tree);
}

// With the default height 18, the collapsed parent totals only its own 18. The root totals 54: 18
// for itself plus two rows. Expanding adds 3 × 18, and raising one child to 30 adds 12 to both,
// giving the root 18 × 6 + 12 = 120.
TEST_F(NodeStorageTest, HeightsCountOnlyWhereTheParentIsExpanded) {
  auto* tree = MakeTree();
  tree->SetRootNodeCount(2);
  PLazyNode parent = tree->FirstNodeRaw();
  tree->SetChildCount(parent, 3);
  EXPECT_EQ(parent->TotalHeight, 18u);  // collapsed: own height only
  EXPECT_EQ(tree->RootNode()->TotalHeight, 18u * 3);
  EXPECT_EQ(tree->VisibleCount(), 2u);
  tree->ToggleExpansion(parent);
  EXPECT_EQ(parent->TotalHeight, 18u * 4);
  EXPECT_EQ(tree->VisibleCount(), 5u);
  tree->SetNodeHeight(parent->FirstChild, 30);
  EXPECT_EQ(parent->TotalHeight, 18u * 4 + 12);
  EXPECT_EQ(tree->RootNode()->TotalHeight, 18u * 6 + 12);
  ExpectConsistent(*tree);
  tree->ToggleExpansion(parent);
  EXPECT_EQ(parent->TotalHeight, 18u);
  EXPECT_EQ(tree->VisibleCount(), 2u);
  ExpectConsistent(*tree);
}

// The handler sees the default 18 and returns 40. The second GetNodeHeight finds vsHeightMeasured
// and asks no more, so the root total becomes 18 + 40 + 18.
TEST_F(NodeStorageTest, AVariableHeightIsMeasuredOncePerNode) {
  auto* tree = MakeTree();
  TLTMiscOptions misc = tree->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toVariableNodeHeight);
  tree->TreeOptions().SetMiscOptions(misc);
  tree->SetRootNodeCount(2);
  int measured = 0;
  tree->OnMeasureItem = [&](TBaseLazyTree*, plat::TCanvas&, PLazyNode node, int& height) {
    ++measured;
    EXPECT_EQ(height, 18);
    height = 40;
  };
  PLazyNode node = tree->FirstNodeRaw();
  EXPECT_EQ(tree->GetNodeHeight(node), 40);
  EXPECT_EQ(tree->GetNodeHeight(node), 40);
  EXPECT_EQ(measured, 1);
  EXPECT_TRUE(node->Has(vsInitialized | vsHeightMeasured));
  EXPECT_EQ(tree->RootNode()->TotalHeight, 18u + 40 + 18);
  EXPECT_EQ(tree->GetNodeHeight(nullptr), 0);
  EXPECT_EQ(tree->GetNodeHeight(tree->RootNode()), 0);
}

// Levels count from 0 at the top, the root is no ancestor, and visibility needs every ancestor
// expanded. While child is collapsed the grandchild stays hidden, so VisibleParent gives top.
TEST_F(NodeStorageTest, TheNodeQueriesFollowTheParentChain) {
  auto* tree = MakeTree();
  tree->SetRootNodeCount(2);
  PLazyNode top = tree->FirstNodeRaw();
  tree->SetChildCount(top, 2);
  PLazyNode child = top->FirstChild;
  tree->SetChildCount(child, 1);
  PLazyNode grandchild = child->FirstChild;

  EXPECT_EQ(tree->NodeLevel(nullptr), 0u);
  EXPECT_EQ(tree->NodeLevel(top), 0u);
  EXPECT_EQ(tree->NodeLevel(grandchild), 2u);
  EXPECT_EQ(tree->LevelDifference(top, grandchild), 2);
  EXPECT_EQ(tree->LevelDifference(grandchild, top), -2);
  EXPECT_THROW(tree->LevelDifference(nullptr, top), plat::EAssertionFailed);
  EXPECT_TRUE(tree->HasAsAncestor(grandchild, top));
  EXPECT_FALSE(tree->HasAsAncestor(top, grandchild));
  EXPECT_FALSE(tree->HasAsAncestor(top, top));
  EXPECT_FALSE(tree->HasAsAncestor(grandchild, tree->RootNode()));

  EXPECT_FALSE(tree->IsFullyVisible(child));
  EXPECT_EQ(tree->VisibleParent(grandchild), tree->RootNode());
  tree->ToggleExpansion(top);
  EXPECT_TRUE(tree->IsFullyVisible(child));
  EXPECT_FALSE(tree->IsFullyVisible(grandchild));
  EXPECT_EQ(tree->VisibleParent(grandchild), top);
  EXPECT_EQ(tree->CountVisibleChildren(top), 2u);
  tree->ToggleExpansion(child);
  EXPECT_EQ(tree->CountVisibleChildren(top), 3u);
  EXPECT_THROW(tree->IsFullyVisible(nullptr), plat::EAssertionFailed);
  EXPECT_THROW(tree->AncestorsExpandedAndVisible(tree->RootNode()), plat::EAssertionFailed);

  // A hidden child takes no row and is never a first or last shown child.
  top->LastChild->Exclude(vsVisible);
  EXPECT_TRUE(tree->IsFirstShownChild(top, child));
  EXPECT_TRUE(tree->IsLastShownChild(top, child));
  EXPECT_FALSE(tree->HasVisibleNextSibling(child));
  top->LastChild->Include(vsVisible);
  EXPECT_TRUE(tree->HasVisibleNextSibling(child));
}

}  // namespace
}  // namespace lazytree
