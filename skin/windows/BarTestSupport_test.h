// Pixels of real windows for the bar wrapper tests: a window painted into a
// memory bitmap through WM_PRINT or copied from the screen, and the box
// that holds every pixel passing a test.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace skin::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Picture ReadDc(HDC dc, int width, int height) {
  Picture picture{width, height, std::vector<COLORREF>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.pixels[static_cast<size_t>(y) * width + x] = GetPixel(dc, x, y);
  return picture;
}

// The window's client area as it is on the screen.
inline Picture ScreenOfClient(HWND wnd) {
  RECT client{};
  GetClientRect(wnd, &client);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
  Picture picture = ReadDc(memory, client.right, client.bottom);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The window's client area as its own DC holds it (what was drawn into the
// window even before the screen shows it).
inline Picture ClientOfWindow(HWND wnd) {
  RECT client{};
  GetClientRect(wnd, &client);
  HDC dc = GetDC(wnd);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  Picture picture = ReadDc(memory, client.right, client.bottom);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(wnd, dc);
  return picture;
}

// What `paint` draws into a memory bitmap first filled with `fill`.
inline Picture PaintedInto(int width, int height, COLORREF fill, const std::function<void(HDC)>& paint) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(fill);
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  paint(memory);
  Picture picture = ReadDc(memory, width, height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The smallest box of `area` holding every pixel that passes `test`;
// empty (right <= left) when none does.
inline RECT BoxOf(const Picture& picture, RECT area, const std::function<bool(COLORREF)>& test) {
  RECT box{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (test(picture.At(x, y))) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

inline bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110; }

}  // namespace skin::test
