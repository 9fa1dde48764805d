// Test helper for windows that block while they are up (message boxes,
// the system's file dialogs, popup menus): a timer finds the window, lets
// the test look at it, then closes it.
#pragma once

#include <windows.h>

#include <functional>

#include <gtest/gtest.h>

namespace skin::test {

struct WhileShownCheck {
  std::function<HWND()> find;        // the window, or null while it is not up
  std::function<void(HWND)> check;   // looks at the window
  std::function<void(HWND)> close;   // ends it
  bool seen = false;
};

namespace detail {
inline WhileShownCheck*& PendingCheck() {
  static WhileShownCheck* pending = nullptr;
  return pending;
}

inline void CALLBACK OnWhileShownTimer(HWND, UINT, UINT_PTR id, DWORD) {
  WhileShownCheck* check = PendingCheck();
  if (!check) return;
  HWND wnd = check->find();
  if (!wnd || !IsWindowVisible(wnd)) return;
  KillTimer(nullptr, id);
  PendingCheck() = nullptr;
  check->seen = true;
  check->check(wnd);
  check->close(wnd);
}
}  // namespace detail

// Runs `show`, which blocks while the window is up, with a timer that finds
// the window, checks it and closes it.
inline void WhileShown(WhileShownCheck& check, const std::function<void()>& show) {
  detail::PendingCheck() = &check;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, detail::OnWhileShownTimer);
  show();
  KillTimer(nullptr, timer);
  detail::PendingCheck() = nullptr;
  EXPECT_TRUE(check.seen) << "the window never came up";
}

}  // namespace skin::test
