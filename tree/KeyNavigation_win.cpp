// TBaseLazyTree: the navigation keys (Backspace, Tab, the page keys, Home,
// End and the arrows) move the focus through nodes and columns and carry
// the selection along.
#include <windows.h>

#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;
using SO = TLTSelectionOption;
using MO = TLTMiscOption;

constexpr plat::TShiftState kModifiers = plat::ssShift | plat::ssCtrl | plat::ssAlt;

}  // namespace

bool TBaseLazyTree::KeyColumnsShown() const {
  return header_->Has(TLTHeaderOption::hoVisible) && header_->UseColumns();
}

void TBaseLazyTree::HandleNavigationKey(uint16_t key, plat::TShiftState shift) {
  const bool modifiers = (shift & kModifiers) != 0;
  const bool multiSelect = Has(SO::toMultiSelect);
  const bool extend = (shift & plat::ssShift) && multiSelect && !IsEditing();
  const bool rangeToggle = extend && (key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END);
  const bool fullRepaint = rangeToggle || SelectionCount() > 1;
  // Ctrl and Shift keep the selection of a multi-select tree (Ctrl alone
  // only without grid extensions, where it scrolls); Backspace and Tab never.
  const bool clearSelection = !(modifiers && (!Has(MO::toGridExtensions) || (shift & plat::ssShift)) &&
                                multiSelect && key != VK_BACK && key != VK_TAB);

  const PLazyNode before = focusedNode_;
  PLazyNode lastFocused = focusedNode_;
  if (!lastFocused && modifiers) lastFocused = FirstVisibleNode();
  if (!rangeAnchor_) {
    rangeAnchor_ = FirstSelectedNode();
    if (!rangeAnchor_) rangeAnchor_ = FirstNode();
  }

  NavigateByKey(key, shift, extend, lastFocused);

  const bool moved = focusedNode_ != before;
  bool cleared = false;
  if (clearSelection && (moved || SelectionCount() != 1)) {
    DeselectAll();
    cleared = true;
  }
  if (!modifiers) {
    rangeAnchor_ = focusedNode_;
    lastSelectionLevel_ = focusedNode_ ? static_cast<int32_t>(NodeLevel(focusedNode_)) : -1;
  }
  if (rangeToggle && focusedNode_) ToggleRangeSelection(lastFocused, focusedNode_);
  if (focusedNode_ && (cleared || moved)) AddNodeToSelection(focusedNode_);
  if (fullRepaint && HandleAllocated()) Invalidate();
}

// The platform has no right-to-left layout for controls, so every key acts
// in its left-to-right sense.
void TBaseLazyTree::NavigateByKey(uint16_t key, plat::TShiftState shift, bool extend, PLazyNode lastFocused) {
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  const bool shiftHeld = (shift & plat::ssShift) != 0;
  switch (key) {
    case VK_BACK:
      if (HasState(S::tsIncrementalSearching)) {
        // The character goes on to the search.
        DoStateChange({S::tsIncrementalSearchPending});
      } else if (focusedNode_ && focusedNode_->Parent != root_) {
        SetFocusedNode(focusedNode_->Parent);
      }
      return;
    case VK_TAB:
      if (Has(SO::toExtendedFocus) && KeyColumnsShown()) TabToColumn(!shiftHeld);
      return;
    case VK_PRIOR:
    case VK_NEXT: {
      // Page up raises the offsets towards 0, page down lowers them.
      const int sign = key == VK_PRIOR ? 1 : -1;
      if (ctrl && shiftHeld) {
        SetOffsetX(offsetX_ + sign * ClientWidth());
      } else if (shiftHeld) {
        if (KeyColumnsShown()) PageColumns(key == VK_PRIOR);
      } else if (ctrl) {
        SetOffsetY(offsetY_ + sign * ClientHeight());
      } else if (PLazyNode target = PageTarget(key == VK_NEXT)) {
        SetFocusedNode(target);
      }
      return;
    }
    case VK_HOME:
    case VK_END:
      HomeOrEnd(key == VK_HOME, shift);
      return;
    case VK_LEFT:
      NavigateLeft(shift, extend);
      return;
    case VK_RIGHT:
      NavigateRight(shift, extend);
      return;
    case VK_UP:
    case VK_DOWN:
      NavigateVertically(key == VK_DOWN, shift, extend, lastFocused);
      return;
    default:
      return;
  }
}

