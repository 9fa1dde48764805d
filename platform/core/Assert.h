// Assertions for broken preconditions: EAssertionFailed with the message, the
// source file and the line.
#pragma once

#include <string_view>

namespace plat {

// Raises EAssertionFailed "<message> (<file>, line <line>)", or "Assertion
// failed (...)" for an empty message. Only the name of `file` is shown, not
// its folders, so a path from __FILE__ may be passed as it is.
[[noreturn]] void RaiseAssertion(std::string_view message, std::string_view file, int line);

}  // namespace plat

// The message (ANSI text) is evaluated only when the condition fails.
#define QV_ASSERT(condition, message) QV_ASSERT_IN(__FILE__, condition, message)

// The same, naming `unit` instead of this file: code split over several files
// that reports as one unit ("LazyTrees") passes the unit's name.
#define QV_ASSERT_IN(unit, condition, message)                       \
  do {                                                               \
    if (!(condition)) [[unlikely]] {                                 \
      ::plat::RaiseAssertion((message), (unit), __LINE__);           \
    }                                                                \
  } while (false)
