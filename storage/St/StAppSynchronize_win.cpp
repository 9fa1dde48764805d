/*
 * Runs the callback while owning a mutex whose name is derived from the given name, so callers
 * using the same name run one at a time.
 */
#include <windows.h>

#include "platform/text/CodePage.h"
#include "storage/St/StAppStorage.h"
#include "storage/util/LibMime.h"
#include "storage/util/LibMutex.h"

namespace storage {

void TStCustomAppStorage::Synchronize(const std::function<void()>& method, const std::u16string& name) {
  if (!method) return;
  const std::string full = "TStCustomAppStorage.Synchronize:" + plat::WideToAnsi(name);
  TLibMutex mutex(nullptr, false, plat::AnsiToWide(Base64TextOf(full)));
  if (mutex.WaitUntilSignalled() != woSignaled) throw plat::Exception(full + ": Mutex Timeout");
  // Releases ownership of the mutex even when the callback throws.
  struct Release {
    TLibMutex& mutex;
    ~Release() { mutex.ReleaseOwnership(); }
  } release{mutex};
  method();
}

}  // namespace storage
