// TBaseLazyTree: the dispatch of the owner's events (each supplies the
// defaults of the handler's var parameters), the state-change notification
// and the delayed structure-change notification.
#include "tree/BaseLazyTree.h"

namespace lazytree {

// Example: with states_ = {tsHint}, entering {tsHint} and leaving {tsEditing} leaves both
// differences empty, so there is no handler call and states_ stays {tsHint}.
void TBaseLazyTree::DoStateChange(TLazyTreeStates enter, TLazyTreeStates leave) {
  // Only a transition that changes something reaches the handler, but then
  // with the whole requested sets.
  if (OnStateChange && !((enter - states_) + (states_ * leave)).Empty()) OnStateChange(this, enter, leave);
  // Entering is applied before leaving, so a state in both sets ends up cleared.
  states_ = (states_ + enter) - leave;
}

namespace {

// The tree's timer ids are all below 32.
uint32_t TimerBit(UINT_PTR id) { return uint32_t{1} << id; }

}  // namespace

// The timer's bit is set only when SetTimer succeeds, so StopTimer never kills a timer that was
// not set; without a window nothing happens.
void TBaseLazyTree::StartTimer(UINT_PTR id, uint32_t delay) {
  if (HandleAllocated() && SetTimer(Handle(), id, delay, nullptr)) setTimers_ |= TimerBit(id);
}

void TBaseLazyTree::StopTimer(UINT_PTR id) {
  // Called for every node added or deleted while a change is pending, so the
  // unset timer must cost nothing.
  if (setTimers_ & TimerBit(id)) EndTimer(id);
}

// Clears the bit even without a window, so a later StopTimer costs nothing.
void TBaseLazyTree::EndTimer(UINT_PTR id) {
  setTimers_ &= ~TimerBit(id);
  if (HandleAllocated()) KillTimer(Handle(), id);
}

// Records a structure change, merged with any one still pending, then reports it at once or starts
// the delay timer; inside an update bracket it only records.
void TBaseLazyTree::NotifyStructureChange(PLazyNode node, TChangeReason reason) {
  // A change at the root is reported with a null node.
  if (node == root_) node = nullptr;
  if (HasState(TLazyTreeState::tsStructureChangePending)) {
    // Already pending: the running timer is stopped so the delay counts again from this change.
    StopTimer(kStructureChangeTimer);
  } else {
    DoStateChange({TLazyTreeState::tsStructureChangePending});
  }
  // Only the latest node is kept; earlier ones are overwritten.
  lastStructureChangeNode_ = node;
  // The first non-ignore reason is kept as it is, a second non-ignore one turns it into
  // crAccumulated even when both are the same, and crIgnore never changes a recorded reason.
  if (lastStructureChangeReason_ == TChangeReason::crIgnore) {
    lastStructureChangeReason_ = reason;
  } else if (reason != TChangeReason::crIgnore) {
    lastStructureChangeReason_ = TChangeReason::crAccumulated;
  }
  // Inside an update bracket no timer is started, and the recorded change stays pending.
  if (updateCount_ != 0) return;
  // Without a window no timer can fire: the change is reported at once.
  if (changeDelay_ == 0 || HasState(TLazyTreeState::tsSynchMode) || !HandleAllocated()) {
    FireStructureChange();
  } else {
    StartTimer(kStructureChangeTimer, changeDelay_);
  }
}

void TBaseLazyTree::FireStructureChange() {
  // Stops the delay timer if its bit is set, so a timer that has fired does not fire again.
  StopTimer(kStructureChangeTimer);
  // The node and reason are copied and the pending record cleared before the handler runs, so a
  // handler that changes the structure starts a new pending change rather than merging into this
  // one.
  PLazyNode node = lastStructureChangeNode_;
  const TChangeReason reason = lastStructureChangeReason_;
  DoStateChange({}, {TLazyTreeState::tsStructureChangePending});
  lastStructureChangeNode_ = nullptr;
  lastStructureChangeReason_ = TChangeReason::crIgnore;
  DoStructureChange(node, reason);
}

// ---- Dispatch ---------------------------------------------------------------------

void TBaseLazyTree::DoChange(PLazyNode node) {
  if (OnChange) OnChange(this, node);
}

void TBaseLazyTree::DoCollapsed(PLazyNode node) {
  if (OnCollapsed) OnCollapsed(this, node);
  // Accessibility clients are told of the state change only when accessibility is on and a window
  // exists.
  if (accessible_ && HandleAllocated()) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  }
}

// Allowed unless the handler clears the flag.
bool TBaseLazyTree::DoCollapsing(PLazyNode node) {
  bool allowed = true;
  if (OnCollapsing) OnCollapsing(this, node, allowed);
  return allowed;
}

