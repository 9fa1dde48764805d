// TWinControl's message handling: default processing, painting windowless
// children, routing the mouse to them, reflected notifications, keys, focus
// and the tab order.
#include "platform/win/WinControl.h"

#include <commctrl.h>
#include <windowsx.h>

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "platform/win/MenuLink.h"
#include "platform/win/Screen.h"

namespace plat {

namespace {

// Covers mouse moves and the left, right and middle button messages, whose coordinates are client
// coordinates; the wheel, whose coordinates are screen ones, goes through CM_MOUSEWHEEL in
// Dispatch instead.
bool IsClientMouseMessage(UINT msg) { return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK && msg != WM_MOUSEWHEEL; }

// Each coordinate is cut to 16 bits, which GET_X_LPARAM and GET_Y_LPARAM read back as signed: x =
// -3 packs as 0xFFFD and unpacks as -3, so points left of or above a child survive the routing.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

}  // namespace

void TWinControl::DefaultHandler(TMessage& message) {
  // Without a window there is nothing to hand the message to, so it yields 0.
  if (!handle_) {
    message.Result = 0;
    return;
  }
  // Classes registered here with ControlWindowProc fall back to DefWindowProcW.
  if (!subclassed_) {
    message.Result = DefWindowProcW(handle_, message.Msg, message.WParam, message.LParam);
  } else if (subclassMessage_ && subclassMessage_->Msg == message.Msg && subclassMessage_->WParam == message.WParam &&
             subclassMessage_->LParam == message.LParam) {
    // Inside the subclass procedure for this very message: the rest of the
    // subclass chain comes first.
    message.Result = DefSubclassProc(handle_, message.Msg, message.WParam, message.LParam);
  } else {
    // A message that reaches the object by another path than the subclass procedure, or whose
    // parameters differ from the one being handled there, goes straight to the wrapped class's own
    // procedure.
    message.Result = CallWindowProcW(classProc_, handle_, message.Msg, message.WParam, message.LParam);
  }
}

void TWinControl::WndProc(TMessage& message) {
  // Mouse messages are diverted before TControl's handling so windowless children can receive
  // them.
  if (IsClientMouseMessage(message.Msg)) {
    RouteMouse(message);
    return;
  }
  TControl::WndProc(message);
}

void TWinControl::RouteMouse(TMessage& message) {
  const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  // A windowless child that captured the mouse gets every message, even for points outside it;
  // otherwise the topmost windowless child under the point does.
  TControl* target = captureControl_ ? captureControl_ : ControlAtPos(point);
  // Hover tracking runs on every move, with this control as the target when no child is under the
  // mouse.
  if (message.Msg == WM_MOUSEMOVE) TrackMouse(target ? target : this, ClientToScreen(point));
  if (target) {
    // Coordinates are rebased to the child: a point (50, 30) over a child at Left 40, Top 20
    // reaches it as (10, 10).
    TMessage routed{message.Msg, message.WParam, PointParam(point.X - target->Left(), point.Y - target->Top()), 0};
    target->RunWindowProc(routed);
    message.Result = routed.Result;
    return;
  }
  // No child under the point: this control handles the message itself.
  TControl::WndProc(message);
}

void TWinControl::TrackMouse(TControl* target, TPoint cursorPos) {
  // TrackMouseEvent is asked once per stay in the client area; WM_MOUSELEAVE clears tracking_ so
  // the next move asks again.
  if (!tracking_ && handle_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, handle_, 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
    // The thread's single tracked area is now the client area, so frame tracking has ended.
    if (tracking_) frameTracking_ = false;
  }
  Application().MouseMovedTo(target, cursorPos);
}

void TWinControl::MouseMovedOverFrame(TPoint cursorPos) {
  // The same for the non-client area: asking for it replaces client tracking, so tracking_ is
  // cleared; WM_NCMOUSELEAVE clears frameTracking_.
  if (!frameTracking_ && handle_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, handle_, 0};
    frameTracking_ = TrackMouseEvent(&track) != FALSE;
    if (frameTracking_) tracking_ = false;
  }
  Application().MouseMovedTo(this, cursorPos);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      // A wrapped standard class paints itself; the object paints only windows of its own classes.
      if (subclassed_) return DefaultHandler(message);
      return PaintHandler(message);
    case WM_PRINTCLIENT:
      if (subclassed_) return DefaultHandler(message);
      // The caller's flags decide whether the background is drawn into the given DC before the
      // content.
      if (message.LParam & PRF_ERASEBKGND) EraseBackground(reinterpret_cast<HDC>(message.WParam));
      return PaintHandler(message);
    case WM_ERASEBKGND:
      if (subclassed_) return DefaultHandler(message);
      // Double buffered windows erase into the memory bitmap in PaintHandler instead, so the
      // screen is never blanked first; the nonzero result tells the system the background is done
      // either way.
      if (!doubleBuffered_) EraseBackground(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED:
      // Moves and resizes, whether made by the system or by SetWindowPos, are copied into bounds_
      // with notification.
      UpdateBoundsFromWindow(true);
      return DefaultHandler(message);
    case WM_SETCURSOR:
      // HandleSetCursor returns false when it sets nothing, leaving the class cursor to the
      // default processing.
      if (!HandleSetCursor(message)) DefaultHandler(message);
      return;
    case WM_MOUSELEAVE:
      // Client tracking ends with this message; a move back into the client area starts it again
      // in TrackMouse.
      tracking_ = false;
      // Gone to the window's own frame, which watches the mouse now: still
      // over this control.
      if (!frameTracking_) Application().MouseLeftWindow(this);
      return DefaultHandler(message);
    case WM_NCMOUSELEAVE:
      frameTracking_ = false;
      // Leaving the frame counts as leaving the control only when the mouse did not go into the
      // client area, where client tracking has taken over.
      if (!tracking_) Application().MouseLeftWindow(this);
      return DefaultHandler(message);
    case WM_MOUSEWHEEL:
      // A nonzero CM_MOUSEWHEEL result means a handler used the wheel; otherwise the default
      // processing gets it.
      message.Result = Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
      if (!message.Result) DefaultHandler(message);
      return;
    case WM_CAPTURECHANGED:
      // The capture was taken away, so no windowless child keeps receiving routed mouse messages.
      captureControl_ = nullptr;
      return DefaultHandler(message);
    case WM_CANCELMODE:
      captureControl_ = nullptr;
      return DefaultHandler(message);
    case WM_CONTEXTMENU: {
      POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      // (-1, -1) marks a menu asked for from the keyboard, which has no point to test, so it goes
      // to this control's own handling.
      if (handle_ && !(p.x == -1 && p.y == -1)) {
        ::ScreenToClient(handle_, &p);
        // A windowless child with a popup menu under the point gets the message with its screen
        // coordinates unchanged.
        if (TControl* child = ControlAtPos(FromPOINT(p)); child && child->PopupMenu()) {
          child->RunWindowProc(message);
          return;
        }
      }
      return TControl::Dispatch(message);
    }
    case WM_SETFOCUS:
      // The form records this as its focused control whenever the window gets the focus, whoever
      // gave it.
      if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
      return DefaultHandler(message);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      uint16_t key = static_cast<uint16_t>(message.WParam);
      // True means the key was used (by the form's preview or by a handler setting it to 0);
      // otherwise a key the handler replaced goes on to the default processing.
      if (DoKeyDown(key, KeyboardShiftState())) return;
      message.WParam = key;
      return DefaultHandler(message);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      uint16_t key = static_cast<uint16_t>(message.WParam);
      if (DoKeyUp(key, KeyboardShiftState())) return;
      message.WParam = key;
      return DefaultHandler(message);
    }
    case WM_CHAR: {
      char16_t key = static_cast<char16_t>(message.WParam);
      if (DoKeyPress(key)) return;
      message.WParam = key;
      return DefaultHandler(message);
    }
    case WM_SYSCHAR: {
      // Alt+letter: the form asks its controls whether the letter is one of
      // their "&" accelerators before the system beeps or opens the menu.
      TCustomForm* form = GetParentForm(this);
      // Broadcast stops at the first control that returns nonzero, so one accelerator claims the
      // letter.
      TMessage accelerator{CM_DIALOGCHAR, message.WParam, message.LParam, 0};
      if (form) form->Broadcast(accelerator);
      if (accelerator.Result != 0) return;
      return DefaultHandler(message);
    }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      const auto key = static_cast<uint16_t>(message.WParam);
      // Menu shortcuts are checked for both messages, child-key handling and dialog keys only for
      // CN_KEYDOWN; a Result of 1 marks the key as used.
      if (IsMenuKey(key, KeyboardShiftState()) ||
          (message.Msg == CN_KEYDOWN && (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) ||
                                         DialogKey(key, message.LParam))))
        message.Result = 1;
      return;
    }
    case CM_CHILDKEY:
      // Each windowed ancestor passes CM_CHILDKEY further up, so any ancestor that handles it can
      // claim a descendant's key; one with no parent leaves Result as it came.
      if (parent_) message.Result = parent_->Perform(message.Msg, message.WParam, message.LParam);
      return;
    case CM_DIALOGKEY:
    // Broadcast stops at the first child that sets a nonzero Result.
    case CM_FOCUSCHANGED: return Broadcast(message);
    case CM_ENTER: return DoEnter();
    case CM_EXIT: return DoExit();
    case CM_FONTCHANGED: {
      // The window gets the new font before the children, which may follow their parent's font,
      // are told.
      ApplyFont();
      TMessage notice{CM_PARENTFONTCHANGED, 0, 0, 0};
      for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->Perform(notice);
      return Invalidate();
    }
    case CM_COLORCHANGED: {
      TMessage notice{CM_PARENTCOLORCHANGED, 0, 0, 0};
      for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->Perform(notice);
      return Invalidate();
    }
    case CM_SHOWHINTCHANGED: {
      TMessage notice{CM_PARENTSHOWHINTCHANGED, 0, 0, 0};
      for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->Perform(notice);
      return;
    }
    case CM_ENABLEDCHANGED:
      // The window's enabled state follows enabled_, so the system stops input to a disabled
      // control.
      if (handle_) EnableWindow(handle_, enabled_);
      return Invalidate();
    case CM_VISIBLECHANGED: return UpdateShowing();
    case CM_RECREATEWND: {
      // Focus is read before the window is destroyed, since the new window starts without it.
      const bool hadFocus = Focused();
      DestroyHandle();
      CreateHandle();
      if (visible_) UpdateShowing();
      if (hadFocus && CanFocus()) SetFocus();
      return;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // Notifications a child window sends to its parent go back to the child's object.
    case WM_CTLCOLORSTATIC: return ReflectToChild(message);
    default: return TControl::Dispatch(message);
  }
}

