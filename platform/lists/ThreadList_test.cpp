// Tests of the locked pointer list: the duplicates rule and concurrent use.
#include "platform/lists/ThreadList.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace plat {
namespace {

TEST(ThreadList, DuplicatesRuleDecidesWhatAddDoes) {
  int x = 0, y = 0;
  TThreadList list;
  list.Add(&x);
  // Under dupIgnore the second add of &x leaves one copy. The two adds of &y under dupAccept then
  // make three items in all, as the locked block checks.
  list.Add(&x);  // dupIgnore by default
  list.SetDuplicates(dupAccept);
  list.Add(&y);
  list.Add(&y);
  list.SetDuplicates(dupError);
  try {
    list.Add(&x);
    FAIL() << "a duplicate was accepted";
  } catch (const EListError& e) {
    // Only the prefix is compared, because the rest of the message is the pointer's hex, which
    // changes from run to run.
    EXPECT_EQ(e.Message().rfind("List does not allow duplicates ($0", 0), 0u) << e.Message();
  }
  {
    // The braces scope the lock guard, so `locked` is released before Remove and the checks below
    // run.
    auto locked = list.Lock();
    EXPECT_EQ(locked->Count(), 3);
    EXPECT_EQ(locked->Items(0), &x);
    EXPECT_EQ(locked->Items(2), &y);
  }
  list.Remove(&y);
  EXPECT_EQ(list.Lock()->Count(), 2);
  list.Clear();
  EXPECT_EQ(list.Lock()->Count(), 0);
}

TEST(ThreadList, TheLockIsRecursiveWithinOneThread) {
  int x = 0;
  TThreadList list;
  TList* outer = list.LockList();
  // Add locks again while this thread already holds the lock from LockList; only a recursive lock
  // lets this proceed.
  list.Add(&x);  // locks again on this thread
  TList* inner = list.LockList();
  EXPECT_EQ(inner, outer);
  list.UnlockList();
  // Two unlocks match the two LockList calls; Add's own lock was released by its guard.
  list.UnlockList();
  // Another thread can take the lock now.
  std::thread([&list] { list.Lock()->Add(nullptr); }).join();
  EXPECT_EQ(list.Lock()->Count(), 2);
}

TEST(ThreadList, ConcurrentAddsKeepOneOfEachSharedItem) {
  constexpr int kThreads = 4;
  constexpr int kItems = 200;
  std::vector<int> shared(kItems);
  std::vector<std::vector<int>> own(kThreads, std::vector<int>(kItems));
  TThreadList list;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kItems; ++i) {
        list.Add(&shared[i]);
        list.Add(&own[t][i]);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  auto locked = list.Lock();
  // The 200 shared items are each added by all 4 threads but kept once, and each thread adds 200
  // items of its own: 200 + 800 = 1000.
  EXPECT_EQ(locked->Count(), kItems + kThreads * kItems);
  for (int& item : shared) EXPECT_GE(locked->IndexOf(&item), 0);
}

}  // namespace
}  // namespace plat
