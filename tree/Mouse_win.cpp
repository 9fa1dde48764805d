// TBaseLazyTree: mouse clicks (focus, selection, check boxes, expand and
// collapse, the rubber band, arming an edit), mouse moves and the hot node.
// What a press decides at once happens in HandleMouseDown; what must wait
// for the release (a reduced selection, a deferred Ctrl toggle, a check, an
// edit) is left as a pending state for HandleMouseUp.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/Assert.h"
#include "platform/win/Screen.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeRoutines.h"

namespace lazytree {

using S = TLazyTreeState;

namespace {

constexpr THitPositions kOnLabelOrIcon = htOnItemLabel | htOnNormalIcon;

// True when the hit has any of the given positions set, so a mask such as kOnLabelOrIcon matches a
// hit on either part.
bool HitOn(const THitTestInfo& hit, THitPositions positions) { return (hit.HitPositions & positions) != 0; }

}  // namespace

// Starts from false, so without an OnDragAllowed handler no node can begin a drag; the handler may
// set the flag for this node and column.
bool TBaseLazyTree::DoDragAllowed(PLazyNode node, TColumnIndex column) {
  bool allowed = false;
  if (OnDragAllowed) OnDragAllowed(this, node, column, allowed);
  return allowed;
}

// When keep is already the only selected node nothing changes, so there is no deselect and
// reselect. Otherwise the whole selection is dropped and keep, if given, is selected again; a null
// keep simply empties the selection.
void TBaseLazyTree::ClearSelectionForClick(PLazyNode keep) {
  if (keep && keep->Has(vsSelected) && selection_.size() == 1) return;
  DeselectAll();
  if (keep) AddNodeToSelection(keep);
}

void TBaseLazyTree::HandleMouseDown(plat::TMessage& message, THitTestInfo& hitInfo) {
  // A click while panning only ends the panning.
  if (IsPanning()) {
    StopWheelPanning();
    return;
  }
  // A new press cancels an edit armed by an earlier click, so the timer cannot open an editor on
  // the old node.
  if (HasState(S::tsEditPending)) {
    StopTimer(kEditTimer);
    DoStateChange({}, {S::tsEditPending});
  }
  // An open editor is closed first; if EndEditNode refuses, the press is dropped and nothing below
  // runs.
  if (HasState(S::tsEditing) && !EndEditNode()) return;

  if (!Focused() && CanFocus()) SetFocus();
  // Kept for HandleMouseUp and HandleMouseDblClick, which report a column click only when the
  // release is in this same column.
  mouseDownColumn_ = hitInfo.HitColumn;

  const bool fullRowSelect = Has(TLTSelectionOption::toFullRowSelect);
  const bool gridExtensions = Has(TLTMiscOption::toGridExtensions);
  TColumnIndex newColumn = focusedColumn_;
  bool columnChanged = false;
  // The focused column follows the click only on a label or in full-row or grid mode. With
  // toExtendedFocus it becomes the hit column, otherwise the header's main column.
  if (HitOn(hitInfo, htOnItemLabel) || fullRowSelect || gridExtensions) {
    columnChanged = hitInfo.HitColumn != focusedColumn_;
    newColumn = Has(TLTSelectionOption::toExtendedFocus) ? hitInfo.HitColumn : header_->MainColumn();
  }
  // A column the header will not focus leaves the focused column as it was and counts as no
  // change.
  if (columnChanged && !header_->CanFocus(newColumn)) {
    newColumn = focusedColumn_;
    columnChanged = false;
  }

  PLazyNode hitNode = hitInfo.HitNode;
  const bool nodeChanged = hitNode != focusedNode_;
  // Alt is noted and then removed from shift. noModifiers and the selection code therefore treat
  // an Alt click as unmodified, while Alt turns off labelHit and cellHit.
  plat::TShiftState shift = plat::MouseShiftState(message.WParam) & (plat::ssShift | plat::ssCtrl | plat::ssAlt);
  const bool altPressed = (shift & plat::ssAlt) != 0;
  shift &= ~plat::ssAlt;

  const bool labelHit = !altPressed && HitOn(hitInfo, kOnLabelOrIcon);
  // A cell hit is a press elsewhere on a node's row, not on its button or check box, and counts
  // only with full-row select or grid extensions.
  const bool cellHit = !altPressed && !labelHit && hitNode && !HitOn(hitInfo, htOnItemButton | htOnItemCheckBox) &&
                       (fullRowSelect || gridExtensions);
  const bool anyHit = labelHit || cellHit;
  const bool multiSelect = Has(TLTSelectionOption::toMultiSelect);
  const bool noModifiers = shift == 0;
  const bool nodeSelected = anyHit && hitNode->Has(vsSelected);
  const bool fullRowDrag = Has(TLTMiscOption::toFullRowDrag);

  // The platform has no automatic drag mode: a drag is allowed while one is
  // under way, or when OnDragAllowed lets this node start one.
  bool dragAllowed = HasState(S::tsOLEDragPending) || HasState(S::tsOLEDragging) ||
                     HasState(S::tsVCLDragPending) || HasState(S::tsVCLDragging);
  if (hitNode) dragAllowed = DoDragAllowed(hitNode, newColumn);
  // A press on a cell outside label and icon may start a drag only with toFullRowDrag.
  dragAllowed = dragAllowed && (!cellHit || fullRowDrag);

  // The expand button and the check box are handled alone: the method returns before focus or
  // selection is touched. The check is finished by EndMouseCheck in HandleMouseUp.
  if (hitNode && HitOn(hitInfo, htOnItemButton) && hitNode->Has(vsHasChildren)) {
    ToggleExpansion(hitNode);
    return;
  }
  if (hitNode && HitOn(hitInfo, htOnItemCheckBox)) {
    BeginMouseCheck(hitNode);
    return;
  }

  // On a plain click in a tree with top-level nodes, or whenever nothing is selected, the level of
  // the clicked node becomes lastSelectionLevel_. On empty space the first visible node's level is
  // used.
  if ((root_->ChildCount > 0 && noModifiers) || selection_.empty()) {
    PLazyNode levelNode = hitNode ? hitNode : FirstVisibleNode();
    if (levelNode) lastSelectionLevel_ = static_cast<int32_t>(NodeLevel(levelNode));
  }

  // Pressing an already selected node of a multi-selection on which a drag may start keeps the
  // selection for now. HandleMouseUp, or the band in MouseMove, reduces it later.
  if (multiSelect && noModifiers && anyHit && dragAllowed && nodeSelected) DoStateChange({S::tsClearPending});

  const plat::TPoint click = plat::Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
  // Right button with a popup menu, from the control or from DoGetPopupMenu; on a selected node
  // such a press is not cleared at once.
  const bool contextMenu = HasState(S::tsRightButtonDown) &&
                           (PopupMenu() != nullptr || DoGetPopupMenu(hitNode, hitInfo.HitColumn, click) != nullptr);
  // The selection is cleared at once in two cases, both needing no modifier or multi-select off.
  // One is a plain multi-select press on empty space without full-row drag. The other is a hit on
  // a node that is unselected, or that cannot drag and shows no menu. The hit node stays selected
  // when it was selected, or on an Alt click in the main column.
  if ((multiSelect && noModifiers && !anyHit && !fullRowDrag) ||
      (anyHit && (!nodeSelected || (!dragAllowed && !contextMenu)) && (noModifiers || !multiSelect))) {
    QV_ASSERT_IN(kTreeUnit, !HasState(S::tsClearPending), "Pending and direct clearance are mutual exclusive!");
    const bool keepHit =
        hitNode && (nodeSelected || (altPressed && hitInfo.HitColumn == header_->MainColumn()));
    ClearSelectionForClick(keepHit ? hitNode : nullptr);
  }

  // A second plain click on the label of the focused, selected node in the same column arms
  // editing. HandleMouseUp starts the edit timer if the release lands on that node.
  if (Focused() && (HitOn(hitInfo, htOnItemLabel) || (gridExtensions && HitOn(hitInfo, htOnItem))) &&
      nodeSelected && !columnChanged && noModifiers)
    DoStateChange({S::tsEditPending});

  // Outside labels, a multi-select press may start a rubber band: the mouse is captured and the
  // band begins as an empty rectangle at the click. It becomes a real band only after MouseMove
  // passes the drag threshold. A press on empty space returns here with focus unchanged; a cell
  // hit goes on to focus its node.
  if (multiSelect && !Has(TLTSelectionOption::toDisableDrawSelection) && !labelHit && !fullRowDrag) {
    SetMouseCapture(true);
    DoStateChange({S::tsDrawSelPending});
    // The band lives in content coordinates, so it stays put while the view scrolls.
    const int x = click.X + effectiveOffsetX_;
    const int y = click.Y - offsetY_;
    SetDrawSelection(plat::TRect{}, plat::Rect(x, y, x, y), shift);
    if (!cellHit) return;
  }

  // Also the start point for the OLE drag threshold test in MouseMove.
  panningAnchor_ = click;

  // Focus moves only if DoFocusChanging accepts both the node and the column change.
  if (anyHit && DoFocusChanging(focusedNode_, hitNode, focusedColumn_, newColumn)) {
    // The previous focus is kept for ApplyClickSelection, which needs it for Shift and Ctrl
    // clicks.
    const PLazyNode lastFocused = focusedNode_;
    if (columnChanged) {
      // The header gives no column edges to the client area: repaint it all.
      if (CanRepaint()) Invalidate();
      focusedColumn_ = newColumn;
    }
    if (nodeChanged) FocusNode(hitNode, false);
    if (!multiSelect || noModifiers) {
      // Without modifiers, or in single select, the node is added if not yet selected; only a
      // plain click also makes it the range anchor.
      if (noModifiers) rangeAnchor_ = hitNode;
      if (!hitNode->Has(vsSelected)) AddNodeToSelection(hitNode);
    } else {
      ApplyClickSelection(lastFocused, hitNode, shift, dragAllowed);
    }
    // Scrolling and DoFocusChange follow the assignments, so handlers see the new focused node and
    // column.
    if (nodeChanged || columnChanged) {
      ScrollNodeIntoView(focusedNode_, Has(TLTSelectionOption::toCenterScrollIntoView),
                         !Has(TLTAutoOption::toDisableAutoscrollOnFocus));
      DoFocusChange(focusedNode_, focusedColumn_);
    }
  }
  // A drag is armed only for a hit with a mouse button down.
  if (dragAllowed && anyHit &&
      (HasState(S::tsLeftButtonDown) || HasState(S::tsMiddleButtonDown) || HasState(S::tsRightButtonDown)))
    ArmDrag(false, -1);
}

void TBaseLazyTree::HandleMouseUp(plat::TMessage& message, const THitTestInfo& hitInfo) {
  // Releases the capture taken for the rubber band, if this control still holds it.
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  // While a VCL drag is pending, the release changes none of the pending states below.
  if (HasState(S::tsVCLDragPending)) return;

  // Ends the band and repaints to remove it; a deferred Ctrl toggle is dropped too, so the band
  // wins over the toggle.
  if (IsMouseSelecting()) {
    DoStateChange({}, {S::tsToggleFocusedSelection, S::tsDrawSelPending, S::tsDrawSelecting});
    if (HandleAllocated()) Invalidate();
  }
  // The reduction deferred by HandleMouseDown: everything but the focused node is deselected, or
  // all of it when the focused node is not selected.
  if (HasState(S::tsClearPending)) ClearSelectionForClick(IsNodeSelected(focusedNode_) ? focusedNode_ : nullptr);
  // A deferred Ctrl toggle applies only if the button is released over the focused node.
  if (HasState(S::tsToggleFocusedSelection) && focusedNode_ && hitInfo.HitNode == focusedNode_) {
    if (focusedNode_->Has(vsSelected))
      RemoveNodeFromSelection(focusedNode_);
    else
      AddNodeToSelection(focusedNode_);
    InvalidateNode(focusedNode_);
  }
  // The transient click, drag and scroll states end on every release that gets this far.
  DoStateChange({}, {S::tsToggleFocusedSelection, S::tsClearPending, S::tsDrawSelPending, S::tsOLEDragging,
                     S::tsOLEDragPending, S::tsScrolling, S::tsScrollPending});
  StopTimer(kScrollTimer);

  // The check begun on press gets the node only when released on an item; otherwise it gets null.
  if (HasState(S::tsMouseCheckPending))
    EndMouseCheck(HitOn(hitInfo, htOnItem) ? hitInfo.HitNode : nullptr);

  // A column click needs press and release in the same column, and a negative mouseDownColumn_ is
  // never reported.
  if (mouseDownColumn_ >= 0 && mouseDownColumn_ == hitInfo.HitColumn)
    DoColumnClick(hitInfo.HitColumn, plat::MouseShiftState(message.WParam));

  // An armed edit starts the edit timer only when released on the focused node in an editable
  // cell; otherwise the arming is dropped.
  if (HasState(S::tsEditPending)) {
    if (hitInfo.HitNode && hitInfo.HitNode == focusedNode_ && HitOn(hitInfo, htOnItem) &&
        CanEditCell(focusedNode_, hitInfo.HitColumn)) {
      editColumn_ = focusedColumn_;
      StartTimer(kEditTimer, editDelay_);
    } else {
      DoStateChange({}, {S::tsEditPending});
    }
  }
}

void TBaseLazyTree::HandleMouseDblClick(plat::TMessage& message, const THitTestInfo& hitInfo) {
  // A double click cancels an armed edit and closes an open editor, dropping the event if the
  // editor refuses.
  if (HasState(S::tsEditPending)) {
    StopTimer(kEditTimer);
    DoStateChange({}, {S::tsEditPending});
  }
  if (HasState(S::tsEditing) && !EndEditNode()) return;

  // Reported with ssDouble added to the shift state; unlike the single click, there is no test for
  // a non-negative column.
  if (mouseDownColumn_ == hitInfo.HitColumn)
    DoColumnDblClick(hitInfo.HitColumn, plat::MouseShiftState(message.WParam) | plat::ssDouble);

  PLazyNode node = hitInfo.HitNode;
  if (!node) return;
  // A double click on the check box starts a new mouse check, as a press would.
  if (HitOn(hitInfo, htOnItemCheckBox)) {
    BeginMouseCheck(node);
    return;
  }
  // The button always toggles. With toToggleOnDblClick, a double click on the label or icons, or
  // anywhere in full-row mode, toggles as well. Only a node with children expands.
  bool toggle = HitOn(hitInfo, htOnItemButton);
  if (Has(TLTMiscOption::toToggleOnDblClick)) {
    toggle = toggle || HitOn(hitInfo, htOnItemLabel | htOnNormalIcon | htOnStateIcon) ||
             Has(TLTSelectionOption::toFullRowSelect);
  }
  if (toggle && node->Has(vsHasChildren)) ToggleExpansion(node);
}

// Moves the band's end corner to the pointer in content coordinates, clamped to at least the
// client size. For example, ClientWidth 300, rangeX_ 1000 and x + effectiveOffsetX_ = -20 give
// Right 0. Returns false when the corner did not move, so callers skip repainting.
bool TBaseLazyTree::MoveSelectionRectEnd(int x, int y) {
  const int right = std::max<int>(ClientWidth(), static_cast<int>(rangeX_));
  const int bottom = std::max<int>(ClientHeight(), static_cast<int>(rangeY_));
  const int endX = std::clamp(x + effectiveOffsetX_, 0, right);
  const int endY = std::clamp(y - offsetY_, 0, bottom);
  if (endX == newSelRect_.Right && endY == newSelRect_.Bottom) return false;
  newSelRect_.Right = endX;
  newSelRect_.Bottom = endY;
  return true;
}

void TBaseLazyTree::UpdateDrawSelection(const plat::TRect& oldRect) {
  // ApplyDrawSelection reports whether the band changed the selection; if so the whole control
  // repaints, otherwise only the union of the old and new band. drawSelRect_ is set before
  // painting so the paint shows the new band. UpdateWindow then paints at once.
  const bool changed = ApplyDrawSelection();
  drawSelRect_ = newSelRect_;
  if (!HandleAllocated()) return;
  if (changed) {
    Invalidate();
  } else {
    // Only where the band was or is now, in client coordinates.
    const plat::TRect a = SortRectCorners(oldRect);
    const plat::TRect b = SortRectCorners(newSelRect_);
    // Back from content to client coordinates, widened by a pixel on each side to cover the band's
    // edges.
    RECT area{std::min(a.Left, b.Left) - effectiveOffsetX_ - 1, std::min(a.Top, b.Top) + offsetY_ - 1,
              std::max(a.Right, b.Right) - effectiveOffsetX_ + 1, std::max(a.Bottom, b.Bottom) + offsetY_ + 1};
    InvalidateRect(Handle(), &area, FALSE);
  }
  UpdateWindow(Handle());
}

void TBaseLazyTree::MouseMove(plat::TShiftState shift, int x, int y) {
  // Before the band starts, only the old band area is repainted. Once its width or height exceeds
  // the system drag threshold it becomes a real band. With threshold 4, 5 pixels start it and 4 do
  // not.
  if (HasState(S::tsDrawSelPending)) {
    const plat::TRect oldRect = newSelRect_;
    if (!MoveSelectionRectEnd(x, y)) return;
    if (HandleAllocated()) {
      const plat::TRect r = SortRectCorners(oldRect);
      RECT area{r.Left - effectiveOffsetX_ - 1, r.Top + offsetY_ - 1, r.Right - effectiveOffsetX_ + 1,
                r.Bottom + offsetY_ + 1};
      InvalidateRect(Handle(), &area, FALSE);
    }
    const int threshold = plat::Mouse().DragThreshold();
    if (std::abs(newSelRect_.Width()) > threshold || std::abs(newSelRect_.Height()) > threshold) {
      // A pending reduction of the selection happens now: the band starts afresh.
      if (HasState(S::tsClearPending)) {
        DoStateChange({}, {S::tsClearPending});
        DeselectAll();
      }
      DoStateChange({S::tsDrawSelecting}, {S::tsDrawSelPending});
      // The band selects by whole row, with the focus reset to the main column.
      focusedColumn_ = header_->MainColumn();
      UpdateDrawSelection(oldRect);
    }
    return;
  }

  if (HasState(S::tsWheelPanning) && HasState(S::tsWheelScrolling)) {
    // Moved while the button is held: releasing it ends the panning.
    const int threshold = plat::Mouse().DragThreshold();
    if (std::abs(x - panningAnchor_.X) >= threshold || std::abs(y - panningAnchor_.Y) >= threshold)
      DoStateChange({}, {S::tsWheelScrolling});
  }
  // The OLE drag uses the control's own dragThreshold_, measured from the press point with >=
  // rather than the band's >.
  if (HasState(S::tsOLEDragPending) &&
      (std::abs(x - panningAnchor_.X) >= dragThreshold_ || std::abs(y - panningAnchor_.Y) >= dragThreshold_)) {
    StartOLEDrag();
    return;
  }
  if (CanAutoScroll()) DoAutoScroll(x, y);
  if (IsPanning()) AdjustPanningCursor(x, y);
  if (HasState(S::tsDrawSelecting)) {
    // While the timer scrolls, its steps move the band.
    if (HasState(S::tsScrolling)) return;
    const plat::TRect oldRect = newSelRect_;
    if (MoveSelectionRectEnd(x, y)) UpdateDrawSelection(oldRect);
    return;
  }
  // Hot tracking and the base handler run only when no band, pending band or OLE drag start took
  // the move.
  HandleHotTrack(x, y);
  TCustomControl::MouseMove(shift, x, y);
}

// The hot node is the node under the pointer on its label or check box, or anywhere on its row in
// full-row select. DoHotChange runs before hotNode_ changes, so the handler still sees the old hot
// node there. Rows repaint only with toHotTrack or toCheckSupport.
void TBaseLazyTree::HandleHotTrack(int x, int y) {
  THitTestInfo hit;
  HitTest(x, y, true, hit);
  PLazyNode newHot = nullptr;
  if (hit.HitNode && (HitOn(hit, htOnItemLabel | htOnItemCheckBox) || Has(TLTSelectionOption::toFullRowSelect)))
    newHot = hit.HitNode;
  if (newHot == hotNode_) return;
  DoHotChange(hotNode_, newHot);
  if (Has(TLTPaintOption::toHotTrack) || Has(TLTMiscOption::toCheckSupport)) {
    if (hotNode_) InvalidateNode(hotNode_);
    if (newHot) InvalidateNode(newHot);
  }
  hotNode_ = newHot;
}

}  // namespace lazytree
