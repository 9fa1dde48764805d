// Code page conversions, UTF-8 decoding and the 1251 letter classes, checked
// against the same data in both builds.
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

// Character classes of every 1251 byte: 'L' letter, 'D' digit, '.' neither.
// Row n holds the bytes 0xn0..0xnF.
constexpr const char* kClasses[16] = {
    "................",  // 00
    "................",  // 10
    "................",  // 20
    "DDDDDDDDDD......",  // 30
    ".LLLLLLLLLLLLLLL",  // 40
    "LLLLLLLLLLL.....",  // 50
    ".LLLLLLLLLLLLLLL",  // 60
    "LLLLLLLLLLL.....",  // 70
    "LL.L......L.LLLL",  // 80 Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ
    "L.........L.LLLL",  // 90 ђ љ њ ќ ћ џ
    ".LLL.L..L.L....L",  // A0 Ў ў Ј Ґ Ё Є Ї
    "..LLLL..L.L.LLLL",  // B0 І і ґ µ ё є ј Ѕ ѕ ї
    "LLLLLLLLLLLLLLLL",  // C0 А..П
    "LLLLLLLLLLLLLLLL",  // D0 Р..Я
    "LLLLLLLLLLLLLLLL",  // E0 а..п
    "LLLLLLLLLLLLLLLL",  // F0 р..я
};

std::string Utf8(std::u8string_view s) { return std::string(s.begin(), s.end()); }

char ExpectedClass(unsigned byte) { return kClasses[byte >> 4][byte & 0xF]; }

TEST(CodePage, AnsiCodePageIs1251) { EXPECT_EQ(AnsiCodePage(), 1251u); }

TEST(CodePage, RussianWordConvertsToItsBytesBothWays) {
  const std::string bytes = "\xA8\xE6\xE8\xEA";
  EXPECT_EQ(Ansi(u8"Ёжик"), bytes);
  EXPECT_EQ(Utf8ToAnsi(Utf8(u8"Ёжик")), bytes);
  EXPECT_EQ(AnsiToWide(bytes), u"Ёжик");
  EXPECT_EQ(WideToAnsi(u"Ёжик"), bytes);
  EXPECT_EQ(AnsiToUtf8(bytes), Utf8(u8"Ёжик"));
}

TEST(CodePage, UpperHalfMapsToItsCharacters) {
  struct Case {
    unsigned char byte;
    char16_t wide;
  } const cases[] = {
      {0x80, u'Ђ'}, {0x88, u'€'}, {0x99, u'™'}, {0xA0, u'\u00A0'}, {0xA8, u'Ё'},
      {0xB5, u'µ'}, {0xB8, u'ё'}, {0xB9, u'№'}, {0xC0, u'А'},      {0xFF, u'я'},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(AnsiToWide(byte), std::u16string(1, c.wide)) << std::hex << unsigned(c.byte);
    EXPECT_EQ(WideToAnsi(std::u16string(1, c.wide)), byte) << std::hex << unsigned(c.byte);
  }
}

TEST(CodePage, EveryAssignedByteSurvivesTheRoundTrip) {
  std::string all;
  for (unsigned b = 0; b < 256; ++b) {
    if (b != 0x98) all.push_back(static_cast<char>(b));
  }
  const std::u16string wide = AnsiToWide(all);
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(WideToAnsi(wide), all);
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(WideToAnsi(u"a\u4E2Db"), "a?b");
  EXPECT_EQ(WideToAnsi(u"\u0100"), "?");  // no look-alike Latin letter
  EXPECT_EQ(Utf8ToAnsi(Utf8(u8"x\u0394y")), "x?y");
}

#ifndef _WIN32
TEST(CodePage, UnassignedByteDecodesToReplacementAndIsNeverProduced) {
  EXPECT_EQ(AnsiToWide("\x98"), u"\uFFFD");
  EXPECT_EQ(WideToAnsi(u"\u0098\uFFFD"), "??");
  // One character outside the BMP is one replacement byte.
  EXPECT_EQ(WideToAnsi(u"a\U0001F600b"), "a?b");
}
#endif

TEST(CodePage, LetterClassesMatchTheTableForAllBytes) {
  for (unsigned b = 0; b < 256; ++b) {
    const char expected = ExpectedClass(b);
    const auto c = static_cast<unsigned char>(b);
    EXPECT_EQ(IsAnsiLetter(c), expected == 'L') << "byte 0x" << std::hex << b;
    EXPECT_EQ(IsAnsiLetterOrDigit(c), expected != '.') << "byte 0x" << std::hex << b;
  }
}

TEST(CodePage, SignsBesideLettersAreNotLetters) {
  EXPECT_TRUE(IsAnsiLetter(0xB5));   // µ
  EXPECT_TRUE(IsAnsiLetter(0xA8));   // Ё
  EXPECT_TRUE(IsAnsiLetter(0xB8));   // ё
  EXPECT_FALSE(IsAnsiLetter(0xB9));  // №
  EXPECT_FALSE(IsAnsiLetter(0xAB));  // «
  EXPECT_FALSE(IsAnsiLetterOrDigit(0xB9));
}

TEST(CodePage, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* utf8;
    std::u16string wide;
  } const cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xE2\x82\xAC", u"€"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\x80", u"\uFFFD"},
      {"\xFF", u"\uFFFD"},
      {"\xC3", u"\uFFFD"},                                  // cut short at the end
      {"\xC3(", u"\uFFFD("},                                // the breaking byte starts anew
      {"\xE2\x82", u"\uFFFD"},                              // cut short after two bytes
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                        // overlong '/'
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},              // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},              // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},    // beyond U+10FFFF
      {"a\xF0\x9F\x98z", u"a\uFFFDz"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
}

TEST(CodePage, WideToUtf8EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WideToUtf8(u"Ж"), "\xD0\x96");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(WideToUtf8(lone), "a\xEF\xBF\xBD" "b");
  const char16_t trailing[] = {0xDC00, 0};
  EXPECT_EQ(WideToUtf8(trailing), "\xEF\xBF\xBD");
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CodePage, CompareTextIgnoresCaseOfLatinAndCyrillic) {
  struct Case {
    std::u16string a, b;
    int sign;
  } const cases[] = {
      {u"abc", u"ABC", 0},      {u"Ёжик", u"ёЖИК", 0}, {u"Straße", u"STRAßE", 0},
      {u"é", u"É", 0},          {u"", u"", 0},          {u"a", u"B", -1},
      {u"b", u"A", 1},          {u"", u"a", -1},        {u"ab", u"a", 1},
      {u"ёж", u"жук", -1},      {u"яблоко", u"Ёж", 1},  {u"Дом", u"дома", -1},
      {u"ђак", u"ЂАК", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareTextIgnoreCase(c.a, c.b)), c.sign) << AnsiToUtf8(WideToAnsi(c.a));
    EXPECT_EQ(Sign(CompareTextIgnoreCase(c.b, c.a)), -c.sign) << AnsiToUtf8(WideToAnsi(c.a));
  }
}

}  // namespace
}  // namespace plat
