// Update brackets, change notification and the focused node and column.
#include <windows.h>

#include "tree/BaseLazyTree.h"
#include "tree/TreeUpdateScope.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;

}  // namespace

// Nested brackets only count. The outermost one reports usBegin and stops the window's drawing;
// inner ones report usUpdate.
void TBaseLazyTree::BeginUpdate() {
  if (!IsDestroying()) {
    if (updateCount_ == 0) {
      DoUpdating(TLTUpdateState::usBegin);
      if (Visible() && HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    } else {
      DoUpdating(TLTUpdateState::usUpdate);
    }
  }
  // Counted even while destroying, so each EndUpdate still has a matching BeginUpdate.
  ++updateCount_;
  DoStateChange({S::tsUpdating});
}

void TBaseLazyTree::EndUpdate() {
  // Clamped at zero, so an unmatched EndUpdate cannot wrap the count.
  if (updateCount_ > 0) --updateCount_;
  if (IsDestroying()) return;

  // Only the close of the outermost bracket runs the deferred work; tsUpdating stays set through
  // the inner brackets.
  if (updateCount_ == 0 && HasState(S::tsUpdating)) {
    {
      // Redraw comes back on even when a handler below raises; otherwise
      // the window would stay blank for good.
      TRedrawOn redraw(Visible() && HandleAllocated() ? Handle() : nullptr);
      if (HasState(S::tsUpdateHiddenChildrenNeeded)) {
        DetermineHiddenChildrenFlagAllNodes();
        DoStateChange({}, {S::tsUpdateHiddenChildrenNeeded});
      }
      DoStateChange({}, {S::tsUpdating});
      PackSelectionNow();
      // The cache is dropped and rebuilt at once, so the scroll bars and the events below see
      // positions after the changes.
      InvalidatePositionCache();
      ValidatePositionCache();
      if (HandleAllocated()) UpdateScrollBars(false);
      if (HasState(S::tsStructureChangePending)) FireStructureChange();
      // NotifyChange calls made inside the bracket were only recorded; this fires once, for the
      // last node recorded.
      if (HasState(S::tsChangePending)) FireChange(lastChangedNode_);
      if (Has(TLTAutoOption::toAutoSort)) SortAllNodes(header_->SortColumn(), header_->SortDirection(), true);
    }
    // Nothing was drawn during the bracket: the whole window, frame and
    // header band included, shows what it changed.
    if (HandleAllocated())
      RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  // Reported for inner brackets too, as usUpdate; a destroying tree returns earlier and reports
  // nothing.
  DoUpdating(updateCount_ == 0 ? TLTUpdateState::usEnd : TLTUpdateState::usUpdate);
}

// Example: two calls within the delay report only the second node, once, when the timer runs out.
void TBaseLazyTree::NotifyChange(PLazyNode node) {
  // A change while one is pending restarts the delay; only the last node is
  // reported.
  if (HasState(S::tsChangePending))
    StopTimer(kChangeTimer);
  else
    DoStateChange({S::tsChangePending});
  lastChangedNode_ = node;
  // Inside a bracket the change stays pending, and EndUpdate fires it.
  if (updateCount_ != 0) return;
  // Without a window no timer can fire: the change is reported at once.
  if (changeDelay_ == 0 || HasState(S::tsSynchMode) || !HandleAllocated())
    FireChange(node);
  else
    StartTimer(kChangeTimer, changeDelay_);
}

void TBaseLazyTree::FireChange(PLazyNode node) {
  // Stopping the timer keeps a change that is fired directly from being reported again when the
  // timer runs out.
  StopTimer(kChangeTimer);
  DoChange(node);
  DoStateChange({}, {S::tsChangePending});
  lastChangedNode_ = nullptr;
}

void TBaseLazyTree::FocusNode(PLazyNode node, bool ask) {
  // An edit that will not end blocks the focus change altogether.
  if (HasState(S::tsEditing) && !EndEditNode()) return;
  if (node == root_) node = nullptr;

  // With ask set, DoFocusChanging may veto; the column is passed as both old and new because it
  // does not change here.
  if (node != focusedNode_ && (!ask || DoFocusChanging(focusedNode_, node, focusedColumn_, focusedColumn_))) {
    if (PLazyNode old = focusedNode_) {
      // With auto-expand, moving focus to a sibling collapses the old node if it is expanded;
      // otherwise the old node is only repainted.
      if (Has(TLTAutoOption::toAutoExpand) && node && node->Parent == old->Parent && old->Has(vsExpanded))
        ToggleExpansion(old);
      else
        InvalidateNode(old);
    }
    focusedNode_ = node;
  }

  if (focusedNode_) {
    if (header_->UseColumns() && !header_->IsValidColumn(focusedColumn_)) focusedColumn_ = header_->MainColumn();
    if (Has(TLTAutoOption::toAutoExpand) && !focusedNode_->Has(vsExpanded)) ToggleExpansion(focusedNode_);
    InvalidateNode(focusedNode_);
    // Scrolling waits until no bracket is open, and centring is skipped while any mouse button is
    // held.
    if (updateCount_ == 0) {
      const bool buttonDown = HasState(S::tsLeftButtonDown) || HasState(S::tsMiddleButtonDown) ||
                              HasState(S::tsRightButtonDown);
      ScrollNodeIntoView(focusedNode_, Has(TLTSelectionOption::toCenterScrollIntoView) && !buttonDown,
                         !Has(TLTAutoOption::toDisableAutoscrollOnFocus));
    }
  }

  if (selection_.empty()) ResetRangeAnchor();
}

void TBaseLazyTree::SetFocusedNode(PLazyNode node) {
  const PLazyNode old = focusedNode_;
  FocusNode(node, true);
  const PLazyNode wanted = node == root_ ? nullptr : node;
  // The event fires only when focus really moved to the requested node; after a veto or a failed
  // edit end, the old node stays and no event fires.
  if (focusedNode_ == wanted && focusedNode_ != old) DoFocusChange(focusedNode_, focusedColumn_);
}

void TBaseLazyTree::FocusNodeAndColumn(PLazyNode node, TColumnIndex column) {
  // A column the header will not focus is replaced by the current one.
  if (!header_->CanFocus(column)) column = focusedColumn_;
  const PLazyNode oldNode = focusedNode_;
  const TColumnIndex oldColumn = focusedColumn_;
  // The column is set before FocusNode, so the veto handler and the validity check see it; if
  // focus does not land, the old column is put back.
  focusedColumn_ = column;
  FocusNode(node, true);
  const PLazyNode wanted = node == root_ ? nullptr : node;
  if (focusedNode_ == wanted) {
    CancelEditNode();
    if (focusedNode_ != oldNode || focusedColumn_ != oldColumn) DoFocusChange(focusedNode_, focusedColumn_);
  } else {
    focusedColumn_ = oldColumn;
  }
}

void TBaseLazyTree::SetFocusedColumn(TColumnIndex column) {
  if (column == focusedColumn_) return;
  if (!DoFocusChanging(focusedNode_, focusedNode_, focusedColumn_, column)) return;
  CancelEditNode();
  // The header does not give column edges here, so a valid old or new column
  // repaints the client area as a whole.
  if (CanRepaint() && (header_->IsValidColumn(focusedColumn_) || header_->IsValidColumn(column))) Invalidate();
  focusedColumn_ = column;
  if (focusedNode_) {
    const bool buttonDown = HasState(S::tsLeftButtonDown) || HasState(S::tsMiddleButtonDown) ||
                            HasState(S::tsRightButtonDown);
    // The focused node is repainted only when ScrollNodeIntoView returns true.
    if (ScrollNodeIntoView(focusedNode_, Has(TLTSelectionOption::toCenterScrollIntoView) && !buttonDown,
                           !Has(TLTAutoOption::toDisableAutoscrollOnFocus)))
      InvalidateNode(focusedNode_);
  }
  if (dropTargetNode_) InvalidateNode(dropTargetNode_);
  // Once the change is accepted, the event fires even when there is no focused node.
  DoFocusChange(focusedNode_, focusedColumn_);
}

}  // namespace lazytree
