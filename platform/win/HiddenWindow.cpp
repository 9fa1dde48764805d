// The hidden window class: registered once, each window bound to its object
// when it is created.
#include "platform/win/HiddenWindow.h"

#include <mutex>

#include "platform/core/ExceptionGuard.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat::detail {
namespace {

constexpr wchar_t kClassName[] = L"QuorvendaHiddenWindow";

}  // namespace

// Clearing the user data first makes WindowProc find no object and pass WM_DESTROY and the later
// destruction messages to DefWindowProcW.
void HiddenWindow::WindowDeleter::operator()(HWND window) const noexcept {
  // Cut off first: the messages of the destruction must not reach an object
  // that is going away.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

// The class is registered once per process. The object's address goes in as the creation parameter
// so WindowProc can bind it on WM_NCCREATE; CheckResource raises when creation fails.
HiddenWindow::HiddenWindow(Kind kind, Handler handler) : handler_(std::move(handler)) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &HiddenWindow::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
  });
  const HWND parent = kind == Kind::kMessageOnly ? HWND_MESSAGE : nullptr;
  window_.reset(CheckResource(CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, parent,
                                              nullptr, GetModuleHandleW(nullptr), this)));
}

HiddenWindow::~HiddenWindow() = default;

LRESULT CALLBACK HiddenWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE have no object yet and go to DefWindowProcW.
  auto* self = reinterpret_cast<HiddenWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->handler_) return DefWindowProcW(window, message, wParam, lParam);
  bool answered = false;
  // If the handler throws, GuardCallback returns 0 and answered stays false, so DefWindowProcW
  // answers instead.
  const LRESULT result = GuardCallback(LRESULT{0}, [&] {
    LRESULT r = 0;
    answered = self->handler_(message, wParam, lParam, r);
    return r;
  });
  return answered ? result : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat::detail
