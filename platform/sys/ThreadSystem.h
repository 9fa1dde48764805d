// What the portable thread code needs from the system, implemented in
// Thread_win.cpp and Thread_posix.cpp.
#pragma once

#include <thread>

#include "platform/sys/Thread.h"

namespace plat::detail {

void ApplyPriority(std::thread& thread, TThreadPriority priority);
void ApplyPriorityToCurrentThread(TThreadPriority priority);

}  // namespace plat::detail
