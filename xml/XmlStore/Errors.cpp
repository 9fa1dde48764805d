// The store's errors.
#include "xml/XmlStore/Errors.h"

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace xml {

// Only the two UTF-8 parts go through plat::Ansi. The argument is appended unconverted, and the
// joined message is thrown.
void Fail(std::string_view utf8Before, std::string_view ansiArgument, std::string_view utf8After) {
  std::string message = plat::Ansi(utf8Before);
  message += ansiArgument;
  message += plat::Ansi(utf8After);
  throw plat::Exception(std::move(message));
}

}  // namespace xml