void TBaseLazyTree::DoExpanded(PLazyNode node) {
  if (OnExpanded) OnExpanded(this, node);
  if (accessible_ && HandleAllocated()) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  }
}

bool TBaseLazyTree::DoExpanding(PLazyNode node) {
  bool allowed = true;
  if (OnExpanding) OnExpanding(this, node, allowed);
  return allowed;
}

void TBaseLazyTree::DoFreeNode(PLazyNode node) {
  if (OnFreeNode) OnFreeNode(this, node);
}

void TBaseLazyTree::DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates) {
  if (OnInitNode) OnInitNode(this, parent, node, initStates);
}

// The handler may change the count in place, and the adjusted value is returned.
uint32_t TBaseLazyTree::DoInitChildren(PLazyNode node, uint32_t childCount) {
  if (OnInitChildren) OnInitChildren(this, node, childCount);
  return childCount;
}

// Zero unless a handler sets a size.
int32_t TBaseLazyTree::DoGetNodeDataSize() {
  int32_t size = 0;
  if (OnGetNodeDataSize) OnGetNodeDataSize(this, size);
  return size;
}

void TBaseLazyTree::DoStructureChange(PLazyNode node, TChangeReason reason) {
  if (OnStructureChange) OnStructureChange(this, node, reason);
}

void TBaseLazyTree::DoResetNode(PLazyNode node) {
  if (OnResetNode) OnResetNode(this, node);
}

bool TBaseLazyTree::DoFocusChanging(PLazyNode oldNode, PLazyNode newNode, TColumnIndex oldColumn,
                                    TColumnIndex newColumn) {
  // Keeping the same column is allowed by default, a new column only if the header can focus it;
  // the handler may overrule either way.
  bool allowed = oldColumn == newColumn || header_->CanFocus(newColumn);
  if (OnFocusChanging) OnFocusChanging(this, oldNode, newNode, oldColumn, newColumn, allowed);
  return allowed;
}

void TBaseLazyTree::DoFocusChange(PLazyNode node, TColumnIndex column) {
  if (OnFocusChanged) OnFocusChanged(this, node, column);
  if (accessible_ && HandleAllocated()) {
    // Six accessibility events are sent, in this order, for a focus change.
    for (const DWORD event : {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE,
                              EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_SELECTION, EVENT_OBJECT_FOCUS}) {
      NotifyWinEvent(event, Handle(), OBJID_CLIENT, CHILDID_SELF);
    }
  }
}

void TBaseLazyTree::DoUpdating(TLTUpdateState state) {
  if (OnUpdating) OnUpdating(this, state);
}

// The handler may replace the given height in place.
int TBaseLazyTree::DoMeasureItem(plat::TCanvas& canvas, PLazyNode node, int nodeHeight) {
  if (OnMeasureItem) OnMeasureItem(this, canvas, node, nodeHeight);
  return nodeHeight;
}

// Without a handler every cell is reported empty.
bool TBaseLazyTree::DoGetCellIsEmpty(PLazyNode node, TColumnIndex column) {
  bool isEmpty = true;
  if (OnGetCellIsEmpty) OnGetCellIsEmpty(this, node, column, isEmpty);
  return isEmpty;
}

int TBaseLazyTree::DoGetImageIndex(PLazyNode node, TLTImageKind kind, TColumnIndex column, bool& ghosted,
                                   HIMAGELIST& imageList) {
  int index = -1;
  // ghosted is reset before any handler runs, so the value the caller passes in is never kept.
  ghosted = false;
  // State images come from the state list, and every other kind from the normal list.
  const HIMAGELIST defaultList = kind == TLTImageKind::ikState ? stateImages_ : images_;
  // When the extended handler is assigned, the plain one is not called.
  if (OnGetImageIndexEx) {
    // The extended handler starts from a null list, and leaving it null selects the default list.
    HIMAGELIST custom = nullptr;
    OnGetImageIndexEx(this, node, kind, column, ghosted, index, custom);
    imageList = custom ? custom : defaultList;
  } else {
    if (OnGetImageIndex) OnGetImageIndex(this, node, kind, column, ghosted, index);
    imageList = defaultList;
  }
  return index;
}

void TBaseLazyTree::DoScroll(int deltaX, int deltaY) {
  if (OnScroll) OnScroll(this, deltaX, deltaY);
}

void TBaseLazyTree::DoShowScrollBar(int bar, bool show) {
  // The window's bar is changed before the handler is told.
  if (HandleAllocated()) ShowScrollBar(Handle(), bar, show);
  if (OnShowScrollbar) OnShowScrollbar(this, bar, show);
}

void TBaseLazyTree::DoHotChange(PLazyNode oldNode, PLazyNode newNode) {
  if (OnHotChange) OnHotChange(this, oldNode, newNode);
}

}  // namespace lazytree
