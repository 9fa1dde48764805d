// TBaseLazyTree: node allocation and freeing, the hidden root, the owner
// data block, the aggregates kept up the parent chain and the small per-node
// queries built on them.
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/Assert.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

// Rounds up to a multiple of 4: 3 becomes 4, 4 stays 4 and 5 becomes 8.
constexpr uint32_t RoundUpTo4(uint32_t size) { return (size + 3u) & ~3u; }

}  // namespace

// Climbs parents to the root, whose Parent field holds the tree pointer stored by PrepareRootNode.
TBaseLazyTree* TreeOfNode(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  while (!node->IsRoot()) node = node->Parent;
  return reinterpret_cast<TBaseLazyTree*>(node->Parent);
}

// Allocates the root on first use, or resizes it for a larger internal area. Only the bytes added
// beyond the old internal size are zeroed, since realloc leaves them undefined, so data already
// reserved keeps its value. TotalCount and TotalHeight are seeded only while still zero, so a
// resize keeps the aggregates.
void TBaseLazyTree::PrepareRootNode(uint32_t oldInternalSize) {
  const size_t newSize = sizeof(TLazyNode) + totalInternalDataSize_;
  if (!root_) {
    root_ = static_cast<PLazyNode>(std::calloc(1, newSize));
    if (!root_) throw std::bad_alloc();
  } else {
    auto* grown = static_cast<PLazyNode>(std::realloc(root_, newSize));
    if (!grown) throw std::bad_alloc();
    root_ = grown;
    if (newSize > sizeof(TLazyNode) + oldInternalSize) {
      std::memset(root_->Data() + oldInternalSize, 0, newSize - sizeof(TLazyNode) - oldInternalSize);
    }
  }
  // The root's Parent holds the tree, its siblings point to itself.
  root_->Parent = reinterpret_cast<PLazyNode>(this);
  root_->PrevSibling = root_;
  root_->NextSibling = root_;
  root_->States = vsInitialized | vsExpanded | vsHasChildren | vsVisible;
  root_->NodeHeight = static_cast<uint16_t>(defaultNodeHeight_);
  if (root_->TotalCount == 0) {
    root_->TotalCount = 1;
    root_->TotalHeight = defaultNodeHeight_;
  }
  root_->Align = 50;
}

// Returns the new area's offset from the node start, then grows the total by the rounded size.
// Reserving 3 and then 6 from empty gives offsets header + 0 and header + 4, and a total of 12.
// This must run before any node exists, because nodes are sized with the total at allocation time.
uint32_t TBaseLazyTree::ReserveInternalData(uint32_t size) {
  QV_ASSERT_IN(kTreeUnit, !root_ || root_->ChildCount == 0,
               "Internal data allocation must be done before any node is created.");
  const uint32_t offset = sizeof(TLazyNode) + totalInternalDataSize_;
  const uint32_t oldSize = totalInternalDataSize_;
  totalInternalDataSize_ += RoundUpTo4(size);
  PrepareRootNode(oldSize);
  return offset;
}

PLazyNode TBaseLazyTree::AllocateNode() {
  // The data size is asked once, on the first allocation; -1 means not yet asked, and a size of 0
  // or less gives no owner block.
  if (nodeDataSize_ == -1) nodeDataSize_ = DoGetNodeDataSize();
  const size_t ownerSize = nodeDataSize_ > 0 ? static_cast<size_t>(nodeDataSize_) : 0;
  // calloc zero-fills header, internal areas and owner block together.
  auto* node = static_cast<PLazyNode>(std::calloc(1, sizeof(TLazyNode) + totalInternalDataSize_ + ownerSize));
  if (!node) throw std::bad_alloc();
  // nodeGeneration_ grows on every allocation and every free.
  ++nodeGeneration_;
  node->TotalCount = 1;
  node->NodeHeight = static_cast<uint16_t>(defaultNodeHeight_);
  node->TotalHeight = node->NodeHeight;
  node->States = vsVisible;
  node->Align = 50;
  return node;
}

