// TBaseLazyTree: the window and component messages the tree answers itself,
// its timers, the scroll bars, the wheel and the hand-over of the mouse
// buttons to the click handling.
#include <windowsx.h>

#include <algorithm>

#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "platform/win/MenuLink.h"
#include "platform/win/Menus.h"
#include "platform/win/Screen.h"
#include "tree/AccessibilityFactory_win.h"
#include "tree/BaseLazyTree.h"
#include "tree/Worker_win.h"

namespace lazytree {

namespace {

using TS = TLazyTreeState;

// Asks the system to ignore the platform's attempt to subclass the window.
constexpr UINT kDenySubclassing = 0xB7D0;

// Leaves `states` also when the handling between raises.
class TStateScope {
 public:
  // A state already set before the scope is still left by its destructor.
  TStateScope(TBaseLazyTree& tree, TLazyTreeStates states) : tree_(tree), states_(states) {
    tree_.DoStateChange(states_);
  }
  ~TStateScope() { tree_.DoStateChange({}, states_); }
  TStateScope(const TStateScope&) = delete;
  TStateScope& operator=(const TStateScope&) = delete;

 private:
  TBaseLazyTree& tree_;
  TLazyTreeStates states_;
};

// RDW_FRAME repaints the non-client part (border and scroll bars) without erasing and without
// touching child windows.
void RedrawFrame(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
}

// The 32-bit thumb position: the message's own field has only 16 bits.
int TrackPosition(HWND window, int bar) {
  // GetScrollInfo needs cbSize set. During a drag, nTrackPos is the thumb's live position, not the
  // committed one.
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(window, bar, &info);
  return info.nTrackPos;
}

}  // namespace

// With no handler assigned, the cursor passed in stays as it is.
void TBaseLazyTree::DoGetCursor(plat::TCursor& cursor) {
  if (OnGetCursor) OnGetCursor(this, cursor);
}

void TBaseLazyTree::DropButtonBitmaps() {
  // Built again on first use, with the colours in force then.
  plusBitmap_.reset();
  minusBitmap_.reset();
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points above or left of the client area keep their
// negative coordinates.
THitTestInfo TBaseLazyTree::HitTestAt(LPARAM clientPoint) {
  THitTestInfo info;
  HitTest(GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint), true, info);
  return info;
}

// Returns whether the message was handled here. Any message not listed goes to
// HandleTreeViewQuery, whose answer is returned.
bool TBaseLazyTree::HandleWindowMessage(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_CHANGESTATE:
      HandleChangeState(message.WParam, message.LParam);
      return true;
    case WM_TIMER: return HandleTimer(message);
    case WM_SIZE: HandleSize(message); return true;
    case WM_ERASEBKGND:
      // The paint covers every pixel: erasing would only flicker.
      message.Result = 1;
      return true;
    case WM_PRINTCLIENT:
    case WM_PRINT: HandlePrint(message); return true;
    case WM_NCDESTROY: HandleNcDestroy(message); return true;
    case WM_ENABLE:
      TCustomControl::WndProc(message);
      // Enabling or disabling the window repaints its frame after the inherited handling has run.
      if (HandleAllocated()) RedrawFrame(Handle());
      return true;
    case WM_THEMECHANGED:
      TCustomControl::WndProc(message);
      // Handles of the old theme would draw its parts.
      theme_.Close();
      ThemeAwareChanged();
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: HandleFocusMessage(message); return true;
    case WM_CANCELMODE:
      // Timers and the search buffer are cleared before the pending states are left.
      StopPendingActions();
      DoStateChange({}, {TS::tsClearPending, TS::tsDrawSelPending, TS::tsDrawSelecting, TS::tsEditPending,
                         TS::tsIncrementalSearching, TS::tsOLEDragPending, TS::tsVCLDragPending});
      TCustomControl::WndProc(message);
      return true;
    case WM_GETDLGCODE:
      // 129 without WantTabs and 131 with it, as the message tests expect.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (wantTabs_ ? DLGC_WANTTAB : 0);
      return true;
    case WM_CHAR:
      // A pending incremental search takes this character as its next step, and the pending state
      // is left right afterwards.
      if (HasState(TS::tsIncrementalSearchPending)) {
        IncrementalSearchStep(static_cast<uint16_t>(message.WParam));
        DoStateChange({}, {TS::tsIncrementalSearchPending});
      }
      TCustomControl::WndProc(message);
      return true;
    case plat::CM_RELEASE:
      // A child control (an in-place editor) asked to be freed once the
      // message it was in had ended.
      // Only a control that is still a child: the pointer is not used before.
      for (int i = 0; i < ControlCount(); ++i) {
        // Compares pointer values only; the matching child is freed, and none is touched
        // otherwise.
        if (reinterpret_cast<WPARAM>(Controls(i)) == message.WParam) {
          plat::FreeComponent(Controls(i));
          break;
        }
      }
      return true;
    case WM_KEYDOWN: HandleKeyDown(message); return true;
    case WM_KEYUP:
      TCustomControl::WndProc(message);
      // Releasing the space key ends a keyboard check toggle that is still pending.
      if (message.WParam == VK_SPACE && HasState(TS::tsKeyCheckPending)) EndKeyCheck();
      return true;
    case WM_CONTEXTMENU:
      // If the right-button release has already shown a menu, the inherited handling is skipped so
      // no second menu opens.
      DoStateChange({}, {TS::tsClearPending, TS::tsEditPending, TS::tsOLEDragPending, TS::tsVCLDragPending});
      if (!HasState(TS::tsPopupMenuShown)) TCustomControl::WndProc(message);
      return true;
    case WM_SETCURSOR: HandleSetCursor(message); return true;
    case WM_VSCROLL: HandleVScroll(message); return true;
    case WM_HSCROLL: HandleHScroll(message); return true;
    case WM_GETOBJECT: HandleGetObject(message); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: HandleButtonMessage(message); return true;
    case WM_COPY: CopyToClipboard(); return true;
    case WM_CUT: CutToClipboard(); return true;
    case WM_PASTE: PasteFromClipboard(); return true;
    case WM_DESTROYCLIPBOARD: ClipboardEmptiedByOther(); return true;
    case plat::CM_COLORCHANGED:
      // Nothing is dropped while the tree is loading. Otherwise the button bitmaps are built again
      // on first use with the new colour.
      if (!IsTreeLoading()) {
        DropButtonBitmaps();
        if (HandleAllocated()) Invalidate();
      }
      return true;
    case plat::CM_FONTCHANGED: {
      TCustomControl::WndProc(message);
      if (!IsTreeLoading()) {
        DropButtonBitmaps();
        if (HandleAllocated()) Invalidate();
      }
      // The header learns of the new font through the parent-font message.
      plat::TMessage notice{plat::CM_PARENTFONTCHANGED, 0, 0, 0};
      header_->HandleMessage(notice);
      return true;
    }
    case plat::CM_CTL3DCHANGED:
      TCustomControl::WndProc(message);
      // A single border depends on the 3D setting, so the window is created again.
      if (borderStyle_ == plat::bsSingle && HandleAllocated()) RecreateWnd();
      return true;
    case plat::CM_SYSCOLORCHANGE: {
      TCustomControl::WndProc(message);
      ReloadMappedImageLists();
      // Keeps the current check images when no image list is found for the kind.
      if (HIMAGELIST list = CheckImageListFor(checkImageKind_)) checkImages_ = list;
      // Passed on as a system-colour message to the default handler.
      plat::TMessage system{WM_SYSCOLORCHANGE, message.WParam, message.LParam, 0};
      DefaultHandler(system);
      return true;
    }
    case plat::CM_MOUSELEAVE: HandleMouseLeave(message); return true;
    case plat::CM_MOUSEWHEEL: HandleMouseWheel(message); return true;
    case plat::CM_HINTSHOW: HandleHintShow(message); return true;
    case plat::CM_HINTSHOWPAUSE: HandleHintShowPause(message); return true;
    case kDenySubclassing: message.Result = 1; return true;
    default: return HandleTreeViewQuery(message);
  }
}

