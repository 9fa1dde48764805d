// Thread objects: starting created or suspended, terminating and waiting,
// kept exceptions, self-deleting threads and misuse errors.
#include "platform/sys/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "platform/sys/SyncObjs.h"

namespace plat {
namespace {

// Only a failing wait reaches this deadline.
constexpr uint32_t kDeadlineMs = 10000;

// Runs a function given by the test; the default loops until terminated.
class FunctionThread : public TThread {
 public:
  // A null body selects the default loop, which ends on Terminate and exits with 7.
  explicit FunctionThread(std::function<void(FunctionThread&)> body = nullptr)
      : body_(std::move(body)) {}
  using TThread::SetReturnValue;

  std::atomic<int> loops{0};
  // A manual event, so it stays set for later checks after the test has waited on it once.
  TEvent running{true, false};

 protected:
  void Execute() override {
    // Set before the body runs, so tests see that Execute began even when the body returns at
    // once.
    running.SetEvent();
    if (body_) {
      body_(*this);
      return;
    }
    while (!Terminated()) ++loops;
    SetReturnValue(7);
  }

 private:
  std::function<void(FunctionThread&)> body_;
};

TEST(Thread, TerminateEndsTheLoopAndWaitForGivesTheExitCode) {
  auto thread = MakeThread<FunctionThread>();
  EXPECT_TRUE(thread->Started());
  // The test waits until Execute has begun, so that Terminate ends a loop that is already running.
  ASSERT_EQ(thread->running.WaitFor(kDeadlineMs), TWaitResult::wrSignaled);
  EXPECT_FALSE(thread->Terminated());
  thread->Terminate();
  EXPECT_TRUE(thread->Terminated());
  EXPECT_EQ(thread->WaitFor(), 7u);
  EXPECT_TRUE(thread->Finished());
  // The first join left thread_ no longer joinable, so this wait skips the join and returns the
  // stored code.
  EXPECT_EQ(thread->WaitFor(), 7u);  // a second wait returns at once
  EXPECT_EQ(thread->FatalException(), nullptr);
}

TEST(Thread, SuspendedThreadRunsOnlyOnceStarted) {
  auto thread = MakeSuspendedThread<FunctionThread>([](FunctionThread& self) {
    self.SetReturnValue(3);
  });
  EXPECT_FALSE(thread->Started());
  // Nothing signals within 50 ms, which shows that Execute does not run before Start.
  EXPECT_EQ(thread->running.WaitFor(50), TWaitResult::wrTimeout);
  thread->Start();
  EXPECT_EQ(thread->WaitFor(), 3u);
  EXPECT_EQ(thread->running.WaitFor(0), TWaitResult::wrSignaled);
}

TEST(Thread, ExceptionEscapingExecuteIsKept) {
  auto thread = MakeThread<FunctionThread>([](FunctionThread& self) {
    self.SetReturnValue(9);
    // The code set before the throw is still returned, since Run catches the exception and WaitFor
    // returns returnValue_.
    throw EConvertError("'x' is not a valid integer value");
  });
  EXPECT_EQ(thread->WaitFor(), 9u);
  const std::exception_ptr fatal = thread->FatalException();
  ASSERT_NE(fatal, nullptr);
  try {
    std::rethrow_exception(fatal);
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
  }

  // Run catches with catch (...), so an exception that is not derived from std::exception is kept
  // as well.
  auto odd = MakeThread<FunctionThread>([](FunctionThread&) { throw 42; });
  odd->WaitFor();
  EXPECT_NE(odd->FatalException(), nullptr);
}

TEST(Thread, MisuseRaises) {
  auto suspended = MakeSuspendedThread<FunctionThread>([](FunctionThread&) {});
  // The thread is not yet started, so WaitFor throws instead of returning.
  EXPECT_THROW(suspended->WaitFor(), EThread);
  suspended->Start();
  EXPECT_THROW(suspended->Start(), EThread);
  suspended->WaitFor();

  std::atomic<bool> raised{false};
  auto self = MakeThread<FunctionThread>([&](FunctionThread& me) {
    try {
      // Execute runs on the thread's own id, so WaitFor throws here instead of joining itself.
      me.WaitFor();
    } catch (const EThread&) {
      raised = true;
    }
  });
  self->WaitFor();
  EXPECT_TRUE(raised);
}

TEST(Thread, ReleasingTheOwnerTerminatesAndWaits) {
  std::atomic<bool> ended{false};
  auto thread = MakeThread<FunctionThread>([&](FunctionThread& self) {
    while (!self.Terminated()) ++self.loops;
    ended = true;
  });
  ASSERT_EQ(thread->running.WaitFor(kDeadlineMs), TWaitResult::wrSignaled);
  // ThreadDeleter terminates the thread, waits for it and then deletes it, so the loop has ended
  // before reset returns.
  thread.reset();
  EXPECT_TRUE(ended);
}

// Signals its event from its destructor.
class SelfFreeingThread : public TThread {
 public:
  explicit SelfFreeingThread(TEvent& destroyed, std::atomic<bool>& sawFreeFlag)
      : destroyed_(destroyed), sawFreeFlag_(sawFreeFlag) {}
  ~SelfFreeingThread() override { destroyed_.SetEvent(); }

 protected:
  // StartFreeOnTerminate sets the flag before Start, so Execute already sees it.
  void Execute() override { sawFreeFlag_ = FreeOnTerminate(); }

 private:
  TEvent& destroyed_;
  std::atomic<bool>& sawFreeFlag_;
};

TEST(Thread, DetachedThreadDeletesItselfWhenDone) {
  TEvent destroyed(true, false);
  std::atomic<bool> sawFreeFlag{false};
  auto thread = MakeSuspendedThread<SelfFreeingThread>(destroyed, sawFreeFlag);
  StartDetached(std::move(thread));
  EXPECT_EQ(thread, nullptr);
  // Run deletes the object after Execute returns; the destructor signals the event.
  EXPECT_EQ(destroyed.WaitFor(kDeadlineMs), TWaitResult::wrSignaled);
  EXPECT_TRUE(sawFreeFlag);
}

// Holds its own owner and drops it from Execute.
class SelfReleasingThread : public TThread {
 public:
  explicit SelfReleasingThread(TEvent& destroyed) : destroyed_(destroyed) {}
  ~SelfReleasingThread() override { destroyed_.SetEvent(); }
  // The thread's only owner, held by the thread itself.
  ThreadPtr<TThread> self;

 protected:
  // The deleter finds itself called from this running thread, so it only sets freeOnTerminate_.
  // Run then deletes the object once Execute returns.
  void Execute() override { self.reset(); }

 private:
  TEvent& destroyed_;
};

TEST(Thread, OwnerReleasedFromExecuteDeletesTheThreadAfterIt) {
  TEvent destroyed(true, false);
  auto thread = MakeSuspendedThread<SelfReleasingThread>(destroyed);
  SelfReleasingThread* raw = thread.get();
  raw->self = std::move(thread);
  raw->Start();
  EXPECT_EQ(destroyed.WaitFor(kDeadlineMs), TWaitResult::wrSignaled);
}

TEST(Thread, OnlySuspendedThreadsCanBeDetached) {
  auto thread = MakeThread<FunctionThread>();
  // The thread is already started, so StartDetached throws. The owner passed in is still destroyed
  // through ThreadDeleter, which terminates the loop and waits for it.
  EXPECT_THROW(StartDetached(std::move(thread)), EThread);
}

}  // namespace
}  // namespace plat
