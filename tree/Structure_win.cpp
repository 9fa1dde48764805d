// TBaseLazyTree: the operations that change the tree's shape. Each keeps the
// counts, heights and the visible count exact, keeps sibling indexes dense
// and reports structure changes to the owner. Every change of links, heights
// or expansion first stops a running cache validation, because the worker
// walks the same links.
#include <ole2.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Application.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeColumns.h"
#include "tree/TreeError.h"

namespace lazytree {


namespace {

// Clears a node state at the end of a scope, also when an event raises.
class TNodeStateScope {
 public:
  // Sets the given states on construction and clears them in the destructor. ToggleExpansion holds
  // vsToggling with it, so a toggle that is entered again for the same node returns at once until
  // the outer call ends.
  TNodeStateScope(PLazyNode node, TLazyNodeStates states) : node_(node), states_(states) { node_->Include(states_); }
  ~TNodeStateScope() { node_->Exclude(states_); }
  // Copying is deleted because each copy's destructor would clear the states, ending them while
  // the first scope still runs.
  TNodeStateScope(const TNodeStateScope&) = delete;
  TNodeStateScope& operator=(const TNodeStateScope&) = delete;

 private:
  PLazyNode node_;
  TLazyNodeStates states_;
};

// Renumbers the siblings from `first` on, starting at `index`.
void RenumberFrom(PLazyNode first, uint32_t index) {
  // Walks to the end of the sibling list. For example, a node inserted before the sibling with
  // index 2 among indexes 0..4 gets 2, and the old 2, 3 and 4 become 3, 4 and 5.
  for (PLazyNode n = first; n; n = n->NextSibling) n->Index = index++;
}

// Erases the strip a toggle animation step uncovered (client coordinates)
// as the paint will: in the tree colour (`background`) or, with header
// columns, column by column in each column's colour.
void EraseAnimationStrip(TBaseLazyTree& tree, HDC dc, const RECT& strip, HBRUSH background) {
  // Without header columns, one fill in the tree colour covers the whole strip.
  if (!tree.Header().UseColumns()) {
    FillRect(dc, &strip, background);
    return;
  }
  const TLazyTreeColumns& columns = tree.Header().Columns();
  RECT part = strip;
  // Starts at the column under the strip's left edge. The strip's top and bottom are kept for
  // every part, and only left and right change per column.
  TColumnIndex index = columns.ColumnAtPoint(plat::Point(strip.left, 0));
  // Ends when NextVisibleColumn returns a negative index or the next part would start at or beyond
  // the client width. Each part starts at the previous column's right edge.
  while (index >= 0 && part.left < tree.ClientWidth()) {
    const TLazyTreeColumn* column = columns.Column(index);
    int left = 0;
    int right = 0;
    columns.ColumnBounds(index, left, right);
    part.left = left;
    part.right = right;
    // A column with coParentColor uses the tree colour. Any other column gets a brush made from
    // its own colour for this part only.
    if (column->Has(TLTColumnOption::coParentColor)) {
      FillRect(dc, &part, background);
    } else {
      const plat::UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(column->Color()))));
      FillRect(dc, &part, brush.get());
    }
    part.left = right;
    index = columns.NextVisibleColumn(index);
  }
}

}  // namespace