// Clears the tree's cached node pointers first, so none of them points at freed memory.
void TBaseLazyTree::FreeNode(PLazyNode node) {
  if (node == lastChangedNode_) lastChangedNode_ = nullptr;
  if (node == lastStructureChangeNode_) lastStructureChangeNode_ = nullptr;
  if (node == hotNode_) hotNode_ = nullptr;
  if (node == dropTargetNode_) dropTargetNode_ = nullptr;
  if (node == checkNode_) checkNode_ = nullptr;
  // An owner block that was never filled is never reported.
  if (node->Has(vsInitialized | vsUserDataPreset)) DoFreeNode(node);
  std::free(node);
  ++nodeGeneration_;
}

// The owner block lies after the header and all internal areas; null and the root give null.
void* TBaseLazyTree::NodeUserData(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, nodeDataSize_ > 0, "NodeDataSize not initialized.");
  if (!node || node == root_ || nodeDataSize_ <= 0) return nullptr;
  return node->Data() + totalInternalDataSize_;
}

// Values below -1 are stored as -1. Outside loading, a changed size frees all nodes and recreates
// as many fresh, uninitialised top-level nodes as before. Existing nodes were allocated with the
// old size.
void TBaseLazyTree::SetNodeDataSize(int32_t value) {
  if (value < -1) value = -1;
  if (value == nodeDataSize_) return;
  nodeDataSize_ = value;
  if (IsTreeLoading()) return;
  const uint32_t count = root_->ChildCount;
  Clear();
  SetRootNodeCount(count);
}

// During loading only the count is stored and tsNeedRootCountUpdate set. Otherwise SetChildCount
// on the root runs inside BeginUpdate/EndUpdate, with EndUpdate also run on an exception so the
// update count stays balanced.
void TBaseLazyTree::SetRootNodeCount(uint32_t value) {
  if (IsTreeLoading()) {
    // Applied when loading completes (Loaded).
    root_->ChildCount = value;
    DoStateChange({TLazyTreeState::tsNeedRootCountUpdate});
    return;
  }
  if (value == root_->ChildCount) return;
  BeginUpdate();
  try {
    StopCacheValidation();
    SetChildCount(nullptr, value);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// 0 means the default 18. Going from 18 to 20 moves the root's own height by 2 and its total by 2,
// e.g. 54 to 56. Repainting and scrolling happen only outside updates, with a window handle and
// when not loading.
void TBaseLazyTree::SetDefaultNodeHeight(uint32_t value) {
  if (value == 0) value = 18;
  if (value == defaultNodeHeight_) return;
  DoStateChange({TLazyTreeState::tsNeedScale});
  // Existing nodes keep their heights; only the root's own height follows.
  const int64_t difference = static_cast<int64_t>(value) - defaultNodeHeight_;
  root_->TotalHeight = static_cast<uint32_t>(root_->TotalHeight + difference);
  root_->NodeHeight = static_cast<uint16_t>(value);
  defaultNodeHeight_ = value;
  InvalidatePositionCache();
  if (updateCount_ == 0 && HandleAllocated() && !IsTreeLoading()) {
    ValidatePositionCache();
    UpdateScrollBars(true);
    ScrollNodeIntoView(focusedNode_, Has(TLTSelectionOption::toCenterScrollIntoView), true);
    Invalidate();
  }
}

// Adds the change to the node and to each ancestor up to and including the root. With relative
// false, value is the new total and the delta is taken from the node; a zero delta does nothing.
void TBaseLazyTree::PropagateTotalCount(PLazyNode node, int64_t value, bool relative) {
  const int64_t delta = relative ? value : value - node->TotalCount;
  if (delta == 0) return;
  // The climb ends after the root, whose Parent is the tree.
  for (PLazyNode n = node;; n = n->Parent) {
    n->TotalCount = static_cast<uint32_t>(n->TotalCount + delta);
    if (n == root_) break;
  }
}

// Like PropagateTotalCount, but the climb also stops at a hidden node or at one whose parent is
// collapsed: that node is updated, the levels above it are not.
void TBaseLazyTree::PropagateTotalHeight(PLazyNode node, int64_t value, bool relative) {
  const int64_t delta = relative ? value : value - node->TotalHeight;
  if (delta == 0) return;
  PLazyNode n = node;
  for (;;) {
    n->TotalHeight = static_cast<uint32_t>(n->TotalHeight + delta);
    // A hidden node, or a collapsed parent, does not count in the heights above.
    if (!n->Has(vsVisible) || n == root_ || !n->Parent || !n->Parent->Has(vsExpanded)) break;
    n = n->Parent;
  }
}

// Each total is added on top of its current value, bottom up, so counts must start at their own 1
// as AllocateNode sets them.
void TBaseLazyTree::RecomputeTotalCount(PLazyNode node) {
  for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
    RecomputeTotalCount(child);
    node->TotalCount += child->TotalCount;
  }
}

// As for counts, but a child's height is added only if the child is visible and the node is
// expanded.
void TBaseLazyTree::RecomputeTotalHeight(PLazyNode node) {
  for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
    RecomputeTotalHeight(child);
    if (node->Has(vsExpanded) && child->Has(vsVisible)) node->TotalHeight += child->TotalHeight;
  }
}

