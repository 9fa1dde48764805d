// TBaseLazyTree: walking the nodes in tree order (depth first, pre-order) and
// in visible order. The initialising members let the owner create nodes on
// the way; the raw ones never call the owner and serve painting, the cache
// builder and deletion.
#include "platform/core/Assert.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

// Assert text shared by the visible-order walkers, which accept null but not the hidden root
// itself.
constexpr char kNotRoot[] = "Node must not be the hidden root node.";

}  // namespace

// The node after `node`'s subtree in tree order: its next sibling, else the
// next sibling of the nearest ancestor that has one.
static PLazyNode AfterSubtree(PLazyNode node, PLazyNode root) {
  // Climbs one level per round and stops at `root`, so a node that is last in tree order yields
  // null, and passing `root` itself gives null at once. Example: with A(A1, A2) and B, A2 has no
  // next sibling, so the loop climbs to A and returns B.
  while (node != root) {
    if (node->NextSibling) return node->NextSibling;
    node = node->Parent;
  }
  return nullptr;
}

// Only the first top-level node is initialised here. The root's children are not created, so a
// root without child nodes yet gives null.
PLazyNode TBaseLazyTree::FirstNode() {
  PLazyNode result = root_->FirstChild;
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

// Null stands for the hidden root. The node is initialised before vsHasChildren is read. Its
// children are created when it has that flag but a child count of 0. The chosen end child is then
// initialised too, so the caller never gets an uninitialised node.
PLazyNode TBaseLazyTree::ChildAtEnd(PLazyNode node, bool last) {
  if (!node) node = root_;
  if (!node->Has(vsInitialized)) InitializeNode(node);
  if (!node->Has(vsHasChildren)) return nullptr;
  if (node->ChildCount == 0) InitializeChildren(node);
  PLazyNode result = last ? node->LastChild : node->FirstChild;
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

PLazyNode TBaseLazyTree::FirstChildNode(PLazyNode node) { return ChildAtEnd(node, false); }

PLazyNode TBaseLazyTree::LastChildNode(PLazyNode node) { return ChildAtEnd(node, true); }

// Reads the existing last child only: nothing is created or initialised, and null again stands for
// the root.
PLazyNode TBaseLazyTree::LastChildNodeRaw(PLazyNode node) const { return (node ? node : root_)->LastChild; }

// Descends through last children, creating and initialising each level. The result is the last
// node of `node`'s subtree in tree order, or null when `node` has no children. Example: for A(A1)
// and B(B1, B2) with a null argument, the walk goes root, B, B2 and returns B2.
PLazyNode TBaseLazyTree::LastNode(PLazyNode node) {
  if (!node) node = root_;
  PLazyNode current = node;
  while (PLazyNode child = LastChildNode(current)) current = child;
  return current == node ? nullptr : current;
}

// Same descent over the nodes that already exist; uncreated children are not looked at.
PLazyNode TBaseLazyTree::LastNodeRaw(PLazyNode node) const {
  if (!node) node = root_;
  PLazyNode current = node;
  while (current->LastChild) current = current->LastChild;
  return current == node ? nullptr : current;
}

// Creating the children first means a node whose children are still uncreated leads into them
// instead of to its sibling. The result is initialised before it is returned.
PLazyNode TBaseLazyTree::NextNode(PLazyNode node) {
  if (!node) return nullptr;
  if (node == root_) return FirstNode();
  if (node->Has(vsHasChildren) && node->ChildCount == 0) InitializeChildren(node);
  PLazyNode result = node->FirstChild ? node->FirstChild : AfterSubtree(node, root_);
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

// Works over existing nodes only, so a node whose children are not created yet is followed by its
// next sibling or by an ancestor's next sibling.
PLazyNode TBaseLazyTree::NextNodeRaw(PLazyNode node) const {
  if (!node) return nullptr;
  if (node == root_) return root_->FirstChild;
  return node->FirstChild ? node->FirstChild : AfterSubtree(node, root_);
}

// The tree-order predecessor is the deepest last descendant of the previous sibling, or else the
// parent, which is null for a top-level node. The loop initialises each level and creates its
// children on the way down, so the descent reaches the real deepest node.
PLazyNode TBaseLazyTree::PreviousNode(PLazyNode node) {
  if (!node || node == root_) return nullptr;
  PLazyNode result = node->PrevSibling;
  if (!result) {
    result = node->Parent == root_ ? nullptr : node->Parent;
  } else {
    for (;;) {
      if (!result->Has(vsInitialized)) InitializeNode(result);
      if (result->Has(vsHasChildren) && result->ChildCount == 0) InitializeChildren(result);
      if (!result->LastChild) break;
      result = result->LastChild;
    }
  }
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

// Same predecessor over existing nodes; nothing is initialised.
PLazyNode TBaseLazyTree::PreviousNodeRaw(PLazyNode node) const {
  if (!node || node == root_) return nullptr;
  PLazyNode result = node->PrevSibling;
  if (!result) return node->Parent == root_ ? nullptr : node->Parent;
  while (result->LastChild) result = result->LastChild;
  return result;
}

// Null and the hidden root have no siblings. The sibling found is initialised before it is
// returned.
PLazyNode TBaseLazyTree::NextSiblingNode(PLazyNode node) {
  if (!node || node == root_) return nullptr;
  PLazyNode result = node->NextSibling;
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

PLazyNode TBaseLazyTree::PreviousSiblingNode(PLazyNode node) {
  if (!node || node == root_) return nullptr;
  PLazyNode result = node->PrevSibling;
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

// Each sibling passed is initialised through NextSiblingNode before its vsVisible flag is read.
// The result is null when no later sibling is visible.
PLazyNode TBaseLazyTree::NextVisibleSiblingNode(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr && node != root_, "Invalid parameter.");
  PLazyNode result = node;
  do {
    result = NextSiblingNode(result);
  } while (result && !result->Has(vsVisible));
  return result;
}

PLazyNode TBaseLazyTree::PreviousVisibleSiblingNode(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr && node != root_, "Invalid parameter.");
  PLazyNode result = node;
  do {
    result = PreviousSiblingNode(result);
  } while (result && !result->Has(vsVisible));
  return result;
}

// Reads the flags as they stand, without initialising the siblings it passes.
PLazyNode TBaseLazyTree::PreviousVisibleSiblingNodeRaw(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != nullptr && node != root_, "Invalid parameter.");
  PLazyNode result = node->PrevSibling;
  while (result && !result->Has(vsVisible)) result = result->PrevSibling;
  return result;
}

// Only the top-level nodes need checking, since the first visible top-level node comes before any
// other visible node. Each is initialised before its visibility is read.
PLazyNode TBaseLazyTree::FirstVisibleNode() {
  for (PLazyNode node = root_->FirstChild; node; node = node->NextSibling) {
    if (!node->Has(vsInitialized)) InitializeNode(node);
    if (node->Has(vsVisible)) return node;
  }
  return nullptr;
}

PLazyNode TBaseLazyTree::FirstVisibleNodeRaw() const {
  PLazyNode node = root_->FirstChild;
  while (node && !node->Has(vsVisible)) node = node->NextSibling;
  return node;
}

// Creates the children when needed and returns the first one with vsVisible. Unlike
// LastVisibleChildNode, it does not check whether `node` is expanded.
PLazyNode TBaseLazyTree::FirstVisibleChildNode(PLazyNode node) {
  PLazyNode result = FirstChildNode(node);
  while (result && !result->Has(vsVisible)) result = NextSiblingNode(result);
  return result;
}

PLazyNode TBaseLazyTree::LastVisibleChildNode(PLazyNode node) {
  if (!node) node = root_;
  // No child is shown below a node that is not fully visible or not expanded, so null is returned;
  // this is what ends the descent of LastVisibleNode. The root needs neither condition.
  if (node != root_ && !(IsFullyVisible(node) && node->Has(vsExpanded))) return nullptr;
  PLazyNode result = LastChildNode(node);
  while (result && !result->Has(vsVisible)) result = PreviousSiblingNode(result);
  return result;
}

PLazyNode TBaseLazyTree::LastVisibleChildNodeRaw(PLazyNode node) const {
  if (!node) node = root_;
  if (node != root_ && !(IsFullyVisible(node) && node->Has(vsExpanded))) return nullptr;
  PLazyNode result = node->LastChild;
  while (result && !result->Has(vsVisible)) result = result->PrevSibling;
  return result;
}

// Follows the last visible child down through expanded nodes. A node without shown children yields
// itself; only the root yields null, when no top-level node is visible.
PLazyNode TBaseLazyTree::LastVisibleNode(PLazyNode node) {
  if (!node) node = root_;
  PLazyNode current = node;
  while (PLazyNode child = LastVisibleChildNode(current)) current = child;
  return current == root_ ? nullptr : current;
}

PLazyNode TBaseLazyTree::LastVisibleNodeRaw(PLazyNode node) const {
  if (!node) node = root_;
  PLazyNode current = node;
  while (PLazyNode child = LastVisibleChildNodeRaw(current)) current = child;
  return current == root_ ? nullptr : current;
}

PLazyNode TBaseLazyTree::NextVisibleNode(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != root_, kNotRoot);
  if (!node) return nullptr;
  // A node hidden under a collapsed or hidden ancestor starts the walk from VisibleParent instead.
  if (!IsFullyVisible(node)) node = VisibleParent(node);
  // Children are created only for an expanded node, since a collapsed node's children are not
  // shown.
  if (node->Has(vsHasChildren) && node->Has(vsExpanded) && node->ChildCount == 0) InitializeChildren(node);
  if (node->Has(vsExpanded) && node->FirstChild) {
    node = node->FirstChild;
    if (!node->Has(vsInitialized)) InitializeNode(node);
    if (node->Has(vsVisible)) return node;
  }
  // A hidden sibling becomes the current node, so its subtree is skipped and its own next sibling
  // is tried. At a last sibling the walk climbs, and reaching the root means there is no next
  // visible node. Example: for A(A1), hidden B and C, with A expanded, the walk from A1 climbs to
  // A, passes B and returns C.
  while (node != root_) {
    if (PLazyNode next = NextSiblingNode(node)) {
      if (next->Has(vsVisible)) return next;
      node = next;
    } else {
      node = node->Parent;
    }
  }
  return nullptr;
}

PLazyNode TBaseLazyTree::NextVisibleNodeRaw(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != root_, kNotRoot);
  if (!node) return nullptr;
  // Same walk without creating or initialising anything; children not yet created are not entered.
  if (!IsFullyVisible(node)) node = VisibleParent(node);
  if (node->Has(vsExpanded) && node->FirstChild) {
    node = node->FirstChild;
    if (node->Has(vsVisible)) return node;
  }
  while (node != root_) {
    if (PLazyNode next = node->NextSibling) {
      if (next->Has(vsVisible)) return next;
      node = next;
    } else {
      node = node->Parent;
    }
  }
  return nullptr;
}

PLazyNode TBaseLazyTree::PreviousVisibleNode(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != root_, kNotRoot);
  if (!node) return nullptr;
  PLazyNode result = nullptr;
  // For a hidden node, the previous visible node is the last one shown inside its visible
  // ancestor, or that ancestor itself. The root is passed as null so that LastVisibleNode walks
  // the whole tree, and a null result then stays null.
  if (!IsFullyVisible(node)) {
    PLazyNode parent = VisibleParent(node);
    if (parent == root_) parent = nullptr;
    result = LastVisibleNode(parent);
    if (!result) result = parent;
  } else {
    // For a shown node, the result is the last shown descendant of the nearest visible previous
    // sibling, or that sibling when it shows none. Without such a sibling the parent comes next,
    // which is null for a top-level node.
    PLazyNode sibling = PreviousSiblingNode(node);
    while (sibling && !sibling->Has(vsVisible)) sibling = PreviousSiblingNode(sibling);
    if (sibling) {
      result = LastVisibleNode(sibling);
      if (!result) result = sibling;
    } else {
      result = node->Parent == root_ ? nullptr : node->Parent;
    }
  }
  if (result && !result->Has(vsInitialized)) InitializeNode(result);
  return result;
}

