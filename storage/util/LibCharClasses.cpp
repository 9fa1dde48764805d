// The character tables: the system fills classes and case maps, the
// reflected map follows from them.
#include "storage/util/LibCharClasses.h"

#include <memory>

#include "platform/text/CodePage.h"

namespace storage {

const CharTables& Tables() {
  static const std::unique_ptr<CharTables> tables = [] {
    auto t = std::make_unique<CharTables>();
    FillSystemCharTables(*t);
    for (unsigned c = 0; c < 0x10000; ++c) {
      const uint16_t type = t->types[c];
      t->reflected[c] = (type & kC1Upper) ? t->lower[c] : (type & kC1Lower) ? t->upper[c] : static_cast<char16_t>(c);
    }
    return t;
  }();
  return *tables;
}

namespace {

char16_t WideOfAnsiByte(unsigned char c) {
  const char byte = static_cast<char>(c);
  const std::u16string wide = plat::AnsiToWide(std::string_view(&byte, 1));
  return wide.size() == 1 ? wide[0] : char16_t{0};
}

}  // namespace

bool IsAnsiUpper(unsigned char c) { return IsUpperChar(WideOfAnsiByte(c)); }
bool IsAnsiLower(unsigned char c) { return IsLowerChar(WideOfAnsiByte(c)); }

}  // namespace storage