void TWinControl::ReflectToChild(TMessage& message) {
  HWND child = nullptr;
  TWinControl* target = nullptr;
  switch (message.Msg) {
    // WM_NOTIFY names the sender in its NMHDR header.
    case WM_NOTIFY: child = reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom; break;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
      // Owner-drawn menu items have no window, so they stay with this control.
      if (item->CtlType != ODT_MENU) child = item->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
      if (item->CtlType == ODT_MENU) break;
      // WM_MEASUREITEM carries only the child's id, which is its controlId_ as given to
      // CreateWindowExW, so the window is looked up by that id.
      child = GetDlgItem(handle_, static_cast<int>(item->CtlID));
      // A system control measures its items while it is being created, when
      // its window exists but is not yet bound to its object.
      TWinControl* creating = CreatingControl();
      const bool isCreating =
          creating && creating->parent_ == this && static_cast<UINT>(creating->controlId_) == item->CtlID;
      // Example: a list box of this parent with controlId_ 105 measuring items inside
      // CreateWindowExW is matched through CreatingControl, since its window is not yet in the map
      // of wrapped windows.
      if (isCreating && (!child || !ObjectFromWindow(child))) target = creating;
      break;
    }
    case WM_DELETEITEM: child = reinterpret_cast<DELETEITEMSTRUCT*>(message.LParam)->hwndItem; break;
    case WM_COMPAREITEM: child = reinterpret_cast<COMPAREITEMSTRUCT*>(message.LParam)->hwndItem; break;
    // For WM_COMMAND, the scroll, list box key and colour messages, LParam holds the child's
    // window handle.
    default: child = reinterpret_cast<HWND>(message.LParam); break;
  }
  if (!target && child) target = ObjectFromWindow(child);
  if (target && target != this) {
    // Sent as CN_BASE plus the message, so the child can tell it from a message to its own window;
    // the child's result becomes this window's result.
    message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return;
  }
  // No other object sent it: the message gets this control's normal handling.
  TControl::Dispatch(message);
}

