// What the tests of calls to a hung server share: the server's processes
// paused (and resumed by a watchdog at the latest, so that a test of a call
// that waits for ever fails instead of hanging), and a window whose thread
// is watched from another thread for paints and answers while it waits.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/WinApi.h"

#include <tlhelp32.h>

namespace plat::test {

// Suspends every thread of every process of an executable name until
// Resume, the destructor, or the watchdog after `longest`.
class PausedProcesses {
 public:
  PausedProcesses(const std::wstring& exeName, std::chrono::milliseconds longest) {
    HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    std::vector<DWORD> ids;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(processes, &process); more; more = Process32NextW(processes, &process)) {
      if (_wcsicmp(process.szExeFile, exeName.c_str()) == 0) ids.push_back(process.th32ProcessID);
    }
    CloseHandle(processes);
    HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(threads, &thread); more; more = Thread32Next(threads, &thread)) {
      if (std::find(ids.begin(), ids.end(), thread.th32OwnerProcessID) == ids.end()) continue;
      if (HANDLE handle = OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread.th32ThreadID)) {
        if (SuspendThread(handle) != static_cast<DWORD>(-1)) {
          suspended_.push_back(handle);
        } else {
          CloseHandle(handle);
        }
      }
    }
    CloseHandle(threads);
    processCount_ = ids.size();
    watchdog_ = std::thread([this, longest] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!wake_.wait_for(lock, longest, [this] { return resumed_; })) {
        byWatchdog_ = true;
        ResumeLocked();
      }
    });
  }
  ~PausedProcesses() {
    Resume();
    watchdog_.join();
  }
  PausedProcesses(const PausedProcesses&) = delete;
  PausedProcesses& operator=(const PausedProcesses&) = delete;

  size_t ProcessCount() const { return processCount_; }
  size_t ThreadCount() const { return suspended_.size(); }
  void Resume() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ResumeLocked();
    }
    wake_.notify_all();
  }
  // Whether the watchdog had to resume them: whatever waited for them waited
  // past `longest`.
  bool ResumedByWatchdog() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return byWatchdog_;
  }

 private:
  void ResumeLocked() {
    if (resumed_) return;
    resumed_ = true;
    for (HANDLE thread : suspended_) {
      ResumeThread(thread);
      CloseHandle(thread);
    }
  }

  std::vector<HANDLE> suspended_;
  size_t processCount_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool resumed_ = false;
  bool byWatchdog_ = false;
  std::thread watchdog_;
};

// A visible window of the creating thread that counts its paints. Watch
// starts another thread that, after `delay`, has the window repainted and
// sends it a message, and notes whether each was answered within `patience`
// while the window's thread was busy elsewhere (waiting for a call).
class PaintWatch {
 public:
  PaintWatch() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QvPaintWatch";
    RegisterClassW(&windowClass);
    window_ = CreateWindowW(L"QvPaintWatch", L"paint watch", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 120,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&paints_));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  ~PaintWatch() {
    Join();
    DestroyWindow(window_);
  }
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;

  HWND Window() const { return window_; }
  void Watch(std::chrono::milliseconds delay, std::chrono::milliseconds patience) {
    watcher_ = std::thread([this, delay, patience] {
      std::this_thread::sleep_for(delay);
      const int before = paints_;
      InvalidateRect(window_, nullptr, TRUE);
      const auto end = std::chrono::steady_clock::now() + patience;
      while (paints_ == before && std::chrono::steady_clock::now() < end) Sleep(10);
      painted_ = paints_ != before;
      DWORD_PTR result = 0;
      answered_ = SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(patience.count()),
                                      &result) != 0;
    });
  }
  void Join() {
    if (watcher_.joinable()) watcher_.join();
  }
  bool Painted() const { return painted_; }
  bool Answered() const { return answered_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      if (auto* paints = reinterpret_cast<std::atomic<int>*>(GetWindowLongPtrW(window, GWLP_USERDATA))) ++*paints;
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  std::atomic<int> paints_{0};
  std::atomic<bool> painted_{false};
  std::atomic<bool> answered_{false};
  std::thread watcher_;
};

}  // namespace plat::test
