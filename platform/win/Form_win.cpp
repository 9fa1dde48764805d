// TCustomForm: creation and destruction steps, window styles, showing and
// placement, activation, closing, the active control and dialog keys.
#include "platform/win/Form.h"

#include <algorithm>

#include "platform/core/ExceptionGuard.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/MenuLink.h"
#include "platform/win/Screen.h"

namespace plat {

// New forms start hidden, with their own font and a stored size of 320 by 240 but no window; they
// are registered with the screen and stay in the loading state until FormCreated.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
  visible_ = false;
  parentFont_ = false;
  color_ = clBtnFace;
  StoreBounds(0, 0, 320, 240);
  Screen().AddForm(this);
  BeginLoading(*this);
}

// Each of the screen and the application is told only when it is still there; the menu's free
// notification is removed so the menu does not later notify a destroyed form.
TCustomForm::~TCustomForm() {
  Destroying();
  DestroyHandle();
  if (menu_) RemoveFreeNotification(&menu_->MenuComponent());
  if (TScreen* screen = detail::CurrentScreen()) screen->RemoveForm(this);
  if (TApplication* app = detail::CurrentApplication()) app->FormGone(this);
}

// Runs once, however many of Show, ShowModal and UpdateShowing call it; loading ends before
// OnCreate runs.
void TCustomForm::FormCreated() {
  if (created_) return;
  created_ = true;
  CallLoaded(*this);
  DoCreate();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

// destroyFired_ keeps OnDestroy to one call, and an exception from it goes to GuardCallback.
void TCustomForm::BeforeDestruction() {
  if (!destroyFired_) {
    destroyFired_ = true;
    GuardCallback([this] {
      if (OnDestroy) OnDestroy(this);
    });
  }
  TWinControl::BeforeDestruction();
}

// Maps the border style and border icons to window styles. bsNone drops all icons, bsDialog keeps
// only the system menu and help, and the tool-window styles keep only the system menu. For
// example, bsDialog with system menu, minimise and help loses minimise, so the help button may
// show.
void TCustomForm::FormStyles(DWORD& style, DWORD& exStyle) const {
  style = WS_CLIPCHILDREN;
  exStyle = 0;
  TBorderIcons icons = borderIcons_;
  switch (borderStyle_) {
    case bsNone: style |= WS_POPUP; icons = 0; break;
    case bsSingle: style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      style |= WS_CAPTION | WS_POPUP;
      exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      icons &= biSystemMenu | biHelp;
      break;
    case bsToolWindow:
      style |= WS_CAPTION | WS_BORDER;
      exStyle |= WS_EX_TOOLWINDOW;
      icons &= biSystemMenu;
      break;
    case bsSizeToolWin:
      style |= WS_CAPTION | WS_THICKFRAME;
      exStyle |= WS_EX_TOOLWINDOW;
      icons &= biSystemMenu;
      break;
  }
  if (icons & biSystemMenu) style |= WS_SYSMENU;
  if (icons & biMinimize) style |= WS_MINIMIZEBOX;
  if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
  // The help button shows only where no minimise or maximise button does.
  if ((icons & biHelp) && !(icons & (biMinimize | biMaximize))) exStyle |= WS_EX_CONTEXTHELP;
  if (formStyle_ == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
}

// A form placed inside a parent keeps the control's parameters. A top-level form is owned by the
// application window, and the poDefault styles let Windows choose the position or size through
// CW_USEDEFAULT.
void TCustomForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  if (parent_) return;
  FormStyles(params.Style, params.ExStyle);
  if (!enabled_) params.Style |= WS_DISABLED;
  params.WndParent = Application().Handle();
  switch (position_) {
    case poDefault:
      params.X = params.Y = params.Width = params.Height = CW_USEDEFAULT;
      break;
    case poDefaultPosOnly: params.X = params.Y = CW_USEDEFAULT; break;
    case poDefaultSizeOnly: params.Width = params.Height = CW_USEDEFAULT; break;
    default: break;
  }
  params.ClassStyle |= CS_DBLCLKS;
  MDIChildParams(params);
}

// Before a top-level form has a window, its client size comes from its styles: AdjustWindowRectEx
// on an empty rectangle gives the frame's size, which is taken off the bounds and clamped at zero.
// A 320 by 240 form whose frame adds 16 by 39 gets 304 by 201.
TRect TCustomForm::ClientRect() const {
  if (handle_ || parent_) return TWinControl::ClientRect();
  DWORD style, exStyle;
  FormStyles(style, exStyle);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return Rect(0, 0, std::max<int>(0, Width() - (frame.right - frame.left)),
              std::max<int>(0, Height() - (frame.bottom - frame.top)));
}

// Bounds are read back from the new window because Windows may have chosen them through
// CW_USEDEFAULT; the menu bar and both icon sizes are then set on it.
void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateBoundsFromWindow(false);
  AttachMenu();
  CreateMDIClient();
  if (icon_) {
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
}

void TCustomForm::DestroyWnd() {
  // DestroyWindow would destroy an attached menu bar with the window.
  if (menu_) {
    ::SetMenu(handle_, nullptr);
    menu_->SetMenuWindow(nullptr);
  }
  ForgetMDIClient();
  TWinControl::DestroyWnd();
}

// A form inside a parent gets no menu bar. Both CreateWnd and SetMenu call this, so the menu and
// the window can come in either order.
void TCustomForm::AttachMenu() {
  if (!handle_ || parent_) return;
  ::SetMenu(handle_, menu_ ? menu_->MenuHandle() : nullptr);
  if (menu_) menu_->SetMenuWindow(handle_);
}

// The old menu loses its free notification and its window; the new one is registered so that
// freeing it clears the pointer through Notification.
void TCustomForm::SetMenu(MenuLink* menu) {
  if (menu_ == menu) return;
  if (menu_) {
    RemoveFreeNotification(&menu_->MenuComponent());
    menu_->SetMenuWindow(nullptr);
  }
  menu_ = menu;
  if (menu_) FreeNotification(&menu_->MenuComponent());
  AttachMenu();
}

// Drops the menu and the window's menu bar when the menu component is freed, so nothing uses the
// freed menu afterwards.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && menu_ && component == &menu_->MenuComponent()) {
    menu_ = nullptr;
    if (handle_) ::SetMenu(handle_, nullptr);
  }
  TWinControl::Notification(component, operation);
}

