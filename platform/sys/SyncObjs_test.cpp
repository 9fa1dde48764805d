// Events with manual and automatic reset, and the re-entrant critical
// section with its guard.
#include "platform/sys/SyncObjs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace plat {
namespace {

// Only a failing test waits this long; a passing one returns as soon as its condition holds.
constexpr uint32_t kDeadlineMs = 10000;

// Polls until `done` holds or the deadline passes.
template <typename Predicate>
bool WaitUntil(Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  while (!done()) {
    // The loop yields instead of sleeping, so a condition that comes true is seen almost at once.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(Event, ManualResetStaysSetAutomaticResetsAfterOneWait) {
  struct Case {
    bool manual;
    bool initial;
    TWaitResult first, second;
  };
  // Each row gives the results of two immediate waits made before any SetEvent. For example, an
  // automatic event created set passes the first wait, which clears it, so the second times out.
  const Case cases[] = {
      {true, false, TWaitResult::wrTimeout, TWaitResult::wrTimeout},
      {true, true, TWaitResult::wrSignaled, TWaitResult::wrSignaled},
      {false, false, TWaitResult::wrTimeout, TWaitResult::wrTimeout},
      {false, true, TWaitResult::wrSignaled, TWaitResult::wrTimeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "manual " << c.manual << " initial " << c.initial);
    TEvent event(c.manual, c.initial);
    // With a zero timeout the wait only checks the flag, and consumes it if the event is
    // automatic.
    EXPECT_EQ(event.WaitFor(0), c.first);
    EXPECT_EQ(event.WaitFor(0), c.second);
    event.SetEvent();
    EXPECT_EQ(event.WaitFor(0), TWaitResult::wrSignaled);
    EXPECT_EQ(event.WaitFor(0), c.manual ? TWaitResult::wrSignaled : TWaitResult::wrTimeout);
    // A set directly followed by a reset, with no wait in between, leaves both kinds of event
    // unsignalled.
    event.SetEvent();
    event.ResetEvent();
    EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);
  }
}

TEST(Event, TimedWaitEndsWithTimeout) {
  TEvent event(false, false);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(event.WaitFor(30), TWaitResult::wrTimeout);
  // Only a lower bound is checked, since a busy machine may wake the waiter late.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

// Two threads wait without limit; each SetEvent of an automatic event lets
// one through, a manual one lets both through at once.
TEST(Event, SetReleasesOneWaiterOrAll) {
  for (const bool manual : {false, true}) {
    SCOPED_TRACE(manual ? "manual" : "automatic");
    TEvent event(manual, false);
    std::atomic<int> waiting{0}, through{0};
    auto waiter = [&] {
      ++waiting;
      event.WaitFor(kInfinite);
      ++through;
    };
    std::thread a(waiter), b(waiter);
    // A waiter may have counted itself without yet blocking. SetEvent still reaches it, because
    // the wait checks the flag before blocking and an automatic event lets only one of the two
    // consume it.
    ASSERT_TRUE(WaitUntil([&] { return waiting == 2; }));
    event.SetEvent();
    if (manual) {
      EXPECT_TRUE(WaitUntil([&] { return through == 2; }));
    } else {
      EXPECT_TRUE(WaitUntil([&] { return through == 1; }));
      // The event reset itself for the second waiter.
      EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);
      // This gives a wrongly released second waiter time to get through; a count still at one
      // shows it stayed blocked.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(through, 1);
      event.SetEvent();
      EXPECT_TRUE(WaitUntil([&] { return through == 2; }));
    }
    a.join();
    b.join();
  }
}

TEST(CriticalSection, OwnerReentersOthersWaitUntilItLeavesAsOftenAsItEntered) {
  TCriticalSection section;
  std::atomic<int> step{0};
  std::atomic<bool> otherGotIn{false};
  // Entered twice, so a single Leave must not free the section for the other thread.
  section.Enter();
  section.Enter();
  std::thread other([&] {
    EXPECT_FALSE(section.TryEnter());
    ++step;
    while (step < 2) std::this_thread::yield();
    EXPECT_FALSE(section.TryEnter());
    ++step;
    while (step < 4) std::this_thread::yield();
    otherGotIn = section.TryEnter();
    // The other thread leaves again, so the section is not destroyed while it is still held.
    if (otherGotIn) section.Leave();
  });
  // Steps alternate between the threads. The other thread counts to 1 after its first TryEnter
  // fails. Main leaves once and counts to 2; the other thread fails again and counts to 3. Main
  // leaves the second time and counts to 4; only then must the other thread get in.
  ASSERT_TRUE(WaitUntil([&] { return step == 1; }));
  section.Leave();
  ++step;
  ASSERT_TRUE(WaitUntil([&] { return step == 3; }));
  section.Leave();
  ++step;
  other.join();
  EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSection, GuardLeavesWhenAnExceptionPasses) {
  TCriticalSection section;
  try {
    CriticalSectionGuard guard(section);
    throw std::runtime_error("fail");
  } catch (const std::runtime_error&) {
  }
  bool free = false;
  // The check runs on another thread, because the owning thread could enter a re-entrant section
  // again even if the guard had not left it.
  std::thread other([&] {
    free = section.TryEnter();
    if (free) section.Leave();
  });
  other.join();
  // `free` is written by the other thread and read only after the join, so a plain bool is enough.
  EXPECT_TRUE(free);
}

}  // namespace
}  // namespace plat
