// The header's part of the tree's window procedure: the band in the
// non-client area (size, hit test, painting), clicks, splitter resizing,
// column dragging, hover tracking, the cursor and the header popup menu.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Application.h"
#include "platform/win/Menus.h"
#include "platform/win/Screen.h"
#include "tree/BaseLazyTree.h"
#include "tree/ColumnDragImage_win.h"
#include "tree/SharedResources_win.h"
#include "tree/TreeHeader.h"

namespace lazytree {

using HO = TLTHeaderOption;
using HS = THeaderState;
using CO = TLTColumnOption;
using TS = TLazyTreeState;

namespace {

// GET_X_LPARAM and GET_Y_LPARAM sign-extend each half, so screen points left of or above the
// primary monitor keep their negative values.
plat::TPoint ScreenPointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Mouse messages carry button and Shift/Ctrl flags in WParam but no Alt flag. Alt is therefore
// read from the keyboard state, where a negative value means the key is down.
plat::TShiftState ShiftOfKeys(WPARAM keys) {
  plat::TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= plat::ssShift;
  if (keys & MK_CONTROL) shift |= plat::ssCtrl;
  if (keys & MK_LBUTTON) shift |= plat::ssLeft;
  if (keys & MK_RBUTTON) shift |= plat::ssRight;
  if (keys & MK_MBUTTON) shift |= plat::ssMiddle;
  if (GetKeyState(VK_MENU) < 0) shift |= plat::ssAlt;
  return shift;
}

void CancelApplicationHint() {
  // The hint is cancelled only when an application object exists.
  if (plat::detail::CurrentApplication()) plat::Application().CancelHint();
}

}  // namespace

// HandleNcCalcSize moves the client top down by height_, so a point on the band gets a negative
// client Y, and callers add height_ to report header coordinates. With height_ 20, a point 5
// pixels into the band comes out as Y -15 and is reported as 5.
plat::TPoint TLTHeader::ClientPointOf(LPARAM screenPoint) const {
  POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  ScreenToClient(owner_->Handle(), &p);
  return {p.x, p.y};
}

// Reads the live cursor position rather than a message's, and reports false whenever the header is
// hidden.
bool TLTHeader::CursorInHeader() const {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(owner_->Handle(), &p);
  return Has(HO::hoVisible) && PointInHeader({p.x, p.y});
}

bool TLTHeader::HandleMessage(plat::TMessage& m) {
  // A true return means the message is consumed and m.Result is final; false lets the tree's own
  // processing go on. Nothing is handled before the tree has a window handle.
  if (!owner_ || !owner_->HandleAllocated()) return false;
  switch (m.Msg) {
    case WM_NCCALCSIZE:
      return HandleNcCalcSize(m);
    case WM_NCHITTEST:
      return HandleNcHitTest(m);
    case WM_NCPAINT:
      return HandleNcPaint(m);
    case WM_SIZE:
      // Auto-fitting is skipped while the window is being created. The springs are still applied
      // on every resize, and the message still reaches the tree.
      if (Has(HO::hoAutoResize) && !owner_->HasState(TS::tsWindowCreating)) {
        columns_->FitAutoSizeColumn(false);
        RepaintHeader();
      }
      SpringColumns();
      return false;
    case WM_KILLFOCUS:
      return HandleCancel(m);
    case WM_KEYDOWN:
      // Escape is consumed only when HandleCancel finds a drag or resize to end; otherwise the key
      // goes on to the tree.
      return m.WParam == VK_ESCAPE && HandleCancel(m);
    case WM_SETCURSOR:
      return HandleSetCursor(m);
    case WM_NCMOUSEMOVE:
      HandleNcMouseMove(m);
      return false;
    case WM_NCLBUTTONDOWN:
      return HandleNcLeftDown(m);
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
      return HandleButtonUp(m);
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
      HandleNcDblClick(m);
      return false;
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: {
      const plat::TPoint p = ClientPointOf(m.LParam);
      // Right and middle presses on the band are reported to the tree's event but not consumed.
      if (Has(HO::hoVisible) && PointInHeader(p))
        owner_->DoHeaderMouseDown(m.Msg == WM_NCRBUTTONDOWN ? plat::mbRight : plat::mbMiddle, ShiftStateNow(), p.X,
                                  p.Y + static_cast<int>(height_));
      return false;
    }
    case WM_NCRBUTTONUP:
      return HandleNcRightUp(m);
    case WM_NCMBUTTONUP: {
      const plat::TPoint p = ClientPointOf(m.LParam);
      if (Has(HO::hoVisible) && PointInHeader(p)) {
        // The middle button's release completes its column click and clears the pressed column.
        // The message is never consumed.
        columns_->HandleColumnClick(p, plat::mbMiddle, true, false);
        owner_->DoHeaderMouseUp(plat::mbMiddle, ShiftStateNow(), p.X, p.Y + static_cast<int>(height_));
        columns_->downIndex_ = NoColumn;
      }
      return false;
    }
    case WM_TIMER:
      // Timers other than kHeaderTimer are left to the tree.
      return m.WParam == kHeaderTimer && HandleHoverTimer(m);
    case WM_MOUSEMOVE:
      return HandleTrack(m);
    case plat::CM_PARENTFONTCHANGED:
      // The font follows the owner's only while parentFont_ is set.
      if (parentFont_) font_.Assign(&owner_->Font());
      return false;
    case plat::CM_PARENTBIDIMODECHANGED:
      for (int i = 0; i < ColumnCount(); ++i) columns_->Column(i)->TakeParentBiDiMode();
      return false;
    default:
      return false;
  }
}

// ---- The band in the non-client area ------------------------------------------------------

bool TLTHeader::HandleNcCalcSize(plat::TMessage& m) {
  // Default processing computes the client rectangle first, and the band is then taken from its
  // top. std::min keeps top from passing bottom: with top 2, bottom 12 and height_ 20, the client
  // area becomes empty at 12 instead of inverted.
  owner_->plat::TCustomControl::WndProc(m);
  if (!Has(HO::hoVisible)) return true;
  // Both forms of the message carry the client rectangle first.
  auto* client = reinterpret_cast<RECT*>(m.LParam);
  client->top = std::min<LONG>(client->top + static_cast<LONG>(height_), client->bottom);
  return true;
}

bool TLTHeader::HandleNcHitTest(plat::TMessage& m) {
  owner_->plat::TCustomControl::WndProc(m);
  // HTBORDER makes the system treat the band as frame, so mouse input over it arrives as the
  // WM_NC* messages handled below rather than as client messages.
  if (Has(HO::hoVisible) && PointInHeader(ClientPointOf(m.LParam))) m.Result = HTBORDER;
  return true;
}

bool TLTHeader::HandleNcPaint(plat::TMessage& m) {
  owner_->plat::TCustomControl::WndProc(m);
  // Nothing is drawn when the header is hidden or has no height.
  if (!Has(HO::hoVisible) || height_ == 0) return true;
  // A whole-window DC is needed because the band lies outside the client area.
  plat::WholeWindowDc dc(owner_->Handle());
  if (!dc.get()) return true;
  const plat::TRect band = HeaderRectInWindow();
  // Band coordinates start at the band's top-left corner.
  const int saved = SaveDC(dc.get());
  IntersectClipRect(dc.get(), band.Left, band.Top, band.Right, band.Bottom);
  SetViewportOrgEx(dc.get(), band.Left, band.Top, nullptr);
  try {
    PaintHeader(dc.get(), plat::Rect(0, 0, band.Width(), band.Height()));
  } catch (...) {
    RestoreDC(dc.get(), saved);
    throw;
  }
  RestoreDC(dc.get(), saved);
  return true;
}

// ---- Cancelling, cursor and hover ------------------------------------------------------------

bool TLTHeader::HandleCancel(plat::TMessage& m) {
  // Only an active drag or resize is cancelled; pending states stay and the message goes on. A
  // cancelled drag moves no column, clears the drop target and repaints to remove the drop mark.
  if (HasState(HS::hsDragging)) {
    ReleaseCapture();
    dragImage_->End();
    LeaveState(HS::hsDragging);
    columns_->dropTarget_ = NoColumn;
    RepaintHeader();
  } else if (HasState(HS::hsColumnResizing)) {
    // The width reached so far stays.
    ReleaseCapture();
    LeaveState(HS::hsColumnResizing);
  } else {
    return false;
  }
  m.Result = 0;
  return true;
}

bool TLTHeader::HandleSetCursor(plat::TMessage& m) {
  // While IsBusy holds, Result 1 tells the system the cursor is already set, so whatever cursor is
  // showing stays.
  if (IsBusy()) {
    m.Result = 1;
    return true;
  }
  // The header picks the cursor only when column resizing is allowed, the cursor is on the band
  // and the message is for the tree's own window rather than a child's.
  if (!Has(HO::hoColumnResize) || !CursorInHeader() || reinterpret_cast<HWND>(m.WParam) != owner_->Handle())
    return false;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(owner_->Handle(), &p);
  HCURSOR cursor = plat::Screen().Cursors(owner_->Cursor());
  // Over a splitter the split cursor replaces the tree's cursor, and the handler may then change
  // either one.
  if (SplitterAt({p.x, p.y})) cursor = plat::Screen().Cursors(crHeaderSplit);
  cursor = owner_->DoGetHeaderCursor(cursor);
  // If the result is the default cursor, the window's default processing picks the cursor instead.
  if (cursor == plat::Screen().Cursors(plat::crDefault)) return false;
  SetCursor(cursor);
  m.Result = 1;
  return true;
}

void TLTHeader::HandleNcMouseMove(plat::TMessage& m) {
  const plat::TPoint p = ClientPointOf(m.LParam);
  // The move is reported before the band check, so the event also fires over other parts of the
  // frame.
  owner_->DoHeaderMouseMove(ShiftStateNow(), p.X, p.Y + static_cast<int>(height_));
  if (!Has(HO::hoVisible) || !PointInHeader(p)) return;
  const bool hoverChanged = columns_->UpdateHoverColumn(p);
  // The 50 ms timer starts when the hot column changes or the pressed column differs from the one
  // under the mouse. HandleHoverTimer then clears those looks once they no longer apply.
  if (hoverChanged || (columns_->downIndex_ >= 0 && columns_->downIndex_ != columns_->hoverIndex_))
    owner_->StartTimer(kHeaderTimer, 50);
  // The band is no client area: the application would not know the mouse
  // is over the tree and so would show no column hint.
  if (Has(HO::hoShowHint)) owner_->MouseMovedOverFrame(ScreenPointOf(m.LParam));
}

bool TLTHeader::HandleHoverTimer(plat::TMessage& m) {
  // The timer keeps running while the cursor is on the band and either nothing is pressed or the
  // pressed column is the hovered one. Example: pressing column 2 and moving onto column 3 stops
  // the timer and clears the pressed, hot and clicked columns together.
  const bool pressedElsewhere = columns_->downIndex_ >= 0 && columns_->downIndex_ != columns_->hoverIndex_;
  if (CursorInHeader() && !pressedElsewhere) return false;
  owner_->StopTimer(kHeaderTimer);
  columns_->hoverIndex_ = columns_->clickIndex_ = columns_->downIndex_ = NoColumn;
  RepaintHeader();
  m.Result = 0;
  return true;
}

// ---- Buttons --------------------------------------------------------------------------------

bool TLTHeader::HandleNcLeftDown(plat::TMessage& m) {
  // Hints, auto-scrolling and a pending edit are cancelled for any left press on the frame.
  // dragStart_ is recorded in screen coordinates before the band check, for use by the drag
  // threshold and BeginColumnDrag.
  CancelApplicationHint();
  owner_->StopTimer(kScrollTimer);
  owner_->DoStateChange({}, {TS::tsScrolling, TS::tsScrollPending});
  owner_->StopTimer(kEditTimer);
  owner_->DoStateChange({}, {TS::tsEditPending});
  dragStart_ = ScreenPointOf(m.LParam);
  const plat::TPoint p = ClientPointOf(m.LParam);
  if (!Has(HO::hoVisible) || !PointInHeader(p)) return false;
  // A press on the band focuses the tree as a press on its rows would.
  if (!owner_->Focused() && owner_->CanFocus()) owner_->SetFocus();
  owner_->DoHeaderMouseDown(plat::mbLeft, ShiftStateNow(), p.X, p.Y + static_cast<int>(height_));
  // A splitter wins over a column press. Resizing only becomes active on the first move in
  // HandleTrack, and the hot column is cleared so no cell shows hover during the resize.
  if (SplitterAt(p) && Has(HO::hoColumnResize)) {
    columns_->hoverIndex_ = NoColumn;
    EnterState(HS::hsColumnResizePending);
  } else {
    const TColumnIndex column = columns_->PressColumnAt(p);
    const TLazyTreeColumn* c = columns_->Column(column);
    // A press on a column that cannot be dragged is not consumed and takes no capture;
    // PressColumnAt has already recorded the press itself.
    if (!(Has(HO::hoDrag) && c && c->Has(CO::coDraggable))) return false;
    EnterState(HS::hsDragPending);
  }
  // Capturing the mouse makes later moves and the release arrive as client messages (WM_MOUSEMOVE,
  // WM_LBUTTONUP), even outside the window.
  SetCapture(owner_->Handle());
  m.Result = 0;
  return true;
}

bool TLTHeader::HandleButtonUp(plat::TMessage& m) {
  CancelApplicationHint();
  bool handled = false;
  // The message counts as handled only when the press had entered some header state.
  const bool anyState = IsBusy();
  if (anyState) {
    ReleaseCapture();
    if (HasState(HS::hsDragging)) {
      dragImage_->End();
      POINT cursor;
      GetCursorPos(&cursor);
      RECT window;
      GetWindowRect(owner_->Handle(), &window);
      const TColumnIndex dragged = columns_->dragIndex_;
      const TColumnIndex target = columns_->dropTarget_;
      // A drop happens only on a real target other than the dragged column, and only while the
      // cursor is inside the tree's window rectangle. Anything else is reported as dragged out,
      // with the screen position.
      if (target >= 0 && target != dragged && PtInRect(&window, cursor))
        DropColumn();
      else
        owner_->DoHeaderDraggedOut(dragged, {cursor.x, cursor.y});
      columns_->dropTarget_ = NoColumn;
      RepaintHeader();
    }
    handled = true;
    m.Result = 0;
  }
  // A release on the band is a non-client message with screen coordinates, converted and shifted
  // by height_ as elsewhere.
  if (m.Msg == WM_NCLBUTTONUP) {
    const plat::TPoint p = ClientPointOf(m.LParam);
    columns_->HandleColumnClick(p, plat::mbLeft, false, false);
    owner_->DoHeaderMouseUp(plat::mbLeft, ShiftStateNow(), p.X, p.Y + static_cast<int>(height_));
  } else {
    // The mouse was captured by the press on the band: client coordinates.
    const plat::TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    // Under capture, the click completes only when a column was pressed and no drag took place.
    // The mouse-up event fires only when a header state was active, and takes its keys from
    // WParam.
    if (columns_->downIndex_ >= 0 && !HasState(HS::hsDragging)) columns_->HandleColumnClick(p, plat::mbLeft, false, false);
    if (anyState) owner_->DoHeaderMouseUp(plat::mbLeft, ShiftOfKeys(m.WParam), p.X, p.Y);
  }
  // Whatever happened, the tracked and pressed cells are repainted and cleared and all four press
  // states are left, so the next press starts clean.
  if (columns_->trackIndex_ >= 0) RepaintHeader(columns_->trackIndex_);
  columns_->trackIndex_ = NoColumn;
  if (columns_->downIndex_ >= 0) RepaintHeader(columns_->downIndex_);
  columns_->downIndex_ = NoColumn;
  LeaveState(HS::hsDragging);
  LeaveState(HS::hsDragPending);
  LeaveState(HS::hsColumnResizing);
  LeaveState(HS::hsColumnResizePending);
  return handled;
}

void TLTHeader::HandleNcDblClick(plat::TMessage& m) {
  const plat::TPoint p = ClientPointOf(m.LParam);
  if (!Has(HO::hoVisible) || !PointInHeader(p)) return;
  const plat::TMouseButton button =
      m.Msg == WM_NCLBUTTONDBLCLK ? plat::mbLeft : (m.Msg == WM_NCRBUTTONDBLCLK ? plat::mbRight : plat::mbMiddle);
  // A double click on a splitter auto-fits the column, animating its width to the larger of
  // MinWidth and the content width. Example: content 80 and minimum 30 give 80, while content 10
  // gives 30.
  if (Has(HO::hoDblClickResize) && columns_->trackIndex_ >= 0) {
    // A splitter, not a column, was double-clicked: no column event, even
    // when an earlier click left its column as the clicked one.
    const TColumnIndex track = columns_->trackIndex_;
    const TLazyTreeColumn* c = columns_->Column(track);
    const int content = ColumnContentWidth(track, c->Has(CO::coSmartResize));
    columns_->ResizeColumnAnimated(track, std::max(c->MinWidth(), content));
    return;
  }
  columns_->HandleColumnClick(p, button, true, true);
  // The double-click event fires only when the click resolved to a column, with ssDouble added to
  // the shift state.
  if (columns_->clickIndex_ >= 0)
    owner_->DoHeaderDblClick(columns_->clickIndex_, button, ShiftStateNow() | plat::ssDouble, p.X,
                             p.Y + static_cast<int>(height_));
}

bool TLTHeader::HandleNcRightUp(plat::TMessage& m) {
  CancelApplicationHint();
  const plat::TPoint p = ClientPointOf(m.LParam);
  const bool inBand = Has(HO::hoVisible) && PointInHeader(p);
  if (inBand) {
    columns_->HandleColumnClick(p, plat::mbRight, true, false);
    owner_->DoHeaderMouseUp(plat::mbRight, ShiftStateNow(), p.X, p.Y + static_cast<int>(height_));
  }
  // The pressed and tracked columns are cleared even when the release was off the band.
  columns_->downIndex_ = NoColumn;
  columns_->trackIndex_ = NoColumn;
  // Elsewhere on the frame (the scroll bars, say) the click is the window's.
  if (!inBand) return false;
  // The header's own popupMenu_ takes precedence. Otherwise the menu for the column under the
  // point is requested, with p shifted into header coordinates.
  plat::TPopupMenu* menu = popupMenu_;
  if (!menu) menu = PopupMenuFor(columns_->ColumnAtPoint({p.X, p.Y + static_cast<int>(height_)}, true), p);
  if (!menu) return false;
  // Scrolling and hover are stopped before the menu shows, so the tree neither scrolls nor keeps a
  // hot column while it is open.
  owner_->StopTimer(kScrollTimer);
  owner_->StopTimer(kHeaderTimer);
  columns_->hoverIndex_ = NoColumn;
  owner_->DoStateChange({}, {TS::tsScrolling, TS::tsScrollPending});
  menu->SetPopupComponent(owner_);
  const plat::TPoint screen = ScreenPointOf(m.LParam);
  menu->Popup(screen.X, screen.Y);
  m.Result = 0;
  return true;
}

// ---- Resizing and dragging -------------------------------------------------------------------

bool TLTHeader::HandleTrack(plat::TMessage& m) {
  // Under capture the coordinates are client ones.
  const plat::TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  // A pending resize turns into a live resize at the first move.
  if (HasState(HS::hsColumnResizePending)) {
    owner_->StopTimer(kHeaderTimer);
    LeaveState(HS::hsColumnResizePending);
    EnterState(HS::hsColumnResizing);
  }
  if (HasState(HS::hsColumnResizing)) {
    // The new width is the distance from resizeAnchor_. With the anchor at 100 and the pointer at
    // 250 it is 150 left to right; right to left it is the anchor minus the pointer.
    if (TLazyTreeColumn* c = columns_->Column(columns_->trackIndex_))
      c->SetWidth(owner_->UseRightToLeftAlignment() ? resizeAnchor_ - p.X : p.X - resizeAnchor_);
  } else if (HasState(HS::hsDragPending)) {
    // Only a move with the left button held drags: a stray move (one that
    // reports an earlier pointer position, say) leaves the press a click.
    if (!(m.WParam & MK_LBUTTON)) return true;
    // The owner is asked again on each move. While it refuses or hoDrag is off, the press stays
    // pending and can still end as a click.
    if (!Has(HO::hoDrag) || !owner_->DoHeaderDragging(columns_->downIndex_)) return true;
    POINT cursor;
    GetCursorPos(&cursor);
    // The threshold is compared on each axis against dragStart_, in screen coordinates. With a
    // threshold of 5, a move of 4 and 3 pixels stays a click, while 6 pixels on either axis starts
    // the drag.
    const int threshold = plat::Mouse().DragThreshold();
    if (std::abs(cursor.x - dragStart_.X) <= threshold && std::abs(cursor.y - dragStart_.Y) <= threshold)
      return true;
    // The pressed and hot columns are cleared, and the pressed cell repainted, before
    // BeginColumnDrag paints the image. The state switches to dragging only afterwards.
    owner_->StopTimer(kHeaderTimer);
    const TColumnIndex pressed = columns_->downIndex_;
    columns_->downIndex_ = NoColumn;
    RepaintHeader(pressed);
    columns_->hoverIndex_ = NoColumn;
    BeginColumnDrag();
    LeaveState(HS::hsDragPending);
    EnterState(HS::hsDragging);
  } else if (HasState(HS::hsDragging)) {
    // The drag image and drop target work in screen coordinates.
    POINT cursor{p.X, p.Y};
    ClientToScreen(owner_->Handle(), &cursor);
    ColumnDragStep({cursor.x, cursor.y});
  } else {
    return false;
  }
  m.Result = 0;
  return true;
}

void TLTHeader::BeginColumnDrag() {
  columns_->dropTarget_ = NoColumn;
  POINT start{dragStart_.X, dragStart_.Y};
  ScreenToClient(owner_->Handle(), &start);
  // The dragged column is the one under the original press point, not under the current pointer.
  columns_->dragIndex_ = columns_->ColumnAtPoint({start.x, start.y + static_cast<int>(height_)}, true);
  const TLazyTreeColumn* c = columns_->Column(columns_->dragIndex_);
  // Without a column under the press point no image is begun.
  if (!c) return;
  // The band painted with its origin at the column's left: only that cell
  // lands in the image.
  const int width = c->Width();
  const int height = static_cast<int>(height_);
  plat::TBitmap image;
  image.SetPixelFormat(plat::pf32bit);
  image.SetSize(width, height);
  HDC dc = image.Canvas().Handle();
  RECT all{0, 0, width, height};
  // The bitmap is first filled with the button face colour, so any pixel the header paint leaves
  // alone has that colour.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  const int left = c->LeftInClient();
  // Shifting the window origin by left maps header x to image x minus left. For a column at 120
  // that is 80 wide, header pixels 120 to 200 land on image pixels 0 to 80. The origin is reset
  // before the handle is passed to the drag image.
  SetWindowOrgEx(dc, left, 0, nullptr);
  PaintHeader(dc, {left, 0, left + width, height});
  SetWindowOrgEx(dc, 0, 0, nullptr);
  // The image starts at the cell's place on screen: height_ above the client top, shifted by the
  // right-to-left offset.
  POINT imagePos{left + owner_->RightToLeftColumnOffset(), -height};
  ClientToScreen(owner_->Handle(), &imagePos);
  POINT cursor;
  GetCursorPos(&cursor);
  dragImage_->Begin(image.ReleaseHandle(), SIZE{width, height}, imagePos, cursor, Has(HO::hoRestrictDrag));
}

void TLTHeader::ColumnDragStep(plat::TPoint screenPoint) {
  POINT client{screenPoint.X, screenPoint.Y};
  ScreenToClient(owner_->Handle(), &client);
  // The pointer is brought into header coordinates as in the other handlers.
  const plat::TPoint p{client.x, client.y + static_cast<int>(height_)};
  int left = 0;
  int right = 0;
  const TColumnIndex target = columns_->ColumnAndBoundsAt(p, left, right, true);
  // A repaint is needed when the pointer moves onto a different column or to the other half of the
  // same one. An InvalidColumn result changes nothing.
  bool repaint = target != InvalidColumn && target != columns_->dropTarget_;
  if (target >= 0) {
    // The drop goes before the target when the pointer is left of its middle. With bounds 100 and
    // 180, x 130 is before and x 150 is after.
    const bool before = p.X < (left + right) / 2;
    if (before != columns_->dropBefore_) {
      columns_->dropBefore_ = before;
      repaint = true;
    }
  }
  if (repaint) {
    const TColumnIndex old = columns_->dropTarget_;
    // dropTarget_ is cleared before the old cell repaints, so that cell is drawn without its drop
    // mark.
    columns_->dropTarget_ = NoColumn;
    if (old >= 0) RepaintHeader(old);
    columns_->dropTarget_ = target;
    if (target >= 0) RepaintHeader(target);
  }
  // The image follows the pointer on each step and is told whether the header was just repainted.
  dragImage_->MoveTo({screenPoint.X, screenPoint.Y}, repaint);
}

void TLTHeader::DropColumn() {
  TLazyTreeColumn* dragged = columns_->Column(columns_->dragIndex_);
  const TLazyTreeColumn* target = columns_->Column(columns_->dropTarget_);
  if (!dragged || !target) return;
  // Positions are counted with the dragged column still in place, so a move to the right lands one
  // lower. From 1 to 4 gives 3 before the target and 4 after it; from 5 to 2 gives 2 before and 3
  // after.
  const TColumnPosition from = dragged->Position();
  const TColumnPosition to = target->Position();
  TColumnPosition position;
  if (columns_->dropBefore_)
    position = from < to ? to - 1 : to;
  else
    position = from < to ? to : to + 1;
  dragged->SetPosition(position);
  // The handler gets the column's previous position.
  owner_->DoHeaderDragged(columns_->dragIndex_, static_cast<int>(from));
}

}  // namespace lazytree
