// The selection: a vector of node pointers sorted by address. Removals inside
// update brackets only flag their slot (low pointer bit; nodes are at least
// 4-byte aligned) and one packing pass drops the flagged slots later.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/Assert.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeRoutines.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;

uintptr_t Address(PLazyNode node) { return reinterpret_cast<uintptr_t>(node); }
bool IsFlagged(PLazyNode slot) { return (Address(slot) & 1u) != 0; }
PLazyNode Flagged(PLazyNode node) { return reinterpret_cast<PLazyNode>(Address(node) | 1u); }

// Drops the flagged slots of `nodes`, keeping the order of the rest; true
// when there was any.
bool PackNodes(std::vector<PLazyNode>& nodes) {
  const auto kept = std::remove_if(nodes.begin(), nodes.end(), IsFlagged);
  const bool packed = kept != nodes.end();
  nodes.erase(kept, nodes.end());
  return packed;
}

int ImageWidth(HIMAGELIST list) {
  int width = 0;
  int height = 0;
  if (list) ImageList_GetIconSize(list, &width, &height);
  return width;
}

bool Overlaps(int left, int right, int top, int bottom, const plat::TRect& r) {
  return left < r.Right && right > r.Left && top < r.Bottom && bottom > r.Top;
}

}  // namespace

bool TBaseLazyTree::PackSelectionNow() { return PackNodes(selection_); }

bool TBaseLazyTree::FindInSelection(PLazyNode node, int& index, int high, int low) const {
  if (high < 0) high = SelectionCount() - 1;
  const uintptr_t key = Address(node);
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const uintptr_t value = Address(selection_[middle]);
    if (value < key) {
      low = middle + 1;
    } else if (value > key) {
      high = middle - 1;
    } else {
      index = middle;
      return true;
    }
  }
  index = low;
  return false;
}

bool TBaseLazyTree::InsertIntoSelection(std::vector<PLazyNode>& nodes, bool force) {
  if (nodes.empty()) return false;
  const bool levelBound = !force && Has(TLTSelectionOption::toLevelSelectConstraint);
  const bool siblingBound = !force && Has(TLTSelectionOption::toSiblingSelectConstraint);
  PLazyNode first = nodes.front();
  if (first && first != root_) {
    if (levelBound && lastSelectionLevel_ < 0) lastSelectionLevel_ = static_cast<int32_t>(NodeLevel(first));
    if (siblingBound && !rangeAnchor_) rangeAnchor_ = first;
  }
  for (PLazyNode& node : nodes) {
    // A selected node is refused even when forced: it would stand twice in
    // the array. The hidden root is never selected.
    bool refused = !node || node == root_ || node->Has(vsSelected);
    if (!refused && !force) {
      refused = node->Has(vsDisabled) ||
                (levelBound && static_cast<int32_t>(NodeLevel(node)) != lastSelectionLevel_) ||
                (siblingBound && node->Parent != rangeAnchor_->Parent);
    }
    if (refused)
      node = Flagged(node);
    else
      node->Include(vsSelected);
  }
  PackNodes(nodes);
  if (nodes.empty()) return false;
  if (nodes.size() > 1)
    SortPointers(reinterpret_cast<void**>(nodes.data()), 0, static_cast<int>(nodes.size()) - 1);

  // Merge from the back: the existing entries move up only as far as the new
  // nodes still to place below them require. Flagged slots keep their place
  // in the order (a flagged address is one above its node's).
  ptrdiff_t existing = static_cast<ptrdiff_t>(selection_.size()) - 1;
  ptrdiff_t fresh = static_cast<ptrdiff_t>(nodes.size()) - 1;
  selection_.resize(selection_.size() + nodes.size());
  ptrdiff_t target = static_cast<ptrdiff_t>(selection_.size()) - 1;
  while (fresh >= 0) {
    if (existing >= 0 && Address(selection_[existing]) > Address(nodes[fresh]))
      selection_[target--] = selection_[existing--];
    else
      selection_[target--] = nodes[fresh--];
  }
  return true;
}

void TBaseLazyTree::AddNodeToSelection(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil!");
  std::vector<PLazyNode> single{node};
  if (!InsertIntoSelection(single, false)) return;
  InvalidateNode(node);
  NotifyChange(node);
}