void TBaseLazyTree::SetChildCount(PLazyNode node, uint32_t newCount) {
  // In read-only mode the call is silently ignored. A null node stands for the root.
  if (Has(TLTMiscOption::toReadOnly)) return;
  if (!node) node = root_;
  // A count of zero goes to RemoveChildren with resetHasChildren false, so vsHasChildren stays
  // set. An unchanged count returns before any notification.
  if (newCount == 0) {
    RemoveChildren(node, false);
    return;
  }
  if (newCount == node->ChildCount) return;
  StopCacheValidation();

  // Growth appends fresh nodes after the last child, and their indexes continue from
  // LastChild->Index + 1. A node with no children so far gains vsHasChildren. Shrinking, in the
  // other branch, removes LastChild one node at a time, and each RemoveNode settles the counts
  // itself.
  if (newCount > node->ChildCount) {
    const uint32_t added = newCount - node->ChildCount;
    uint32_t index = 0;
    if (node->LastChild) {
      index = node->LastChild->Index + 1;
    } else {
      node->Include(vsHasChildren);
    }
    node->Exclude(vsAllChildrenHidden | vsHeightMeasured);
    // Sums the new children's NodeHeight. They are leaves, so this is also the height their
    // subtrees add once the parent is expanded.
    uint64_t heightSum = 0;
    for (uint32_t i = 0; i < added; ++i) {
      PLazyNode child = AllocateNode();
      child->Index = index++;
      child->Parent = node;
      child->PrevSibling = node->LastChild;
      if (node->LastChild) {
        node->LastChild->NextSibling = child;
      } else {
        node->FirstChild = child;
      }
      node->LastChild = child;
      heightSum += child->NodeHeight;
      // Counted as we go, so that a failed allocation leaves the tree exact.
      ++node->ChildCount;
    }
    // The count goes back to its old value for the two propagation calls and is set to newCount
    // only after them. For example, growing from 3 to 5 adds indexes 3 and 4, and ChildCount goes
    // 3, 5, 3, 5.
    node->ChildCount -= added;
    // The height and the visible count change only when the node is expanded. The visible count
    // also needs the node itself to be fully visible. The total count changes either way.
    if (node->Has(vsExpanded)) {
      PropagateTotalHeight(node, static_cast<int64_t>(heightSum), true);
      if (IsFullyVisible(node)) visibleCount_ += added;
    }
    PropagateTotalCount(node, added, true);
    node->ChildCount = newCount;
    // Auto-sort runs only outside an update, and only when the header's sort column is at least
    // NoColumn.
    if (updateCount_ == 0 && Has(TLTAutoOption::toAutoSort) && header_->SortColumn() >= NoColumn) {
      SortChildren(node, header_->SortColumn(), header_->SortDirection(), true);
    }
    InvalidatePositionCache();
  } else {
    while (node->ChildCount > newCount) RemoveNode(node->LastChild, true);
  }

  // The position cache, scroll bars and repaint are refreshed here only when no update is open.
  if (updateCount_ == 0) {
    ValidatePositionCache();
    UpdateScrollBars(true);
    if (HandleAllocated()) Invalidate();
  }
  // The root is reported as nullptr.
  NotifyStructureChange(node == root_ ? nullptr : node, TChangeReason::crChildAdded);
}

PLazyNode TBaseLazyTree::AddChildNode(PLazyNode parent) {
  // Returns nullptr in read-only mode, before any edit is cancelled.
  if (Has(TLTMiscOption::toReadOnly)) return nullptr;
  CancelEditNode();
  if (!parent) parent = root_;
  // The parent is initialized before its count is raised, so its init event runs first and may
  // itself set children.
  if (!parent->Has(vsInitialized)) InitializeNode(parent);
  {
    // The guard is scoped so that it ends before the refresh below runs.
    TPrivateUpdate guard(*this);
    SetChildCount(parent, parent->ChildCount + 1);
    parent->Exclude(vsAllChildrenHidden);
  }
  // Taken before the sort below, so the result is the appended node even if sorting moves it.
  PLazyNode result = parent->LastChild;
  InvalidatePositionCache();
  if (updateCount_ == 0) {
    ValidatePositionCache();
    // The owner hears of the change here only when a structure change is pending.
    if (HasState(TLazyTreeState::tsStructureChangePending)) {
      NotifyStructureChange(parent == root_ ? nullptr : parent, TChangeReason::crChildAdded);
    }
    if (Has(TLTAutoOption::toAutoSort) && header_->SortColumn() >= NoColumn) {
      SortChildren(parent, header_->SortColumn(), header_->SortDirection(), true);
    }
    InvalidateFromNode(parent);
    UpdateScrollBars(true);
  }
  return result;
}

PLazyNode TBaseLazyTree::AddChildNode(PLazyNode parent, uintptr_t userValue) {
  PLazyNode result = AddChildNode(parent);
  if (!result) return nullptr;
  // The raw bytes of userValue are copied to the start of the node's user data. With an 8-byte
  // uintptr_t, a nodeDataSize_ of 4 raises kUserDataTooSmall.
  if (nodeDataSize_ < static_cast<int32_t>(sizeof(userValue))) RaiseTreeError(kUserDataTooSmall);
  std::memcpy(NodeUserData(result), &userValue, sizeof(userValue));
  // vsUserDataPreset marks that the user data was filled at creation.
  result->Include(vsUserDataPreset);
  return result;
}

