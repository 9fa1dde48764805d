// TControl: parent links, bounds, visibility, colour and font inheritance,
// mouse events and the message procedure with its hooks.
#include "platform/win/Control.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "platform/win/MenuLink.h"
#include "platform/win/WinControl.h"

namespace plat {

// Copies only the limits from another TSizeConstraints and raises OnChange once, without comparing
// old and new; any other source type is handed to the base Assign.
void TSizeConstraints::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TSizeConstraints*>(source)) {
    limits_ = other->limits_;
    if (OnChange) OnChange(this);
    return;
  }
  TPersistent::Assign(source);
}

// Shared setter for the four limits. Negative requests are stored as 0. The equality test uses the
// raw request, so with the field at 0, asking for -5 stores 0 again and still fires OnChange.
void TSizeConstraints::Change(int& field, int value) {
  if (field == value) return;
  field = std::max(0, value);
  if (OnChange) OnChange(this);
}

void TSizeConstraints::SetMinWidth(int value) { Change(limits_.minWidth, value); }
void TSizeConstraints::SetMinHeight(int value) { Change(limits_.minHeight, value); }
void TSizeConstraints::SetMaxWidth(int value) { Change(limits_.maxWidth, value); }
void TSizeConstraints::SetMaxHeight(int value) { Change(limits_.maxHeight, value); }

// WindowProc starts as WndProc, so every message reaches Dispatch through RunWindowProc. Font
// edits come back through FontChanged. Any constraint change re-runs SetBounds with the current
// bounds so the new limits clamp the size.
TControl::TControl(TComponent* owner) : TComponent(owner) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
  font_.OnChange = [this](TPersistent*) { FontChanged(); };
  constraints_.OnChange = [this](TPersistent*) { SetBounds(Left(), Top(), Width(), Height()); };
}

TControl::~TControl() {
  detail::ControlGone(this);
  // This method never assigns parent_ itself; RemoveControl and InsertControl are left to do that.
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

// Raw store of bounds_: no clamping, invalidation or events; SetBounds wraps it.
void TControl::StoreBounds(int left, int top, int width, int height) {
  bounds_ = Bounds(left, top, width, height);
}

// The old and new rectangles are both invalidated so the parent repaints where the control was and
// where it now is.
void TControl::SetBounds(int left, int top, int width, int height) {
  width = ClampWidth(width, constraints_.Limits());
  height = ClampHeight(height, constraints_.Limits());
  const TRect old = bounds_;
  if (old != Bounds(left, top, width, height)) {
    Invalidate();
    StoreBounds(left, top, width, height);
    Invalidate();
  }
  // While the parent is aligning, the earlier anchor base is kept, so moves made by layout do not
  // become the new reference.
  if (!(parent_ && parent_->aligning_)) UpdateAnchorBase();
  // Resize runs on a size change alone; a pure move skips it. RequestAlign then runs only if
  // anything moved and the control is aligned.
  if (old.Width() != width || old.Height() != height) Resize();
  if (old != bounds_ && align_ != alNone) RequestAlign();
}

// Records the control's rectangle and the parent's current client size together; without a parent,
// only the rectangle is refreshed.
void TControl::UpdateAnchorBase() {
  anchorBase_ = {Left(), Top(), Width(), Height()};
  if (parent_) {
    const TRect client = parent_->ClientRect();
    anchorParent_ = {client.Width(), client.Height()};
  }
}

TRect TControl::ClientRect() const { return Rect(0, 0, Width(), Height()); }

// Adds the gap between the wanted and the current client size to the outer size. For example, with
// a ClientRect 90 wide inside a 100-wide control, asking for 200 gives SetBounds a width of 210.
void TControl::SetClientSize(int width, int height) {
  const TRect client = ClientRect();
  SetBounds(Left(), Top(), Width() + width - client.Width(), Height() + height - client.Height());
}

void TControl::SetAlign(TAlign value) {
  if (align_ == value) return;
  const TAlign old = align_;
  align_ = value;
  // Leaving alNone captures the anchor base from the unaligned bounds before the parent realigns.
  if (old == alNone) UpdateAnchorBase();
  RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (anchors_ == value) return;
  anchors_ = value;
  UpdateAnchorBase();
}

// Alignment is done by the parent over its controls; a parentless control does nothing here.
void TControl::RequestAlign() {
  if (parent_) parent_->AlignControls();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// Hiding invalidates before visible_ clears, because Invalidate does nothing while invisible;
// showing invalidates after setting it.
void TControl::SetVisible(bool value) {
  if (visible_ == value) return;
  if (!value) Invalidate();
  visible_ = value;
  Perform(CM_VISIBLECHANGED, value);
  if (value) Invalidate();
  RequestAlign();
}

// A parentless TControl is never showing; otherwise the answer also depends on the parent's
// Showing.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor value) {
  // Any explicit colour, even an unchanged one, turns ParentColor off.
  parentColor_ = false;
  if (color_ == value) return;
  color_ = value;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (parentColor_ == value) return;
  parentColor_ = value;
  // Turning ParentColor on pulls the parent's colour at once; turning it off keeps the current
  // colour.
  if (value && parent_) HandleParentColorChanged();
}

// Writes color_ directly rather than through SetColor, so parentColor_ stays true.
void TControl::HandleParentColorChanged() {
  if (!parentColor_ || !parent_ || color_ == parent_->Color()) return;
  color_ = parent_->Color();
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (parentFont_ == value) return;
  parentFont_ = value;
  if (value && parent_) HandleParentFontChanged();
}

void TControl::HandleParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // fontChanging_ marks the copy as inherited, so FontChanged (reached through font_.OnChange)
  // keeps parentFont_ set. The flag is cleared on both normal and exceptional exit.
  fontChanging_ = true;
  try {
    font_.Assign(&parent_->Font());
  } catch (...) {
    fontChanging_ = false;
    throw;
  }
  fontChanging_ = false;
}