void TWinControl::EraseBackground(HDC dc) {
  // Opaque controls cover their whole client area themselves, so no fill is needed.
  if (!dc || (controlStyle_ & csOpaque) || !handle_) return;
  RECT r;
  GetClientRect(handle_, &r);
  // A new brush for each erase, released by UniqueHbrush when the function returns.
  UniqueHbrush brush(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color_))));
  FillRect(dc, &r, brush.get());
}

void TWinControl::PaintHandler(TMessage& message) {
  // A DC in WParam, as WM_PRINTCLIENT brings, is drawn into directly, without BeginPaint or
  // buffering.
  if (auto* dc = reinterpret_cast<HDC>(message.WParam)) {
    PaintWindow(dc);
    PaintControls(dc, nullptr);
    return;
  }
  PaintDc paint(handle_);
  if (!doubleBuffered_) {
    PaintWindow(paint.get());
    PaintControls(paint.get(), nullptr);
    return;
  }
  const RECT& area = paint.Info().rcPaint;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // An empty update area needs no bitmap.
  if (width <= 0 || height <= 0) return;
  // The bitmap covers only the update area: rcPaint (100, 50)-(300, 150) gives 200 by 100 pixels.
  UniqueHbitmap bitmap(CheckResource(CreateCompatibleBitmap(paint.get(), width, height)));
  MemoryDc memory(paint.get());
  SelectGuard select(memory, bitmap.get());
  // In that example the origin moves by (-100, -50), so painting in client coordinates lands at
  // bitmap (0, 0) and PaintWindow and the children need not know about the buffer.
  SetViewportOrgEx(memory.get(), -area.left, -area.top, nullptr);
  IntersectClipRect(memory.get(), area.left, area.top, area.right, area.bottom);
  EraseBackground(memory.get());
  PaintWindow(memory.get());
  PaintControls(memory.get(), nullptr);
  // BitBlt reads the source through the memory DC's mapping, so the origin goes back to put bitmap
  // pixel (0, 0) at source (0, 0).
  SetViewportOrgEx(memory.get(), 0, 0, nullptr);
  BitBlt(paint.get(), area.left, area.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

// The base class draws nothing beyond the background; subclasses override this.
void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc, TControl* first) {
  // With `first` given, painting starts at that child and goes up the z-order, skipping the ones
  // beneath it.
  bool started = first == nullptr;
  RECT clip;
  GetClipBox(dc, &clip);
  for (size_t i = 0; i < controls_.size(); ++i) {
    TControl* control = controls_[i];
    if (control == first) started = true;
    // Windowed children paint in their own windows.
    if (!started || dynamic_cast<TWinControl*>(control) || !control->visible_) continue;
    const TRect b = control->bounds_;
    RECT bounds = ToRECT(b), common;
    if (!IntersectRect(&common, &bounds, &clip)) continue;
    // SaveDC and RestoreDC undo each child's clip and origin, so the next sibling starts from the
    // parent's state.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    // The child paints at its own (0, 0): with the buffer's origin of (-100, -50) and a child at
    // Left 120, the new x origin is 20.
    SetViewportOrgEx(dc, origin.x + b.Left, origin.y + b.Top, nullptr);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

bool TWinControl::HandleSetCursor(TMessage& message) {
  // Only the cursor over this window's own client area is handled here; borders and child windows
  // keep theirs.
  if (reinterpret_cast<HWND>(message.WParam) != handle_ || LOWORD(message.LParam) != HTCLIENT) return false;
  TCursor cursor = Screen().Cursor();
  // A screen-wide cursor other than crDefault overrides every control's cursor.
  if (cursor == crDefault) {
    POINT p;
    GetCursorPos(&p);
    ::ScreenToClient(handle_, &p);
    // Disabled children count here, so a disabled windowless control still shows its cursor.
    TControl* child = ControlAtPos(FromPOINT(p), true);
    cursor = child ? child->Cursor() : cursor_;
  }
  // With nothing to show, the class cursor comes from the default processing.
  if (cursor == crDefault) return false;
  ::SetCursor(Screen().Cursors(cursor));
  message.Result = 1;
  return true;
}

bool TWinControl::DoKeyDown(uint16_t& key, TShiftState shift) {
  TCustomForm* form = GetParentForm(this);
  // With KeyPreview the form sees the key first and can consume it; the form itself skips this
  // step so it does not see its own keys twice.
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(key, shift)) return true;
  if (OnKeyDown) OnKeyDown(this, key, shift);
  // A handler consumes a key by setting it to 0.
  return key == 0;
}

bool TWinControl::DoKeyUp(uint16_t& key, TShiftState shift) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(key, shift)) return true;
  if (OnKeyUp) OnKeyUp(this, key, shift);
  return key == 0;
}

