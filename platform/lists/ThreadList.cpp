// The shared pointer list: locked access and the duplicates rule.
#include "platform/lists/ThreadList.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

TList* TThreadList::LockList() {
  mutex_.lock();
  return &list_;
}

void TThreadList::UnlockList() { mutex_.unlock(); }

void TThreadList::Add(void* item) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // The IndexOf test and the insert run under one lock, so two threads adding the same pointer
  // under dupIgnore cannot both find it absent. Under dupIgnore a present item is skipped without
  // notice.
  if (duplicates_ == dupAccept || list_.IndexOf(item) < 0) {
    list_.Add(item);
  } else if (duplicates_ == dupError) {
    char hex[32];
    // Formats the pointer as uppercase hex for the message.
    std::snprintf(hex, sizeof hex, "%llX",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(item)));
    throw EListError(std::string("List does not allow duplicates ($0") + hex + ")");
  }
}

void TThreadList::Remove(void* item) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  list_.Remove(item);
}

void TThreadList::Clear() {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  list_.Clear();
}

}  // namespace plat
