// The multi-reader, single-writer lock: per-thread read depths and one
// writer under a mutex and a condition variable.
#include "platform/sys/MultiReadSync.h"

namespace plat {

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  // A thread that already reads or writes goes on: making it wait behind a
  // waiting writer would wait for itself.
  if (writer_ == self || reads_.count(self) != 0) {
    ++reads_[self];
    return;
  }
  changed_.wait(lock, [this] { return writer_ == std::thread::id() && waitingWriters_ == 0; });
  ++reads_[self];
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
  const std::thread::id self = std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    const auto it = reads_.find(self);
    if (it == reads_.end()) return;
    if (--it->second == 0) reads_.erase(it);
  }
  changed_.notify_all();
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  if (writer_ == self) {
    ++writeDepth_;
    return true;
  }
  const uint64_t writesBefore = writes_;
  int heldReads = 0;
  if (const auto it = reads_.find(self); it != reads_.end()) {
    heldReads = it->second;
    reads_.erase(it);
    changed_.notify_all();
  }
  ++waitingWriters_;
  changed_.wait(lock, [this] { return writer_ == std::thread::id() && reads_.empty(); });
  --waitingWriters_;
  writer_ = self;
  writeDepth_ = 1;
  writerHeldReads_ = heldReads;
  ++writes_;
  return writes_ == writesBefore + 1;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
  const std::thread::id self = std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    if (writer_ != self) return;
    if (--writeDepth_ > 0) return;
    writer_ = std::thread::id();
    if (writerHeldReads_ > 0) reads_[self] += writerHeldReads_;
    writerHeldReads_ = 0;
  }
  changed_.notify_all();
}

}  // namespace plat