void TBaseLazyTree::ConnectNode(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) {
  // amNoWhere returns before cache validation is stopped, so nothing is touched.
  if (mode == TLTNodeAttachMode::amNoWhere) return;
  StopCacheValidation();
  PLazyNode parent = nullptr;
  switch (mode) {
    case TLTNodeAttachMode::amInsertBefore:
      parent = destination->Parent;
      node->PrevSibling = destination->PrevSibling;
      node->NextSibling = destination;
      destination->PrevSibling = node;
      if (node->PrevSibling) {
        node->PrevSibling->NextSibling = node;
      } else {
        parent->FirstChild = node;
      }
      // The node takes the destination's index, and the destination and every later sibling move
      // up by one.
      RenumberFrom(node, destination->Index);
      break;
    case TLTNodeAttachMode::amInsertAfter:
      parent = destination->Parent;
      node->PrevSibling = destination;
      node->NextSibling = destination->NextSibling;
      destination->NextSibling = node;
      if (node->NextSibling) {
        node->NextSibling->PrevSibling = node;
      } else {
        parent->LastChild = node;
      }
      // The node takes the destination's index plus one, and the siblings after it follow on.
      RenumberFrom(node, destination->Index + 1);
      break;
    case TLTNodeAttachMode::amAddChildFirst:
      parent = destination;
      node->PrevSibling = nullptr;
      node->NextSibling = parent->FirstChild;
      if (parent->FirstChild) {
        parent->FirstChild->PrevSibling = node;
      } else {
        parent->LastChild = node;
      }
      parent->FirstChild = node;
      // The node becomes index 0, and every old child moves up by one.
      RenumberFrom(node, 0);
      break;
    case TLTNodeAttachMode::amAddChildLast:
      parent = destination;
      LinkAsLastChild(parent, node);
      break;
    case TLTNodeAttachMode::amNoWhere:
      return;
  }
  node->Parent = parent;
  parent->Include(vsHasChildren);
  ++parent->ChildCount;
  // The whole subtree's TotalCount moves to the new ancestors. Height is added only when the
  // parent is expanded and the node is visible.
  PropagateTotalCount(parent, node->TotalCount, true);
  if (parent->Has(vsExpanded) && node->Has(vsVisible)) PropagateTotalHeight(parent, node->TotalHeight, true);
  // Adds the node plus its visible descendants, for example 4 for a visible node with 3 visible
  // descendants.
  if (IsFullyVisible(node)) visibleCount_ += 1 + CountVisibleChildren(node);
  // Transient states from the node's earlier place are dropped.
  node->Exclude(vsChecking | vsInClipboard | vsDeleting | vsClearingChildren);
  // The root never carries vsAllChildrenHidden. A hidden node sets the flag only when it is the
  // parent's only child. Otherwise the flag stays as it was.
  if (parent != root_) {
    if (node->Has(vsVisible)) {
      parent->Exclude(vsAllChildrenHidden);
    } else if (parent->ChildCount == 1) {
      parent->Include(vsAllChildrenHidden);
    }
  }
}

void TBaseLazyTree::ClearFocusOnDisconnect(PLazyNode node, bool keepFocus) {
  // With keepFocus the focused node keeps the focus. The range anchor is reset either way.
  if (node == focusedNode_ && !keepFocus) {
    // The focus leaves without asking; the owner still hears of it.
    FocusNode(nullptr, false);
    // Reports the focus as it stands after the FocusNode call.
    DoFocusChange(focusedNode_, focusedColumn_);
  }
  if (node == rangeAnchor_) ResetRangeAnchor();
}

void TBaseLazyTree::DisconnectNode(PLazyNode node, bool keepFocus, bool reindex) {
  // Unlinks the node without freeing it. RemoveNode frees it afterwards, and ConnectNode can link
  // it in again.
  QV_ASSERT_IN(kTreeUnit, node != nullptr && node != root_, "Node must neither be nil nor the root node.");
  ClearFocusOnDisconnect(node, keepFocus);
  PLazyNode parent = node->Parent;
  // Inside a sweep of RemoveChildren the parent settles its counts at once.
  if (node->Has(vsDeleting)) return;
  StopCacheValidation();

  node->Exclude(vsChecking);
  // Both values are read before the decrement, because losing the last child clears the parent's
  // vsExpanded.
  const bool wasFullyVisible = IsFullyVisible(node);
  const bool parentWasExpanded = parent->Has(vsExpanded);
  --parent->ChildCount;
  // The root keeps vsExpanded even with no children left.
  if (parent->ChildCount == 0) {
    parent->Exclude(vsAllChildrenHidden | vsHasChildren);
    if (parent != root_) parent->Exclude(vsExpanded);
  }
  PropagateTotalCount(parent, -static_cast<int64_t>(node->TotalCount), true);
  if (parentWasExpanded && node->Has(vsVisible)) {
    PropagateTotalHeight(parent, -static_cast<int64_t>(node->TotalHeight), true);
  }
  // For example, a fully visible node with 3 visible descendants lowers visibleCount_ by 4.
  if (wasFullyVisible) visibleCount_ -= 1 + CountVisibleChildren(node);

  if (node->PrevSibling) {
    node->PrevSibling->NextSibling = node->NextSibling;
  } else {
    parent->FirstChild = node->NextSibling;
  }
  if (node->NextSibling) {
    node->NextSibling->PrevSibling = node->PrevSibling;
    // With reindex, the later siblings close the gap, so removing index 1 of 0..3 turns 2 and 3
    // into 1 and 2. Without it the gap stays, which RemoveSelectedNodes relies on between
    // removals.
    if (reindex) RenumberFrom(node->NextSibling, node->Index);
  } else {
    parent->LastChild = node->PrevSibling;
  }
  node->PrevSibling = nullptr;
  node->NextSibling = nullptr;

  // Decided after the unlink, so that the leaving node no longer counts.
  if (parent != root_ && !parent->Has(vsClearingChildren)) {
    // Inside an update the check is deferred through a state flag rather than done now.
    if (updateCount_ == 0) {
      DetermineHiddenChildrenFlag(parent);
    } else {
      DoStateChange({TLazyTreeState::tsUpdateHiddenChildrenNeeded});
    }
  }
}

