// TBaseLazyTree: check boxes, tri-state boxes, radio buttons and buttons in
// front of a node: the state transitions of a click or the Space key, the veto
// and report events, the tri-state propagation down to the children and up to
// the parents, and which tile of the check image list shows a node's box.
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

using TS = TLazyTreeState;

bool TakesPartInTristate(TNodeCheckType type) {
  return type == TNodeCheckType::ctTriStateCheckBox || type == TNodeCheckType::ctCheckBox;
}

bool IsChecked(TCheckState state) {
  return state == TCheckState::csCheckedNormal || state == TCheckState::csCheckedPressed;
}

}  // namespace

// ---- States and their forms ----------------------------------------------------

TCheckState TBaseLazyTree::PressedCheckState(TCheckState state) {
  switch (state) {
    case TCheckState::csUncheckedNormal: return TCheckState::csUncheckedPressed;
    case TCheckState::csCheckedNormal: return TCheckState::csCheckedPressed;
    case TCheckState::csMixedNormal: return TCheckState::csMixedPressed;
    default: return state;
  }
}

TCheckState TBaseLazyTree::UnpressedCheckState(TCheckState state) {
  switch (state) {
    case TCheckState::csUncheckedPressed: return TCheckState::csUncheckedNormal;
    case TCheckState::csCheckedPressed: return TCheckState::csCheckedNormal;
    case TCheckState::csMixedPressed: return TCheckState::csMixedNormal;
    default: return state;
  }
}

TCheckState TBaseLazyTree::NextCheckState(TNodeCheckType type, TCheckState current) {
  switch (type) {
    case TNodeCheckType::ctTriStateCheckBox:
    case TNodeCheckType::ctCheckBox:
      return current == TCheckState::csCheckedNormal ? TCheckState::csUncheckedNormal : TCheckState::csCheckedNormal;
    case TNodeCheckType::ctRadioButton: return TCheckState::csCheckedNormal;
    case TNodeCheckType::ctButton: return TCheckState::csUncheckedNormal;
    default: return current;
  }
}

// ---- Check images ------------------------------------------------------------------

int TBaseLazyTree::CheckImageIndexFor(TNodeCheckType type, TCheckState state, bool enabled, bool hot) {
  // Per row and state: the tiles for disabled, disabled and hot, enabled,
  // enabled and hot. Pressed boxes do not show hot.
  static constexpr int kTiles[3][6][4] = {
      {{12, 12, 9, 10}, {12, 12, 11, 11}, {16, 16, 13, 14}, {16, 16, 15, 15}, {20, 20, 17, 18}, {20, 20, 19, 19}},
      {{4, 4, 1, 2}, {4, 4, 3, 3}, {8, 8, 5, 6}, {8, 8, 7, 7}, {20, 20, 17, 18}, {20, 20, 19, 19}},
      {{24, 24, 21, 22}, {24, 24, 23, 23}, {24, 24, 21, 22}, {24, 24, 23, 23}, {20, 20, 17, 18}, {20, 20, 19, 19}},
  };
  int row;
  switch (type) {
    case TNodeCheckType::ctTriStateCheckBox:
    case TNodeCheckType::ctCheckBox: row = 0; break;
    case TNodeCheckType::ctRadioButton: row = 1; break;
    case TNodeCheckType::ctButton: row = 2; break;
    default: return -1;
  }
  const auto column = static_cast<size_t>(state);
  if (column >= 6) return -1;
  return kTiles[row][column][(enabled ? 2 : 0) + (hot ? 1 : 0)];
}

int TBaseLazyTree::GetCheckImageIndex(PLazyNode node) {
  if (!node || node == root_) return -1;
  const bool enabled = Enabled() && !node->Has(vsDisabled);
  return CheckImageIndexFor(node->CheckType, node->CheckState, enabled, node == hotNode_);
}

