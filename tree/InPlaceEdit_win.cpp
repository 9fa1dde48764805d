// The tree's side of in-place editing: whether a cell may be edited, opening
// an editor through its edit link, placing it over the cell, and ending or
// cancelling the edit with the owner's events.
#include <windows.h>

#include "platform/core/Assert.h"
#include "platform/win/Application.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeError.h"

namespace lazytree {

namespace {

using S = TLazyTreeState;

}  // namespace

// An edit is allowed only when the tree is editable, enabled and not read-only. The owner's
// OnEditing handler gets this flag by reference and may change it either way.
bool TBaseLazyTree::CanEditCell(PLazyNode node, TColumnIndex column) {
  bool allowed = Has(TLTMiscOption::toEditable) && Enabled() && !Has(TLTMiscOption::toReadOnly);
  if (OnEditing) OnEditing(this, node, column, allowed);
  return allowed;
}

plat::ComPtr<ILTEditLink> TBaseLazyTree::CreateCellEditor(PLazyNode node, TColumnIndex column) {
  plat::ComPtr<ILTEditLink> link;
  // With no OnCreateEditor handler the link stays empty, and BeginCellEdit then starts no edit. A
  // handler that leaves the link empty raises kEditLinkIsNil.
  if (OnCreateEditor) {
    OnCreateEditor(this, node, column, link);
    if (!link) RaiseTreeError(kEditLinkIsNil);
  }
  return link;
}

void TBaseLazyTree::DoEdited(PLazyNode node, TColumnIndex column) {
  if (OnEdited) OnEdited(this, node, column);
}

void TBaseLazyTree::DoEditCancelled(TColumnIndex column) {
  if (OnEditCancelled) OnEditCancelled(this, column);
}

bool TBaseLazyTree::EditNode(PLazyNode node, TColumnIndex column) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  QV_ASSERT_IN(kTreeUnit, header_->IsValidColumn(column) || (column == NoColumn && !header_->UseColumns()),
               "Column must be a valid column index (-1 if no header is shown).");
  // While an edit is open this returns true without starting another one. A read-only tree that is
  // not editing returns false.
  if (HasState(S::tsEditing) || Has(TLTMiscOption::toReadOnly)) return HasState(S::tsEditing);
  SetFocusedNode(node);
  // SetFocusedNode can leave the focus elsewhere, so the edit starts only if the node really holds
  // the focus afterwards.
  if (focusedNode_ == node && CanEditCell(node, column)) {
    editColumn_ = column;
    // The node is initialised before the editor is created, so the editor and the owner's events
    // see a complete node.
    if (!node->Has(vsInitialized)) InitializeNode(node);
    BeginCellEdit();
  }
  return HasState(S::tsEditing);
}

void TBaseLazyTree::BeginCellEdit() {
  // The hint is cancelled only when an application object exists.
  if (plat::detail::CurrentApplication()) plat::Application().CancelHint();
  StopTimer(kScrollTimer);
  StopTimer(kEditTimer);
  // The pending flag is cleared whether or not an edit starts, so the same request is not acted on
  // twice.
  DoStateChange({}, {S::tsEditPending});
  // An existing editLink_ means an editor is already open, so a second editor is never created.
  if (!focusedNode_ || focusedNode_->Has(vsDisabled) || Has(TLTMiscOption::toReadOnly) || editLink_) return;

  editLink_ = CreateCellEditor(focusedNode_, editColumn_);
  if (!editLink_) return;
  // Entering the editing state also drops any pending or running selection, drag, check and scroll
  // states of the mouse.
  DoStateChange({S::tsEditing}, {S::tsToggleFocusedSelection, S::tsClearPending, S::tsDrawSelPending,
                                 S::tsDrawSelecting, S::tsMouseCheckPending, S::tsOLEDragging, S::tsOLEDragPending,
                                 S::tsScrolling, S::tsScrollPending});
  ScrollNodeIntoView(focusedNode_, Has(TLTSelectionOption::toCenterScrollIntoView),
                     !Has(TLTAutoOption::toDisableAutoscrollOnEdit));
  // The link may be dropped on the way (a cancel from within the editor):
  // keep it alive for the calls below.
  const plat::ComPtr<ILTEditLink> link = editLink_;
  // If PrepareEditing or StartEditing refuses, the editing state is dropped, and the link is
  // released just below.
  if (link->PrepareEditing(this, focusedNode_, editColumn_)) {
    UpdateEditorBounds();
    // The cell is painted without its content while it is edited.
    InvalidateNode(focusedNode_);
    if (!link->StartEditing()) DoStateChange({}, {S::tsEditing});
  } else {
    DoStateChange({}, {S::tsEditing});
  }
  // This single check also releases the link when the editor cancelled itself during
  // PrepareEditing or StartEditing.
  if (!HasState(S::tsEditing)) editLink_ = nullptr;
}

