// Events over a condition variable.
#include "platform/sys/SyncObjs.h"

#include <chrono>

namespace plat {

// The flag is set under the lock, so a waiter that checks it before blocking sees the change; the
// notify then follows once the lock is released.
void TEvent::SetEvent() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  // A manual-reset event stays set, so every waiter may pass. An automatic one is cleared by the
  // first waiter through, so waking more would only send them back to wait.
  if (manualReset_) {
    changed_.notify_all();
  } else {
    changed_.notify_one();
  }
}

void TEvent::ResetEvent() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

TWaitResult TEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  const auto isSignalled = [this] { return signalled_; };
  if (timeoutMs == kInfinite) {
    changed_.wait(lock, isSignalled);
  } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSignalled)) {
    return TWaitResult::wrTimeout;
  }
  // An automatic event is cleared while the lock is still held, so only one waiter can consume
  // each SetEvent.
  if (!manualReset_) signalled_ = false;
  return TWaitResult::wrSignaled;
}

}  // namespace plat