void TControl::FontChanged() {
  // A font edit made outside HandleParentFontChanged detaches the control from its parent's font.
  if (!fontChanging_) parentFont_ = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetText(const std::u16string& value) {
  if (text_ == value) return;
  text_ = value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetName(const std::string& value) {
  // The old name is captured before TComponent::SetName changes it. Each byte is widened to one
  // UTF-16 unit. The caption follows the new name only for csSetCaption controls, outside loading,
  // while the text still equals the old name.
  const std::u16string oldName(Name().begin(), Name().end());
  const bool follow = (controlStyle_ & csSetCaption) && !IsLoading() && Text() == oldName;
  TComponent::SetName(value);
  if (follow) SetText(std::u16string(value.begin(), value.end()));
}

void TControl::SetShowHint(bool value) {
  // As with colour, an explicit value always turns ParentShowHint off.
  parentShowHint_ = false;
  if (showHint_ == value) return;
  showHint_ = value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (parentShowHint_ == value) return;
  parentShowHint_ = value;
  if (value && parent_ && showHint_ != parent_->ShowHint()) {
    showHint_ = parent_->ShowHint();
    Perform(CM_SHOWHINTCHANGED);
  }
}

void TControl::SetCursor(TCursor value) {
  if (cursor_ == value) return;
  cursor_ = value;
  Perform(CM_CURSORCHANGED);
}

// A free notification is registered on the menu's component so Notification can clear popupMenu_
// when that component is removed; the old registration is dropped first.
void TControl::SetPopupMenu(MenuLink* menu) {
  if (popupMenu_ == menu) return;
  if (popupMenu_) RemoveFreeNotification(&popupMenu_->MenuComponent());
  popupMenu_ = menu;
  if (menu) FreeNotification(&menu->MenuComponent());
}

void TControl::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && popupMenu_ && component == &popupMenu_->MenuComponent()) popupMenu_ = nullptr;
  TComponent::Notification(component, operation);
}

