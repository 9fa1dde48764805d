// TTimer: a component that fires OnTimer every Interval milliseconds on the
// thread that started it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classes/Component.h"
#include "platform/gdi/NotifyEvent.h"

namespace plat {

namespace detail {
class TimerWindow;
}

// Window-message timers of the thread's hidden timer window: they fire only
// while that thread pumps messages, and a timer is started, changed and
// freed on that thread. An exception from OnTimer goes to the program
// exception handler and the timer keeps running.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  const char* ClassName() const override { return "TTimer"; }

  // Starting raises EOutOfResources "Not enough timers available" when the
  // system refuses a timer.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Milliseconds; 0 stops the timer until another interval is set. A new
  // interval starts the count again.
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t value);

  // May disable, change or free the timer.
  TNotifyEvent OnTimer;

 protected:
  virtual void Timer();

 private:
  friend class detail::TimerWindow;

  void UpdateTimer();

  bool enabled_ = true;
  uint32_t interval_ = 1000;
  std::shared_ptr<detail::TimerWindow> window_;  // the thread's window while running
  uintptr_t id_ = 0;
};

}  // namespace plat