PLazyNode TBaseLazyTree::PreviousVisibleNodeRaw(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != root_, kNotRoot);
  if (!node) return nullptr;
  // Same cases as PreviousVisibleNode, over existing nodes only and without initialising.
  if (!IsFullyVisible(node)) {
    PLazyNode parent = VisibleParent(node);
    if (parent == root_) parent = nullptr;
    PLazyNode result = LastVisibleNodeRaw(parent);
    return result ? result : parent;
  }
  PLazyNode sibling = node->PrevSibling;
  while (sibling && !sibling->Has(vsVisible)) sibling = sibling->PrevSibling;
  if (!sibling) return node->Parent == root_ ? nullptr : node->Parent;
  PLazyNode result = LastVisibleNodeRaw(sibling);
  return result ? result : sibling;
}

// Walks existing nodes only and never initialises, so it reports only nodes already set up; the
// result is null when there are none.
PLazyNode TBaseLazyTree::FirstInitializedNode() const {
  PLazyNode node = FirstNodeRaw();
  while (node && !node->Has(vsInitialized)) node = NextNodeRaw(node);
  return node;
}

PLazyNode TBaseLazyTree::NextInitializedNode(PLazyNode node) const {
  node = NextNodeRaw(node);
  while (node && !node->Has(vsInitialized)) node = NextNodeRaw(node);
  return node;
}