// Returns false for timer ids the tree does not own, so the caller handles them.
bool TBaseLazyTree::HandleTimer(plat::TMessage& message) {
  switch (message.WParam) {
    case kEditTimer: BeginCellEdit(); return true;
    case kExpandTimer: DragExpandTimer(); return true;
    case kScrollTimer: DoTimerScroll(); return true;
    case kChangeTimer: FireChange(lastChangedNode_); return true;
    case kStructureChangeTimer: FireStructureChange(); return true;
    // The search timer ends the search: the state is left, the timer stopped, and the buffer and
    // last match are cleared.
    case kSearchTimer:
      DoStateChange({}, {TS::tsIncrementalSearching});
      StopTimer(kSearchTimer);
      searchBuffer_.clear();
      lastSearchNode_ = nullptr;
      return true;
    default: return false;
  }
}

void TBaseLazyTree::HandleSize(plat::TMessage& message) {
  TCustomControl::WndProc(message);
  // Returns early with no window, during creation, for a client height below 1, or when a resize
  // happens inside this handling.
  if (!HandleAllocated() || HasState(TS::tsSizing) || HasState(TS::tsWindowCreating) || ClientHeight() < 1) return;
  // Showing or hiding a scroll bar changes the client area and sends WM_SIZE again. tsSizing turns
  // that nested message into a no-op.
  TStateScope sizing(*this, {TS::tsSizing});
  // The header adjusted its spring and auto-size columns before this.
  UpdateScrollBars(true);
  UpdateEditorBounds();
}