bool TWinControl::DoKeyPress(char16_t& key) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(key)) return true;
  if (OnKeyPress) OnKeyPress(this, key);
  return key == 0;
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

bool TWinControl::IsMenuKey(uint16_t key, TShiftState shift) {
  // A modifier pressed on its own is never a shortcut.
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
  const TShortCut shortCut = ShortCut(key, shift);
  // The popup menus of this control and each ancestor are asked, nearest first, before the form's
  // main menu.
  for (TControl* control = this; control; control = control->Parent())
    if (MenuLink* menu = control->PopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
  TCustomForm* form = GetParentForm(this);
  return form && form->Menu() && form->Menu()->IsShortCut(shortCut);
}

// Example: Tab in a control whose WM_GETDLGCODE answer includes DLGC_WANTTAB stays with that
// control; otherwise it goes to the form as CM_DIALOGKEY.
bool TWinControl::DialogKey(uint16_t key, LPARAM keyData) {
  LRESULT wantMask = 0;
  switch (key) {
    case VK_TAB: wantMask = DLGC_WANTTAB | DLGC_WANTALLKEYS; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: wantMask = DLGC_WANTARROWS | DLGC_WANTALLKEYS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: wantMask = DLGC_WANTALLKEYS; break;
    // Every other key is never a dialog key.
    default: return false;
  }
  if (handle_ && (SendMessageW(handle_, WM_GETDLGCODE, key, 0) & wantMask)) return false;
  // A control can also keep a special key by answering CM_WANTSPECIALKEY.
  if (Perform(CM_WANTSPECIALKEY, key, keyData)) return false;
  TCustomForm* form = GetParentForm(this);
  return form && form->Perform(CM_DIALOGKEY, key, keyData) != 0;
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this);
  // A control can take the focus only when its form and every control between it and the form are
  // visible and enabled; one without a form never can.
  if (!form || !form->Visible() || !form->Enabled()) return false;
  for (const TControl* control = this; control && control != form; control = control->Parent())
    if (!control->Visible() || !control->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    // The form keeps track of its focused control; a control outside any form gets the window
    // focus directly, once its window is made.
    form->FocusControl(this);
  } else if (Handle()) {
    ::SetFocus(handle_);
  }
}

