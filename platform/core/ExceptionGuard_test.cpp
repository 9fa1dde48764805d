/*
 * Tests that GuardCallback passes a thrown error to the installed handler and returns the
 * fallback. They also check that a normal result passes through unchanged, and that the error
 * stays contained when the handler throws or no handler is installed. Each test installs its
 * handler through RestoreHandler, which puts the previous handler back when it leaves scope, so
 * tests do not leak handlers into each other.
 */
#include "platform/core/ExceptionGuard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

class RestoreHandler {
 public:
  explicit RestoreHandler(ProgramExceptionHandler handler) : saved_(SetProgramExceptionHandler(std::move(handler))) {}
  ~RestoreHandler() { SetProgramExceptionHandler(std::move(saved_)); }

 private:
  ProgramExceptionHandler saved_;
};

TEST(ExceptionGuard, HandsThrownErrorsToTheHandlerAndReturnsTheFallback) {
  std::string seen;
  RestoreHandler restore([&seen](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      seen = e.Message();
    }
  });
  EXPECT_EQ(GuardCallback(-1, []() -> int { throw EInvalidOperation("clicked"); }), -1);
  EXPECT_EQ(seen, "clicked");
  EXPECT_EQ(GuardCallback(-1, [] { return 5; }), 5);
  int ran = 0;
  GuardCallback([&ran] { ++ran; });
  EXPECT_EQ(ran, 1);
}

TEST(ExceptionGuard, AThrowingHandlerOrNoHandlerStillContainsTheError) {
  {
    // ReportProgramException must swallow the handler's own exception; if it escaped the noexcept
    // GuardCallback, the program would end through std::terminate.
    RestoreHandler restore([](std::exception_ptr) { throw std::runtime_error("handler failed"); });
    EXPECT_EQ(GuardCallback(7, []() -> int { throw 1; }), 7);
  }
  RestoreHandler none(nullptr);
  EXPECT_EQ(GuardCallback(8, []() -> int { throw std::runtime_error("nobody listens"); }), 8);
}

}  // namespace
}  // namespace plat