// Null and the root count 0. With variable heights the node is initialised and measured on first
// use, and later calls return the stored height.
int TBaseLazyTree::GetNodeHeight(PLazyNode node) {
  if (!node || node == root_) return 0;
  if (Has(TLTMiscOption::toVariableNodeHeight)) {
    if (!node->Has(vsInitialized)) InitializeNode(node);
    if (!node->Has(vsHeightMeasured)) MeasureNodeHeight(Canvas(), node);
  }
  return node->NodeHeight;
}

// Does nothing for null, the root, an unchanged height or a read-only tree. The difference goes up
// the parent chain: 18 to 30 adds 12 to each total the climb reaches.
void TBaseLazyTree::SetNodeHeight(PLazyNode node, int height) {
  if (!node || node == root_ || height == node->NodeHeight || Has(TLTMiscOption::toReadOnly)) return;
  // The worker must not read heights while they change.
  StopCacheValidation();
  const int difference = height - node->NodeHeight;
  node->NodeHeight = static_cast<uint16_t>(height);
  PropagateTotalHeight(node, difference, true);
  // Only a node on screen invalidates the position cache and repaints from itself down.
  const bool shown = IsFullyVisible(node);
  if (shown) InvalidatePositionCache();
  if (updateCount_ != 0) return;
  // An interrupted validation is resumed even when no row moved.
  if (HasState(TLazyTreeState::tsValidationNeeded)) ValidatePositionCache();
  if (shown && HandleAllocated()) {
    InvalidateFromNode(node);
    UpdateScrollBars(true);
  }
}

// vsHeightMeasured is set before DoMeasureItem, so a call made while measuring does not measure
// again. DoMeasureItem starts from the current height, and SetNodeHeight runs only when the result
// differs.
void TBaseLazyTree::MeasureNodeHeight(plat::TCanvas& canvas, PLazyNode node) {
  if (node->Has(vsHeightMeasured)) return;
  node->Include(vsHeightMeasured);
  const int measured = DoMeasureItem(canvas, node, node->NodeHeight);
  if (measured != node->NodeHeight) SetNodeHeight(node, measured);
}

// Null stands for the root. An uninitialised node is initialised first so its visible flag is
// settled.
bool TBaseLazyTree::IsNodeVisible(PLazyNode node) {
  if (!node) node = root_;
  if (!node->Has(vsInitialized)) InitializeNode(node);
  return node->Has(vsVisible);
}