void TBaseLazyTree::HandlePrint(plat::TMessage& message) {
  // With PRF_CHECKVISIBLE set, a hidden window prints nothing.
  const bool invisible = HandleAllocated() && !IsWindowVisible(Handle());
  if ((message.LParam & PRF_CHECKVISIBLE) && invisible) return;
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (message.Msg == WM_PRINT) {
    // WM_PRINT paints the header into its band, clipped to it, with the origin moved so the header
    // draws in its own coordinates. The default handler then does the rest.
    if (dc && header_->Has(TLTHeaderOption::hoVisible) && header_->Height() > 0) {
      const plat::TRect band = header_->HeaderRectInWindow();
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, band.Left, band.Top, band.Right, band.Bottom);
      SetViewportOrgEx(dc, band.Left, band.Top, nullptr);
      header_->PaintHeader(dc, header_->HeaderRect());
      RestoreDC(dc, saved);
    }
    DefaultHandler(message);
    return;
  }
  if (!dc) return;
  plat::TCanvas canvas;
  canvas.SetHandle(dc);
  plat::TRect window = ClientRect();
  // Offsets are zero or negative, so negating them gives the visible part in tree coordinates.
  // With offsetY_ at -200, the rectangle starts at tree y 200.
  window.Offset(-offsetX_, -offsetY_);
  const TLTPaintPasses passes{TLTPaintPass::ppBackground, TLTPaintPass::ppFocusRect, TLTPaintPass::ppSelection,
                              TLTPaintPass::ppDropMark, TLTPaintPass::ppGridLines};
  try {
    PaintTree(canvas, window, plat::Point(0, 0), passes);
  } catch (...) {
    // The caller's device context is detached from the canvas on both the error path and the
    // normal path.
    canvas.SetHandle(nullptr);
    throw;
  }
  canvas.SetHandle(nullptr);
}

void TBaseLazyTree::HandleNcDestroy(plat::TMessage& message) {
  // OLE keeps the drop target of a registered window until it is revoked.
  RevokeDragDrop(Handle());
  StopCacheValidation();
  StopTimer(kChangeTimer);
  StopTimer(kStructureChangeTimer);
  // The window's other timers end with it.
  setTimers_ = 0;
  lineBrush_.reset();
  theme_.Close();
  // A running hint fade must not touch a window that is going away.
  if (HasState(TS::tsInAnimation)) SetHintWindowDestroyed(true);
  TCustomControl::WndProc(message);
}

void TBaseLazyTree::StopPendingActions() {
  // Rare, so every one is killed: none may outlive the focus.
  for (UINT_PTR id : {UINT_PTR{kExpandTimer}, UINT_PTR{kEditTimer}, kHeaderTimer, UINT_PTR{kScrollTimer}, UINT_PTR{kSearchTimer}})
    EndTimer(id);
  searchBuffer_.clear();
  lastSearchNode_ = nullptr;
}

