// TWinControl: window classes and the procedures that reach the objects,
// making and destroying windows, child controls, bounds and text.
#include "platform/win/WinControl.h"

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "platform/core/ExceptionGuard.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"

namespace plat {

namespace {

// The same id goes to SetWindowSubclass and RemoveWindowSubclass, which name a subclass by
// procedure and id together.
constexpr UINT_PTR kSubclassId = 0x51564331;

// The wrapped standard windows of this thread and their objects (the import
// library has no GetWindowSubclass to read the subclass's data back). A
// window property would do as well, but reading one is a round trip to the
// wine server, and every message to a wrapped window asks.
std::unordered_map<HWND, TWinControl*>& WrappedWindows() {
  // thread_local, so each thread sees only its own wrapped windows; entries are added in CreateWnd
  // and removed at WM_NCDESTROY.
  thread_local std::unordered_map<HWND, TWinControl*> windows;
  return windows;
}

// Classes are registered under the executable's module handle, and standard classes are looked up
// there first.
HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The cast relies on wchar_t being 16 bits, as on Windows, so char16_t text passes unconverted.
const wchar_t* W(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Class names this program registered with ControlWindowProc. GUI thread only.
std::set<std::u16string>& OwnClasses() {
  // Only names in this set go to ControlWindowProc; any other name is first looked up as an
  // existing class in CreateWnd.
  static std::set<std::u16string> classes;
  return classes;
}

// The control whose window CreateWindowEx is making now: WM_MEASUREITEM for
// it reaches the parent before the child's handle is known.
thread_local TWinControl* tlsCreating = nullptr;

int NextControlId() {
  // The first id handed out is 101; a control keeps its id for life, so a recreated window gets
  // the same one.
  static int id = 100;
  return ++id;
}

TWinControl* ObjectOf(HWND window) {
  if (!window) return nullptr;
  const auto& wrapped = WrappedWindows();
  if (const auto found = wrapped.find(window); found != wrapped.end()) return found->second;
  // Windows of other threads are refused before their class data is read; GWLP_USERDATA is read
  // only when the class procedure shows the window is one of ours.
  if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)) == &ControlWindowProc)
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return nullptr;
}

}  // namespace

LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Zero until WM_NCCREATE stores the object; messages before it, such as WM_GETMINMAXINFO, go to
  // DefWindowProcW.
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!control && msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // An MDI child's creation data comes wrapped in the client's record.
    control = (create->dwExStyle & WS_EX_MDICHILD)
                  ? reinterpret_cast<TWinControl*>(static_cast<MDICREATESTRUCTW*>(create->lpCreateParams)->lParam)
                  : static_cast<TWinControl*>(create->lpCreateParams);
    if (control) {
      // The object comes from the lpParam that CreateWindowHandle passes as `this`; handle_ is set
      // now because handlers run during creation, before CreateWindowExW returns.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
      control->handle_ = window;
    }
  }
  // A window of our classes made without an object gets default processing only.
  if (!control) return DefWindowProcW(window, msg, wParam, lParam);
  return control->MainWndProc(window, msg, wParam, lParam, false);
}

LRESULT CALLBACK ControlSubclassProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR refData) {
  // refData is the object given to SetWindowSubclass in CreateWnd.
  return reinterpret_cast<TWinControl*>(refData)->MainWndProc(window, msg, wParam, lParam, true);
}

LRESULT TWinControl::MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, bool subclassed) {
  TMessage message{msg, wParam, lParam, 0};
  // The outer message is kept because a handler may send another message to this window, and
  // DefaultHandler must match each message with its own.
  const TMessage* outer = subclassMessage_;
  if (subclassed) subclassMessage_ = &message;
  // `ok` is true only when RunWindowProc ran to its end.
  const bool ok = GuardCallback(false, [&] {
    RunWindowProc(message);
    return true;
  });
  subclassMessage_ = outer;
  // A paint handler that failed would otherwise be asked again at once.
  if (!ok && msg == WM_PAINT) ValidateRect(window, nullptr);
  // WM_NCDESTROY is the last message a window gets, so the link between window and object is cut
  // here.
  if (msg == WM_NCDESTROY) {
    if (subclassed) {
      RemoveWindowSubclass(window, &ControlSubclassProc, kSubclassId);
      WrappedWindows().erase(window);
    } else
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Only when the dying window is still the object's current one are its handle and mouse state
    // dropped.
    if (handle_ == window) WindowGone();
  }
  return message.Result;
}

