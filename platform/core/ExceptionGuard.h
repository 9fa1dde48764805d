// The program-wide route for exceptions that must not unwind through Windows:
// window and hook procedures, timer and enumeration callbacks and thread
// entry points run their bodies inside GuardCallback, which hands anything
// thrown to the one program exception handler and returns a safe value.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace plat {

using ProgramExceptionHandler = std::function<void(std::exception_ptr)>;

// The application installs its handler here at start-up; the exception
// facility replaces it later. Returns the handler it replaces.
ProgramExceptionHandler SetProgramExceptionHandler(ProgramExceptionHandler handler);

// Hands `error` to the installed handler. Without one, or when the handler
// itself throws, the error is written to the debugger output and dropped:
// nothing may escape from here.
void ReportProgramException(std::exception_ptr error) noexcept;

template <class Result, class Body>
Result GuardCallback(Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportProgramException(std::current_exception());
    return fallback;
  }
}

template <class Body>
void GuardCallback(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    ReportProgramException(std::current_exception());
  }
}

}  // namespace plat
