// A borderless window that lies over a band of a skinned form and shows the
// form's painted picture there, so that the system's own drawing of the
// title (on a new caption or an activation) never reaches the screen.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/gdi/Geometry.h"

namespace skin {

class TCoverWindow {
 public:
  // Paints the cover's client area, which has the size of the covered band.
  using Painter = std::function<void(HDC dc, int width, int height)>;

  explicit TCoverWindow(Painter painter);
  ~TCoverWindow();
  TCoverWindow(const TCoverWindow&) = delete;
  TCoverWindow& operator=(const TCoverWindow&) = delete;

  // Shows the cover over `screen` without activating it, above every window
  // when `topmost`, and paints it at once.
  void ShowAt(const plat::TRect& screen, bool topmost);
  HWND Handle() const { return wnd_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);

  Painter painter_;
  HWND wnd_ = nullptr;
};

}  // namespace skin