TColumnIndex TBaseLazyTree::FocusableColumn(PLazyNode node, TColumnIndex from, bool forward) {
  const TLazyTreeColumns& columns = header_->Columns();
  auto step = [&](TColumnIndex c) {
    return forward ? columns.NextVisibleColumn(c, true) : columns.PreviousVisibleColumn(c, true);
  };
  TColumnIndex column = from < 0 ? (forward ? columns.FirstVisibleColumn(true) : columns.LastVisibleColumn(true))
                                 : step(from);
  for (; column >= 0; column = step(column)) {
    if (DoFocusChanging(focusedNode_, node, focusedColumn_, column)) return column;
  }
  return InvalidColumn;
}

void TBaseLazyTree::TabToColumn(bool forward) {
  PLazyNode node = focusedNode_;
  TColumnIndex column = InvalidColumn;
  if (node) column = FocusableColumn(node, focusedColumn_, forward);
  if (column < 0) {
    // Past the last (first) column: on to the next (previous) node.
    node = !node ? (forward ? FirstVisibleNode() : LastVisibleNode())
                 : (forward ? NextVisibleNode(node) : PreviousVisibleNode(node));
    if (!node) return;
    column = FocusableColumn(node, InvalidColumn, forward);
    if (column < 0) return;
  }
  FocusNodeAndColumn(node, column);
}

void TBaseLazyTree::PageColumns(bool left) {
  const TLazyTreeColumns& columns = header_->Columns();
  TColumnIndex column = focusedColumn_;
  if (!header_->IsValidColumn(column)) {
    column = columns.FirstVisibleColumn();
  } else {
    // As many columns as fit into the scrolled part of the client area; the
    // fixed columns do not scroll, so the move stops before one.
    const int room = ClientWidth() - columns.VisibleFixedWidth();
    int used = 0;
    for (;;) {
      const TColumnIndex next = left ? columns.PreviousVisibleColumn(column) : columns.NextVisibleColumn(column);
      const TLazyTreeColumn* c = columns.Column(next);
      if (!c || c->Has(TLTColumnOption::coFixed)) break;
      used += c->Width();
      if (used > room) break;
      column = next;
    }
  }
  if (column >= 0) SetFocusedColumn(column);
}

PLazyNode TBaseLazyTree::PageTarget(bool down) {
  if (!focusedNode_) return down ? LastVisibleNode() : FirstVisibleNode();
  // Over the following (preceding) rows while they fit into the client area.
  const int room = ClientHeight();
  int used = 0;
  PLazyNode node = focusedNode_;
  for (PLazyNode next = down ? NextVisibleNode(node) : PreviousVisibleNode(node);
       next && used + static_cast<int>(next->NodeHeight) < room;
       next = down ? NextVisibleNode(next) : PreviousVisibleNode(next)) {
    used += static_cast<int>(next->NodeHeight);
    node = next;
  }
  return node;
}

void TBaseLazyTree::HomeOrEnd(bool home, plat::TShiftState shift) {
  PLazyNode node = home ? FirstVisibleNode() : LastVisibleNode();
  if (!node) return;
  TColumnIndex column = NoColumn;
  if (KeyColumnsShown()) {
    column = FocusableColumn(node, InvalidColumn, home);
    if (column < 0) return;
  }
  const bool grid = Has(MO::toGridExtensions);
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  if ((shift & kModifiers) == plat::ssCtrl && !grid) {
    // Only a look at the end: the focus stays.
    ScrollNodeIntoView(node, Has(SO::toCenterScrollIntoView));
    SetOffsetX(home ? 0 : -static_cast<int32_t>(rangeX_));
    return;
  }
  if (!grid || ctrl) SetFocusedNode(node);
  if (grid && !Has(SO::toFullRowSelect)) SetFocusedColumn(column);
}

