// The named mutex over CreateMutexW.
#include "storage/util/LibMutex.h"

#include "platform/text/CodePage.h"
#include "storage/util/LibErrors.h"

namespace storage {

// FormatMessageW allocates the text. When the text is null the string is empty, and trailing CR,
// LF and spaces are trimmed before the conversion to ANSI.
std::string SystemErrorText(uint32_t code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message(reinterpret_cast<const char16_t*>(text ? text : L""), n);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' '))
    message.pop_back();
  return plat::WideToAnsi(message);
}

// GetLastError is read right after CreateMutexW because a successful call on an existing name
// reports ERROR_ALREADY_EXISTS. An empty name creates an unnamed mutex.
TLibMutex::TLibMutex(SECURITY_ATTRIBUTES* attributes, bool initialOwner, const std::u16string& name) : name_(name) {
  handle_ = CreateMutexW(attributes, initialOwner, name.empty() ? nullptr : reinterpret_cast<const wchar_t*>(name.c_str()));
  const DWORD error = GetLastError();
  if (!handle_) throw ELibMutexError("Failed to create mutex", error, SystemErrorText(error));
  existed_ = error == ERROR_ALREADY_EXISTS;
}

// Copying is deleted, so the handle has exactly one owner to close it.
TLibMutex::~TLibMutex() {
  if (handle_) CloseHandle(handle_);
}

TLibWaitOutcome TLibMutex::WaitUpTo(uint32_t timeoutMs) { return WaitOutcomeOf(WaitForSingleObject(handle_, timeoutMs)); }

// ReleaseMutex fails when the calling thread does not own the mutex; the test expects false on a
// second release.
bool TLibMutex::ReleaseOwnership() { return ReleaseMutex(handle_) != FALSE; }

}  // namespace storage
