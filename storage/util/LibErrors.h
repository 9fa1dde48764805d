// The utility library's exceptions: one family on the platform's exception,
// with a variant that carries the last system error.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"

namespace storage {

// "Search string cannot be blank" and the rest of the library's failures.
class ELibError : public plat::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ELibError"; }
};

QV_DECLARE_EXCEPTION(ELibInternalError, ELibError);  // "Failed to get ANSI replacement character"
QV_DECLARE_EXCEPTION(ELibStreamError, ELibError);    // "Error seeking stream"
QV_DECLARE_EXCEPTION(ELibFileVersionInfoError, ELibError);  // "File contains no version information"
QV_DECLARE_EXCEPTION(ELibRTTIError, ELibError);      // "Unknown identifier '%s'."
QV_DECLARE_EXCEPTION(ELibPlainXMLError, ELibError);  // every parse error of the simple XML reader

// A failure of a system call: the message, a line break, then
// "Win32: <system text> (<code>)".
class ELibWin32Error : public ELibError {
 public:
  ELibWin32Error(const std::string& message, uint32_t lastError, const std::string& errorText);
  const char* ClassName() const noexcept override { return "ELibWin32Error"; }
  uint32_t LastError() const { return lastError_; }
  const std::string& LastErrorText() const { return lastErrorText_; }

 private:
  uint32_t lastError_;
  std::string lastErrorText_;
};

QV_DECLARE_EXCEPTION(ELibMutexError, ELibWin32Error);  // "Failed to create mutex"

}  // namespace storage
