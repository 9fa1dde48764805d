// A raw child window for the wrapper tests: a class of its own whose
// procedure counts the messages it receives, records the scroll messages
// and answers the background-colour skin command with 0.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "skin/engine/SkinMessages.h"

namespace skin::test {

struct ScrollRecord {
  UINT msg;
  int code;
  int pos;
  friend bool operator==(const ScrollRecord&, const ScrollRecord&) = default;
};

struct RawWindowLog {
  std::map<UINT, int> counts;
  std::vector<ScrollRecord> scrolls;
  std::vector<UINT_PTR> timers;
  LRESULT setTextAnswer = 77;
};

inline RawWindowLog& LogOf(HWND wnd) {
  static std::map<HWND, RawWindowLog> logs;
  return logs[wnd];
}

inline LRESULT CALLBACK RawTestProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  RawWindowLog& log = LogOf(wnd);
  ++log.counts[msg];
  switch (msg) {
    case WM_SETTEXT:
      DefWindowProcW(wnd, msg, wParam, lParam);
      return log.setTextAnswer;
    case WM_HSCROLL:
    case WM_VSCROLL:
      log.scrolls.push_back({msg, LOWORD(wParam), static_cast<int>(static_cast<int16_t>(HIWORD(wParam)))});
      return 0;
    case WM_TIMER:
      log.timers.push_back(wParam);
      return 0;
    case SM_SKINCMD:
      return 0;
    default:
      return DefWindowProcW(wnd, msg, wParam, lParam);
  }
}

inline const wchar_t* RawTestClass() {
  static const wchar_t* name = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = RawTestProc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"QvWrapperTestWindow";
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&cls);
    return L"QvWrapperTestWindow";
  }();
  return name;
}

// A visible child of `parent` at (x, y), w x h, with the given styles.
inline HWND MakeRawChild(HWND parent, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
  HWND wnd = CreateWindowExW(exStyle, RawTestClass(), L"raw", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  LogOf(wnd) = RawWindowLog{};
  return wnd;
}

// The window's region as a list of rectangles; empty when it has none.
// `has`, when given, says whether the window has a region at all.
inline std::vector<RECT> RegionOf(HWND wnd, bool* has = nullptr) {
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  std::vector<RECT> rects;
  const bool found = GetWindowRgn(wnd, rgn) != ERROR;
  if (has) *has = found;
  if (found) {
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    GetRegionData(rgn, size, data);
    auto* r = reinterpret_cast<RECT*>(data->Buffer);
    rects.assign(r, r + data->rdh.nCount);
  }
  DeleteObject(rgn);
  return rects;
}

}  // namespace skin::test
