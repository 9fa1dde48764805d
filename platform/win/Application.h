// TApplication: the one application object. It owns the hidden application
// window, creates the main form, runs the message loop (menu shortcuts and
// dialog keys before translation), tracks the control under the mouse for
// enter/leave notices and hints, and is the program's exception handler.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ExceptionGuard.h"
#include "platform/win/Form.h"

namespace plat {

class THintWindow;

using THintWindowFactory = std::function<THintWindow*(TComponent* owner)>;

// What CM_HINTSHOW receives (LParam) and may change before a hint shows.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos;        // screen position of the hint's top-left corner
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;      // client rectangle of the control where the hint stays valid
  TPoint CursorPos;      // in the control's client coordinates
  std::u16string HintStr;
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  // A control that shows its hints in a window class of its own names the
  // class and how to make it; the application's window serves otherwise.
  THintWindowFactory HintWindowClass;
  std::string HintWindowClassName;
};
using TExceptionEvent = std::function<void(TPersistent* sender, std::exception_ptr error)>;
using TMessageEvent = std::function<void(MSG& msg, bool& handled)>;
using TIdleEvent = std::function<void(TPersistent* sender, bool& done)>;
using TShowHintEvent = std::function<void(std::u16string& hintStr, bool& canShow, THintInfo& info)>;

class TApplication : public TComponent {
 public:
  // Installs HandleException as the program exception handler.
  TApplication();
  // Frees the forms, then the application window.
  ~TApplication() override;
  const char* ClassName() const override { return "TApplication"; }

  // OLE for the thread (drag and drop and the clipboard of the lists need
  // it) and the common control classes.
  void Initialize();
  // Makes a form owned by the application and runs its creation step; the
  // first one becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = NewForm<T>(this);
    if (!mainForm_) {
      form->HandleNeeded();
      mainForm_ = form;
    }
    return form;
  }
  // Shows the main form (unless ShowMainForm is off) and runs messages until
  // Terminate. Returns at once without a main form.
  void Run();
  // Handles every message waiting now, then returns.
  void ProcessMessages();
  // Handles one message, or waits for one when the queue is empty.
  void HandleMessage();
  // The loop ends after the current message.
  void Terminate();
  bool Terminated() const { return terminated_; }

  TCustomForm* MainForm() const { return mainForm_; }
  bool ShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool value) { showMainForm_ = value; }
  // The hidden top-level window that owns every form.
  HWND Handle();
  const std::u16string& Title() const { return title_; }
  void SetTitle(const std::u16string& value);
  void Minimize();
  void Restore();
  bool Minimized() const;
  // The executable's full path, ANSI.
  std::string ExeName() const;
  int MessageBox(const std::u16string& text, const std::u16string& caption, UINT flags);

  // Hooks on the application window's messages, before its own handling;
  // true consumes. Returns an id for UnhookMainWindow.
  int HookMainWindow(std::function<bool(TMessage& message)> hook);
  void UnhookMainWindow(int id);
  // Every message the loop takes, before anything else sees it.
  TMessageEvent OnMessage;
  TIdleEvent OnIdle;
  // Replaces the default report (a message box) of HandleException.
  TExceptionEvent OnException;
  // The program exception handler: OnException, or a message box; the
  // program goes on either way.
  void HandleException(std::exception_ptr error);
  void ShowException(std::exception_ptr error);

  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  int HintPause() const { return hintPause_; }
  void SetHintPause(int value) { hintPause_ = value; }
  int HintShortPause() const { return hintShortPause_; }
  void SetHintShortPause(int value) { hintShortPause_ = value; }
  int HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(int value) { hintHidePause_ = value; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor value) { hintColor_ = value; }
  // Makes the hint window; the default makes a THintWindow.
  THintWindowFactory HintWindowClass;
  TShowHintEvent OnShowHint;
  // Hides the hint and forgets the control it was for.
  void CancelHint();
  // Shows the hint of the control under the mouse now (no pause).
  void ActivateHint(TPoint cursorPos);
  THintWindow* HintWindow() const { return hintWindow_; }
  TControl* HintControl() const { return hintControl_; }

  // The control the mouse is over, windowless ones included.
  TControl* MouseControl() const { return mouseControl_; }
  // Called by windows as the mouse moves over them or leaves them.
  void MouseMovedOver(TControl* control);
  // The mouse moved over `control` at `cursorPos` (screen), in its client
  // area or in a part of its frame the control draws itself. The control
  // takes the mouse, and when the hint it last answered for does not hold at
  // that point, its hint is asked for anew after the pause.
  void MouseMovedTo(TControl* control, TPoint cursorPos);
  void MouseLeftWindow(TWinControl* window);
  void FormGone(TCustomForm* form);
  void ControlGone(TControl* control);

 private:
  friend LRESULT CALLBACK ApplicationWindowProc(HWND, UINT, WPARAM, LPARAM);

  bool ProcessMessage(MSG& msg);
  bool IsKeyMsg(MSG& msg);
  void CheckHintMsg(const MSG& msg);
  void Idle();
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void StartHintTimer(int pause);
  void StopHintTimer();
  void HintTimerExpired();
  void HideHint();
  // Hides the hint shown and starts the pause before `hint`'s (null: none).
  void RestartHint(TControl* hint);

  struct Hook {
    int id;
    std::function<bool(TMessage&)> fn;
  };

  HWND handle_ = nullptr;
  bool oleInitialized_ = false;
  bool terminated_ = false;
  bool showMainForm_ = true;
  bool minimized_ = false;
  TCustomForm* mainForm_ = nullptr;
  std::u16string title_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  ProgramExceptionHandler previousHandler_;

  bool showHint_ = true;
  int hintPause_ = 500;
  int hintShortPause_ = 50;
  int hintHidePause_ = 2500;
  TColor hintColor_ = clInfoBk;
  TControl* mouseControl_ = nullptr;
  TControl* hintControl_ = nullptr;
  THintWindow* hintWindow_ = nullptr;
  std::string hintWindowClassName_;  // empty: made by HintWindowClass
  bool hintShowing_ = false;
  TRect hintCursorRect_;  // where the last answer to CM_HINTSHOW holds (screen)
  TPoint mouseCursorPos_;  // where the last mouse move was reported (screen)
};

// Made on first use; lives until the program ends.
TApplication& Application();

namespace detail {
// The application while it exists, null before and after.
TApplication* CurrentApplication();
// A control is being freed or taken out of its parent: forget it.
void ControlGone(TControl* control);
void ControlLeaving(TControl* control);
}  // namespace detail

}  // namespace plat
