// The installed program exception handler and its last-resort fallback.
#include "platform/core/ExceptionGuard.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/core/Exceptions.h"

#ifdef _WIN32
#include "platform/win/WinApi.h"
#endif

namespace plat {

namespace {

std::mutex& HandlerLock() {
  // Function-local statics are built on first use, so calls made during static initialization
  // still find them.
  static std::mutex lock;
  return lock;
}

ProgramExceptionHandler& Handler() {
  static ProgramExceptionHandler handler;
  return handler;
}

void WriteUnhandled(std::exception_ptr error) noexcept {
  // Only std::exception errors add their what(); anything else leaves the bare text.
  std::string text = "Unhandled exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text += ": ";
    text += e.what();
  } catch (...) {
  }
#ifdef _WIN32
  OutputDebugStringA((text + "\n").c_str());
#endif
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

ProgramExceptionHandler SetProgramExceptionHandler(ProgramExceptionHandler handler) {
  std::lock_guard<std::mutex> guard(HandlerLock());
  // Returns the previous handler, so a caller can put it back.
  return std::exchange(Handler(), std::move(handler));
}

void ReportProgramException(std::exception_ptr error) noexcept {
  ProgramExceptionHandler handler;
  {
    std::lock_guard<std::mutex> guard(HandlerLock());
    // The handler is copied under the lock and called outside it, so it may call
    // SetProgramExceptionHandler without deadlocking.
    handler = Handler();
  }
  if (!handler) return WriteUnhandled(error);
  try {
    handler(error);
  } catch (...) {
    // An exception thrown by the handler is written out in place of the original, keeping this
    // function noexcept.
    WriteUnhandled(std::current_exception());
  }
}

}  // namespace plat
