// The environment the Windows build is tested in: Russian ANSI code page and
// a display on which windows can be created.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Locale, AnsiCodePageIs1251) {
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(GetOEMCP(), 866u);
  // "Привет" in windows-1251.
  const wchar_t *wide = L"\x041F\x0440\x0438\x0432\x0435\x0442";
  char ansi[16] = {};
  int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, sizeof ansi, nullptr, nullptr);
  ASSERT_EQ(n, 7);
  EXPECT_EQ(std::string(ansi), "\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST(Display, WindowCanBeCreatedAndShown) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = L"QvDisplayCheck";
  ASSERT_NE(RegisterClassExW(&wc), 0);

  const wchar_t *title = L"\x041F\x0440\x043E\x0432\x0435\x0440\x043A\x0430";  // "Проверка"
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 50, 40, 320, 200,
                              nullptr, nullptr, inst, nullptr);
  ASSERT_NE(hwnd, nullptr) << "CreateWindowExW failed: " << GetLastError();
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_TRUE(UpdateWindow(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));

  // What is queued now, not more: other tests on the shared display move the
  // pointer over this window, and their moves would keep an unbounded loop
  // here busy for as long as they run.
  MSG msg;
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);

  RECT r{};
  ASSERT_TRUE(GetWindowRect(hwnd, &r));
  EXPECT_GT(r.right - r.left, 0);
  EXPECT_GT(r.bottom - r.top, 0);
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

  wchar_t back[32] = {};
  EXPECT_EQ(GetWindowTextW(hwnd, back, 32), 8);
  EXPECT_EQ(std::wstring(back), title);

  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(UnregisterClassW(wc.lpszClassName, inst));
}

}  // namespace