void TWinControl::SetTabStop(bool value) {
  if (tabStop_ == value) return;
  tabStop_ = value;
  // The live window's WS_TABSTOP follows the flag; CreateParams sets it for windows made later.
  if (handle_) {
    LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
    style = value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    SetWindowLongPtrW(handle_, GWL_STYLE, style);
  }
  Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const {
  // -1 for a control with no parent or one missing from its parent's tab list.
  if (!parent_) return -1;
  const auto& list = parent_->tabList_;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!parent_) return;
  auto& list = parent_->tabList_;
  std::erase(list, this);
  // After removal the list holds only the others, so value clamps to its size: 10 with 3 others
  // becomes 3 (the end), -2 becomes 0.
  value = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& out) const {
  // Depth first, each container before its own children: A holding A1 and A2, then B, gives A, A1,
  // A2, B.
  for (TWinControl* control : tabList_) {
    out.push_back(control);
    control->GetTabOrderList(out);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int count = static_cast<int>(list.size());
  if (count == 0) return nullptr;
  const auto found = std::find(list.begin(), list.end(), current);
  // When `current` is not in the list, the start sits one step before the first candidate: forward
  // from count - 1 reaches index 0 first, backward from 0 reaches count - 1 first.
  int start = found == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  for (int step = 1; step <= count; ++step) {
    // Wraps around: with 4 controls, forward from index 2 tries 3, 0, 1.
    const int index = goForward ? (start + step) % count : (start - step + count) % count;
    TWinControl* candidate = list[index];
    // Reaching `current` again ends the search without choosing it.
    if (candidate == current) break;
    if (candidate->CanFocus() && (!checkTabStop || candidate->tabStop_) && (!checkParent || candidate->parent_ == this))
      return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Without tab-stop checking, only direct children are candidates.
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

}  // namespace plat
