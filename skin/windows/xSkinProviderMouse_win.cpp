// The form provider and the mouse in the non-client area: hit tests, the
// caption and title buttons' hot and pressed states and clicks, double and
// right clicks, activation, system commands, and the rubber-band dragging
// and snapping of the form.
#include <windowsx.h>

#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zSBUtils.h"

namespace skin {

namespace {

// GET_X_LPARAM and GET_Y_LPARAM sign-extend the 16-bit halves, so points on a monitor left of or
// above the primary one come out negative rather than as large positive numbers.
plat::TPoint PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The desktop DC the rubber band is drawn on while a drag runs.
struct DesktopDraw {
  HWND desktop = nullptr;
  HDC dc = nullptr;
  int saved = 0;
};
// A single instance shared by every provider in the process; StartBorderDrag fills it,
// DrawDragFrame does nothing while its dc is null, and StopBorderDrag restores, releases and
// resets it.
DesktopDraw dragDraw;

}  // namespace

// GripGlyph keeps its default size when there is no manager or the skin has no valid GRIPIMAGE
// mask.
HitTestExtras TxSkinProvider::MakeHitTestExtras() const {
  HitTestExtras extras;
  extras.GripMode = GripMode == TxGripMode::gmRightBottom;
  TxSkinManager* manager = Manager();
  const int grip = GlobalMaskIndex("GRIPIMAGE");
  if (manager && manager->IsValidMaskIndex(grip)) {
    const plat::TPoint size = manager->GetMaskStateSize(grip);
    extras.GripGlyph = plat::TSize{size.X, size.Y};
  }
  return extras;
}

// The tracker collects the hit codes whose look changed; draining them here repaints each such
// button in the cache and on the window, so every tracker call that can change button states is
// followed by this.
void TxSkinProvider::RepaintChangedButtons() {
  for (int code : tracker_.TakeRepaints()) PaintCaptionButton(code);
}

void TxSkinProvider::SetHotButton(int hitCode, bool repaint) {
  if (!DrawNonClientArea) return;
  tracker_.SetHotButton(hitCode, repaint);
  RepaintChangedButtons();
}

// The tracker works in window coordinates: a screen point (510,320) on a form whose origin is
// (500,300) is tested as (10,20).
void TxSkinProvider::HandleHitTest(plat::TMessage& message) {
  const plat::TPoint screen = PointOf(message.LParam);
  const plat::TPoint origin = FormOrigin();
  message.Result = tracker_.HitTest(plat::TPoint{screen.X - origin.X, screen.Y - origin.Y}, CaptionState(),
                                    MakeCaptionMetrics(), MakeHitTestExtras());
  RepaintChangedButtons();
  // When no skinned part claims the point, the old window procedure's answer is the result and any
  // hot button loses its hot look.
  if (message.Result == HTNOWHERE || message.Result == HTCLIENT) {
    CallOld(message);
    SetHotButton(0, true);
  }
  // In border resize mode the first code seen while none is recorded is kept, so a later
  // rubber-band drag knows which edge or caption it moves.
  if (ResizeMode == TxResizeMode::rmBorder && drag_.hitCode == HtNowhere)
    drag_.RecordHitCode(static_cast<int>(message.Result));
}

// Steps run in a fixed order: focus, the system menu at the window-relative MenuAt shifted to
// screen, closing, then the system command. Minimize and restore mark the cache invalid before the
// command is sent, so the next paint redraws at the new size.
void TxSkinProvider::RunCaptionAction(const CaptionAction& action) {
  HWND wnd = form_->Handle();
  if (action.TakeFocus) SetForegroundWindow(wnd);
  if (action.ShowSystemMenu) {
    const plat::TPoint origin = FormOrigin();
    ShowSystemMenuAt(origin.X + action.MenuAt.X, origin.Y + action.MenuAt.Y);
  }
  if (action.CloseForm) form_->Close();
  if (action.SysCommand) {
    if (action.SysCommand == ScMinimize || action.SysCommand == ScRestore) skinData_->CacheInvalid = true;
    SendMessageW(wnd, WM_SYSCOMMAND, static_cast<WPARAM>(action.SysCommand), 0);
  }
}

void TxSkinProvider::HandleNcLButtonDown(plat::TMessage& message) {
  const int code = static_cast<int>(message.WParam);
  // With the non-client area not drawn, only the system menu hit is handled here.
  if (!DrawNonClientArea && code != HtSysMenu) {
    CallOld(message);
    return;
  }
  const plat::TPoint screen = PointOf(message.LParam);
  const plat::TPoint origin = FormOrigin();
  const plat::TPoint p{screen.X - origin.X, screen.Y - origin.Y};
  const CaptionAction action =
      tracker_.LeftButtonDown(code, p, CaptionState(), MakeCaptionMetrics(), formActive_);
  RepaintChangedButtons();
  // TitleMouseDown is the index of the title button pressed, negative when none.
  if (action.TitleMouseDown >= 0) titleButtons_->Items(action.TitleMouseDown).DoMouseDown(screen.X, screen.Y);
  if (action.PassOn) {
    // A caption press first goes to the old procedure. Any border code other than the menu then
    // starts a rubber-band drag: armed as a move when the code is not a sizing one, recorded,
    // captured so moves outside the form still arrive, and drawn once.
    if (ResizeMode == TxResizeMode::rmBorder && code != HTMENU) {
      if (code == HTCAPTION) CallOld(message);
      const bool sizing = IsSizingHitCode(code);
      drag_.Arm(!sizing);
      drag_.RecordHitCode(code);
      SetCapture(form_->Handle());
      StartBorderDrag(screen);
      return;
    }
    CallOld(message);
    return;
  }
  // A zero result marks the message as handled here.
  message.Result = 0;
  RunCaptionAction(action);
}

void TxSkinProvider::HandleNcLButtonUp(plat::TMessage& message) {
  if (!DrawNonClientArea) {
    CallOld(message);
    return;
  }
  // A release during a rubber-band drag only ends the drag; no button is clicked.
  if (drag_.active) {
    StopBorderDrag();
    return;
  }
  // WM_LBUTTONUP reports a client point; a skinned button is only in play
  // while the press that made it pressed is held.
  if (message.Msg == WM_LBUTTONUP && !tracker_.ButtonDown()) {
    CallOld(message);
    return;
  }
  // The client-area message carries no hit code, so the tracker's hot button stands in for it.
  const int code = message.Msg == WM_LBUTTONUP ? tracker_.HotButton() : static_cast<int>(message.WParam);
  plat::TPoint screen = PointOf(message.LParam);
  // The client point is moved to screen coordinates so it compares with the non-client points used
  // elsewhere.
  if (message.Msg == WM_LBUTTONUP) {
    POINT at{screen.X, screen.Y};
    ClientToScreen(form_->Handle(), &at);
    screen = {at.x, at.y};
    ReleaseCapture();
  }
  const plat::TPoint origin = FormOrigin();
  const CaptionAction action =
      tracker_.LeftButtonUp(code, plat::TPoint{screen.X - origin.X, screen.Y - origin.Y}, CaptionState());
  RepaintChangedButtons();
  if (action.TitleMouseUp >= 0) titleButtons_->Items(action.TitleMouseUp).DoMouseUp(screen.X, screen.Y);
  if (action.PassOn) {
    CallOld(message);
    return;
  }
  message.Result = 0;
  RunCaptionAction(action);
  // The system menu is refreshed after a command has changed the window's state.
  if (action.SysCommand && systemMenu_) systemMenu_->UpdateItems(false);
}

void TxSkinProvider::HandleNcDoubleClick(plat::TMessage& message) {
  // Ending the drag first erases the frame drawn on the desktop before the command changes the
  // window.
  if (drag_.active) StopBorderDrag();
  const CaptionAction action = tracker_.LeftDoubleClick(static_cast<int>(message.WParam), CaptionState());
  RepaintChangedButtons();
  message.Result = 0;
  RunCaptionAction(action);
  if (action.SysCommand && systemMenu_) systemMenu_->UpdateItems(false);
}

void TxSkinProvider::HandleNcRButtonDown(plat::TMessage& message) {
  const CaptionAction action = tracker_.RightButtonDown(static_cast<int>(message.WParam));
  if (action.PassOn) CallOld(message);
}

void TxSkinProvider::HandleNcRButtonUp(plat::TMessage& message) {
  const plat::TPoint screen = PointOf(message.LParam);
  const plat::TPoint origin = FormOrigin();
  const CaptionAction action = tracker_.RightButtonUp(
      static_cast<int>(message.WParam), plat::TPoint{screen.X - origin.X, screen.Y - origin.Y}, CaptionState());
  RepaintChangedButtons();
  if (action.PassOn) {
    CallOld(message);
    return;
  }
  RunCaptionAction(action);
}

// After the old procedure runs, the manager's hot window is cleared outside design time. During a
// drag the previous frame is drawn again, which inverts it back and so erases it, and a new frame
// is drawn when MouseMove returns true.
void TxSkinProvider::HandleMouseMove(plat::TMessage& message) {
  CallOld(message);
  TxSkinManager* manager = Manager();
  if (manager && !(manager->ComponentState() & plat::csDesigning)) manager->SetHotWindow(nullptr);
  if (!drag_.active && !drag_.pending) return;
  POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  ClientToScreen(form_->Handle(), &at);
  const plat::TRect bounds = form_->BoundsRect();
  if (drag_.active) DrawDragFrame();  // erase
  if (drag_.MouseMove(plat::TPoint{at.x, at.y}, bounds)) DrawDragFrame();
}

void TxSkinProvider::HandleNcActivate(plat::TMessage& message) {
  if (FormBeingDestroyed()) {
    CallOld(message);
    return;
  }
  // A showState_ of 3 on deactivation is reset to 0 and leaves the cache flags alone; otherwise 3
  // defers the paint and any other value invalidates the cache.
  formActive_ = message.WParam != 0;
  if (message.WParam != 0 || showState_ != 3) {
    skinData_->PaintDeferred = showState_ == 3;
    if (showState_ != 3) skinData_->CacheInvalid = true;
  } else {
    showState_ = 0;
  }
  if (FormShowing()) {
    // The system draws its own title on activation: under the cover.
    CallOldUnderCover(message);
    // A nonzero result lets the activation change go ahead.
    message.Result = 1;
  } else {
    CallOld(message);
  }
  if (form_->ControlState() & plat::csCreating) return;
  menuLineCount_ = -1;
  // The frame is repainted in its new active or inactive look.
  if (form_->HandleAllocated()) SendMessageW(form_->Handle(), WM_NCPAINT, 0, 0);
  HookFormMenus(Skinned());
  if (!menuRebuilt_ && RebuildMainMenu()) menuRebuilt_ = true;
  StartControlAdapter();
}

void TxSkinProvider::HandleSysCommand(plat::TMessage& message) {
  HWND wnd = form_->Handle();
  // Masking the low four bits makes variants of a command compare equal to its base value; the
  // full value is compared further down where only the exact command counts.
  const int command = static_cast<int>(message.WParam & 0xFFF0);
  if (LOWORD(message.WParam) == ScDragMove) form_->Repaint();
  // The drag is armed before the old procedure handles the command: as a move for ScMove, as a
  // resize for ScSize.
  if (ResizeMode == TxResizeMode::rmBorder && !drag_.active && (command == ScMove || command == ScSize)) {
    SetCapture(wnd);
    drag_.Arm(command == ScMove);
  }
  CallOld(message);
  const int full = static_cast<int>(message.WParam);
  // A minimized form's cache is emptied.
  if (full == ScMinimize && skinData_->CacheBmp) skinData_->CacheBmp->SetSize(0, 0);
  if (full == ScMaximize || full == ScRestore) {
    tracker_.SystemCommandDone(full, static_cast<int>(message.LParam), CaptionState(), MakeCaptionMetrics());
    RepaintChangedButtons();
  }
  if (full == ScRestore) {
    skinData_->CacheInvalid = true;
    // Bordered forms get their frame invalidated; others lose their window region, since a null
    // region means none.
    if (HasBorder())
      RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    else
      SetWindowRgn(wnd, nullptr, TRUE);
  }
  if (full == ScKeyMenu) {
    // For the keyboard menu command, LParam carries the key, and the tracker turns it into an
    // action, such as opening the system menu.
    const CaptionAction action = tracker_.SystemCommandDone(full, static_cast<int>(message.LParam), CaptionState(),
                                                            MakeCaptionMetrics());
    RunCaptionAction(action);
  }
}

// --- Rubber-band dragging and snapping ---

void TxSkinProvider::StartBorderDrag(plat::TPoint screenPoint) {
  // Drawing with R2_NOT inverts the pixels, so drawing the same frame twice restores the desktop;
  // SaveDC lets RestoreDC undo the mode afterwards.
  dragDraw.desktop = GetDesktopWindow();
  dragDraw.dc = GetWindowDC(dragDraw.desktop);
  if (!dragDraw.dc) return;
  dragDraw.saved = SaveDC(dragDraw.dc);
  SetROP2(dragDraw.dc, R2_NOT);
  drag_.Start(screenPoint, form_->BoundsRect(), form_->Constraints().MinWidth(), form_->Constraints().MinHeight());
  DrawDragFrame();
}

void TxSkinProvider::DrawDragFrame() {
  if (!dragDraw.dc) return;
  // The five points are drawn as one connected line.
  const auto points = DragFramePolyline(drag_.FrameRect(form_->BoundsRect()));
  POINT line[5];
  for (size_t i = 0; i < points.size(); ++i) line[i] = POINT{points[i].X, points[i].Y};
  Polyline(dragDraw.dc, line, 5);
}

void TxSkinProvider::StopBorderDrag() {
  // The frame is erased while the desktop DC is still held, and the DC is released before the
  // window moves; dragDraw is reset so later DrawDragFrame calls do nothing. The window moves only
  // when Stop returns a rectangle.
  ReleaseCapture();
  const plat::TRect bounds = form_->BoundsRect();
  if (drag_.active) DrawDragFrame();  // erase
  if (dragDraw.dc) {
    RestoreDC(dragDraw.dc, dragDraw.saved);
    ReleaseDC(dragDraw.desktop, dragDraw.dc);
    dragDraw = {};
  }
  if (const std::optional<plat::TRect> to = drag_.Stop(bounds))
    MoveWindow(form_->Handle(), to->Left, to->Top, to->Width(), to->Height(), TRUE);
}

void TxSkinProvider::SnapPosition(WINDOWPOS& pos) {
  // Snapping uses the work area of the monitor nearest the window, which leaves out the taskbar;
  // pos stays unchanged when the monitor info cannot be read.
  HMONITOR monitor = MonitorFromWindow(form_->Handle(), MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return;
  const plat::TRect work{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  const plat::TPoint snapped =
      SnapToWorkArea(plat::TPoint{pos.x, pos.y}, plat::TSize{form_->Width(), form_->Height()}, work, SnapBuffer);
  pos.x = snapped.X;
  pos.y = snapped.Y;
}

}  // namespace skin