PLazyNode TBaseLazyTree::FirstSelectedNode() {
  // An empty selection_ ends the search at once. Otherwise the raw walk finds selected nodes
  // without creating any, and only the node found is initialised.
  if (selection_.empty()) return nullptr;
  PLazyNode node = FirstNodeRaw();
  while (node && !node->Has(vsSelected)) node = NextNodeRaw(node);
  if (node && !node->Has(vsInitialized)) InitializeNode(node);
  return node;
}

PLazyNode TBaseLazyTree::NextSelectedNode(PLazyNode node) {
  if (selection_.empty()) return nullptr;
  node = NextNodeRaw(node);
  while (node && !node->Has(vsSelected)) node = NextNodeRaw(node);
  if (node && !node->Has(vsInitialized)) InitializeNode(node);
  return node;
}

PLazyNode TBaseLazyTree::FirstClipboardNode() {
  // Clipboard marks count only while a copy or cut is pending; otherwise no node is reported.
  if (!HasState(TLazyTreeState::tsCopyPending) && !HasState(TLazyTreeState::tsCutPending)) return nullptr;
  PLazyNode node = FirstNodeRaw();
  while (node && !node->Has(vsInClipboard)) node = NextNodeRaw(node);
  if (node && !node->Has(vsInitialized)) InitializeNode(node);
  return node;
}

