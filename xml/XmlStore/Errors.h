// Raising the store's errors: the run time's general exception with a
// Russian message, written in UTF-8 here and converted to the ANSI code page.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace xml {

// `utf8Before` + `ansiArgument` + `utf8After`, the argument being ANSI text
// already (a name or a value from the document).
[[noreturn]] inline void Fail(std::string_view utf8Before, std::string_view ansiArgument = {},
                              std::string_view utf8After = {}) {
  std::string message = plat::Ansi(utf8Before);
  message += ansiArgument;
  message += plat::Ansi(utf8After);
  throw plat::Exception(std::move(message));
}

}  // namespace xml
