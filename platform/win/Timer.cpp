// Timers on one hidden message window per thread, each known by an id of its
// own so that a WM_TIMER arriving after the timer stopped finds nothing.
#include "platform/win/Timer.h"

#include <memory>
#include <unordered_map>

#include "platform/gdi/GraphicsErrors.h"
#include "platform/win/HiddenWindow.h"
#include "platform/win/WinApi.h"

namespace plat {
namespace detail {

class TimerWindow {
 public:
  // Shared with the running timers: a timer freed after its thread's
  // thread-local objects are gone (a form freed while the program exits)
  // still stops on a live window.
  static std::shared_ptr<TimerWindow> ForThisThread() {
    thread_local std::shared_ptr<TimerWindow> window;
    if (!window) window = std::make_shared<TimerWindow>();
    return window;
  }

  TimerWindow()
      : window_(HiddenWindow::Kind::kMessageOnly,
                [this](UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
                  if (message != WM_TIMER) return false;
                  Fire(wParam);
                  result = 0;
                  return true;
                }) {}

  // Returns the timer's id; SetTimer with a known id restarts its count.
  uintptr_t Start(TTimer* timer, uint32_t interval) {
    const uintptr_t id = nextId_++;
    if (!SetTimer(window_.Handle(), id, interval, nullptr)) return 0;
    timers_[id] = timer;
    return id;
  }

  void Stop(uintptr_t id) {
    KillTimer(window_.Handle(), id);
    timers_.erase(id);
  }

 private:
  void Fire(uintptr_t id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) it->second->Timer();
  }

  HiddenWindow window_;
  std::unordered_map<uintptr_t, TTimer*> timers_;
  uintptr_t nextId_ = 1;
};

}  // namespace detail

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() {
  enabled_ = false;
  UpdateTimer();
}

void TTimer::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
  if (interval_ == value) return;
  interval_ = value;
  UpdateTimer();
}

void TTimer::Timer() {
  // A copy: the handler may free the timer.
  if (TNotifyEvent handler = OnTimer) handler(this);
}

void TTimer::UpdateTimer() {
  if (window_) {
    window_->Stop(id_);
    window_ = nullptr;
    id_ = 0;
  }
  if (!enabled_ || interval_ == 0) return;
  std::shared_ptr<detail::TimerWindow> window = detail::TimerWindow::ForThisThread();
  id_ = window->Start(this, interval_);
  if (!id_) throw EOutOfResources("Not enough timers available");
  window_ = std::move(window);
}

}  // namespace plat
