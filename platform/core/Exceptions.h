// The exception family of the run time: a general exception with a message and
// the descendants that the libraries raise (conversion, cast, stream errors).
#pragma once

#include <exception>
#include <string>

namespace plat {

// Messages are single-byte text in the ANSI code page, like every other text
// the console keeps; what() returns the same bytes.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

#define QV_DECLARE_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                              \
   public:                                                                \
    using Base::Base;                                                     \
    const char* ClassName() const noexcept override { return #Name; }     \
  }

QV_DECLARE_EXCEPTION(EAssertionFailed, Exception);  // "<message> (<file>, line <line>)"
QV_DECLARE_EXCEPTION(EConvertError, Exception);     // text to number or date failed
QV_DECLARE_EXCEPTION(EVariantError, Exception);     // a variant conversion that cannot be made
QV_DECLARE_EXCEPTION(EInvalidCast, Exception);      // an object is not of the expected class
QV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QV_DECLARE_EXCEPTION(EListError, Exception);        // "List index out of bounds (%d)" and the other list misuses
QV_DECLARE_EXCEPTION(EStreamError, Exception);
QV_DECLARE_EXCEPTION(EReadError, EStreamError);     // fewer bytes than asked for
QV_DECLARE_EXCEPTION(EWriteError, EStreamError);    // a write that did not complete
// A file that could not be opened or created. HeldElsewhere tells that
// another handle holds the file against this one (a sharing or lock
// violation), the one failure that may pass by waiting.
class EFileStreamError : public EStreamError {
 public:
  explicit EFileStreamError(std::string message, bool heldElsewhere = false)
      : EStreamError(std::move(message)), heldElsewhere_(heldElsewhere) {}
  const char* ClassName() const noexcept override { return "EFileStreamError"; }
  bool HeldElsewhere() const noexcept { return heldElsewhere_; }

 private:
  bool heldElsewhere_;
};
QV_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);   // "Cannot open file "%s". %s"
QV_DECLARE_EXCEPTION(EFCreateError, EFileStreamError); // "Cannot create file "%s". %s"

}  // namespace plat
