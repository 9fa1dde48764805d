// Showing a form modally: the other windows of the thread are disabled and
// messages run until the form has a modal result its close steps accept.
#include "platform/win/Form.h"

#include <vector>

#include "platform/core/ExceptionGuard.h"
#include "platform/win/Application.h"

namespace plat {

namespace {

// Disables the enabled, visible top-level windows of this thread except
// one, and enables them again when it goes.
class ThreadWindowsDisabled {
 public:
  explicit ThreadWindowsDisabled(HWND keep) : keep_(keep) {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    for (HWND window : windows_) EnableWindow(window, FALSE);
  }
  ~ThreadWindowsDisabled() {
    for (HWND window : windows_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM self) {
    return GuardCallback(FALSE, [&] {
      auto* me = reinterpret_cast<ThreadWindowsDisabled*>(self);
      if (window != me->keep_ && IsWindowVisible(window) && IsWindowEnabled(window)) me->windows_.push_back(window);
      return TRUE;
    });
  }

  HWND keep_;
  std::vector<HWND> windows_;
};

}  // namespace

TModalResult TCustomForm::ShowModal() {
  if (visible_ || !enabled_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  FormCreated();
  if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  Application().CancelHint();
  HWND activeBefore = GetActiveWindow();
  modal_ = true;
  modalResult_ = mrNone;
  TModalResult result = mrNone;
  try {
    ThreadWindowsDisabled disabled(Handle());
    Show();
    while (true) {
      Application().HandleMessage();
      if (Application().Terminated()) modalResult_ = mrCancel;
      if (modalResult_ != mrNone) {
        CloseModal();
        if (modalResult_ != mrNone) break;
      }
    }
    result = modalResult_;
    // Windows are enabled again before this one hides, so the activation
    // can go back to one of them.
  } catch (...) {
    modal_ = false;
    Hide();
    throw;
  }
  modal_ = false;
  Hide();
  if (activeBefore && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
  return result;
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone)
    modalResult_ = mrNone;
  else if (action == caFree)
    Release();
}

}  // namespace plat