void TBaseLazyTree::RemoveChildren(PLazyNode node, bool resetHasChildren) {
  // With no children, only the count and, if asked, vsHasChildren are reset. There is no
  // notification and no repaint.
  if (!node->FirstChild) {
    if (resetHasChildren) node->Exclude(vsHasChildren);
    node->ChildCount = 0;
    return;
  }
  // Read-only mode blocks removal except while the tree is being destroyed.
  if (Has(TLTMiscOption::toReadOnly) && !IsDestroying()) return;
  QV_ASSERT_IN(kTreeUnit, !HasState(TLazyTreeState::tsIterating),
               "Deleting nodes during tree iteration leads to invalid pointers.");
  // The offsets are kept so that a scroll caused by the removal can be told apart later: a changed
  // offset repaints everything.
  const int32_t oldX = offsetX_;
  const int32_t oldY = offsetY_;
  {
    TPrivateUpdate guard(*this);
    StopCacheValidation();
    // Children count toward visibleCount_ only when the node shows them. The root always does.
    const bool parentShows = node == root_ || (IsFullyVisible(node) && node->Has(vsExpanded));
    node->Include(vsClearingChildren);
    try {
      // Works from the last child back. Each child is marked vsDeleting, so its DisconnectNode
      // returns early, and this loop cuts the links itself. Each child's RemoveNode sees
      // vsClearingChildren and skips its own notification and refresh.
      for (PLazyNode child = node->LastChild; child;) {
        PLazyNode previous = child->PrevSibling;
        if (parentShows && child->Has(vsVisible)) --visibleCount_;
        child->Include(vsDeleting);
        if (previous) previous->NextSibling = nullptr;
        node->LastChild = previous;
        RemoveNode(child, true);
        child = previous;
      }
    } catch (...) {
      // The clearing state is removed before the exception goes on.
      node->Exclude(vsClearingChildren);
      throw;
    }
    node->Exclude(vsClearingChildren);
    if (resetHasChildren) node->Exclude(vsHasChildren);
    if (node != root_) node->Exclude(vsExpanded);
    node->ChildCount = 0;
    node->FirstChild = nullptr;
    node->LastChild = nullptr;
    // A root, or a node itself being deleted, has its totals set directly. Otherwise its new
    // totals, NodeHeight and 1, are passed up as absolute values with false, as collapsing does.
    if (node == root_ || node->Has(vsDeleting)) {
      node->TotalHeight = node->NodeHeight;
      node->TotalCount = 1;
    } else {
      PropagateTotalHeight(node, node->NodeHeight, false);
      PropagateTotalCount(node, 1, false);
    }
  }
  InvalidatePositionCache();
  if (updateCount_ == 0) {
    PackSelectionNow();
    ValidatePositionCache();
    UpdateScrollBars(true);
    if (HandleAllocated()) {
      // A changed scroll offset repaints the whole window. Otherwise only the part from the node
      // on is repainted.
      if (oldX != offsetX_ || oldY != offsetY_) {
        Invalidate();
      } else {
        InvalidateFromNode(node);
      }
    }
  }
  NotifyStructureChange(node == root_ ? nullptr : node, TChangeReason::crChildDeleted);
}