void TBaseLazyTree::SetCheckImageKind(TCheckImageKind value) {
  if (checkImageKind_ == value) return;
  checkImageKind_ = value;
  checkImages_ = value == TCheckImageKind::ckCustom ? customCheckImages_ : CheckImageListFor(value);
  if (HandleAllocated() && updateCount_ == 0 && !IsTreeLoading()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TBaseLazyTree::SetCustomCheckImages(HIMAGELIST value) {
  if (customCheckImages_ == value) return;
  if (checkImages_ == customCheckImages_ && customCheckImages_) checkImages_ = nullptr;
  customCheckImages_ = value;
  if (checkImageKind_ == TCheckImageKind::ckCustom) checkImages_ = value;
  if (!IsTreeLoading() && CanRepaint()) Invalidate();
}

// ---- Changing a node's state ----------------------------------------------------------

bool TBaseLazyTree::DoChecking(PLazyNode node, TCheckState& newState) {
  // A read-only tree refuses without asking the owner.
  if (Has(TLTMiscOption::toReadOnly)) return false;
  bool allowed = true;
  if (OnChecking) OnChecking(this, node, newState, allowed);
  return allowed;
}

void TBaseLazyTree::DoChecked(PLazyNode node) {
  if (OnChecked) OnChecked(this, node);
  if (accessible_ && HandleAllocated()) {
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  }
}

bool TBaseLazyTree::ApplyCheckClick(PLazyNode node, TCheckState newState) {
  // A node already changing is left alone and reports nothing. Any other node
  // has its state once ChangeCheckState returns, even when a parent refused
  // to follow, so the owner hears of it in both cases.
  const bool reentered = node->Has(vsChecking);
  const bool done = ChangeCheckState(node, newState);
  if (done || !reentered) DoChecked(node);
  return done;
}

void TBaseLazyTree::SetCheckState(PLazyNode node, TCheckState value) {
  if (!node || node == root_) return;
  if (node->CheckState == value || node->Has(vsDisabled)) return;
  if (AskChecking(node, value)) ApplyCheckClick(node, value);
}

void TBaseLazyTree::SetCheckType(PLazyNode node, TNodeCheckType value) {
  if (!node || node == root_ || node->CheckType == value) return;
  node->CheckType = value;
  InvalidateNode(node);
}

bool TBaseLazyTree::ChangeCheckState(PLazyNode node, TCheckState value) {
  if (node->Has(vsChecking)) return false;
  node->Include(vsChecking);
  bool counted = false;
  const auto finish = [&] {
    node->Exclude(vsChecking);
    if (counted && --checkPropagationCount_ == 0) DoStateChange({}, {TS::tsCheckPropagation});
  };
  bool result;
  try {
    if (!node->Has(vsInitialized)) InitializeNode(node);
    if (checkPropagationCount_ == 0) DoStateChange({TS::tsCheckPropagation});
    ++checkPropagationCount_;
    counted = true;
    result = ChangeCheckStateCore(node, value);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

// The changes of ChangeCheckState between its guard's entry and exit.
bool TBaseLazyTree::ChangeCheckStateCore(PLazyNode node, TCheckState value) {
  const bool autoTristate = Has(TLTAutoOption::toAutoTristateTracking);
  if (node->CheckType == TNodeCheckType::ctTriStateCheckBox && autoTristate &&
      (value == TCheckState::csUncheckedNormal || value == TCheckState::csCheckedNormal) && node->ChildCount > 0) {
    int checked = 0, unchecked = 0, mixed = 0;
    for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
      if (!child->Has(vsInitialized)) InitializeNode(child);
      if (!TakesPartInTristate(child->CheckType)) continue;
      SetCheckState(child, value);
      switch (UnpressedCheckState(child->CheckState)) {
        case TCheckState::csCheckedNormal: ++checked; break;
        case TCheckState::csMixedNormal: ++mixed; break;
        default: ++unchecked; break;
      }
    }
    if (mixed > 0) {
      value = TCheckState::csMixedNormal;
    } else if (checked > 0) {
      value = unchecked > 0 ? TCheckState::csMixedNormal : TCheckState::csCheckedNormal;
    }
  } else if (node->CheckType == TNodeCheckType::ctRadioButton && value == TCheckState::csCheckedNormal) {
    // Siblings fall silent: only the clicked button is asked and reported.
    for (PLazyNode sibling = node->Parent->FirstChild; sibling; sibling = sibling->NextSibling) {
      if (sibling->CheckType == TNodeCheckType::ctRadioButton) sibling->CheckState = TCheckState::csUncheckedNormal;
    }
    if (HandleAllocated()) Invalidate();
  }
  node->CheckState = value;

  bool result = true;
  PLazyNode parent = node->Parent;
  if (parent != root_) {
    if (!parent->Has(vsInitialized)) InitializeNode(parent);
    if (autoTristate && !parent->Has(vsChecking | vsDisabled) && TakesPartInTristate(node->CheckType) &&
        parent->CheckType == TNodeCheckType::ctTriStateCheckBox) {
      result = PropagateCheckToParent(node, value);
    }
  }
  InvalidateNode(node);
  return result;
}

bool TBaseLazyTree::PropagateCheckToParent(PLazyNode node, TCheckState newState) {
  PLazyNode parent = node->Parent;
  int boxes = 0, checked = 0;
  bool anyMixed = false;
  for (PLazyNode sibling = parent->FirstChild; sibling; sibling = sibling->NextSibling) {
    if (!TakesPartInTristate(sibling->CheckType)) continue;
    const TCheckState state = sibling == node ? newState : sibling->CheckState;
    ++boxes;
    if (IsChecked(state)) ++checked;
    if (state == TCheckState::csMixedNormal) anyMixed = true;
  }
  TCheckState parentState = TCheckState::csMixedNormal;
  if (checked == boxes) {
    parentState = TCheckState::csCheckedNormal;
  } else if (checked == 0 && !anyMixed) {
    parentState = TCheckState::csUncheckedNormal;
  }
  if (!AskChecking(parent, parentState)) return false;
  // The parent's own change climbs on to the grandparent under the same
  // conditions; climbing here as well would ask and report every ancestor
  // once more per level.
  return ApplyCheckClick(parent, parentState);
}

// ---- Space and click -------------------------------------------------------------------

bool TBaseLazyTree::StartPendingCheck(PLazyNode node, TLazyTreeState pending) {
  if (HasState(TS::tsKeyCheckPending) || HasState(TS::tsMouseCheckPending) || node->Has(vsDisabled)) return false;
  TCheckState next = NextCheckState(node->CheckType, node->CheckState);
  if (!AskChecking(node, next)) return false;
  DoStateChange({pending});
  checkNode_ = node;
  pendingCheckState_ = next;
  node->CheckState = PressedCheckState(node->CheckState);
  return true;
}

PLazyNode TBaseLazyTree::TakePendingCheck(TLazyTreeState pending) {
  if (!HasState(pending)) return nullptr;
  DoStateChange({}, {pending});
  PLazyNode node = checkNode_;
  checkNode_ = nullptr;
  // However the check ends, the box must not stay pressed.
  if (node) node->CheckState = UnpressedCheckState(node->CheckState);
  return node;
}

bool TBaseLazyTree::BeginKeyCheck() {
  PLazyNode node = focusedNode_;
  if (!Has(TLTMiscOption::toCheckSupport) || !node || node->CheckType == TNodeCheckType::ctNone) return false;
  if (!StartPendingCheck(node, TS::tsKeyCheckPending)) return false;
  RedrawNodeNow(node);
  return true;
}

void TBaseLazyTree::EndKeyCheck() {
  PLazyNode node = TakePendingCheck(TS::tsKeyCheckPending);
  if (!node) return;
  // Repainted first: an OnChecked handler may delete the node. A node that
  // lost the focus meanwhile is not checked.
  InvalidateNode(node);
  if (node == focusedNode_) ApplyCheckClick(node, pendingCheckState_);
}

void TBaseLazyTree::CancelKeyCheck() {
  if (PLazyNode node = TakePendingCheck(TS::tsKeyCheckPending)) RedrawNodeNow(node);
}

bool TBaseLazyTree::BeginMouseCheck(PLazyNode node) {
  if (!node || node == root_ || node->CheckType == TNodeCheckType::ctNone) return false;
  if (!StartPendingCheck(node, TS::tsMouseCheckPending)) return false;
  InvalidateNode(node);
  return true;
}

void TBaseLazyTree::EndMouseCheck(PLazyNode releasedOver) {
  PLazyNode node = TakePendingCheck(TS::tsMouseCheckPending);
  if (!node) return;
  InvalidateNode(node);  // before the check, which may delete the node
  if (releasedOver == node) ApplyCheckClick(node, pendingCheckState_);
}

}  // namespace lazytree
