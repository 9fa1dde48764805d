// Test helper: keeps a picture of what a window shows on the screen, so that
// a test run leaves the windows it drove for someone to look at.
#pragma once

#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/win/WinApi.h"

namespace plat::test {

// Saves the screen's rectangle `rect` as a BMP file.
inline void SaveScreenArea(const RECT& rect, const std::string& path) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetWidth(rect.right - rect.left);
  bitmap.SetHeight(rect.bottom - rect.top);
  HDC screen = GetDC(nullptr);
  BitBlt(bitmap.Canvas().Handle(), 0, 0, bitmap.Width(), bitmap.Height(), screen, rect.left, rect.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  bitmap.SaveToFile(path);
}

// Saves the screen under `window` (its whole window rectangle) as a BMP file.
inline void SaveScreenshot(HWND window, const std::string& path) {
  RECT rect{};
  GetWindowRect(window, &rect);
  SaveScreenArea(rect, path);
}

// Saves the screen under both windows: one shown over the other.
inline void SaveScreenshotOver(HWND window, HWND under, const std::string& path) {
  RECT top{}, bottom{}, both{};
  GetWindowRect(window, &top);
  GetWindowRect(under, &bottom);
  UnionRect(&both, &top, &bottom);
  SaveScreenArea(both, path);
}

}  // namespace plat::test