void TBaseLazyTree::RemoveNode(PLazyNode node, bool reindex) {
  // Null, the root and read-only mode (outside destruction) are ignored.
  if (!node || node == root_ || (Has(TLTMiscOption::toReadOnly) && !IsDestroying())) return;
  QV_ASSERT_IN(kTreeUnit, !HasState(TLazyTreeState::tsIterating),
               "Deleting nodes during tree iteration leads to invalid pointers.");
  PLazyNode parent = node->Parent;
  // Inside a parent's RemoveChildren sweep, the notification, hidden flag and cache refresh are
  // left to that parent's call.
  const bool sweep = parent->Has(vsClearingChildren);
  if (!sweep) NotifyStructureChange(parent == root_ ? nullptr : parent, TChangeReason::crChildDeleted);

  const int32_t oldX = offsetX_;
  const int32_t oldY = offsetY_;
  // A selected node leaves the selection now when no update is open. Inside an update,
  // DropFromSelection is used instead.
  if (node->Has(vsSelected)) {
    if (updateCount_ == 0) {
      // Synchronous, so that OnChange is not delayed past the node's life.
      const bool wasSynch = HasState(TLazyTreeState::tsSynchMode);
      DoStateChange({TLazyTreeState::tsSynchMode});
      try {
        RemoveNodeFromSelection(node);
      } catch (...) {
        // Synch mode is turned off again only if it was off before, on both paths.
        if (!wasSynch) DoStateChange({}, {TLazyTreeState::tsSynchMode});
        throw;
      }
      if (!wasSynch) DoStateChange({}, {TLazyTreeState::tsSynchMode});
      InvalidateFromNode(parent);
    } else {
      DropFromSelection(node);
    }
  } else {
    InvalidateFromNode(parent);
  }
  // A showing hint is cancelled, since it may refer to this node.
  if (HasState(TLazyTreeState::tsHint)) {
    plat::Application().CancelHint();
    DoStateChange({}, {TLazyTreeState::tsHint});
  }

  // Children go first, which already pushes their totals up. DisconnectNode then subtracts only
  // what the node still has, and FreeNode runs last, once nothing links to it.
  RemoveChildren(node, false);
  DisconnectNode(node, false, reindex);
  FreeNode(node);

  if (!sweep) {
    DetermineHiddenChildrenFlag(parent);
    InvalidatePositionCache();
    if (updateCount_ == 0) {
      ValidatePositionCache();
      UpdateScrollBars(true);
      // Only a changed scroll offset needs a full repaint here. The rows from the parent were
      // invalidated above.
      if (HandleAllocated() && (oldX != offsetX_ || oldY != offsetY_)) Invalidate();
    }
  }
}