void TBaseLazyTree::UpdateEditorBounds() {
  // Does nothing unless an edit is running with a link and a focused node.
  if (!HasState(S::tsEditing) || !editLink_ || !focusedNode_) return;
  const bool multiline = focusedNode_->Has(vsMultiline);
  plat::TRect r = DisplayRect(focusedNode_, editColumn_, true, !multiline);
  if (Has(TLTMiscOption::toGridExtensions)) {
    // Stretched over the column towards the side the text does not start on.
    plat::TAlignment alignment = CellAlignment(editColumn_);
    const TLazyTreeColumn* c = header_->Columns().Column(editColumn_);
    // The column's reading order is used when a column object exists; otherwise the tree's BiDi
    // mode decides.
    const bool rightToLeft = c ? c->UseRightToLeftReading() : biDiMode_ != TBiDiMode::bdLeftToRight;
    // Example: with right-to-left reading, taLeftJustify becomes taRightJustify, so r.Left moves
    // to the column's left bound and the editor grows leftwards.
    if (rightToLeft && alignment != plat::taCenter)
      alignment = alignment == plat::taLeftJustify ? plat::taRightJustify : plat::taLeftJustify;
    int left = 0;
    int right = 0;
    header_->Columns().ColumnBounds(editColumn_, left, right);
    if (alignment == plat::taLeftJustify)
      r.Right = right;
    else
      r.Left = left;
  }
  // With horizontal grid lines shown, the editor is one pixel shorter.
  if (Has(TLTPaintOption::toShowHorzGridLines)) --r.Bottom;
  editLink_->PlaceEditor(r);
}

bool TBaseLazyTree::EndCellEdit() {
  StopTimer(kEditTimer);
  bool result = false;
  if (HasState(S::tsEditing) && editLink_) {
    const plat::ComPtr<ILTEditLink> link = editLink_;
    // If FinishEditing returns false, the edit stays open with its link and the result is false.
    // The pending flag is still cleared at the end.
    result = link->FinishEditing();
    if (result) {
      DoStateChange({}, {S::tsEditing});
      editLink_ = nullptr;
      // OnEdited fires after the state is cleared and the link is released, so the handler sees a
      // tree that is no longer editing.
      DoEdited(focusedNode_, editColumn_);
    }
  }
  DoStateChange({}, {S::tsEditPending});
  return result;
}

bool TBaseLazyTree::CancelCellEdit() {
  StopTimer(kEditTimer);
  DoStateChange({}, {S::tsEditPending});
  bool result = false;
  if (HasState(S::tsEditing) && editLink_) {
    const plat::ComPtr<ILTEditLink> link = editLink_;
    result = link->CancelEditing();
    if (result) {
      DoStateChange({}, {S::tsEditing});
      DoEditCancelled(editColumn_);
      // While the tree is being destroyed the link is kept.
      if (!IsDestroying()) editLink_ = nullptr;
    }
  }
  return result;
}

bool TBaseLazyTree::CancelEditNode() {
  // Without a window handle there is nothing to cancel, and this counts as success.
  if (!HandleAllocated()) return true;
  if (HasState(S::tsEditing) || HasState(S::tsEditPending)) return CancelCellEdit();
  return true;
}

bool TBaseLazyTree::EndEditNode() {
  // With no edit running or pending, this reports success.
  if (HasState(S::tsEditing) || HasState(S::tsEditPending)) return EndCellEdit();
  return true;
}

}  // namespace lazytree
