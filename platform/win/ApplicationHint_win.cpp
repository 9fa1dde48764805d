// The application's part in hints and in the mouse enter and leave notices:
// which control the mouse is over, the pauses before a hint shows and hides,
// and the hint window.
#include "platform/win/Application.h"

#include <algorithm>

#include "platform/win/HintWindow.h"
#include "platform/win/Screen.h"

namespace plat {

namespace {

constexpr UINT_PTR kHintTimer = 1;

// The control whose hint applies: the nearest one up the parents that
// shows hints. It need not have a hint text of its own: a list gives each
// row its text when it is asked (CM_HINTSHOW).
TControl* FindHintControl(TControl* control) {
  while (control && !control->ShowHint()) control = control->Parent();
  return control;
}

// The hint text a control starts from: its own, else the nearest one up
// the parents.
std::u16string InheritedHint(TControl* control) {
  while (control && control->Hint().empty()) control = control->Parent();
  return control ? control->Hint() : std::u16string();
}

}  // namespace

void TApplication::SetShowHint(bool value) {
  if (showHint_ == value) return;
  showHint_ = value;
  if (!value) CancelHint();
}

void TApplication::MouseMovedOver(TControl* control) {
  if (control == mouseControl_) return;
  TControl* previous = mouseControl_;
  mouseControl_ = control;
  if (previous) previous->Perform(CM_MOUSELEAVE);
  if (control && mouseControl_ == control) control->Perform(CM_MOUSEENTER);

  TControl* hint = FindHintControl(mouseControl_);
  if (hint == hintControl_ && hint) return;
  RestartHint(hint);
}

void TApplication::MouseMovedTo(TControl* control, TPoint cursorPos) {
  const TPoint previousPos = mouseCursorPos_;
  mouseCursorPos_ = cursorPos;
  if (control != mouseControl_) {
    MouseMovedOver(control);
    return;
  }
  // The same control, but maybe not the place its hint was asked for. A
  // move notice without a move (windows showing or hiding send them) does
  // not put the hint off.
  if (cursorPos == previousPos || hintCursorRect_.Contains(cursorPos)) return;
  RestartHint(FindHintControl(control));
}

void TApplication::RestartHint(TControl* hint) {
  const bool wasShowing = hintShowing_;
  HideHint();
  hintControl_ = nullptr;
  hintCursorRect_ = {};
  if (!hint || !showHint_ || !hint->ShowHint()) return;
  int pause = wasShowing ? hintShortPause_ : hintPause_;
  hint->Perform(CM_HINTSHOWPAUSE, wasShowing, reinterpret_cast<LPARAM>(&pause));
  hintControl_ = hint;
  StartHintTimer(pause);
}

void TApplication::MouseLeftWindow(TWinControl* window) {
  if (!mouseControl_) return;
  const bool ours = mouseControl_ == window ||
                    (mouseControl_->Parent() == window && !dynamic_cast<TWinControl*>(mouseControl_));
  if (ours) MouseMovedOver(nullptr);
}

void TApplication::CheckHintMsg(const MSG& msg) {
  if (!hintControl_ && !hintShowing_) return;
  // A visible hint's window decides what closes it; a pending hint goes
  // with any closing message.
  const bool visible = hintShowing_ && hintWindow_ && hintWindow_->HandleAllocated() &&
                       IsWindowVisible(hintWindow_->Handle());
  if (visible ? hintWindow_->IsHintMsg(msg) : THintWindow::IsHintClosingMsg(msg)) CancelHint();
}

void TApplication::StartHintTimer(int pause) {
  SetTimer(Handle(), kHintTimer, static_cast<UINT>(std::max(pause, 1)), nullptr);
}

void TApplication::StopHintTimer() {
  if (handle_) KillTimer(handle_, kHintTimer);
}

void TApplication::HintTimerExpired() {
  StopHintTimer();
  if (hintShowing_)
    HideHint();
  else if (hintControl_)
    ActivateHint(Mouse().CursorPos());
}

void TApplication::HideHint() {
  StopHintTimer();
  if (hintShowing_ && hintWindow_) hintWindow_->ReleaseHandle();
  hintShowing_ = false;
}

void TApplication::CancelHint() {
  HideHint();
  hintControl_ = nullptr;
}

void TApplication::ActivateHint(TPoint cursorPos) {
  TControl* control = hintControl_ ? hintControl_ : FindHintControl(mouseControl_);
  if (!control || !showHint_) return;
  hintControl_ = control;
  THintInfo info;
  info.HintControl = control;
  info.HintStr = InheritedHint(control);
  info.CursorPos = control->ScreenToClient(cursorPos);
  info.CursorRect = control->ClientRect();
  info.HintPos = {cursorPos.X, cursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4};
  info.HintMaxWidth = Screen().Width();
  info.HintColor = hintColor_;
  info.HideTimeout = hintHidePause_;
  bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
  if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) {
    // No hint here; the next move asks again, elsewhere over the control
    // (another row of a list) the answer may differ.
    hintCursorRect_ = {};
    return;
  }
  // Where the answer holds, on the screen.
  hintCursorRect_ = info.CursorRect;
  const TPoint origin = control->ClientToScreen({0, 0});
  hintCursorRect_.Offset(origin.X, origin.Y);

  // A window of another class than the one this hint asks for is replaced.
  const std::string wanted = info.HintWindowClass ? info.HintWindowClassName : std::string();
  if (hintWindow_ && hintWindowClassName_ != wanted) {
    delete hintWindow_;
    hintWindow_ = nullptr;
  }
  if (!hintWindow_) {
    const THintWindowFactory& factory = info.HintWindowClass ? info.HintWindowClass : HintWindowClass;
    if (factory) hintWindow_ = factory(this);
    hintWindowClassName_ = wanted;
  }
  if (!hintWindow_) return;
  hintWindow_->SetColor(info.HintColor);
  TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr);
  int left = info.HintPos.X, top = info.HintPos.Y;
  const TRect desktop = Screen().DesktopRect();
  left = std::max(desktop.Left, std::min(left, desktop.Right - r.Width()));
  top = std::max(desktop.Top, std::min(top, desktop.Bottom - r.Height()));
  r.Offset(left, top);
  hintWindow_->ActivateHint(r, info.HintStr);
  hintShowing_ = true;
  if (info.HideTimeout > 0) StartHintTimer(info.HideTimeout);
}

}  // namespace plat