void TBaseLazyTree::RemoveSelectedNodes() {
  if (selection_.empty() || Has(TLTMiscOption::toReadOnly)) return;
  BeginUpdate();
  try {
    // Removal runs from the end of the sorted list back to its start. A node skips renumbering
    // when the entry before it has the same parent. So for siblings at indexes 0, 2 and 3, only
    // the removal of index 0 renumbers, once and from the lowest gap.
    const std::vector<PLazyNode> nodes = SortedSelection(true);
    for (size_t i = nodes.size(); i-- > 1;) {
      RemoveNode(nodes[i], nodes[i]->Parent != nodes[i - 1]->Parent);
    }
    if (!nodes.empty()) RemoveNode(nodes[0], true);
  } catch (...) {
    // EndUpdate runs on both the normal and the exception path.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TBaseLazyTree::ClearNodeReferences() {
  // Clears every cached node pointer listed here, so that none points at a node that Clear is
  // about to free.
  focusedNode_ = nullptr;
  lastSelected_ = nullptr;
  hotNode_ = nullptr;
  dropTargetNode_ = nullptr;
  lastChangedNode_ = nullptr;
  lastStructureChangeNode_ = nullptr;
  rangeAnchor_ = nullptr;
  checkNode_ = nullptr;
  lastDragTarget_ = nullptr;
  lastSearchNode_ = nullptr;
}

void TBaseLazyTree::Clear() {
  // Read-only mode blocks Clear except during destruction.
  if (Has(TLTMiscOption::toReadOnly) && !IsDestroying()) return;
  BeginUpdate();
  try {
    StopCacheValidation();
    CancelEditNode();
    // A pending copy or cut is dropped from the OLE clipboard, since its nodes are about to go.
    if (HasState(TLazyTreeState::tsCopyPending) || HasState(TLazyTreeState::tsCutPending)) {
      OleSetClipboard(nullptr);
      DoStateChange({}, {TLazyTreeState::tsCopyPending, TLazyTreeState::tsCutPending});
    }
    // During destruction the selection is emptied with EmptySelection rather than with
    // DeselectAll.
    if (IsDestroying()) {
      EmptySelection();
    } else {
      DeselectAll();
    }
    ClearNodeReferences();
    RemoveChildren(root_, true);
    // After the root is emptied, the visible count and both scroll offsets are set to zero
    // directly.
    visibleCount_ = 0;
    offsetX_ = 0;
    offsetY_ = 0;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TBaseLazyTree::DetermineHiddenChildrenFlag(PLazyNode node) {
  // The root is never flagged. A node with no children is not flagged either, because allHidden
  // starts false. The loop stops at the first visible child.
  if (node == root_) return;
  bool allHidden = node->FirstChild != nullptr;
  for (PLazyNode child = node->FirstChild; child && allHidden; child = child->NextSibling) {
    if (child->Has(vsVisible)) allHidden = false;
  }
  if (allHidden) {
    node->Include(vsAllChildrenHidden);
  } else {
    node->Exclude(vsAllChildrenHidden);
  }
}

void TBaseLazyTree::DetermineHiddenChildrenFlagAllNodes() {
  for (PLazyNode n = FirstNodeRaw(); n; n = NextNodeRaw(n)) DetermineHiddenChildrenFlag(n);
}

// ---- Initialisation on demand ------------------------------------------------

void TBaseLazyTree::InitializeNode(PLazyNode node) {
  // Marked first, so that an event touching the node does not recurse.
  node->Include(vsInitialized);
  // DoInitNode fills these flags. A child of the root is given nullptr as its parent.
  TLazyNodeInitStates initial = 0;
  DoInitNode(node->Parent == root_ ? nullptr : node->Parent, node, initial);
  if (initial & ivsDisabled) node->Include(vsDisabled);
  if (initial & ivsHasChildren) node->Include(vsHasChildren);
  if (initial & ivsSelected) {
    std::vector<PLazyNode> one{node};
    InsertIntoSelection(one, false);
  }
  if (initial & ivsMultiline) node->Include(vsMultiline);
  // When the wanted and current expansion differ, a wanted expansion toggles the node. In the
  // other case only the children are initialized, and the node is not toggled.
  const bool wantsExpanded = (initial & ivsExpanded) != 0;
  if (node->Has(vsExpanded) != wantsExpanded) {
    if (wantsExpanded) {
      ToggleExpansion(node);
    } else if (node->Has(vsHasChildren)) {
      InitializeChildren(node);
    }
  }
}

void TBaseLazyTree::InitializeChildren(PLazyNode node) {
  if (!node || node == root_ || !node->Has(vsHasChildren)) return;
  // The event gets the current count and returns the new one. Zero removes the children and clears
  // vsHasChildren. The root is never handled here.
  const uint32_t count = DoInitChildren(node, node->ChildCount);
  if (count != 0) {
    SetChildCount(node, count);
  } else {
    RemoveChildren(node, false);
    node->Exclude(vsHasChildren);
  }
}

void TBaseLazyTree::EnsureInitialized(PLazyNode node, bool recursive) {
  if (!node) node = root_;
  if (!node->Has(vsInitialized)) InitializeNode(node);
  if (!recursive) return;
  // A node flagged with children but holding none gets them created first, and the walk then goes
  // depth-first.
  if (node->Has(vsHasChildren) && node->ChildCount == 0) InitializeChildren(node);
  for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) EnsureInitialized(child, true);
}

void TBaseLazyTree::EnsureChildrenInitialized(PLazyNode node, bool recursive) {
  if (!node) node = root_;
  if (node->Has(vsHasChildren) && node->ChildCount == 0) InitializeChildren(node);
  // The node itself is not initialized here, only its children, each with the given recursion.
  for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) EnsureInitialized(child, recursive);
}

void TBaseLazyTree::ReinitializeNode(PLazyNode node, bool recursive) {
  if (!node) node = root_;
  // The root is never reinitialized. Other nodes drop their transient flags and vsHeightMeasured
  // before InitializeNode runs again.
  if (node != root_) {
    node->Exclude(vsChecking | vsInClipboard | vsDeleting | vsHeightMeasured);
    InitializeNode(node);
  }
  if (recursive) ReinitializeChildren(node, true);
}

void TBaseLazyTree::ReinitializeChildren(PLazyNode node, bool recursive) {
  if (!node) node = root_;
  InitializeChildren(node);
  for (PLazyNode child = node->FirstChild; child;) {
    // The next sibling is taken before the child is reinitialized.
    PLazyNode next = child->NextSibling;
    ReinitializeNode(child, recursive);
    child = next;
  }
}

void TBaseLazyTree::ResetNodeContent(PLazyNode node) {
  CancelEditNode();
  // A null node or the root clears the whole tree.
  if (!node || node == root_) {
    Clear();
    return;
  }
  DoResetNode(node);
  RemoveChildren(node, false);
  // With vsInitialized cleared, the node runs its init events again on its next initialization.
  node->Exclude(vsInitialized | vsChecking | vsInClipboard | vsDeleting | vsExpanded | vsHasChildren |
                vsHeightMeasured);
  InvalidateNode(node);
}

// ---- Expansion ---------------------------------------------------------------

void TBaseLazyTree::ToggleExpansion(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  // Re-entry for the same node, or a node being deleted, returns without change.
  if (node->Has(vsToggling) || node->Has(vsDeleting)) return;
  TNodeStateScope toggling(node, vsToggling);
  // Animation and the top-node comparison need a window and no open update.
  const bool canScroll = HandleAllocated() && updateCount_ == 0;
  PLazyNode lastTopNode = canScroll ? TopNode() : nullptr;
  StopCacheValidation();

  bool changed = false;
  bool expanded = false;
  if (node->Has(vsExpanded)) {
    // Collapse happens only if DoCollapsing agrees.
    if (DoCollapsing(node)) {
      changed = true;
      if (Has(TLTAnimationOption::toAnimatedToggle) && canScroll && !HasState(TLazyTreeState::tsCollapsing)) {
        const plat::TRect row = DisplayRect(node, NoColumn, false);
        if (row.Bottom > 0 && row.Bottom < ClientHeight()) {
          // Animates at most the space below the row. With client height 400, row bottom 100,
          // TotalHeight 500 and NodeHeight 20, the call uses min(301, 480) = 301.
          AnimateToggle(node, false,
                        std::min<int>(ClientHeight() + 1 - row.Bottom,
                                      static_cast<int>(node->TotalHeight) - node->NodeHeight));
        }
      }
      // Counted while the node is still expanded, then removed from visibleCount_.
      const uint32_t hiddenNow = IsFullyVisible(node) ? CountVisibleChildren(node) : 0;
      PropagateTotalHeight(node, node->NodeHeight, false);
      visibleCount_ -= hiddenNow;
      node->Exclude(vsExpanded);
      DoCollapsed(node);
      // Auto-free keeps vsHasChildren, so the node still expands and gets its children created
      // again on the next expand.
      if (Has(TLTAutoOption::toAutoFreeOnCollapse) && node->ChildCount > 0) {
        RemoveChildren(node, false);
        node->Include(vsHasChildren);
      }
    }
  } else if (DoExpanding(node)) {
    changed = true;
    // Expansion creates the node and its children on demand first.
    if (!node->Has(vsInitialized)) InitializeNode(node);
    if (node->Has(vsHasChildren) && node->ChildCount == 0) InitializeChildren(node);
    if (node->ChildCount > 0) {
      int64_t heightSum = 0;
      for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
        // Only visible children add height. Their TotalHeight includes their own expanded
        // subtrees.
        if (child->Has(vsVisible)) heightSum += child->TotalHeight;
      }
      if (Has(TLTAnimationOption::toAnimatedToggle) && canScroll && !HasState(TLazyTreeState::tsExpanding) &&
          !HasState(TLazyTreeState::tsPainting)) {
        const plat::TRect row = DisplayRect(node, NoColumn, false);
        // Animates only when the row lies in the client area and another visible node follows.
        // With row bottom 100, client height 400 and heightSum 60, min(301, 60) = 60.
        if (row.Top >= 0 && row.Top < ClientHeight() && NextVisibleNodeRaw(node) && row.Bottom < ClientHeight()) {
          AnimateToggle(node, true, static_cast<int>(std::min<int64_t>(ClientHeight() - row.Bottom + 1, heightSum)));
        }
      }
      // Set before the propagation and the count, which both apply to the expanded state.
      node->Include(vsExpanded);
      PropagateTotalHeight(node, heightSum, true);
      if (IsFullyVisible(node)) visibleCount_ += CountVisibleChildren(node);
      expanded = true;
      DoExpanded(node);
    }
  }

  // A vetoed toggle returns without touching the cache.
  if (!changed) return;
  InvalidatePositionCache();
  if (updateCount_ != 0) return;
  ValidatePositionCache();
  // With no children, only the node's own row is repainted.
  if (node->ChildCount == 0) {
    InvalidateNode(node);
    return;
  }
  if (!HandleAllocated()) return;
  UpdateScrollBars(true);
  if (expanded && Has(TLTAutoOption::toAutoScrollOnExpand)) {
    // A subtree taller than the client area is scrolled to the top. Otherwise its last visible
    // child is brought into view.
    if (static_cast<int64_t>(node->TotalHeight) > ClientHeight()) {
      ScrollNodeToTop(node);
    } else if (PLazyNode last = LastVisibleChildNodeRaw(node)) {
      ScrollNodeIntoView(last, Has(TLTSelectionOption::toCenterScrollIntoView), false);
    }
  }
  // If the top node did not move, repainting from the node down is enough.
  if (TopNode() == lastTopNode) {
    InvalidateFromNode(node);
  } else {
    Invalidate();
  }
}

