// COM failures as exceptions: the system's kind (an HRESULT and the system's
// text for it) and the server's kind (with the object's error information),
// and the checks that turn a failing HRESULT into one of them.
#pragma once

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/win/WinApi.h"

#include <unknwn.h>

namespace plat {

class EOleError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EOleError"; }
};

// A failing HRESULT without the object's error information. EOleException
// derives from it, so catching EOleSysError takes both kinds: catch
// EOleException first to tell them apart.
class EOleSysError : public EOleError {
 public:
  EOleSysError(std::string message, HRESULT errorCode)
      : EOleError(std::move(message)), errorCode_(errorCode) {}
  const char* ClassName() const noexcept override { return "EOleSysError"; }
  HRESULT ErrorCode() const noexcept { return errorCode_; }

 private:
  HRESULT errorCode_;
};

// A failure the object described through IErrorInfo; the message is its
// description in the ANSI code page (the system's text for the code when the
// description is empty).
class EOleException : public EOleSysError {
 public:
  EOleException(std::string message, HRESULT errorCode, std::string source, std::string helpFile,
                DWORD helpContext)
      : EOleSysError(std::move(message), errorCode),
        source_(std::move(source)),
        helpFile_(std::move(helpFile)),
        helpContext_(helpContext) {}
  const char* ClassName() const noexcept override { return "EOleException"; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& HelpFile() const noexcept { return helpFile_; }
  DWORD HelpContext() const noexcept { return helpContext_; }

 private:
  std::string source_;
  std::string helpFile_;
  DWORD helpContext_;
};

// The system's text for an HRESULT in the ANSI code page, without the line
// break it ends with; "Unknown COM error 0x8XXXXXXX" when the system has none.
std::string OleErrorText(HRESULT hr);

// Raises EOleSysError with the system's text when hr is a failure.
void OleCheck(HRESULT hr);

// For hr returned by a method of iid on object: when hr is a failure, raises
// EOleException if the thread has error information and the object says
// through ISupportErrorInfo that iid supplies it, else EOleSysError. The
// thread's error information is taken in either case, so none is left over
// for a later failure.
void CheckHr(HRESULT hr, IUnknown* object, REFIID iid);

}  // namespace plat