void TWinControl::WindowGone() {
  // A new window starts with no mouse tracking and no windowless capture.
  handle_ = nullptr;
  tracking_ = false;
  frameTracking_ = false;
  captureControl_ = nullptr;
}

TWinControl* TWinControl::FindControl(HWND window) {
  // A window without an object, such as the edit inside a combo box, resolves to its nearest
  // ancestor that has one.
  for (; window; window = GetParent(window))
    if (TWinControl* control = ObjectOf(window)) return control;
  return nullptr;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), controlId_(NextControlId()) {}

TWinControl::~TWinControl() {
  Destroying();
  // Child windows go first inside DestroyHandle; the child objects are freed afterwards, from the
  // top of the z-order down, and the loop ends only once each freed child has left controls_.
  DestroyHandle();
  while (!controls_.empty()) FreeComponent(controls_.back());
}

HWND TWinControl::Handle() {
  if (!handle_) {
    // The parent's window comes first, since a child window needs it; making it can also make this
    // window, as the parent creates its visible children, hence the second check.
    if (parent_) parent_->HandleNeeded();
    if (!handle_) CreateHandle();
  }
  return handle_;
}

void TWinControl::CreateParams(TCreateParams& params) {
  // Starts from defaults, so an override calling this version gets no leftovers.
  params = TCreateParams{};
  params.Caption = text_;
  // WS_CLIPSIBLINGS keeps overlapping sibling windows from drawing over each other.
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (controlStyle_ & csAcceptsControls) {
    // Containers clip their child windows and let dialog navigation enter their children.
    params.Style |= WS_CLIPCHILDREN;
    params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (visible_) params.Style |= WS_VISIBLE;
  if (!enabled_) params.Style |= WS_DISABLED;
  if (tabStop_) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  params.WndParent = parent_ ? parent_->Handle() : nullptr;
  params.ClassStyle = CS_HREDRAW | CS_VREDRAW | ((controlStyle_ & csDoubleClicks) ? CS_DBLCLKS : 0);
  params.ClassCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  const std::string name = ClassName();
  // The window class is named after ClassName(), widened one char at a time, which keeps ASCII
  // names intact; a subclass returning a standard name such as "EDIT" gets that class wrapped.
  params.WinClassName.assign(name.begin(), name.end());
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A child window cannot exist without a parent window; this throws before any class is
  // registered.
  if ((params.Style & WS_CHILD) && !params.WndParent)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");

  subclassed_ = false;
  classProc_ = nullptr;
  if (!OwnClasses().contains(params.WinClassName)) {
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    // A class of this module is searched first, then a system class (null instance); either one is
    // wrapped rather than registered.
    if (GetClassInfoExW(Instance(), W(params.WinClassName), &info) ||
        GetClassInfoExW(nullptr, W(params.WinClassName), &info)) {
      subclassed_ = true;
      classProc_ = info.lpfnWndProc;
    } else {
      info.style = params.ClassStyle;
      info.lpfnWndProc = &ControlWindowProc;
      info.hInstance = Instance();
      info.hCursor = params.ClassCursor;
      info.hbrBackground = params.ClassBackground;
      info.lpszClassName = W(params.WinClassName);
      CheckResource(RegisterClassExW(&info));
      // Registration happens once per name; later controls of the class find it in OwnClasses.
      OwnClasses().insert(params.WinClassName);
    }
  }

  // csCreating and tlsCreating hold for the length of CreateWindowExW, nesting through the saved
  // outer value, and are restored on both paths so a failed creation leaves neither behind.
  controlState_ |= csCreating;
  TWinControl* outer = std::exchange(tlsCreating, this);
  try {
    CreateWindowHandle(params);
  } catch (...) {
    tlsCreating = outer;
    controlState_ &= ~csCreating;
    throw;
  }
  tlsCreating = outer;
  controlState_ &= ~csCreating;
  // handle_ is still null when CreateWindowExW failed.
  CheckResource(handle_);
  // A wrapped window is bound to its object only after creation; messages it gets while being made
  // reach its class procedure alone, which is why ReflectToChild uses CreatingControl.
  if (subclassed_) {
    WrappedWindows()[handle_] = this;
    SetWindowSubclass(handle_, &ControlSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  PlaceInZOrder();
  ApplyFont();
}

void TWinControl::PlaceInZOrder() {
  if (!handle_ || !parent_) return;
  const std::vector<TControl*>& siblings = parent_->controls_;
  auto later = std::find(siblings.begin(), siblings.end(), this);
  // A control missing from its parent's list has no place to take.
  if (later == siblings.end()) return;
  HWND below = HWND_TOP;
  // The first later sibling that already has a window is the one to go beneath: for siblings A, B,
  // C with B windowless, A goes behind C; with no such sibling HWND_TOP puts it above all.
  for (++later; later != siblings.end(); ++later) {
    if (auto* window = dynamic_cast<TWinControl*>(*later); window && window->handle_) {
      below = window->handle_;
      break;
    }
  }
  // The window goes right behind `below`.
  SetWindowPos(handle_, below, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  // Only child windows get the id, as this parameter is read as a menu handle for a top-level
  // window.
  HMENU id = (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId_)) : nullptr;
  HWND window = CreateWindowExW(params.ExStyle, W(params.WinClassName), W(params.Caption), params.Style, params.X,
                                params.Y, params.Width, params.Height, params.WndParent, id, Instance(), this);
  // For our own classes ControlWindowProc set handle_ already; for wrapped classes it is set here.
  if (window) handle_ = window;
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  // Only visible children are made now; a hidden one gets its window when shown through
  // UpdateShowing or asked for through Handle.
  for (TControl* control : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(control); child && child->visible_) child->CreateHandle();
  // The system may have adjusted the window, so bounds_ is read back, without notification.
  UpdateBoundsFromWindow(false);
  AlignControls();
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children's windows are destroyed first, while this one still exists.
  for (TControl* control : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(control)) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // The text is read from the window before it goes, so the next window is made with it.
  text_ = Text();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  controlState_ |= csDestroyingHandle;
  // DestroyWindow sends WM_NCDESTROY, whose handling clears handle_ through WindowGone.
  DestroyWindow(handle_);
  controlState_ &= ~csDestroyingHandle;
  // A window of another thread cannot be destroyed from here: let it go.
  if (handle_) WindowGone();
}

void TWinControl::RecreateWnd() {
  // Without a window there is nothing to recreate; the next Handle call makes one with the current
  // settings.
  if (handle_) Perform(CM_RECREATEWND);
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return controls_[index];
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // Walks up from `control`, so a control contains itself.
  for (; control; control = control->Parent())
    if (control == this) return true;
  return false;
}

void TWinControl::InsertControl(TControl* control) {
  if (!control || control->parent_ == this) return;
  // Making a control's descendant, or the control itself, its parent would form a cycle.
  if (auto* window = dynamic_cast<TWinControl*>(control); window && window->ContainsControl(this))
    throw EInvalidOperation("A control cannot be the parent of one of its parents");
  if (control->parent_) control->parent_->RemoveControl(control);
  control->parent_ = this;
  // A new child goes on top of the z-order and at the end of the tab order.
  controls_.push_back(control);
  auto* window = dynamic_cast<TWinControl*>(control);
  if (window) tabList_.push_back(window);
  control->HandleParentFontChanged();
  control->HandleParentColorChanged();
  if (control->parentShowHint_) control->showHint_ = showHint_;
  control->UpdateAnchorBase();
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
  // A windowed child gets its window at once when this control has one; a windowless child is
  // repainted instead.
  if (window && handle_ && window->visible_)
    window->CreateHandle();
  else
    control->Invalidate();
  if (control->align_ != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
  if (!control || control->parent_ != this) return;
  // Listeners hear of the removal while the child is still in the list.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(control);
  detail::ControlLeaving(control);
  if (auto* window = dynamic_cast<TWinControl*>(control)) {
    // The child's windows go while it is still linked, then it leaves the tab order.
    window->DestroyHandle();
    std::erase(tabList_, window);
  } else {
    control->Invalidate();
  }
  // A removed child must not keep receiving this window's routed mouse messages.
  if (captureControl_ == control) captureControl_ = nullptr;
  std::erase(controls_, control);
  control->parent_ = nullptr;
  if (control->align_ != alNone) AlignControls();
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled, bool allowWindowed) const {
  // Searches from the end of the list, the top of the z-order, so the topmost match wins; bounds_
  // are in this control's client coordinates.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    if (!allowWindowed && dynamic_cast<TWinControl*>(control)) continue;
    if (!control->visible_ || (!allowDisabled && !control->enabled_)) continue;
    if (control->bounds_.Contains(point)) return control;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& message) {
  for (size_t i = 0; i < controls_.size(); ++i) {
    controls_[i]->Perform(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::EnableAlign() {
  // Disable and enable calls nest; only the call bringing the count to 0 runs a pass requested in
  // between.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0 && (controlState_ & csAlignmentNeeded)) AlignControls();
}

void TWinControl::AlignControls() {
  // The children's SetBounds can ask for alignment again; the flag turns that request away.
  if (aligning_) return;
  if (alignDisabled_ > 0 || IsLoading()) {
    // The pass is only postponed; EnableAlign and Loaded run it later.
    controlState_ |= csAlignmentNeeded;
    return;
  }
  controlState_ &= ~csAlignmentNeeded;
  std::vector<AlignItem> items;
  std::vector<TControl*> placed;
  for (TControl* control : controls_) {
    // Children with no align and default anchors stay where they are.
    if (control->align_ == alNone && control->anchors_ == kDefaultAnchors) continue;
    AlignItem item;
    item.align = control->align_;
    item.anchors = control->anchors_;
    item.visible = control->visible_;
    item.limits = control->constraints_.Limits();
    item.bounds = {control->Left(), control->Top(), control->Width(), control->Height()};
    item.anchorBase = control->anchorBase_;
    item.anchorParentWidth = control->anchorParent_.cx;
    item.anchorParentHeight = control->anchorParent_.cy;
    items.push_back(item);
    placed.push_back(control);
  }
  if (items.empty()) return;
  const TRect client = ClientRect();
  // Every box is computed inside the client rectangle before any child is moved.
  AlignItems({client.Left, client.Top, client.Width(), client.Height()}, items);
  aligning_ = true;
  try {
    for (size_t i = 0; i < items.size(); ++i) {
      // Hidden children take part in the computation but are not moved.
      if (!items[i].visible) continue;
      const LayoutBox& b = items[i].bounds;
      // While aligning_ is set, each child's SetBounds leaves its anchor base unchanged.
      placed[i]->SetBounds(b.left, b.top, b.width, b.height);
    }
  } catch (...) {
    aligning_ = false;
    throw;
  }
  aligning_ = false;
}

void TWinControl::UpdateBoundsFromWindow(bool notify) {
  // A minimized window's rectangle says nothing of the control's bounds.
  if (!handle_ || IsIconic(handle_)) return;
  RECT r;
  GetWindowRect(handle_, &r);
  // Screen coordinates become the parent's client coordinates: a child at screen (500, 300) in a
  // parent whose client area starts at (400, 250) gets Left 100, Top 50.
  if (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
  const TRect old = bounds_;
  bounds_ = FromRECT(r);
  if (notify && old != bounds_) BoundsChanged(old);
}

void TWinControl::BoundsChanged(const TRect& old) {
  // Only a change of size realigns the children and fires OnResize; a pure move does not.
  if (old.Width() != Width() || old.Height() != Height()) {
    AlignControls();
    Resize();
  }
  // An aligned control's move or resize also asks its parent's layout to run.
  if (align_ != alNone) RequestAlign();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  width = ClampWidth(width, constraints_.Limits());
  height = ClampHeight(height, constraints_.Limits());
  const TRect old = bounds_;
  // Stored first, so a control without a window still keeps the bounds.
  StoreBounds(left, top, width, height);
  if (handle_) {
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // The system may adjust the size given, so the window's own rectangle wins; notify is false
    // since BoundsChanged runs below once, against the bounds from before the call.
    UpdateBoundsFromWindow(false);
  }
  // Bounds set by the parent's alignment pass must not become the new anchor base.
  if (!(parent_ && parent_->aligning_)) UpdateAnchorBase();
  if (old != bounds_) BoundsChanged(old);
}

TRect TWinControl::ClientRect() const {
  if (!handle_) return TControl::ClientRect();
  RECT r;
  GetClientRect(handle_, &r);
  return FromRECT(r);
}

TPoint TWinControl::ClientOrigin() const {
  if (!handle_) return TControl::ClientOrigin();
  POINT p{0, 0};
  ::ClientToScreen(handle_, &p);
  return FromPOINT(p);
}

bool TWinControl::Showing() const { return handle_ && IsWindowVisible(handle_); }

std::u16string TWinControl::Text() const {
  if (!handle_) return text_;
  const int length = GetWindowTextLengthW(handle_);
  // One extra char for the terminator GetWindowTextW writes.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(handle_, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // Trimmed to the chars actually copied, never below 0.
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void TWinControl::SetText(const std::u16string& value) {
  // Comparing with the window's current text skips the update and CM_TEXTCHANGED when nothing
  // changes.
  if (Text() == value) return;
  text_ = value;
  if (handle_) SetWindowTextW(handle_, W(value));
  Perform(CM_TEXTCHANGED);
}

void TWinControl::Invalidate() {
  // Opaque controls repaint every pixel, so the background is not erased first.
  if (handle_) InvalidateRect(handle_, nullptr, !(controlStyle_ & csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::UpdateShowing() {
  if (visible_) {
    // Showing a control makes its window lazily, but only when the parent already has one.
    if (!handle_ && parent_ && parent_->handle_) CreateHandle();
    // Shown without activating, moving or reordering.
    if (handle_)
      SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (handle_) {
    ShowWindow(handle_, SW_HIDE);
  }
  Perform(CM_SHOWINGCHANGED);
}

void TWinControl::ApplyFont() {
  // TRUE makes the window redraw with the new font at once.
  if (handle_) SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()), TRUE);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Alignment postponed while loading runs now.
  if (controlState_ & csAlignmentNeeded) AlignControls();
}

void TControl::SetMouseCapture(bool value) {
  // A windowed control takes the system capture for its own window.
  if (auto* window = dynamic_cast<TWinControl*>(this)) {
    if (value)
      SetCapture(window->Handle());
    else if (window->handle_ && GetCapture() == window->handle_)
      ReleaseCapture();
    return;
  }
  if (!parent_ || !parent_->handle_) return;
  if (value) {
    // A windowless control captures through its parent's window; captureControl_ makes RouteMouse
    // send it every mouse message meanwhile.
    parent_->captureControl_ = this;
    SetCapture(parent_->handle_);
  } else if (parent_->captureControl_ == this) {
    parent_->captureControl_ = nullptr;
    // Released only when the parent's window still holds the capture, so another window's capture
    // is left alone.
    if (GetCapture() == parent_->handle_) ReleaseCapture();
  }
}

TWinControl* TWinControl::CreatingControl() { return tlsCreating; }
TWinControl* TWinControl::ObjectFromWindow(HWND window) { return ObjectOf(window); }

}  // namespace plat
