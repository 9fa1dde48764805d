// Thread priorities on Windows: set before the start or while running, seen
// by the system thread.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sys/SyncObjs.h"
#include "platform/sys/Thread.h"
#include "platform/win/WinApi.h"

namespace plat {
namespace {

// Reports its system priority at the start and again when told to.
class PriorityThread : public TThread {
 public:
  std::atomic<int> atStart{-100}, later{-100};
  TEvent started{true, false}, check{true, false};

 protected:
  void Execute() override {
    atStart = GetThreadPriority(GetCurrentThread());
    started.SetEvent();
    check.WaitFor(kInfinite);
    later = GetThreadPriority(GetCurrentThread());
  }
};

TEST(ThreadPriority, AppliedBeforeTheStartAndWhileRunning) {
  auto thread = MakeSuspendedThread<PriorityThread>();
  EXPECT_EQ(thread->Priority(), TThreadPriority::tpNormal);
  thread->SetPriority(TThreadPriority::tpHighest);
  thread->Start();
  ASSERT_EQ(thread->started.WaitFor(10000), TWaitResult::wrSignaled);
  EXPECT_EQ(thread->atStart, THREAD_PRIORITY_HIGHEST);
  thread->SetPriority(TThreadPriority::tpLowest);
  EXPECT_EQ(thread->Priority(), TThreadPriority::tpLowest);
  thread->check.SetEvent();
  thread->WaitFor();
  EXPECT_EQ(thread->later, THREAD_PRIORITY_LOWEST);
}

}  // namespace
}  // namespace plat
