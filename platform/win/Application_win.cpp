// TApplication: the application window, the message loop, key handling
// before translation, releasing forms and the exception handler.
#include "platform/win/Application.h"

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>

#include "platform/gdi/GraphicsErrors.h"
#include "platform/text/CodePage.h"
#include "platform/win/HintWindow.h"
#include "platform/win/Screen.h"

namespace plat {

namespace {

// The one live application: the constructor sets it and the destructor clears it only while it
// still points at that object. The window procedure and the detail functions reach the application
// through it, and they do nothing while it is null.
TApplication* gApplication = nullptr;
constexpr wchar_t kWindowClass[] = L"TApplication";

}  // namespace

// Passes messages for the application window to TApplication::WndProc inside GuardCallback, with 0
// as the fallback result. Any other window of this class, and every message that arrives while no
// application exists, gets default handling.
LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TApplication* app = gApplication;
  // The handle test also catches messages sent during CreateWindowExW in Handle, before handle_ is
  // assigned, so those messages get default handling too.
  if (!app || app->handle_ != window) return DefWindowProcW(window, msg, wParam, lParam);
  return GuardCallback(LRESULT{0}, [&] { return app->WndProc(msg, wParam, lParam); });
}

TApplication::TApplication() : TComponent(nullptr) {
  // The screen is made first so that it outlives the application and the
  // forms that unregister from it.
  Screen();
  gApplication = this;
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::u16string name(reinterpret_cast<const char16_t*>(path));
  // Keeps what follows the last separator, so "C:\apps\tool.exe" becomes "tool.exe". With no
  // separator, npos + 1 wraps to 0 and the whole name stays.
  name = name.substr(name.find_last_of(u"\\/") + 1);
  // Drops the last extension, so "tool.exe" becomes "tool". With no dot, substr(0, npos) keeps the
  // whole name.
  title_ = name.substr(0, name.find_last_of(u'.'));
  HintWindowClass = [](TComponent* owner) { return new THintWindow(owner); };
  // Installs HandleException as the program-wide handler and keeps the previous handler so that
  // the destructor can put it back.
  previousHandler_ = SetProgramExceptionHandler([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication() {
  // The previous handler goes back before anything is freed, because the installed lambda captures
  // this.
  SetProgramExceptionHandler(std::move(previousHandler_));
  StopHintTimer();
  // Cleared before DestroyComponents, so any ControlGone call made while the components are freed
  // has no mouse or hint control to test.
  mouseControl_ = hintControl_ = nullptr;
  DestroyComponents();
  hintWindow_ = nullptr;
  mainForm_ = nullptr;
  if (handle_) {
    // handle_ is nulled before DestroyWindow, so the messages sent during destruction fail the
    // handle test in ApplicationWindowProc.
    HWND window = std::exchange(handle_, nullptr);
    DestroyWindow(window);
  }
  // Balances only an OleInitialize call that Initialize made and that succeeded.
  if (oleInitialized_) OleUninitialize();
  if (gApplication == this) gApplication = nullptr;
}

void TApplication::Initialize() {
  // A failed OleInitialize leaves the flag false, so a later Initialize tries again. After a
  // success it is never called again.
  if (!oleInitialized_) oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
}

HWND TApplication::Handle() {
  if (!handle_) {
    // A function-local static registers the class once per process. If registration fails, the
    // zero atom stays, and every later call to Handle passes it to CheckResource again.
    static const ATOM atom = [] {
      WNDCLASSEXW info{};
      info.cbSize = sizeof(info);
      info.lpfnWndProc = &ApplicationWindowProc;
      info.hInstance = GetModuleHandleW(nullptr);
      info.lpszClassName = kWindowClass;
      return RegisterClassExW(&info);
    }();
    CheckResource(atom);
    // The window is made on the first call to Handle: it has no parent and a size of zero, and it
    // takes title_ as its caption.
    handle_ = CheckResource(CreateWindowExW(0, kWindowClass, reinterpret_cast<const wchar_t*>(title_.c_str()),
                                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr));
  }
  return handle_;
}

void TApplication::SetTitle(const std::u16string& value) {
  title_ = value;
  // Before the window exists only title_ changes, and Handle uses that value when it creates the
  // window.
  if (handle_) SetWindowTextW(handle_, reinterpret_cast<const wchar_t*>(title_.c_str()));
}

void TApplication::Run() {
  // Without a main form, Run returns at once and no loop runs. Otherwise HandleMessage repeats
  // until Terminate or WM_QUIT sets terminated_.
  if (!mainForm_) return;
  if (showMainForm_ && !terminated_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() { terminated_ = true; }

// Drains the queue without waiting. ProcessMessage returns false only when the queue is empty, so
// a WM_QUIT sets terminated_ but does not end the drain.
void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  // Idle, which may block, runs only when no message was waiting.
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Idle() {
  // done starts true, so with no OnIdle, or a handler that leaves it true, WaitMessage blocks
  // until new input. A handler that sets it false returns at once, so Idle runs again on the next
  // empty HandleMessage.
  bool done = true;
  if (OnIdle) {
    try {
      OnIdle(this, done);
    } catch (...) {
      // done keeps whatever value it had when the handler threw.
      HandleException(std::current_exception());
    }
  }
  if (done) WaitMessage();
}

bool TApplication::ProcessMessage(MSG& msg) {
  // Returns true for every message it removes, handled or not, and false only when the queue is
  // empty.
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // WM_QUIT is neither offered to OnMessage nor dispatched.
    terminated_ = true;
    return true;
  }
  try {
    bool handled = false;
    // OnMessage can swallow any message. Next, the hint logic sees the message. A key message that
    // the focused control claims is then neither translated nor dispatched.
    if (OnMessage) OnMessage(msg, handled);
    if (handled) return true;
    CheckHintMsg(msg);
    if (IsKeyMsg(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  } catch (...) {
    // An exception from any handler reaches HandleException and the loop carries on with the next
    // message.
    HandleException(std::current_exception());
  }
  return true;
}

// Keys go to the focused control's object first (CN_KEYDOWN and the rest),
// which tries the menu shortcuts and the dialog keys before the key is
// translated into characters.
bool TApplication::IsKeyMsg(MSG& msg) {
  // The key message number is moved into the CN_ range: WM_KEYDOWN goes out as CN_BASE +
  // WM_KEYDOWN. A nonzero result means the control took the key.
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
  TWinControl* control = TWinControl::FindControl(msg.hwnd);
  // Windows that no control owns go on to normal translation.
  if (!control) return false;
  return control->Perform(CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

int TApplication::HookMainWindow(std::function<bool(TMessage&)> hook) {
  // Ids rise from nextHookId_, and hooks run in the order they were added.
  const int id = nextHookId_++;
  hooks_.push_back({id, std::move(hook)});
  return id;
}

void TApplication::UnhookMainWindow(int id) {
  // An unknown id, or one already removed, changes nothing.
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

LRESULT TApplication::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  // Works from a copy of the ids, so a hook may add or remove hooks while it runs. A removed hook
  // is skipped by the lookup, and an added hook first runs on the next message.
  std::vector<int> ids;
  for (const Hook& h : hooks_) ids.push_back(h.id);
  for (int id : ids) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // The copy keeps the function alive if the hook removes itself.
    auto fn = it->fn;
    if (fn(message)) return message.Result;
  }
  switch (msg) {
    case CM_RELEASE: {
      // Only forms that still exist: a form released twice goes once.
      auto* form = reinterpret_cast<TCustomForm*>(wParam);
      // The pointer is tested against the screen's forms before FreeComponent uses it.
      if (Screen().IsForm(form)) FreeComponent(form);
      return 0;
    }
    case WM_TIMER:
      // Every WM_TIMER that this window receives is treated as the hint timer.
      HintTimerExpired();
      return 0;
    case WM_CLOSE:
      // The main form's Close decides what happens next. Without a main form the message is
      // swallowed.
      if (mainForm_) mainForm_->Close();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of wParam are masked off before the command is compared.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        // Minimizing and restoring act on the main form's window, not on the application window.
        Minimize();
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_RESTORE) {
        Restore();
        return 0;
      }
      break;
  }
  return DefWindowProcW(handle_, msg, wParam, lParam);
}

void TApplication::Minimize() {
  // Set even when the main form has no window, so Minimized reports true until Restore.
  minimized_ = true;
  if (mainForm_ && mainForm_->HandleAllocated()) ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  minimized_ = false;
  if (mainForm_ && mainForm_->HandleAllocated()) ShowWindow(mainForm_->Handle(), SW_RESTORE);
}

bool TApplication::Minimized() const {
  // Also true when the main form's window is iconic by other means, for example its own minimize
  // button.
  return minimized_ || (mainForm_ && mainForm_->HandleAllocated() && IsIconic(mainForm_->Handle()));
}

std::string TApplication::ExeName() const {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  // Reads the module path on each call and returns it in the ANSI code page, while title_ stays in
  // UTF-16.
  return WideToAnsi(reinterpret_cast<const char16_t*>(path));
}

int TApplication::MessageBox(const std::u16string& text, const std::u16string& caption, UINT flags) {
  // The owner is the active window if there is one, then the main form's window, and otherwise
  // none.
  HWND owner = GetActiveWindow();
  if (!owner && mainForm_ && mainForm_->HandleAllocated()) owner = mainForm_->Handle();
  return ::MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.c_str()),
                     reinterpret_cast<const wchar_t*>(caption.c_str()), flags);
}

void TApplication::HandleException(std::exception_ptr error) {
  // A null exception_ptr does nothing, and no hint is cancelled.
  if (!error) return;
  CancelHint();
  if (OnException)
    OnException(this, error);
  else
    ShowException(error);
}

void TApplication::ShowException(std::exception_ptr error) {
  // An exception that is not a std::exception keeps this text. A std::exception shows its what()
  // converted from ANSI.
  std::u16string text = u"Unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = AnsiToWide(e.what());
  } catch (...) {
  }
  // Appends a period when one is missing, so "broken handler" becomes "broken handler.". An empty
  // what() stays empty.
  if (!text.empty() && text.back() != u'.') text += u'.';
  MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

void TApplication::FormGone(TCustomForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
  ControlGone(form);
}

void TApplication::ControlGone(TControl* control) {
  // The reference is dropped when the gone control is the one held, or a windowed control that
  // contains it, so freeing a panel also forgets a child under the mouse.
  if (mouseControl_ && (mouseControl_ == control || (dynamic_cast<TWinControl*>(control) &&
                                                     static_cast<TWinControl*>(control)->ContainsControl(mouseControl_))))
    mouseControl_ = nullptr;
  if (hintControl_ && (hintControl_ == control || (dynamic_cast<TWinControl*>(control) &&
                                                   static_cast<TWinControl*>(control)->ContainsControl(hintControl_))))
    CancelHint();
  if (control == hintWindow_) hintWindow_ = nullptr;
}

TApplication& Application() {
  // Created on the first call, and its constructor sets gApplication.
  static TApplication application;
  return application;
}

namespace detail {

// Null before the application is constructed and after it is destroyed.
TApplication* CurrentApplication() { return gApplication; }

void ControlGone(TControl* control) {
  if (gApplication) gApplication->ControlGone(control);
}

void ControlLeaving(TControl* control) {
  // Does the same as detail::ControlGone.
  if (gApplication) gApplication->ControlGone(control);
}

}  // namespace detail

}  // namespace plat