// Inherited colour and font are applied after the base Loaded, and then the anchor base is taken
// from the loaded bounds.
void TControl::Loaded() {
  TComponent::Loaded();
  if (parent_) {
    HandleParentColorChanged();
    HandleParentFontChanged();
  }
  UpdateAnchorBase();
}

// Sends synchronously through the hooks and WindowProc, not through the Windows queue; Result
// starts at 0.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  RunWindowProc(message);
  return message.Result;
}

// Ids only ever increase per control, so removing by id cannot hit a hook added later.
int TControl::AddMessageHook(HookOrder order, MessageHook hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, order, std::move(hook)});
  return id;
}

void TControl::RemoveMessageHook(int id) {
  // An unknown id is a no-op.
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// Before-hooks run in insertion order. The first one returning true consumes the message, so
// WindowProc and the After-hooks are skipped. After-hooks also stop at the first true, but their
// result changes nothing else.
void TControl::RunWindowProc(TMessage& message) {
  if (hooks_.empty()) {
    WindowProc(message);
    return;
  }
  // Walk by id over a snapshot, so hooks added or removed meanwhile neither
  // run twice nor leave the walk pointing at a freed entry.
  auto runHooks = [this, &message](HookOrder order) {
    std::vector<int> ids;
    for (const Hook& h : hooks_)
      if (h.order == order) ids.push_back(h.id);
    for (int id : ids) {
      auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
      if (it == hooks_.end()) continue;
      // The copy keeps the callable alive even if it removes itself from hooks_ while running.
      MessageHook fn = it->fn;
      if (fn(message)) return true;
    }
    return false;
  };
  if (runHooks(HookOrder::Before)) return;
  WindowProc(message);
  runHooks(HookOrder::After);
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

// Anything not listed goes to DefaultHandler, which leaves Result at 0.
void TControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE: return HandleMouse(message);
    case CM_MOUSEENTER: return HandleMouseNotice(message, OnMouseEnter);
    case CM_MOUSELEAVE: return HandleMouseNotice(message, OnMouseLeave);
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    // Changes to enabled state, colour, font or text only repaint the control's area.
    case CM_TEXTCHANGED: return Invalidate();
    case CM_PARENTFONTCHANGED: return HandleParentFontChanged();
    case CM_PARENTCOLORCHANGED: return HandleParentColorChanged();
    case CM_PARENTSHOWHINTCHANGED:
      // Unlike parent colour and font, this updates showHint_ without sending CM_SHOWHINTCHANGED.
      if (parentShowHint_ && parent_) showHint_ = parent_->ShowHint();
      return;
    // A control without its own window reports the client area for every point.
    case CM_HITTEST: message.Result = HTCLIENT; return;
    case CM_MOUSEWHEEL: {
      bool handled = false;
      if (OnMouseWheel) {
        const TPoint at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        // The low word of WParam carries the key flags and the high word the wheel delta. A Result
        // of 1 tells the sender that a handler set handled.
        OnMouseWheel(this, MouseShiftState(LOWORD(message.WParam)), GET_WHEEL_DELTA_WPARAM(message.WParam), at,
                     handled);
      }
      message.Result = handled ? 1 : 0;
      return;
    }
    case WM_CONTEXTMENU:
      if (popupMenu_) {
        TPoint at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        // A position of (-1,-1) marks a keyboard-invoked menu, which is then shown at the
        // control's centre converted to screen coordinates.
        if (at.X == -1 && at.Y == -1) at = ClientToScreen({Width() / 2, Height() / 2});
        popupMenu_->PopupAt(at.X, at.Y, this);
        message.Result = 1;
        return;
      }
      return DefaultHandler(message);
    default: return DefaultHandler(message);
  }
}

void TControl::DefaultHandler(TMessage& message) { message.Result = 0; }

