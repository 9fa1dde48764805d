// Thread priorities natively: kept by the thread object but not applied, as
// ordinary users may not raise a thread's priority on Linux.
#include "platform/sys/ThreadSystem.h"

namespace plat::detail {

void ApplyPriority(std::thread&, TThreadPriority) {}
void ApplyPriorityToCurrentThread(TThreadPriority) {}

}  // namespace plat::detail
