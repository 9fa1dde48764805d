// Thread priorities on Windows, set on the system thread under the
// standard thread object.
#include "platform/win/WinApi.h"

#include <pthread.h>

#include "platform/sys/ThreadSystem.h"

namespace plat::detail {
namespace {

int SystemPriority(TThreadPriority priority) {
  switch (priority) {
    case TThreadPriority::tpIdle: return THREAD_PRIORITY_IDLE;
    case TThreadPriority::tpLowest: return THREAD_PRIORITY_LOWEST;
    case TThreadPriority::tpLower: return THREAD_PRIORITY_BELOW_NORMAL;
    case TThreadPriority::tpNormal: return THREAD_PRIORITY_NORMAL;
    case TThreadPriority::tpHigher: return THREAD_PRIORITY_ABOVE_NORMAL;
    case TThreadPriority::tpHighest: return THREAD_PRIORITY_HIGHEST;
    case TThreadPriority::tpTimeCritical: return THREAD_PRIORITY_TIME_CRITICAL;
  }
  return THREAD_PRIORITY_NORMAL;
}

}  // namespace

void ApplyPriority(std::thread& thread, TThreadPriority priority) {
  // The -posix compilers build std::thread on winpthreads, which keeps the
  // system handle of each thread it starts.
  const HANDLE handle = pthread_gethandle(thread.native_handle());
  if (handle != nullptr) SetThreadPriority(handle, SystemPriority(priority));
}

void ApplyPriorityToCurrentThread(TThreadPriority priority) {
  SetThreadPriority(GetCurrentThread(), SystemPriority(priority));
}

}  // namespace plat::detail
