// A hidden window of our own class whose messages go to a handler: the timer
// window, the popup list and the clipboard's owner window.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/win/WinApi.h"

namespace plat::detail {

class HiddenWindow {
 public:
  // Returns true when it answered the message in `result`; everything else
  // goes to DefWindowProcW. Exceptions go to the program exception handler.
  using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

  // A message-only window takes posted and timer messages only; a popup
  // (an invisible top-level window) can also own menus and dialogs.
  enum class Kind { kMessageOnly, kPopup };

  // Raises EOutOfResources when the window cannot be made.
  HiddenWindow(Kind kind, Handler handler);
  // The handler is cut off before the window is destroyed.
  ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND Handle() const { return window_.get(); }

 private:
  struct WindowDeleter {
    void operator()(HWND window) const noexcept;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

  Handler handler_;
  std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> window_;
};

}  // namespace plat::detail
