// Raising the store's errors: the run time's general exception with a
// Russian message, written in UTF-8 here and converted to the ANSI code page.
#pragma once

#include <string_view>

namespace xml {

// `utf8Before` + `ansiArgument` + `utf8After`, the argument being ANSI text
// already (a name or a value from the document). Out of line and marked
// cold, so that the readers' loops stay small around their checks.
[[noreturn, gnu::cold]] void Fail(std::string_view utf8Before, std::string_view ansiArgument = {},
                                  std::string_view utf8After = {});

}  // namespace xml
