// A system mutex, named to be shared between processes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/sys/SyncObjs.h"
#include "platform/win/WinApi.h"

namespace plat {

// "Cannot create mutex "<name>". System error <code>"
QV_DECLARE_EXCEPTION(EMutexError, Exception);

// Ownership belongs to a thread and nests: the owner releases as often as it
// acquired. A mutex whose owner ended without releasing it is handed to the
// next waiter with wrAbandoned.
class TMutex {
 public:
  // An empty name makes a mutex of this object alone. The name is ANSI text.
  // `initialOwner` counts only when this object creates the mutex.
  explicit TMutex(const std::string& name, bool initialOwner = false);
  ~TMutex();
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;

  // A mutex of that name existed before this object was made.
  bool Existed() const { return existed_; }
  HANDLE Handle() const { return handle_; }

  TWaitResult WaitFor(uint32_t timeoutMs = kInfinite);
  // False when the calling thread does not own the mutex.
  bool Release();

 private:
  HANDLE handle_;
  bool existed_;
};

}  // namespace plat
