// A lock that lets many threads read at once and one thread write alone.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace plat {

// Reads and writes nest in the thread that holds them: a writer may write
// and read again, a reader may read again, and a reader that asks to write
// gives up its reads while it waits and has them back after EndWrite. New
// readers wait while a writer waits, so writers are not starved.
class TMultiReadExclusiveWriteSynchronizer {
 public:
  TMultiReadExclusiveWriteSynchronizer() = default;
  TMultiReadExclusiveWriteSynchronizer(const TMultiReadExclusiveWriteSynchronizer&) = delete;
  TMultiReadExclusiveWriteSynchronizer& operator=(const TMultiReadExclusiveWriteSynchronizer&) =
      delete;

  void BeginRead();
  void EndRead();
  // False when another thread wrote between this call and the moment the
  // lock was won: what the caller read before may have changed.
  bool BeginWrite();
  void EndWrite();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unordered_map<std::thread::id, int> reads_;  // read depth per reading thread
  std::thread::id writer_;
  int writeDepth_ = 0;
  int writerHeldReads_ = 0;  // the writer's reads given up to write
  int waitingWriters_ = 0;
  uint64_t writes_ = 0;  // counts the times the write lock was won
};

// Read or write access for one scope.
class ScopedRead {
 public:
  explicit ScopedRead(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) {
    lock_.BeginRead();
  }
  ~ScopedRead() { lock_.EndRead(); }
  ScopedRead(const ScopedRead&) = delete;
  ScopedRead& operator=(const ScopedRead&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

class ScopedWrite {
 public:
  explicit ScopedWrite(TMultiReadExclusiveWriteSynchronizer& lock) : lock_(lock) {
    lock_.BeginWrite();
  }
  ~ScopedWrite() { lock_.EndWrite(); }
  ScopedWrite(const ScopedWrite&) = delete;
  ScopedWrite& operator=(const ScopedWrite&) = delete;

 private:
  TMultiReadExclusiveWriteSynchronizer& lock_;
};

}  // namespace plat