void TBaseLazyTree::AddNodesToSelection(const std::vector<PLazyNode>& nodes, bool force) {
  std::vector<PLazyNode> batch(nodes);
  if (!InsertIntoSelection(batch, force)) return;
  if (nodes.size() == 1) {
    InvalidateNode(nodes.front());
    NotifyChange(nodes.front());
  } else {
    if (HandleAllocated()) Invalidate();
    NotifyChange(nullptr);
  }
}

void TBaseLazyTree::RemoveNodeFromSelection(PLazyNode node) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil!");
  if (!node->Has(vsSelected)) return;
  node->Exclude(vsSelected);
  int index = 0;
  if (FindInSelection(node, index)) selection_.erase(selection_.begin() + index);
  if (selection_.empty()) ResetRangeAnchor();
  NotifyChange(node);
}

void TBaseLazyTree::DropFromSelection(PLazyNode node) {
  if (!node) return;
  node->Exclude(vsSelected);
  int index = 0;
  if (FindInSelection(node, index)) selection_[index] = Flagged(node);
}

void TBaseLazyTree::DeselectAll() {
  if (selection_.empty() || IsDestroying()) return;
  if (updateCount_ == 0 && HandleAllocated() && visibleCount_ > 0) {
    // Only the selected rows on screen need repainting: walk down from the
    // top row until every selected node was met or the client area ends.
    int remaining = static_cast<int>(std::count_if(selection_.begin(), selection_.end(),
                                                   [](PLazyNode slot) { return !IsFlagged(slot); }));
    int top = 0;
    const int bottom = ClientHeight();
    for (PLazyNode run = NodeAtPosition(0, 0, true, &top); run && remaining > 0 && top < bottom;
         run = NextVisibleNode(run)) {
      if (run->Has(vsSelected)) {
        InvalidateNode(run);
        --remaining;
      }
      top += run->NodeHeight;
    }
  }
  EmptySelection();
  NotifyChange(nullptr);
}

void TBaseLazyTree::EmptySelection() {
  for (PLazyNode slot : selection_) {
    if (!IsFlagged(slot)) slot->Exclude(vsSelected);
  }
  selection_.clear();
  ResetRangeAnchor();
  DoStateChange({}, {S::tsClearPending});
}

void TBaseLazyTree::SelectAllNodes(bool visibleOnly) {
  if (!Has(TLTSelectionOption::toMultiSelect)) return;
  std::vector<PLazyNode> unselected;
  for (PLazyNode run = visibleOnly ? FirstVisibleNode() : FirstNode(); run;
       run = visibleOnly ? NextVisibleNode(run) : NextNode(run)) {
    if (!run->Has(vsSelected)) unselected.push_back(run);
  }
  AddNodesToSelection(unselected, false);
  if (HandleAllocated()) Invalidate();
}

void TBaseLazyTree::ResetRangeAnchor() {
  rangeAnchor_ = focusedNode_;
  lastSelectionLevel_ = -1;
}

// The visible nodes from `start` to `end` in tree order, both included.
// `start` (nil: the first top-level node) that is not fully visible stands
// for the visible node before it; a hidden `end` for the last visible node
// before it, so the walk stops where `end` lies.
std::vector<PLazyNode> TBaseLazyTree::VisibleRange(PLazyNode start, PLazyNode end) {
  QV_ASSERT_IN(kTreeUnit, end != nullptr, "EndNode must not be nil!");
  std::vector<PLazyNode> nodes;
  if (!start) start = FirstNode();
  if (!start) return nodes;
  if (!IsFullyVisible(start)) {
    PLazyNode before = PreviousVisibleNode(start);
    start = before ? before : FirstNode();
  }
  if (ComparePosition(start, end) > 0) std::swap(start, end);
  if (!IsFullyVisible(end)) end = PreviousVisibleNode(end);
  if (!end || ComparePosition(start, end) > 0) return nodes;
  for (PLazyNode run = start; run; run = NextVisibleNode(run)) {
    nodes.push_back(run);
    if (run == end) break;
  }
  return nodes;
}

void TBaseLazyTree::SelectRange(PLazyNode startNode, PLazyNode endNode, bool addOnly) {
  std::vector<PLazyNode> range = VisibleRange(startNode, endNode);
  const PLazyNode anchor = rangeAnchor_;
  if (!addOnly) EmptySelection();
  AddNodesToSelection(range, false);
  if (anchor && anchor->Has(vsSelected)) rangeAnchor_ = anchor;
}