PLazyNode TBaseLazyTree::NextClipboardNode(PLazyNode node) {
  if (!HasState(TLazyTreeState::tsCopyPending) && !HasState(TLazyTreeState::tsCutPending)) return nullptr;
  node = NextNodeRaw(node);
  while (node && !node->Has(vsInClipboard)) node = NextNodeRaw(node);
  if (node && !node->Has(vsInitialized)) InitializeNode(node);
  return node;
}

// Returns a value below 0 when node1 comes first in tree order, above 0 when it comes later, and 0
// for the same node. An ancestor comes before its descendants, so a node1 that has node2 as an
// ancestor gives 1.
int TBaseLazyTree::ComparePosition(PLazyNode node1, PLazyNode node2) const {
  QV_ASSERT_IN(kTreeUnit, node1 != nullptr && node2 != nullptr, "Nodes must never be nil.");
  if (node1 == node2) return 0;
  if (HasAsAncestor(node1, node2)) return 1;
  if (HasAsAncestor(node2, node1)) return -1;
  uint32_t level1 = NodeLevel(node1);
  uint32_t level2 = NodeLevel(node2);
  // The deeper node is lifted to the other's level, then both climb together until they are
  // siblings, and their Index difference decides. Example: for A(A1, A2) and B(B1), comparing A2
  // with B1 climbs to A and B and gives 0 - 1 = -1.
  for (; level1 > level2; --level1) node1 = node1->Parent;
  for (; level2 > level1; --level2) node2 = node2->Parent;
  while (node1->Parent != node2->Parent) {
    node1 = node1->Parent;
    node2 = node2->Parent;
  }
  return static_cast<int>(node1->Index) - static_cast<int>(node2->Index);
}

namespace {

// The nodes with `state` in tree order; with `resolve` no node is listed
// together with one of its ancestors.
std::vector<PLazyNode> CollectInTreeOrder(PLazyNode root, TLazyNodeStates state, bool resolve, size_t expected) {
  // `expected` only reserves capacity; the vector still grows past it.
  std::vector<PLazyNode> result;
  result.reserve(expected);
  PLazyNode node = root->FirstChild;
  while (node) {
    if (node->Has(state)) {
      result.push_back(node);
      // With `resolve`, a matching node's subtree is skipped: of a selected A with a selected
      // child A1, only A is listed. Without it both are listed, A first.
      if (resolve) {
        node = AfterSubtree(node, root);
        continue;
      }
    }
    // Walks existing nodes only, so no node is created or initialised while collecting.
    node = node->FirstChild ? node->FirstChild : AfterSubtree(node, root);
  }
  return result;
}

}  // namespace

std::vector<PLazyNode> TBaseLazyTree::SortedSelection(bool resolve) const {
  return CollectInTreeOrder(root_, vsSelected, resolve, selection_.size());
}

std::vector<PLazyNode> TBaseLazyTree::SortedClipboardSet(bool resolve) const {
  // The 100 is only a capacity hint and does not limit how many nodes are returned.
  return CollectInTreeOrder(root_, vsInClipboard, resolve, 100);
}

}  // namespace lazytree
