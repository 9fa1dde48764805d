// DataFileLock: holds a shared data file of the console for one
// load-modify-save, so that consoles writing the same file take turns.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"

namespace console {

// The file stayed held by another writer for the whole wait.
class EDataFileBusy : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDataFileBusy"; }
};

// The lock is a file beside the data file ("<name>.lck") opened with an
// exclusive share mode: the system drops the hold when its owner ends, even
// by a crash, so a leftover lock file never blocks anyone. The lock file is
// left in place, because deleting it would let a waiter that opened the old
// file and a newcomer that creates a new one both believe they hold it.
class TDataFileLock {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{10000};

  // Waits at most `wait` while another holder has the lock, retrying every
  // few milliseconds, and raises EDataFileBusy, naming the data file, when it
  // stays taken. Any other failure to create the lock file (a missing
  // folder, a folder by its name) raises the platform's error at once.
  explicit TDataFileLock(const std::string& dataFileName, std::chrono::milliseconds wait = kDefaultWait);
  ~TDataFileLock();
  TDataFileLock(const TDataFileLock&) = delete;
  TDataFileLock& operator=(const TDataFileLock&) = delete;

  static std::string LockFileName(const std::string& dataFileName) { return dataFileName + ".lck"; }

 private:
  struct Hold;
  std::unique_ptr<Hold> hold_;
};

}  // namespace console
