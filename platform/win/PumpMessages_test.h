// Test helpers: pump the thread's messages until a condition holds (with a
// deadline) or for a fixed time, never sleeping past a message.
#pragma once

#include "platform/win/WinApi.h"

namespace plat::pump {

inline void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// True when `done` held before `timeoutMs` passed.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpPending();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
  }
}

// For checks that something does not happen within a while.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

}  // namespace plat::pump
