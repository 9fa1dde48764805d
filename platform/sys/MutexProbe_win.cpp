// A second process for the mutex tests: "try NAME" waits for the named mutex
// without blocking and releases it again, "hold NAME" takes it and ends
// without releasing it. The exit code is the TWaitResult of the wait.
#include <cstring>

#include "platform/sys/Mutex.h"

int main(int argc, char** argv) {
  if (argc != 3) return 100;
  plat::TMutex mutex(argv[2]);
  const plat::TWaitResult result = mutex.WaitFor(0);
  const bool owns =
      result == plat::TWaitResult::wrSignaled || result == plat::TWaitResult::wrAbandoned;
  if (owns && std::strcmp(argv[1], "try") == 0) mutex.Release();
  return static_cast<int>(result);
}
