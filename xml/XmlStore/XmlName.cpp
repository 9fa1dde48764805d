// The name rules of the text reader, shared with the model's checks.
#include "xml/XmlStore/XmlName.h"

#include "platform/text/CodePage.h"
#include "xml/XmlStore/Errors.h"

namespace xml {

const std::array<uint8_t, 256>& XmlNameClasses() {
  static const std::array<uint8_t, 256> classes = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 1; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      if (plat::IsAnsiLetter(b) || b == '_') t[c] |= kNameStart | kNameChar;
      if (plat::IsAnsiLetterOrDigit(b) || b == '-' || b == '.' || b == ':') t[c] |= kNameChar;
    }
    return t;
  }();
  return classes;
}

void FailNotXmlName(std::string_view name) { Fail("Некорректное имя \"", name, "\""); }

}  // namespace xml
