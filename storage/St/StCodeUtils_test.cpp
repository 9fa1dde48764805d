/*
 * Checks the hex and XOR codecs, word extraction, the integer variant test and CompareMem against
 * hand-worked values.
 */
#include "storage/St/StCodeUtils.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

namespace storage {
namespace {

TEST(StCodeUtils, HexTextsRoundTripAndAnOddTextGetsALeadingZero) {
  const uint8_t bytes[] = {0x00, 0x0A, 0xBC, 0xFF};
  EXPECT_EQ(BinToHex(bytes, 4), u"000ABCFF");
  uint8_t out[4] = {};
  // Lower-case digits read the same as the upper-case ones BinToHex writes.
  EXPECT_EQ(HexToBin(u"000abcff", out, 4), 4u);
  EXPECT_EQ(0, std::memcmp(out, bytes, 4));
  uint8_t two[2] = {};
  EXPECT_EQ(HexToBin(u"ABC", two, 2), 2u);
  EXPECT_EQ(two[0], 0x0A);
  EXPECT_EQ(two[1], 0xBC);
  // Never more than the text holds.
  EXPECT_EQ(HexToBin(u"AB", out, 4), 1u);
  EXPECT_THROW(HexToBin(u"zz", out, 1), plat::EConvertError);
}

TEST(StCodeUtils, XorTexts) {
  struct Case {
    std::u16string key, text, hex;
  } cases[] = {
      {u"", u"abc", u"616263"},
      {u"k", u"abc", u"0a0908"},    // 'k' = 0x6B
      {u"ab", u"abab", u"00000000"},
      {u"", u"\u0431", u"31"},      // the high byte is lost
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XorEncodeText(c.key, c.text), c.hex);
    // The decode check is skipped for the wide character, since only its low byte survives
    // encoding.
    if (c.text[0] < 256) EXPECT_EQ(XorDecodeText(c.key, c.hex), c.text);
  }
  // "zz" becomes 0x20 with an empty key, then 0x41 gives 'A'.
  EXPECT_EQ(XorDecodeText(u"", u"zz41"), u" A");
  EXPECT_EQ(XorDecodeText(u"", u"414"), u"A");  // a last single digit is ignored
}

TEST(StCodeUtils, Words) {
  const std::u16string text = u" 10, 20,,30";
  struct Case {
    size_t n;
    std::u16string word;
    size_t position;
  } cases[] = {{1, u"10", 2}, {2, u"20", 6}, {3, u"30", 10}, {4, u"", 0}, {0, u"", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractWord(c.n, text, u" ,"), c.word) << c.n;
    EXPECT_EQ(WordPosition(c.n, text, u" ,"), c.position) << c.n;
  }
  // Characters above 255 are never delimiters.
  EXPECT_EQ(ExtractWord(1, u"a\u0120b c", u" \x20"), u"a\u0120b");
}

TEST(StCodeUtils, VariantIsIntegerForTheSmallIntegerTypesOnly) {
  using V = plat::Variant;
  EXPECT_TRUE(VariantIsInteger(V::FromInteger(1)));
  EXPECT_TRUE(VariantIsInteger(V::FromLongWord(1)));
  EXPECT_TRUE(VariantIsInteger(V::FromByte(1)));
  EXPECT_TRUE(VariantIsInteger(V::FromSmallint(1)));
  EXPECT_FALSE(VariantIsInteger(V::FromInt64(1)));
  EXPECT_FALSE(VariantIsInteger(V::FromDouble(1)));
  EXPECT_FALSE(VariantIsInteger(V::FromBoolean(true)));
  EXPECT_FALSE(VariantIsInteger(V::FromUString(u"1")));
}

TEST(StCodeUtils, CompareMem) {
  const char a[] = "abcdefghi", b[] = "abcdefghX";
  // The buffers differ only in their ninth byte.
  EXPECT_TRUE(CompareMem(a, b, 8));
  EXPECT_FALSE(CompareMem(a, b, 9));
  EXPECT_TRUE(CompareMem(a, b, 0));
}

}  // namespace
}  // namespace storage
