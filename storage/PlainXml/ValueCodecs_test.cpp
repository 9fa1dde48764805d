// Tests of the entity and character-reference codecs.
#include <gtest/gtest.h>

#include "storage/LibPlainXml.h"

namespace storage {
namespace {

// Each row gives the input, then the result of EncodeEntities (the five entities only), then the
// result of EncodeValueFull, which also writes a hexadecimal reference for every unit from U+0402
// up. So é and Ё stay as they are, while Ђ (U+0402) becomes &#x402;.
TEST(PlainXmlCodecs, EncodeTable) {
  struct Case {
    std::u16string_view text, entities, full;
  };
  const Case cases[] = {
      {u"a<b>&\"'", u"a&lt;b&gt;&amp;&quot;&apos;", u"a&lt;b&gt;&amp;&quot;&apos;"},
      {u"éЁЂж", u"éЁЂж", u"éЁ&#x402;&#x436;"},  // U+00E9 and U+0401 stay
      {u"\uFFFF", u"\uFFFF", u"&#xFFFF;"},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeEntities(c.text), c.entities);
    EXPECT_EQ(EncodeValueFull(c.text), c.full);
  }
}

// The rows cover each case ReadReference rejects: zero, a non-digit, no closing semicolon, no
// digits, and a number past 31 bits; each of these stays as text. Entity names match whatever
// their case, and &#x10041; keeps only its low 16 bits, which gives U+0041, 'A'.
TEST(PlainXmlCodecs, DecodeTable) {
  struct Case {
    std::u16string_view text, entities, full;
  };
  const Case cases[] = {
      {u"&#65;&#x41;&#X41;", u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&AMP;&Lt;&gt", u"&<&gt", u"&<&gt"},
      {u"&#0;", u"&#0;", u"&#0;"},
      {u"&#xG1;", u"&#xG1;", u"&#xG1;"},
      {u"&#65", u"&#65", u"&#65"},
      {u"&#;&#x;", u"&#;&#x;", u"&#;&#x;"},
      {u"&#99999999999999999999;", u"&#99999999999999999999;", u"&#99999999999999999999;"},
      {u"&#x10041;", u"&#x10041;", u"A"},  // the low 16 bits
      {u"a & b", u"a & b", u"a & b"},
      {u"&amp;lt;", u"&lt;", u"&lt;"},  // decoded once
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeEntities(c.text), c.entities) << std::u16string(c.text).size();
    EXPECT_EQ(DecodeValueFull(c.text), c.full) << std::u16string(c.text).size();
  }
}

// The loop starts at U+03FF, so units just below the reference range, which pass through
// unchanged, are covered along with every unit up to U+FFFF.
TEST(PlainXmlCodecs, FullRoundTripOfEveryUnitFromU0402) {
  std::u16string all;
  for (char32_t c = 0x3FF; c <= 0xFFFF; ++c) all.push_back(static_cast<char16_t>(c));
  EXPECT_EQ(DecodeValueFull(EncodeValueFull(all)), all);
}

// Within a run of equal blank characters only the last one is kept, and CR counts as LF, so "\r\n"
// acts as "\n\n" and becomes "\n". Mixed blanks such as " \t " are not a run and stay.
TEST(PlainXmlCodecs, CollapseBlanks) {
  EXPECT_EQ(DecodeValueFull(u"a  b\r\n\tc", true), u"a b\n\tc");
  EXPECT_EQ(DecodeValueFull(u"a \t b", true), u"a \t b");
}

}  // namespace
}  // namespace storage
