// Thread objects: a class whose Execute runs on its own thread, with
// termination requests, waiting, an exit code and a kept fatal exception.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Exceptions.h"

namespace plat {

// Starting a thread twice, waiting for one never started or for oneself.
QV_DECLARE_EXCEPTION(EThread, Exception);

struct ThreadDeleter;
class TThread;
template <typename T>
using ThreadPtr = std::unique_ptr<T, ThreadDeleter>;

enum class TThreadPriority {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical,
};

// Own threads through ThreadPtr, which ends Execute before the derived
// object's members go; a plain delete of a running thread waits only in this
// base destructor, too late for them.
class TThread {
 public:
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Runs Execute on a new thread; only once.
  void Start();
  // Asks Execute to end; it has to look at Terminated itself.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }

  // Blocks until Execute has returned and gives its exit code.
  uint32_t WaitFor();
  uint32_t ReturnValue() const { return returnValue_; }

  // The exception that escaped Execute, or null.
  std::exception_ptr FatalException() const;
  // Set for threads started with StartDetached: they delete themselves.
  bool FreeOnTerminate() const { return freeOnTerminate_; }

  // Applied on Windows, before the start or while running; kept natively.
  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority priority);

 protected:
  TThread() = default;
  virtual void Execute() = 0;
  void SetReturnValue(uint32_t value) { returnValue_ = value; }

 private:
  friend void StartDetached(ThreadPtr<TThread> thread);
  friend struct ThreadDeleter;

  void Run();
  void StartFreeOnTerminate();

  std::thread thread_;
  std::thread::id threadId_;  // kept apart: join clears thread_'s
  mutable std::mutex state_;  // guards thread_ and the end of Run
  std::mutex join_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> freeOnTerminate_{false};
  std::atomic<uint32_t> returnValue_{0};
  std::atomic<TThreadPriority> priority_{TThreadPriority::tpNormal};
  std::exception_ptr fatal_;
};

// Terminates the thread and waits for it before destroying it, so that the
// derived class's members outlive its Execute. Released from its own
// Execute, the thread deletes itself once Execute returns.
struct ThreadDeleter {
  void operator()(TThread* thread) const noexcept;
};

// A thread created running.
template <typename T, typename... Args>
ThreadPtr<T> MakeThread(Args&&... args) {
  ThreadPtr<T> thread(new T(std::forward<Args>(args)...));
  thread->Start();
  return thread;
}

// A thread created suspended: Start or StartDetached runs it.
template <typename T, typename... Args>
ThreadPtr<T> MakeSuspendedThread(Args&&... args) {
  return ThreadPtr<T>(new T(std::forward<Args>(args)...));
}

// Starts a suspended thread that deletes itself when Execute returns; nobody
// may touch it after this call.
void StartDetached(ThreadPtr<TThread> thread);

}  // namespace plat
