// The assertion failure: its message with the source file and line.
#include "platform/core/Assert.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace plat {

void RaiseAssertion(std::string_view message, std::string_view file, int line) {
  // __FILE__ carries either kind of separator, depending on the compiler.
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::string text(message.empty() ? std::string_view("Assertion failed") : message);
  text += " (";
  text += file;
  text += ", line ";
  text += std::to_string(line);
  text += ')';
  throw EAssertionFailed(std::move(text));
}

}  // namespace plat