void TBaseLazyTree::SetNodeExpanded(PLazyNode node, bool value) {
  // Toggles only a real non-root node whose state differs from value.
  if (node && node != root_ && node->Has(vsExpanded) != value) ToggleExpansion(node);
}

void TBaseLazyTree::ExpandAll(PLazyNode node) {
  // A TotalCount of 1 or less means only the root exists.
  if (root_->TotalCount <= 1) return;
  if (node == root_) node = nullptr;
  PLazyNode stop = nullptr;
  if (node) {
    // The stop is the first next sibling found on the way from node up to the root. The walk
    // therefore covers exactly node's subtree, and a null node covers the whole tree.
    for (PLazyNode n = node; n != root_ && !stop; n = n->Parent) stop = n->NextSibling;
  }
  // tsExpanding turns off the expand animation in each ToggleExpansion below.
  DoStateChange({TLazyTreeState::tsExpanding});
  BeginUpdate();
  try {
    PLazyNode current = node ? node : root_->FirstChild;
    if (current && !current->Has(vsInitialized)) InitializeNode(current);
    while (current && current != stop) {
      if (!current->Has(vsExpanded)) ToggleExpansion(current);
      current = NextNode(current);
    }
  } catch (...) {
    EndUpdate();
    DoStateChange({}, {TLazyTreeState::tsExpanding});
    throw;
  }
  EndUpdate();
  DoStateChange({}, {TLazyTreeState::tsExpanding});
}

