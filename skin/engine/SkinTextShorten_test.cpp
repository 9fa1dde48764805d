#include "skin/engine/SkinTextShorten.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// Every UTF-16 unit is 5 pixels wide, a dot 2.
int FixedWidth(std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += c == u'.' ? 2 : 5;
  return width;
}

struct Case {
  const char16_t* text;
  int maxWidth;
  const char16_t* expected;
};

TEST(ShortenToWidth, Cases) {
  const Case cases[] = {
      {u"Hello", 0, u""},           // no room at all
      {u"Hello", -3, u""},          // likewise
      {u"", 100, u""},              // nothing to cut
      {u"Hello", 25, u"Hello"},     // fits exactly: unchanged, no "..."
      {u"Hello", 100, u"Hello"},    // fits
      {u"Hello", 24, u"Hel..."},    // 15 + 6 = 21 <= 24; "Hell..." is 26
      {u"Hello", 21, u"Hel..."},    // exactly the width with the dots
      {u"Hello", 20, u"He..."},     //
      {u"Hello", 11, u"H..."},      // one character and the dots
      {u"Hello", 10, u""},          // not even one character fits with "..."
      {u"Привет", 26, u"Прив..."},  // Cyrillic is cut by characters too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortenToWidth(c.text, c.maxWidth, FixedWidth), std::u16string(c.expected))
        << "max " << c.maxWidth;
  }
}

TEST(ShortenToWidth, TextThatFitsIsMeasuredOnce) {
  int calls = 0;
  const auto counting = [&calls](std::u16string_view text) {
    ++calls;
    return FixedWidth(text);
  };
  EXPECT_EQ(ShortenToWidth(u"abc", 15, counting), u"abc");
  EXPECT_EQ(calls, 1);
}

TEST(ShortenToWidth, SurrogatePairIsRemovedWhole) {
  // "a", then U+1F600 as a pair, then "b": with room for "a" plus a pair
  // unit and the dots the pair must not be cut in half.
  const std::u16string text = u"a\U0001F600b";
  ASSERT_EQ(text.size(), 4u);
  // "a" + high surrogate + "..." = 5 + 5 + 6 = 16.
  const std::u16string cut = ShortenToWidth(text, 16, FixedWidth);
  EXPECT_EQ(cut, u"a...");
  // "a" + pair + "b" + "..." = 26 > 22; "a" + pair + "..." = 21.
  EXPECT_EQ(ShortenToWidth(u"a\U0001F600bc", 22, FixedWidth), u"a\U0001F600...");
}

}  // namespace
}  // namespace skin