void TBaseLazyTree::NavigateLeft(plat::TShiftState shift, bool extend) {
  if (shift & plat::ssCtrl) {
    SetOffsetX(offsetX_ + header_->Columns().AverageColumnWidth());
    return;
  }
  if (Has(SO::toExtendedFocus) && Has(MO::toGridExtensions)) {
    const TColumnIndex column = header_->Columns().PreviousVisibleColumn(focusedColumn_, true);
    if (column >= 0) SetFocusedColumn(column);
    return;
  }
  PLazyNode node = focusedNode_;
  if (!node) {
    SetFocusedNode(FirstVisibleNode());
  } else if (node->Has(vsExpanded) && node->Has(vsHasChildren) && (shift & kModifiers) == 0) {
    ToggleExpansion(node);
  } else if (node->Parent != root_) {
    PLazyNode parent = node->Parent;
    SetFocusedNode(parent);
    if (!extend || focusedNode_ != parent) return;
    if (node->Index != 0) {
      ToggleRangeSelection(node, parent);
    } else if (rangeAnchor_ && ComparePosition(parent, rangeAnchor_) > 0) {
      // The first child sits right below its parent: moving up past it
      // shrinks the range towards the anchor.
      RemoveNodeFromSelection(node);
    }
  }
}

void TBaseLazyTree::NavigateRight(plat::TShiftState shift, bool extend) {
  if (shift & plat::ssCtrl) {
    SetOffsetX(offsetX_ - header_->Columns().AverageColumnWidth());
    return;
  }
  if (Has(SO::toExtendedFocus) && Has(MO::toGridExtensions)) {
    const TColumnIndex column = header_->Columns().NextVisibleColumn(focusedColumn_, true);
    if (column >= 0) SetFocusedColumn(column);
    return;
  }
  PLazyNode node = focusedNode_;
  if (!node) {
    SetFocusedNode(FirstVisibleNode());
  } else if (!node->Has(vsExpanded) && node->Has(vsHasChildren)) {
    // With a modifier a collapsed node stays closed, and its children
    // cannot take the focus unseen.
    if ((shift & kModifiers) == 0) ToggleExpansion(node);
  } else if (PLazyNode child = node->Has(vsExpanded) ? FirstVisibleChildNode(node) : nullptr) {
    if (extend && rangeAnchor_ && ComparePosition(child, rangeAnchor_) < 0) RemoveNodeFromSelection(node);
    SetFocusedNode(child);
  }
}

void TBaseLazyTree::NavigateVertically(bool down, plat::TShiftState shift, bool extend, PLazyNode lastFocused) {
  if (shift & plat::ssCtrl) {
    const int32_t step = static_cast<int32_t>(defaultNodeHeight_);
    SetOffsetY(offsetY_ + (down ? -step : step));
    return;
  }
  PLazyNode target = focusedNode_ ? (down ? NextVisibleNode(focusedNode_) : PreviousVisibleNode(focusedNode_))
                                  : (down ? FirstVisibleNode() : LastVisibleNode());
  if (!target) {
    // At the end already: the focus stays and only its row is drawn again.
    if (focusedNode_) InvalidateNode(focusedNode_);
    return;
  }
  EndEditNode();
  // Moving back towards the anchor shrinks the range by the node left.
  if (extend && focusedNode_ && lastFocused && rangeAnchor_) {
    const int side = ComparePosition(lastFocused, rangeAnchor_);
    if (down ? side < 0 : side > 0) RemoveNodeFromSelection(focusedNode_);
  }
  if (focusedColumn_ <= NoColumn) focusedColumn_ = header_->MainColumn();
  SetFocusedNode(target);
}

}  // namespace lazytree
