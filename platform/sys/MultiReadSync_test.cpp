// The multi-reader, single-writer lock: readers together, writers alone,
// nesting in the owning thread and a reader's upgrade to writing.
#include "platform/sys/MultiReadSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

constexpr auto kDeadline = std::chrono::seconds(10);
// How long a blocked thread is given to get in wrongly.
constexpr auto kGrace = std::chrono::milliseconds(50);

template <typename Predicate>
bool WaitUntil(Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(MultiReadLock, TwoReadersAreInsideTogether) {
  TMultiReadExclusiveWriteSynchronizer lock;
  std::atomic<int> inside{0};
  std::atomic<bool> bothSeen[2] = {false, false};
  auto reader = [&](int i) {
    ScopedRead read(lock);
    ++inside;
    bothSeen[i] = WaitUntil([&] { return inside == 2; });
  };
  std::thread a(reader, 0), b(reader, 1);
  a.join();
  b.join();
  EXPECT_TRUE(bothSeen[0]);
  EXPECT_TRUE(bothSeen[1]);
}

TEST(MultiReadLock, WriterWaitsForTheReadersAndNewReadersWaitForIt) {
  TMultiReadExclusiveWriteSynchronizer lock;
  std::atomic<bool> writing{false}, lateReaderIn{false};
  lock.BeginRead();
  std::thread writer([&] {
    EXPECT_TRUE(lock.BeginWrite());
    writing = true;
    std::this_thread::sleep_for(kGrace);
    writing = false;
    lock.EndWrite();
  });
  std::this_thread::sleep_for(kGrace);
  EXPECT_FALSE(writing);
  // A thread that does not read yet queues behind the waiting writer.
  std::thread lateReader([&] {
    ScopedRead read(lock);
    EXPECT_FALSE(writing);
    lateReaderIn = true;
  });
  lock.BeginRead();  // nested read of a reader: does not queue
  lock.EndRead();
  lock.EndRead();
  ASSERT_TRUE(WaitUntil([&] { return lateReaderIn.load(); }));
  writer.join();
  lateReader.join();
}

TEST(MultiReadLock, WriterReentersAndReadsWhileOthersStayOut) {
  TMultiReadExclusiveWriteSynchronizer lock;
  EXPECT_TRUE(lock.BeginWrite());
  EXPECT_TRUE(lock.BeginWrite());
  lock.BeginRead();
  lock.EndRead();
  std::atomic<bool> readerIn{false};
  std::thread reader([&] {
    ScopedRead read(lock);
    readerIn = true;
  });
  lock.EndWrite();
  std::this_thread::sleep_for(kGrace);
  EXPECT_FALSE(readerIn);  // still written once
  lock.EndWrite();
  EXPECT_TRUE(WaitUntil([&] { return readerIn.load(); }));
  reader.join();
}

TEST(MultiReadLock, ReaderUpgradesToWriterAndKeepsItsRead) {
  TMultiReadExclusiveWriteSynchronizer lock;
  lock.BeginRead();
  EXPECT_TRUE(lock.BeginWrite());  // no other writer came between
  lock.EndWrite();
  std::atomic<bool> writerIn{false};
  std::thread writer([&] {
    ScopedWrite write(lock);
    writerIn = true;
  });
  std::this_thread::sleep_for(kGrace);
  EXPECT_FALSE(writerIn);  // the read taken before the upgrade is back
  lock.EndRead();
  EXPECT_TRUE(WaitUntil([&] { return writerIn.load(); }));
  writer.join();
}

}  // namespace
}  // namespace plat
