// Named mutexes through the system's mutex objects.
#include "platform/sys/Mutex.h"

#include "platform/text/CodePage.h"

namespace plat {

TMutex::TMutex(const std::string& name, bool initialOwner) {
  const std::u16string wide = AnsiToWide(name);
  const auto* wideName = reinterpret_cast<const wchar_t*>(wide.c_str());
  // An empty name passes null, which makes an unnamed mutex that only this object's handle
  // reaches.
  handle_ = CreateMutexW(nullptr, initialOwner, name.empty() ? nullptr : wideName);
  // Read at once: nothing may call the system between the two.
  const DWORD error = GetLastError();
  if (handle_ == nullptr) {
    throw EMutexError("Cannot create mutex \"" + name + "\". System error " +
                      std::to_string(error));
  }
  // When the name already existed, the system opens that mutex and initialOwner has no effect.
  existed_ = error == ERROR_ALREADY_EXISTS;
}

TMutex::~TMutex() { CloseHandle(handle_); }

TWaitResult TMutex::WaitFor(uint32_t timeoutMs) {
  switch (WaitForSingleObject(handle_, timeoutMs)) {
    case WAIT_OBJECT_0: return TWaitResult::wrSignaled;
    case WAIT_ABANDONED: return TWaitResult::wrAbandoned;
    case WAIT_TIMEOUT: return TWaitResult::wrTimeout;
    // WAIT_FAILED, and any other code, maps to wrError.
    default: return TWaitResult::wrError;
  }
}

// ReleaseMutex fails for a thread that does not own the mutex, and that gives false.
bool TMutex::Release() { return ReleaseMutex(handle_) != FALSE; }

}  // namespace plat