// The root needs only its own flag; any other node also needs every ancestor below the root
// expanded and visible.
bool TBaseLazyTree::IsFullyVisible(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Invalid parameter.");
  if (!node->Has(vsVisible)) return false;
  return node == root_ || AncestorsExpandedAndVisible(node);
}

bool TBaseLazyTree::AncestorsExpandedAndVisible(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != nullptr && node != root_, "Invalid parameters.");
  for (PLazyNode n = node->Parent; n != root_; n = n->Parent) {
    if (!n->Has(vsExpanded) || !n->Has(vsVisible)) return false;
  }
  return true;
}

// Returns the nearest ancestor that is expanded and fully visible, skipping collapsed ones, or the
// root when there is none.
PLazyNode TBaseLazyTree::VisibleParent(PLazyNode node) const {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  for (PLazyNode n = node->Parent; n != root_; n = n->Parent) {
    if (n->Has(vsExpanded) && IsFullyVisible(n)) return n;
  }
  return root_;
}

// False when either node is null or both are the same; the root never counts as an ancestor.
bool TBaseLazyTree::HasAsAncestor(PLazyNode node, PLazyNode candidate) const {
  if (!node || !candidate || node == candidate) return false;
  for (PLazyNode n = node->Parent; n && n != root_; n = n->Parent) {
    if (n == candidate) return true;
  }
  return false;
}

// Top-level nodes are level 0; null and the root also give 0.
uint32_t TBaseLazyTree::NodeLevel(PLazyNode node) const {
  uint32_t level = 0;
  if (!node || node == root_) return 0;
  for (PLazyNode n = node->Parent; n != root_; n = n->Parent) ++level;
  return level;
}

// Positive when node2 is deeper: a top-level node and its grandchild give 2, the reverse -2. The
// loop stops only at the root.
int TBaseLazyTree::LevelDifference(PLazyNode node1, PLazyNode node2) const {
  QV_ASSERT_IN(kTreeUnit, node1 != nullptr && node2 != nullptr, "Both nodes must be Assigned.");
  const auto depth = [this](PLazyNode n) {
    int level = 0;
    for (; n != root_; n = n->Parent) ++level;
    return level;
  };
  return depth(node2) - depth(node1);
}

// Counts the rows shown under node: each visible child plus, recursively, its own shown rows. A
// collapsed node has none, and a hidden child hides its subtree.
uint32_t TBaseLazyTree::CountVisibleChildren(PLazyNode node) const {
  if (!node->Has(vsExpanded)) return 0;
  uint32_t count = 0;
  for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
    if (child->Has(vsVisible)) count += 1 + CountVisibleChildren(child);
  }
  return count;
}

bool TBaseLazyTree::HasVisibleNextSibling(PLazyNode node) const {
  for (PLazyNode n = node->NextSibling; n; n = n->NextSibling) {
    if (n->Has(vsVisible)) return true;
  }
  return false;
}

// Hidden children are skipped; with no visible child first ends as null, which matches only a null
// node.
bool TBaseLazyTree::IsFirstShownChild(PLazyNode parent, PLazyNode node) const {
  PLazyNode first = parent->FirstChild;
  while (first && !first->Has(vsVisible)) first = first->NextSibling;
  return first == node;
}

bool TBaseLazyTree::IsLastShownChild(PLazyNode parent, PLazyNode node) const {
  PLazyNode last = parent->LastChild;
  while (last && !last->Has(vsVisible)) last = last->PrevSibling;
  return last == node;
}

// Null, the root and an unchanged value do nothing; otherwise the flag is switched and the row
// repainted.
void TBaseLazyTree::SetNodeDisabled(PLazyNode node, bool value) {
  if (!node || node == root_ || node->Has(vsDisabled) == value) return;
  if (value) {
    node->Include(vsDisabled);
  } else {
    node->Exclude(vsDisabled);
  }
  InvalidateNode(node);
}

}  // namespace lazytree