void TCustomForm::SetIcon(HICON icon) {
  icon_ = icon;
  if (handle_) {
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

// Border style and border icons are read only in CreateParams, so a change needs a new window.
void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (borderIcons_ == value) return;
  borderIcons_ = value;
  RecreateWnd();
}

// Stay-on-top can be changed on a live window through SetWindowPos, so no new window is made.
void TCustomForm::SetFormStyle(TFormStyle value) {
  if (formStyle_ == value) return;
  formStyle_ = value;
  CreateMDIClient();
  if (handle_)
    SetWindowPos(handle_, value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// While the form is hidden the state is only stored; UpdateShowing applies it on the next show.
void TCustomForm::SetWindowState(TWindowState value) {
  if (windowState_ == value) return;
  windowState_ = value;
  if (handle_ && visible_)
    ShowWindow(handle_, value == wsMinimized ? SW_MINIMIZE : value == wsMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

// SetVisible runs UpdateShowing, which shows the window; the form is then raised to the top of the
// z-order.
void TCustomForm::Show() {
  FormCreated();
  SetVisible(true);
  if (handle_) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Centres the form within a rectangle chosen by its position. Owner centring falls back to the
// main form, and to the screen when there is no such form or it is this one.
void TCustomForm::ApplyPosition() {
  TRect around;
  switch (position_) {
    case poScreenCenter: around = Rect(0, 0, Screen().Width(), Screen().Height()); break;
    case poDesktopCenter: around = Screen().DesktopRect(); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* centre = position_ == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
      if (!centre) centre = Application().MainForm();
      around = centre && centre != this ? centre->BoundsRect() : Rect(0, 0, Screen().Width(), Screen().Height());
      break;
    }
    default: return;
  }
  // Clamped at zero so the top-left corner stays on screen: a 1200-pixel-wide form on a
  // 1024-pixel-wide screen gives (1024 - 1200) / 2 = -88, which becomes 0.
  const int x = std::max(around.Left + (around.Width() - Width()) / 2, 0);
  const int y = std::max(around.Top + (around.Height() - Height()) / 2, 0);
  SetBounds(x, y, Width(), Height());
}

// The position is applied on the first show only, so later moves are kept. OnShow runs before the
// window appears, and an active control is picked if none was set.
void TCustomForm::UpdateShowing() {
  if (parent_) return TWinControl::UpdateShowing();
  if (visible_) {
    FormCreated();
    HandleNeeded();
    if (!shownOnce_) {
      shownOnce_ = true;
      ApplyPosition();
    }
    DoShow();
    if (!visible_) return;  // OnShow may hide the form again
    const int command = windowState_ == wsMaximized ? SW_SHOWMAXIMIZED
                        : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                      : SW_SHOWNORMAL;
    ShowWindow(handle_, command);
    if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false);
  } else {
    DoHide();
    if (handle_) {
      // Give the activation back to the window that had it before.
      if (active_) SetWindowPos(handle_, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
      ShowWindow(handle_, SW_HIDE);
    }
  }
  // Sent after both showing and hiding.
  Perform(CM_SHOWINGCHANGED);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

// A modal form only sets mrCancel here; the ShowModal loop then runs CloseModal, which asks
// CloseQuery. A modeless close starts from caHide; for the main form any action but caNone
// terminates the application, and caFree ends in Release.
void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application().MainForm() == this)
    Application().Terminate();
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

// Posting puts the destruction off until the current handler has returned; the form's address
// travels in wParam.
void TCustomForm::Release() {
  PostMessageW(Application().Handle(), CM_RELEASE, reinterpret_cast<WPARAM>(this), 0);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

// The default handling runs first. On activation, focus goes to the active control when it can
// take it, otherwise to the form's window unless it is minimised; on deactivation the screen is
// told.
void TCustomForm::HandleActivate(TMessage& message) {
  DefaultHandler(message);
  if (LOWORD(message.WParam) != WA_INACTIVE) {
    active_ = true;
    Screen().SetActiveForm(this);
    Perform(CM_ACTIVATE);
    if (activeControl_ && activeControl_->CanFocus())
      ::SetFocus(activeControl_->Handle());
    else if (handle_ && !IsIconic(handle_))
      ::SetFocus(handle_);
  } else {
    active_ = false;
    Perform(CM_DEACTIVATE);
    Screen().FormDeactivated(this);
  }
  message.Result = 0;
}

// The control must be on this form, must not be the form itself, and must be focusable unless the
// form is loading. Focus moves at once only when the form is active and has a window; otherwise
// HandleActivate applies it later.
void TCustomForm::SetActiveControl(TWinControl* control) {
  if (activeControl_ == control) return;
  if (control && (control == this || GetParentForm(control) != this || (!IsLoading() && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  activeControl_ = control;
  if (control && active_ && handle_) ::SetFocus(control->Handle());
}

// The form itself may be focused without the CanFocus check, and doing so leaves the active
// control unchanged.
void TCustomForm::FocusControl(TWinControl* control) {
  if (control != this && !control->CanFocus())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (control != this) activeControl_ = control;
  if (handle_ && visible_) ::SetFocus(control->Handle());
}

// focusedControl_ is checked again after each step because a CM_EXIT or CM_ENTER handler may move
// focus; if it did, the rest of the notifications for this control are skipped.
void TCustomForm::SetFocusedControl(TWinControl* control) {
  if (focusedControl_ == control) return;
  TWinControl* previous = focusedControl_;
  focusedControl_ = control;
  if (control != this) activeControl_ = control;
  if (previous) previous->Perform(CM_EXIT);
  if (focusedControl_ == control && control != this) control->Perform(CM_ENTER);
  if (focusedControl_ == control) Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

// Clears the active and focused pointers when the removed control is one of them or contains them,
// so neither points at a control that has left the form.
void TCustomForm::ControlRemoved(TControl* control) {
  auto inside = [control](TWinControl* c) {
    auto* window = dynamic_cast<TWinControl*>(control);
    return c && (c == control || (window && window->ContainsControl(c)));
  };
  if (inside(activeControl_)) activeControl_ = nullptr;
  if (inside(focusedControl_)) focusedControl_ = nullptr;
}

// Tab moves forward and Shift+Tab backward through the form, and Tab with Ctrl or Alt is left to
// others. Arrows move within the active control's parent, with Right and Down going forward. False
// passes the key on.
bool TCustomForm::HandleDialogKey(TMessage& message) {
  const TShiftState shift = KeyboardShiftState();
  switch (message.WParam) {
    case VK_TAB:
      if (shift & (ssCtrl | ssAlt)) return false;
      SelectNext(activeControl_, !(shift & ssShift), true);
      message.Result = 1;
      return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      if (!activeControl_ || !activeControl_->Parent()) return false;
      activeControl_->Parent()->SelectNext(activeControl_, message.WParam == VK_RIGHT || message.WParam == VK_DOWN,
                                           false);
      message.Result = 1;
      return true;
    default: return false;
  }
}

void TCustomForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ACTIVATE: return HandleActivate(message);
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
    // Only positive limits replace the defaults; zero means no limit.
    case WM_GETMINMAXINFO: {
      DefaultHandler(message);
      auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
      const SizeLimits& limits = Constraints().Limits();
      if (limits.minWidth > 0) info->ptMinTrackSize.x = limits.minWidth;
      if (limits.minHeight > 0) info->ptMinTrackSize.y = limits.minHeight;
      if (limits.maxWidth > 0) info->ptMaxTrackSize.x = limits.maxWidth;
      if (limits.maxHeight > 0) info->ptMaxTrackSize.y = limits.maxHeight;
      return;
    }
    // Keeps windowState_ in line with minimising, maximising and restoring done by the user, for a
    // visible top-level form only.
    case WM_SIZE:
      if (visible_ && !parent_) {
        if (message.WParam == SIZE_MINIMIZED) windowState_ = wsMinimized;
        else if (message.WParam == SIZE_MAXIMIZED) windowState_ = wsMaximized;
        else if (message.WParam == SIZE_RESTORED) windowState_ = wsNormal;
      }
      return DefaultHandler(message);
    case WM_COMMAND:
      // A WM_COMMAND whose lParam is 0 comes from a menu or an accelerator, so the menu gets the
      // first chance at it.
      if (message.LParam == 0 && menu_ && menu_->MenuMessage(message)) return;
      return TWinControl::Dispatch(message);
    case WM_DRAWITEM:
      // Only owner-drawn menu items go to the menu; other owner-drawn controls go to the base
      // handling.
      if (reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->CtlType == ODT_MENU && menu_ && menu_->MenuMessage(message))
        return;
      return TWinControl::Dispatch(message);
    case WM_MEASUREITEM:
      if (reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->CtlType == ODT_MENU && menu_ &&
          menu_->MenuMessage(message))
        return;
      return TWinControl::Dispatch(message);
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
      if (menu_ && menu_->MenuMessage(message)) return;
      return DefaultHandler(message);
    case CM_ACTIVATE: return Activate();
    case CM_DEACTIVATE: return Deactivate();
    case CM_DIALOGKEY:
      if (HandleDialogKey(message)) return;
      return TWinControl::Dispatch(message);
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