void TControl::HandleMouse(TMessage& message) {
  // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so positions left of or above the control stay
  // negative rather than wrapping.
  const int x = GET_X_LPARAM(message.LParam);
  const int y = GET_Y_LPARAM(message.LParam);
  TShiftState shift = MouseShiftState(message.WParam);
  switch (message.Msg) {
    // A double click first fires DblClick, then continues as a left press carrying ssDouble, so
    // MouseDown sees both.
    case WM_LBUTTONDBLCLK:
      if (controlStyle_ & csDoubleClicks) {
        DblClick();
        shift |= ssDouble;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
      controlState_ |= csLButtonDown;
      if (controlStyle_ & csCaptureMouse) SetMouseCapture(true);
      MouseDown(mbLeft, shift, x, y);
      break;
    case WM_LBUTTONUP: {
      // Click fires only if the press began here and the release lands inside the client area. For
      // example, press at (5,5) on a 100-wide control and release at (120,5): there is no Click,
      // but MouseUp still runs.
      const bool clicked = controlState_ & csClicked;
      controlState_ &= ~(csClicked | csLButtonDown);
      if (controlStyle_ & csCaptureMouse) SetMouseCapture(false);
      if (clicked && ClientRect().Contains({x, y})) Click();
      MouseUp(mbLeft, shift, x, y);
      break;
    }
    case WM_RBUTTONDBLCLK: shift |= ssDouble; [[fallthrough]];
    case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
    case WM_MBUTTONDBLCLK: shift |= ssDouble; [[fallthrough]];
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
  }
  // Every mouse message ends in DefaultHandler, so Result is 0.
  DefaultHandler(message);
}

// The control where the mouse entered or left sees LParam 0 and fires its own event. It then
// forwards the message with LParam set to itself, so ancestors get a nonzero LParam and pass it on
// without firing their events.
void TControl::HandleMouseNotice(TMessage& message, TNotifyEvent& event) {
  if (message.LParam == 0 && event) event(this);
  if (parent_)
    parent_->Perform(message.Msg, message.WParam,
                     message.LParam ? message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!(controlStyle_ & csNoStdEvents) && OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!(controlStyle_ & csNoStdEvents) && OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (!(controlStyle_ & csNoStdEvents) && OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// The control draws on its parent's window, so its bounds_ (parent client coordinates) are
// invalidated there. The background is erased only for controls without csOpaque.
void TControl::Invalidate() {
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  const RECT r = ToRECT(bounds_);
  InvalidateRect(parent_->Handle(), &r, !(controlStyle_ & csOpaque));
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  Invalidate();
  UpdateWindow(parent_->Handle());
}

// Adds Left and Top up the parent chain; a parentless control uses its own position as the origin.
TPoint TControl::ClientOrigin() const {
  if (!parent_) return {Left(), Top()};
  const TPoint p = parent_->ClientOrigin();
  return {p.X + Left(), p.Y + Top()};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X - origin.X, point.Y - origin.Y};
}

// The last entry in controls_ is the front. Windowed controls also reorder their native window.
void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.push_back(this);
  if (auto* window = dynamic_cast<TWinControl*>(this)) window->PlaceInZOrder();
  Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.insert(list.begin(), this);
  if (auto* window = dynamic_cast<TWinControl*>(this)) window->PlaceInZOrder();
  Invalidate();
}

// Climbs to the topmost parent and returns null when that control is not a form.
TCustomForm* GetParentForm(const TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(control));
}

TShiftState MouseShiftState(WPARAM wParam) {
  TShiftState shift = 0;
  if (wParam & MK_SHIFT) shift |= ssShift;
  if (wParam & MK_CONTROL) shift |= ssCtrl;
  if (wParam & MK_LBUTTON) shift |= ssLeft;
  if (wParam & MK_RBUTTON) shift |= ssRight;
  if (wParam & MK_MBUTTON) shift |= ssMiddle;
  // Mouse WPARAM flags carry no Alt bit, so Alt comes from the key state; a negative value means
  // the key is down.
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

// GetKeyState reflects the key state as of the messages this thread has already read, not the live
// hardware state.
TShiftState KeyboardShiftState() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

}  // namespace plat