void TBaseLazyTree::HandleFocusMessage(plat::TMessage& message) {
  TCustomControl::WndProc(message);
  // Ghosted means no selection and the ghosted-when-unfocused option. Then gaining focus repaints
  // nothing and losing it repaints only the focused node.
  const bool ghosted = selection_.empty() && Has(TLTPaintOption::toGhostedIfUnfocused);
  if (message.Msg == WM_SETFOCUS) {
    if (!ghosted) Invalidate();
    return;
  }
  // Losing the focus cancels the hint, ends wheel panning, kills pending timers and leaves every
  // button, drag, edit, search and scroll state.
  plat::Application().CancelHint();
  StopWheelPanning();
  StopPendingActions();
  DoStateChange({}, {TS::tsEditPending, TS::tsIncrementalSearching, TS::tsLeftButtonDown, TS::tsMiddleButtonDown,
                     TS::tsRightButtonDown, TS::tsOLEDragPending, TS::tsVCLDragPending, TS::tsScrolling,
                     TS::tsScrollPending});
  if (!ghosted)
    Invalidate();
  else if (focusedNode_)
    InvalidateNode(focusedNode_);
}

void TBaseLazyTree::HandleSetCursor(plat::TMessage& message) {
  const bool panning = HasState(TS::tsWheelPanning) || HasState(TS::tsWheelScrolling);
  const bool ownClient = reinterpret_cast<HWND>(message.WParam) == Handle() && LOWORD(message.LParam) == HTCLIENT;
  // The tree chooses the cursor only in its own client area, while not panning, and when no
  // screen-wide cursor is in force.
  if (!ownClient || panning || plat::Screen().Cursor() != plat::crDefault) {
    TCustomControl::WndProc(message);
    return;
  }
  plat::TCursor cursor = Cursor();
  // The hot cursor applies only with hot tracking, a hot node and a hot cursor other than the
  // default. OnGetCursor can still change the result.
  if (Has(TLTPaintOption::toHotTrack) && hotNode_ && hotCursor_ != plat::crDefault) cursor = hotCursor_;
  DoGetCursor(cursor);
  ::SetCursor(plat::Screen().Cursors(cursor));
  // A result of 1 tells the system that the cursor was set.
  message.Result = 1;
}

