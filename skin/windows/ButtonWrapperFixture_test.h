// Helpers of the button, panel and static wrapper tests: system child
// windows whose own procedure counts what reaches it, the list of their
// window properties, and pixels as the window shows them.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xSectionItems.h"
#include "skin/windows/zSBUtils.h"

namespace skin::test {

// What reached a window's own procedure, by message.
struct OwnProcLog {
  WNDPROC system = nullptr;
  std::map<UINT, int> counts;
};

inline std::map<HWND, OwnProcLog>& OwnProcLogs() {
  static std::map<HWND, OwnProcLog> logs;
  return logs;
}

inline LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  OwnProcLog& log = OwnProcLogs()[wnd];
  ++log.counts[msg];
  return CallWindowProcW(log.system, wnd, msg, wParam, lParam);
}

// A visible child window of a system class whose own procedure counts the
// messages it gets.
inline HWND MakeCountedChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, DWORD exStyle, int x,
                             int y, int w, int h) {
  HWND wnd = CreateWindowExW(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!wnd) return nullptr;
  SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  OwnProcLog& log = OwnProcLogs()[wnd];
  log = OwnProcLog{};
  log.system = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  return wnd;
}

inline int OwnCount(HWND wnd, UINT msg) { return OwnProcLogs()[wnd].counts[msg]; }
inline void ClearOwnCounts(HWND wnd) { OwnProcLogs()[wnd].counts.clear(); }

inline BOOL CALLBACK CollectProp(HWND, LPWSTR name, HANDLE, ULONG_PTR param) {
  auto* names = reinterpret_cast<std::set<std::wstring>*>(param);
  if (IS_INTRESOURCE(name))
    names->insert(L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)));
  else
    names->insert(name);
  return TRUE;
}

// The names of a window's properties.
inline std::set<std::wstring> PropNames(HWND wnd) {
  std::set<std::wstring> names;
  EnumPropsExW(wnd, CollectProp, reinterpret_cast<LPARAM>(&names));
  return names;
}

// A pixel as the window shows it, in window coordinates.
inline plat::TColor WindowPixel(HWND wnd, int x, int y) {
  HDC dc = GetWindowDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return static_cast<plat::TColor>(c);
}

inline bool NearColor(plat::TColor a, plat::TColor b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// The face of `section` as the skin draws it at the window's size over the
// window's parent background: what a wrapper's cache starts from.
inline std::unique_ptr<plat::TBitmap> SectionFace(TxSkinManager& manager, HWND wnd, const std::string& section,
                                                  int state) {
  RECT r{};
  GetWindowRect(wnd, &r);
  auto bmp = std::make_unique<plat::TBitmap>();
  bmp->SetPixelFormat(plat::pf24bit);
  bmp->SetSize(r.right - r.left, r.bottom - r.top);
  TxCommonData data(nullptr, false);
  data.SetSkinManager(&manager);
  data.SetSkinSection(section);
  RECT p{};
  GetWindowRect(GetParent(wnd), &p);
  DrawControlItem(&data, ReadWindowParentBackground(wnd), true, state, plat::TRect(0, 0, bmp->Width(), bmp->Height()),
                  plat::TPoint{r.left - p.left, r.top - p.top}, bmp.get(), true);
  return bmp;
}

// Repaints the window now, frame and all.
inline void RepaintNow(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  plat::pump::PumpPending();
}

// Moves the cursor far from every test window.
inline void ParkCursor() { SetCursorPos(1270, 1010); }

}  // namespace skin::test