void TBaseLazyTree::ToggleRangeSelection(PLazyNode startNode, PLazyNode endNode) {
  QV_ASSERT_IN(kTreeUnit, endNode != nullptr, "EndNode must not be nil!");
  if (startNode == endNode) return;
  std::vector<PLazyNode> range = VisibleRange(startNode, endNode);
  if (range.empty()) return;
  // The ends count only on the far side of the anchor, so the anchor itself
  // keeps its state; without an anchor both ends count.
  const PLazyNode anchor = rangeAnchor_;
  const bool firstCounts = !anchor || ComparePosition(range.front(), anchor) < 0;
  const bool lastCounts = !anchor || ComparePosition(range.back(), anchor) > 0;
  std::vector<PLazyNode> added;
  bool dropped = false;
  for (size_t i = 0; i < range.size(); ++i) {
    PLazyNode node = range[i];
    if (i == 0 && !firstCounts) continue;
    if (i + 1 == range.size() && i != 0 && !lastCounts) continue;
    if (node->Has(vsSelected)) {
      DropFromSelection(node);
      dropped = true;
    } else {
      added.push_back(node);
    }
  }
  PackSelectionNow();
  if (anchor && !anchor->Has(vsSelected)) added.push_back(anchor);
  const bool inserted = InsertIntoSelection(added, false);
  if (!dropped && !inserted) return;
  if (selection_.empty()) ResetRangeAnchor();
  if (HandleAllocated()) Invalidate();
  NotifyChange(nullptr);
}

void TBaseLazyTree::UnselectRange(PLazyNode startNode, PLazyNode endNode) {
  bool dropped = false;
  for (PLazyNode node : VisibleRange(startNode, endNode)) {
    if (!node->Has(vsSelected)) continue;
    DropFromSelection(node);
    dropped = true;
  }
  PackSelectionNow();
  if (!dropped) return;
  if (selection_.empty()) ResetRangeAnchor();
  if (HandleAllocated()) Invalidate();
  NotifyChange(nullptr);
}

void TBaseLazyTree::ApplyClickSelection(PLazyNode /*lastFocused*/, PLazyNode newNode, plat::TShiftState shift,
                                        bool dragPending) {
  if (!newNode) return;
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  const bool shiftDown = (shift & plat::ssShift) != 0;
  if (ctrl && shiftDown) {
    SelectRange(rangeAnchor_, newNode, true);
    if (HandleAllocated()) Invalidate();
  } else if (ctrl) {
    if (!Has(TLTSelectionOption::toSiblingSelectConstraint)) rangeAnchor_ = newNode;
    if (dragPending) {
      // The toggle waits for the button release: the press may start a drag.
      DoStateChange({S::tsToggleFocusedSelection});
    } else if (newNode->Has(vsSelected)) {
      RemoveNodeFromSelection(newNode);
      InvalidateNode(newNode);
    } else {
      AddNodeToSelection(newNode);
    }
  } else if (shiftDown) {
    if (!rangeAnchor_) rangeAnchor_ = FirstNode();
    if (rangeAnchor_) {
      SelectRange(rangeAnchor_, newNode, false);
      if (HandleAllocated()) Invalidate();
    }
  } else {
    if (!newNode->Has(vsSelected)) {
      AddNodeToSelection(newNode);
      InvalidateNode(newNode);
    }
    rangeAnchor_ = newNode;
  }
}

void TBaseLazyTree::SetDrawSelection(const plat::TRect& previous, const plat::TRect& current,
                                     plat::TShiftState shift) {
  drawSelRect_ = previous;
  newSelRect_ = current;
  drawSelShiftState_ = shift;
}