void TBaseLazyTree::HandleVScroll(plat::TMessage& message) {
  const int code = LOWORD(message.WParam);
  const int page = ClientHeight();
  switch (code) {
    // Offsets are zero or negative, so scrolling up adds and scrolling down subtracts.
    case SB_LINEUP: SetOffsetY(offsetY_ + scrollBarOptions_->VerticalIncrement()); break;
    case SB_LINEDOWN: SetOffsetY(offsetY_ - scrollBarOptions_->VerticalIncrement()); break;
    case SB_PAGEUP: SetOffsetY(offsetY_ + page); break;
    case SB_PAGEDOWN: SetOffsetY(offsetY_ - page); break;
    case SB_TOP: SetOffsetY(0); break;
    // Asks for minus the total height. The tests expect the offset to end on the last page, at
    // ClientHeight - RangeY.
    case SB_BOTTOM: SetOffsetY(-static_cast<int32_t>(root_->TotalHeight)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      DoStateChange({TS::tsThumbTracking});
      // Reads the 32-bit track position, because the message's 16-bit field would wrap past 65535.
      SetOffsetY(-TrackPosition(Handle(), SB_VERT));
      break;
    case SB_ENDSCROLL:
      DoStateChange({}, {TS::tsThumbTracking});
      // Once the drag ends, the scroll bar is brought up to date and its frame repainted.
      UpdateVerticalScrollBar(true);
      RedrawFrame(Handle());
      break;
    default: break;
  }
  // A result of 0 marks the scroll message as handled.
  message.Result = 0;
}

void TBaseLazyTree::HandleHScroll(plat::TMessage& message) {
  const int code = LOWORD(message.WParam);
  // Left to right only: the tree has no right-to-left layout.
  const int factor = 1;
  const int fixed = header_->UseColumns() ? header_->Columns().VisibleFixedWidth() : 0;
  // Fixed columns do not scroll, so a page is the width left beside them. A client 500 pixels wide
  // with 120 fixed gives a page of 380.
  const int page = ClientWidth() - fixed;
  const int increment = scrollBarOptions_->HorizontalIncrement();
  switch (code) {
    case SB_LINELEFT: SetOffsetX(offsetX_ + factor * increment); break;
    case SB_LINERIGHT: SetOffsetX(offsetX_ - factor * increment); break;
    case SB_PAGELEFT: SetOffsetX(offsetX_ + factor * page); break;
    case SB_PAGERIGHT: SetOffsetX(offsetX_ - factor * page); break;
    case SB_LEFT: SetOffsetX(0); break;
    // Asks for minus the full horizontal range, leaving SetOffsetX to settle the end position.
    case SB_RIGHT: SetOffsetX(-static_cast<int32_t>(rangeX_)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      DoStateChange({TS::tsThumbTracking});
      SetOffsetX(-TrackPosition(Handle(), SB_HORZ));
      break;
    case SB_ENDSCROLL:
      DoStateChange({}, {TS::tsThumbTracking});
      UpdateHorizontalScrollBar(false);
      break;
    default: break;
  }
  message.Result = 0;
}

void TBaseLazyTree::HandleButtonMessage(plat::TMessage& message) {
  const auto platform = [&] { TCustomControl::WndProc(message); };
  switch (message.Msg) {
    case WM_LBUTTONDOWN: {
      // On a left press, the state is entered before the inherited handling and the hit test. On a
      // release, the state is left before the click handling.
      DoStateChange({TS::tsLeftButtonDown});
      platform();
      THitTestInfo info = HitTestAt(message.LParam);
      HandleMouseDown(message, info);
      break;
    }
    case WM_LBUTTONUP: {
      DoStateChange({}, {TS::tsLeftButtonDown});
      HandleMouseUp(message, HitTestAt(message.LParam));
      platform();
      break;
    }
    case WM_LBUTTONDBLCLK: {
      // The double-click state holds only while this message is handled, and is left even if the
      // handling raises.
      TStateScope dbl(*this, {TS::tsLeftDblClick});
      platform();
      HandleMouseDblClick(message, HitTestAt(message.LParam));
      break;
    }
    case WM_MBUTTONDOWN: {
      DoStateChange({TS::tsMiddleButtonDown});
      // While the header is busy, a middle press only records its state.
      if (header_->IsBusy()) break;
      platform();
      const bool panning = HasState(TS::tsWheelPanning) || HasState(TS::tsWheelScrolling);
      // The range is compared as a 64-bit value, so the comparison with the int client size cannot
      // go wrong.
      const bool scrollable =
          static_cast<int64_t>(rangeX_) > ClientWidth() || static_cast<int64_t>(rangeY_) > ClientHeight();
      // Panning starts only if enabled, not already running, and the content is larger than the
      // client in one direction.
      if (Has(TLTMiscOption::toWheelPanning) && !panning && scrollable) {
        lastClickPos_ = plat::Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        StartWheelPanning(lastClickPos_);
        break;
      }
      StopWheelPanning();
      if (Has(TLTSelectionOption::toMiddleClickSelect)) {
        THitTestInfo info = HitTestAt(message.LParam);
        HandleMouseDown(message, info);
      }
      break;
    }
    case WM_MBUTTONUP:
      DoStateChange({}, {TS::tsMiddleButtonDown});
      if (HasState(TS::tsWheelPanning) || HasState(TS::tsWheelScrolling)) {
        // A press that started wheel scrolling keeps scrolling after release.
        if (HasState(TS::tsWheelScrolling))
          DoStateChange({}, {TS::tsWheelPanning});
        else
          StopWheelPanning();
      } else if (!header_->IsBusy()) {
        platform();
        if (Has(TLTSelectionOption::toMiddleClickSelect)) HandleMouseUp(message, HitTestAt(message.LParam));
      }
      break;
    case WM_MBUTTONDBLCLK: {
      TStateScope dbl(*this, {TS::tsMiddleDblClick});
      platform();
      if (Has(TLTSelectionOption::toMiddleClickSelect)) HandleMouseDblClick(message, HitTestAt(message.LParam));
      break;
    }
    case WM_RBUTTONDOWN:
      DoStateChange({TS::tsRightButtonDown});
      if (header_->IsBusy()) break;
      platform();
      if (Has(TLTSelectionOption::toRightClickSelect)) {
        THitTestInfo info = HitTestAt(message.LParam);
        HandleMouseDown(message, info);
      }
      break;
    case WM_RBUTTONUP: {
      // Every right release leaves tsPopupMenuShown, so the flag describes only the menu opened by
      // this release.
      DoStateChange({}, {TS::tsRightButtonDown, TS::tsPopupMenuShown});
      if (header_->IsBusy()) break;
      plat::Application().CancelHint();
      // A rubber-band selection is dropped and repainted when the tree's own popup menu is about
      // to show.
      if (IsMouseSelecting() && PopupMenu()) {
        DoStateChange({}, {TS::tsDrawSelPending, TS::tsDrawSelecting});
        Invalidate();
      }
      platform();
      const THitTestInfo info = HitTestAt(message.LParam);
      if (Has(TLTSelectionOption::toRightClickSelect)) HandleMouseUp(message, info);
      // OnGetPopupMenu is asked only when no PopupMenu is assigned. Its menu is shown at the
      // release point.
      if (!PopupMenu()) {
        const plat::TPoint p = plat::Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
        if (plat::TPopupMenu* menu = DoGetPopupMenu(info.HitNode, info.HitColumn, p)) ShowContextMenu(menu, p);
      }
      break;
    }
    case WM_RBUTTONDBLCLK: {
      TStateScope dbl(*this, {TS::tsRightDblClick});
      platform();
      if (Has(TLTSelectionOption::toRightClickSelect)) HandleMouseDblClick(message, HitTestAt(message.LParam));
      break;
    }
    default: platform(); break;
  }
}

void TBaseLazyTree::ShowContextMenu(plat::TPopupMenu* menu, const plat::TPoint& clientPoint) {
  if (!HandleAllocated()) return;
  // WM_CONTEXTMENU later sees tsPopupMenuShown and skips the inherited handling. The edit timer is
  // stopped so an armed edit cannot start under the open menu.
  DoStateChange({TS::tsPopupMenuShown});
  StopTimer(kEditTimer);
  const plat::TPoint at = ClientToScreen(clientPoint);
  menu->PopupAt(at.X, at.Y, this);
}

void TBaseLazyTree::HandleMouseLeave(plat::TMessage& message) {
  // Clears the remembered hint rectangle both on the tree that owns the application's hint window
  // and on this tree, so a later return shows a hint again.
  if (auto* window = dynamic_cast<TLazyTreeHintWindow*>(plat::Application().HintWindow());
      window && window->HintData().Tree) {
    window->HintData().Tree->SetLastHintRect({});
  }
  lastHintRect_ = {};
  if (HasState(TS::tsScrollPending) || HasState(TS::tsScrolling)) {
    StopTimer(kScrollTimer);
    DoStateChange({}, {TS::tsScrollPending, TS::tsScrolling});
  }
  DoStateChange({}, {TS::tsHint});
  // The hot node is reported to DoHotChange as lost and repainted before it is cleared.
  if (PLazyNode old = hotNode_) {
    DoHotChange(old, nullptr);
    InvalidateNode(old);
    hotNode_ = nullptr;
  }
  // A point far outside the band: no column is hovered any more.
  header_->Columns().UpdateHoverColumn(plat::Point(-0x4000000, -0x4000000));
  // A press released outside would leave the column drawn down; a drag or
  // resize still needs its press.
  if (!header_->IsBusy()) header_->Columns().ReleasePressedColumn();
  TCustomControl::WndProc(message);
}

void TBaseLazyTree::HandleMouseWheel(plat::TMessage& message) {
  StopWheelPanning();
  TCustomControl::WndProc(message);
  // A non-zero result from the inherited handling, such as a handled OnMouseWheel, ends the
  // handling here.
  if (message.Result != 0) return;
  message.Result = 1;
  // A partial notch of a fine-grained wheel does not scroll.
  const int steps = GET_WHEEL_DELTA_WPARAM(message.WParam) / WHEEL_DELTA;
  if (steps == 0) return;
  UINT systemLines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &systemLines, 0);
  const bool pageScroll = systemLines == WHEEL_PAGESCROLL;
  // WHEEL_PAGESCROLL means one page per step, so lines is set aside as -1.
  const int lines = pageScroll ? -1 : static_cast<int>(systemLines);
  const plat::TShiftState shift = plat::MouseShiftState(LOWORD(message.WParam));
  const bool ctrl = (shift & plat::ssCtrl) != 0;
  // The wheel goes sideways when the content fits vertically or Shift is held.
  if (static_cast<int64_t>(ClientHeight()) >= static_cast<int64_t>(rangeY_) || (shift & plat::ssShift)) {
    const int fixed = header_->UseColumns() ? header_->Columns().VisibleFixedWidth() : 0;
    // Ctrl moves by the unfixed width per step. Otherwise the step is average column width times
    // lines: 250 * 3 * -1 gives -750.
    const int64_t amount = ctrl ? static_cast<int64_t>(ClientWidth() - fixed) * steps
                                : static_cast<int64_t>(header_->Columns().AverageColumnWidth()) * steps *
                                      (pageScroll ? 1 : lines);
    SetOffsetX(static_cast<int32_t>(std::clamp<int64_t>(offsetX_ + amount, INT32_MIN, INT32_MAX)));
    return;
  }
  // Ctrl or page scrolling moves a client height per step. Otherwise the step is lines times the
  // default node height: -1 * 3 * 18 gives -54.
  const int64_t amount = (ctrl || pageScroll) ? static_cast<int64_t>(ClientHeight()) * steps
                                              : static_cast<int64_t>(steps) * lines * defaultNodeHeight_;
  // The sum is done in 64 bits and clamped, so a large step cannot overflow the 32-bit offset.
  SetOffsetY(static_cast<int32_t>(std::clamp<int64_t>(offsetY_ + amount, INT32_MIN, INT32_MAX)));
}

void TBaseLazyTree::HandleHintShowPause(plat::TMessage& message) {
  auto* pause = reinterpret_cast<int*>(message.LParam);
  // A null pause pointer is ignored.
  if (!pause) return;
  bool overHeaderHints = false;
  if (HandleAllocated() && header_->Has(TLTHeaderOption::hoVisible) && header_->Has(TLTHeaderOption::hoShowHint)) {
    POINT p;
    GetCursorPos(&p);
    ::ScreenToClient(Handle(), &p);
    overHeaderHints = header_->PointInHeader(plat::Point(p.x, p.y));
  }
  // Tooltips always show without a pause. Header hints do so only while the hint window is
  // destroyed.
  if ((HintWindowDestroyed() && overHeaderHints) || hintMode_ == TLTHintMode::hmTooltip) *pause = 0;
}

void TBaseLazyTree::HandleGetObject(plat::TMessage& message) {
  TLTAccessibilityFactory& factory = AccessibilityFactory();
  // Each object is asked for only while it is still null. Once made, they are kept and reused by
  // every later message.
  if (!accessible_) accessible_ = factory.AccessibleFor(this, nullptr, nullptr);
  if (!accessibleItem_) accessibleItem_ = factory.AccessibleFor(this, accessible_.get(), nullptr);
  // The id is narrowed to 32 bits and signed, so a negative id such as OBJID_CLIENT (-4) compares
  // correctly on 64-bit builds.
  if (static_cast<LONG>(static_cast<DWORD>(message.LParam)) != OBJID_CLIENT) {
    TCustomControl::WndProc(message);
    return;
  }
  // Without an object the answer is 0. Otherwise LresultFromObject returns a reference that the
  // client turns back into the interface.
  message.Result = accessible_ ? LresultFromObject(IID_IAccessible, message.WParam, accessible_.get()) : 0;
}

}  // namespace lazytree
