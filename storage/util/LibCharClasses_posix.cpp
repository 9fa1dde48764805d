// The native build's character tables: ASCII digits, and the letters of the
// scripts the code page 1251 shows (Latin, Latin-1, Cyrillic) with Greek.
#include "storage/util/LibCharClasses.h"

namespace storage {
namespace {

void Pair(CharTables& t, unsigned upper, unsigned lower) {
  t.types[upper] = kC1Upper;
  t.types[lower] = kC1Lower;
  t.lower[upper] = static_cast<char16_t>(lower);
  t.upper[lower] = static_cast<char16_t>(upper);
}

}  // namespace

void FillSystemCharTables(CharTables& t) {
  for (unsigned c = 0; c < 0x10000; ++c) {
    t.types[c] = 0;
    t.lower[c] = t.upper[c] = static_cast<char16_t>(c);
  }
  for (unsigned c = '0'; c <= '9'; ++c) t.types[c] = kC1Digit;
  for (unsigned c = 'A'; c <= 'Z'; ++c) Pair(t, c, c + 0x20);
  for (unsigned c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) Pair(t, c, c + 0x20);
  t.types[0xDF] = t.types[0xFF] = kC1Lower;
  for (unsigned c = 0x391; c <= 0x3A9; ++c)
    if (c != 0x3A2) Pair(t, c, c + 0x20);
  for (unsigned c = 0x400; c <= 0x40F; ++c) Pair(t, c, c + 0x50);
  for (unsigned c = 0x410; c <= 0x42F; ++c) Pair(t, c, c + 0x20);
  Pair(t, 0x490, 0x491);
}

}  // namespace storage

namespace storage {

std::u16string MapCaseBySystem(std::u16string_view text, bool upper) {
  std::u16string out(text);
  for (char16_t& c : out) c = upper ? UpperChar(c) : LowerChar(c);
  return out;
}

}  // namespace storage