bool TBaseLazyTree::ApplyDrawSelection() {
  if (!HasState(S::tsDrawSelecting) || !root_->FirstChild) return false;
  const plat::TRect oldRect = SortRectCorners(drawSelRect_);
  const plat::TRect newRect = SortRectCorners(newSelRect_);
  // An empty rectangle holds no node. (A band that has just started has an
  // empty previous rectangle; what the new one covers is still selected.)
  const bool oldEmpty = oldRect.Left >= oldRect.Right || oldRect.Top >= oldRect.Bottom;
  const bool newEmpty = newRect.Left >= newRect.Right || newRect.Top >= newRect.Bottom;
  if (oldEmpty && newEmpty) return false;

  // Without column geometry in the header the band measures against the
  // client width; text is laid out from the left.
  const int columnLeft = 0;
  const int columnRight = ClientWidth();
  const TColumnIndex column = header_->MainColumn();
  const bool simple = Has(TLTSelectionOption::toSimpleDrawSelection);
  const bool toggle = (drawSelShiftState_ & plat::ssCtrl) != 0;

  const int fromY = std::min(oldEmpty ? newRect.Top : oldRect.Top, newEmpty ? oldRect.Top : newRect.Top);
  const int toY = std::max(oldEmpty ? newRect.Bottom : oldRect.Bottom, newEmpty ? oldRect.Bottom : newRect.Bottom);

  std::vector<PLazyNode> collected;
  bool dropped = false;
  int top = 0;
  for (PLazyNode run = NodeAtPosition(0, std::max(fromY, 0), false, &top); run && top < toY;
       run = NextVisibleNode(run)) {
    const int bottom = top + run->NodeHeight;
    int left = columnLeft;
    int right = columnRight;
    if (!simple) {
      int level = static_cast<int>(NodeLevel(run));
      if (Has(TLTPaintOption::toShowRoot)) ++level;
      int textLeft = columnLeft + level * static_cast<int>(indent_) + margin_;
      if (Has(TLTMiscOption::toCheckSupport) && run->CheckType != TNodeCheckType::ctNone && checkImages_)
        textLeft += ImageWidth(checkImages_) + 2;
      bool ghosted = false;
      HIMAGELIST list = images_;
      if (DoGetImageIndex(run, TLTImageKind::ikNormal, column, ghosted, list) >= 0) textLeft += ImageWidth(list) + 2;
      list = stateImages_;
      if (DoGetImageIndex(run, TLTImageKind::ikState, column, ghosted, list) >= 0) textLeft += ImageWidth(list) + 2;
      const int width = CellContentWidth(run, column, &Canvas());
      left = textLeft;
      if (textLeft + width > columnRight || (textLeft > oldRect.Left && textLeft > newRect.Left))
        right = columnRight;
      else
        right = textLeft + width;
    }
    const bool inOld = !oldEmpty && Overlaps(left, right, top, bottom, oldRect);
    const bool inNew = !newEmpty && Overlaps(left, right, top, bottom, newRect);
    if (inOld != inNew) {
      const bool select = toggle ? !run->Has(vsSelected) : inNew;
      if (select && !run->Has(vsSelected)) {
        collected.push_back(run);
      } else if (!select && run->Has(vsSelected)) {
        DropFromSelection(run);
        dropped = true;
      }
    }
    top = bottom;
  }

  if (!dropped && collected.empty()) return false;
  PackSelectionNow();
  const bool inserted = InsertIntoSelection(collected, false);
  if (!dropped && !inserted) return false;
  NotifyChange(nullptr);
  return true;
}

void TBaseLazyTree::SetNodeSelected(PLazyNode node, bool value) {
  if (!node || node == root_ || node->Has(vsSelected) == value) return;
  if (value) {
    if (selection_.empty())
      rangeAnchor_ = node;
    else if (!Has(TLTSelectionOption::toMultiSelect))
      DeselectAll();
    AddNodeToSelection(node);
    // A selection shows in a column: give the focus one when none is.
    const TColumnIndex main = header_->MainColumn();
    if ((focusedColumn_ == NoColumn || !header_->CanFocus(focusedColumn_)) && main >= 0) {
      if (header_->CanFocus(main)) {
        focusedColumn_ = main;
      } else {
        for (TColumnIndex c = 0; c < header_->ColumnCount(); ++c) {
          if (header_->CanFocus(c)) {
            focusedColumn_ = c;
            break;
          }
        }
      }
    }
    if (!rangeAnchor_) rangeAnchor_ = node;
  } else {
    RemoveNodeFromSelection(node);
    if (selection_.empty()) ResetRangeAnchor();
  }
  if (IsFullyVisible(node)) InvalidateNode(node);
}

}  // namespace lazytree
