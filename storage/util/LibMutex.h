// A named system mutex shared between processes, with a wait that reports
// its outcome instead of raising.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinApi.h"
#include "storage/util/LibSynch.h"

namespace storage {

class TLibMutex {
 public:
  // Raises ELibMutexError "Failed to create mutex" with the system error.
  TLibMutex(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const std::u16string& name);
  ~TLibMutex();
  TLibMutex(const TLibMutex&) = delete;
  TLibMutex& operator=(const TLibMutex&) = delete;

  // Another process had made the mutex of that name before.
  bool Existed() const { return existed_; }
  const std::u16string& Name() const { return name_; }
  TLibWaitOutcome WaitUpTo(uint32_t timeoutMs);
  TLibWaitOutcome WaitUntilSignalled() { return WaitUpTo(INFINITE); }
  bool ReleaseOwnership();

 private:
  bool existed_ = false;
  HANDLE handle_ = nullptr;
  std::u16string name_;
};

// Raises ELibWin32Error-style messages: the text, CR LF, "Win32: <system
// text> (<code>)", for the last system error.
std::string SystemErrorText(uint32_t code);

}  // namespace storage
