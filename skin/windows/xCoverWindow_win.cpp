/*
 * Creates a hidden popup tool window that never takes activation, places it over a screen
 * rectangle on demand and hands all of its painting to a Painter callback. The class is registered
 * once per process. The constructor passes `this` as the creation parameter, and WindowProc stores
 * it in the window's user data so that WM_PAINT can reach Paint. ShowAt sizes, shows and paints
 * the window in one step.
 */
#include "skin/windows/xCoverWindow_win.h"

namespace skin {

namespace {

constexpr wchar_t kClassName[] = L"QvSkinCoverWindow";

ATOM RegisterCoverClass(WNDPROC proc) {
  // The class is registered once per process, so only the first caller's proc is used; a failed
  // registration stays 0, and every later cover is then left without a window.
  static const ATOM atom = [proc] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = proc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = kClassName;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    return RegisterClassExW(&cls);
  }();
  return atom;
}

}  // namespace

TCoverWindow::TCoverWindow(Painter painter) : painter_(std::move(painter)) {
  if (!RegisterCoverClass(&TCoverWindow::WindowProc)) return;
  // The window has zero size at creation, so nothing shows until ShowAt; if creation fails, wnd_
  // stays null and ShowAt and the destructor do nothing.
  wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         GetModuleHandleW(nullptr), this);
}

TCoverWindow::~TCoverWindow() {
  if (wnd_) DestroyWindow(wnd_);
}

void TCoverWindow::ShowAt(const plat::TRect& screen, bool topmost) {
  if (!wnd_ || screen.Width() <= 0 || screen.Height() <= 0) return;
  // SWP_NOREDRAW stops the system from drawing, so the picture is painted through GetDC straight
  // after and then validated, leaving no WM_PAINT to paint it again.
  SetWindowPos(wnd_, topmost ? HWND_TOPMOST : HWND_TOP, screen.Left, screen.Top, screen.Width(), screen.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  if (HDC dc = GetDC(wnd_)) {
    Paint(dc);
    ReleaseDC(wnd_, dc);
  }
  ValidateRect(wnd_, nullptr);
}

void TCoverWindow::Paint(HDC dc) {
  RECT client{};
  GetClientRect(wnd_, &client);
  if (painter_) painter_(dc, client.right, client.bottom);
}

LRESULT CALLBACK TCoverWindow::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Messages that arrive before WM_NCCREATE see a null self; WM_NCDESTROY clears the pointer so
  // that later messages do not use it.
  auto* self = reinterpret_cast<TCoverWindow*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(wnd, &ps);
      if (self) self->Paint(dc);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCDESTROY:
      SetWindowLongPtrW(wnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

}  // namespace skin
