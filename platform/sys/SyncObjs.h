// Synchronisation objects shared by threads of one process: a re-entrant
// critical section with its scoped guard, and events with manual or
// automatic reset.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

// A timeout that never ends.
constexpr uint32_t kInfinite = 0xFFFFFFFF;

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// The owning thread may enter again; it leaves as often as it entered.
class TCriticalSection {
 public:
  TCriticalSection() = default;
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  bool TryEnter() { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

// Enters on construction and leaves on destruction.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(TCriticalSection& section) : section_(section) { section_.Enter(); }
  ~CriticalSectionGuard() { section_.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  TCriticalSection& section_;
};

// A manual-reset event stays signalled, releasing every waiter, until
// ResetEvent; an automatic one releases a single waiter and resets itself.
class TEvent {
 public:
  TEvent(bool manualReset, bool initialState)
      : manualReset_(manualReset), signalled_(initialState) {}
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  // wrSignaled or wrTimeout; kInfinite waits without limit.
  TWaitResult WaitFor(uint32_t timeoutMs = kInfinite);

 private:
  const bool manualReset_;
  bool signalled_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace plat