void TBaseLazyTree::CollapseAll(PLazyNode node) {
  if (root_->TotalCount <= 1) return;
  if (node == root_) node = nullptr;
  // tsCollapsing turns off the collapse animation in each ToggleExpansion below.
  DoStateChange({TLazyTreeState::tsCollapsing});
  BeginUpdate();
  try {
    // Backwards, so that every node is collapsed after its descendants.
    for (PLazyNode current = LastVisibleNodeRaw(node); current && current != node;
         current = PreviousNodeRaw(current)) {
      if (current->Has(vsHasChildren) && current->Has(vsExpanded)) ToggleExpansion(current);
    }
    // The start node itself is collapsed last.
    if (node && node->Has(vsHasChildren) && node->Has(vsExpanded)) ToggleExpansion(node);
  } catch (...) {
    EndUpdate();
    DoStateChange({}, {TLazyTreeState::tsCollapsing});
    throw;
  }
  EndUpdate();
  DoStateChange({}, {TLazyTreeState::tsCollapsing});
}

// ---- Animation -----------------------------------------------------------------

void TBaseLazyTree::RunAnimation(int steps, uint32_t duration, const TAnimationStep& callback) {
  // Returns at once when an animation is already running, or when the duration or the step count
  // is zero.
  if (HasState(TLazyTreeState::tsInAnimation) || duration == 0 || steps <= 0) return;
  DoStateChange({TLazyTreeState::tsInAnimation});
  const auto finish = [this] {
    DoStateChange({}, {TLazyTreeState::tsCancelHintAnimation, TLazyTreeState::tsInAnimation});
  };
  const auto terminating = [] { return plat::Application().Terminated(); };
  // Pixels per step, rounded, at least 1. For 300 pixels over 200 ms: 1.5 + 0.5 gives 2, so 150
  // steps remain.
  int stepSize = std::max(1, static_cast<int>(static_cast<double>(steps) / duration + 0.5));
  int remaining = steps / stepSize;
  int64_t remainingTime = duration;
  int current = 0;
  try {
    while (remaining > 0 && remainingTime > 0 && !terminating()) {
      // The DWORD subtraction below stays correct across a wrap of the millisecond counter.
      const DWORD started = timeGetTime();
      if (!callback(current, stepSize)) break;
      // The time left is spread over the steps left, and each step busy-waits with Sleep(0) until
      // its slice passes. For 200 ms over 150 steps that is 1 ms.
      const int64_t slice = remainingTime / remaining;
      while (static_cast<int64_t>(timeGetTime() - started) < slice) Sleep(0);
      const int64_t used = timeGetTime() - started;
      // A step that uses all the remaining time ends the loop.
      if (used >= remainingTime) break;
      remainingTime -= used;
      --remaining;
      current += stepSize;
      // Below a millisecond per step the steps grow instead.
      while (remaining > 0 && remainingTime / remaining < 1) {
        ++stepSize;
        remaining = (steps - current) / stepSize;
      }
    }
    // A final call with step size 0 marks the end, unless the application is terminating.
    if (!terminating()) callback(current, 0);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TBaseLazyTree::AnimateToggle(PLazyNode node, bool expanding, int pixels) {
  // Nothing to animate for a zero or negative pixel count.
  if (pixels <= 0) return;
  plat::Application().CancelHint();
  // Pending paints are flushed first so that the scrolled pixels are current.
  UpdateWindow(Handle());
  const plat::TRect row = DisplayRect(node, NoColumn, false);
  // Only the area below the toggled row moves.
  RECT area{0, row.Bottom, ClientWidth(), ClientHeight()};
  const plat::UniqueHbrush background(CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(Color()))));
  RunAnimation(pixels, animationDuration_, [&](int, int stepSize) {
    // The final call with step size 0 draws nothing.
    if (stepSize == 0) return true;
    RECT uncovered{};
    // Expanding scrolls the area down and collapsing scrolls it up, by the step size each time.
    // The uncovered strip is then erased as the paint would erase it.
    ScrollWindowEx(Handle(), 0, expanding ? stepSize : -stepSize, &area, &area, nullptr, &uncovered, 0);
    const plat::WindowDc dc(Handle());
    EraseAnimationStrip(*this, dc.get(), uncovered, background.get());
    return true;
  });
}

}  // namespace lazytree
