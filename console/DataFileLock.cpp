// DataFileLock: the exclusive lock file beside a data file, with a bounded wait.
#include "console/DataFileLock.h"

#include <thread>

#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"

namespace console {

struct TDataFileLock::Hold {
  explicit Hold(const std::string& lockName) : file(lockName, plat::FileMode::Create, plat::FileShare::Exclusive) {}
  plat::TFileStream file;
};

TDataFileLock::TDataFileLock(const std::string& dataFileName, std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const std::string lockName = LockFileName(dataFileName);
  const Clock::time_point deadline = Clock::now() + wait;
  std::chrono::milliseconds pause{2};
  for (;;) {
    try {
      hold_ = std::make_unique<Hold>(lockName);
      return;
    } catch (plat::EFileStreamError& e) {
      // Only another holder can let go of the lock; a missing folder or a
      // folder by the lock's name stays as it is, so it is told at once.
      if (!e.HeldElsewhere()) {
        e.SetMessage(plat::Ansi("Файл \"") + dataFileName + plat::Ansi("\" нельзя заблокировать для записи, ") +
                     plat::Ansi("изменения не записаны. ") + e.Message());
        throw;
      }
      if (Clock::now() >= deadline) {
        throw EDataFileBusy(plat::Ansi("Файл \"") + dataFileName + plat::Ansi("\" занят другой программой, ") +
                            plat::Ansi("изменения не записаны. ") + e.Message());
      }
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds{50}) pause *= 2;
  }
}

TDataFileLock::~TDataFileLock() = default;

}  // namespace console
