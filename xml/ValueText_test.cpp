/*
 * Tests the value texts under a comma locale, so any leak of the locale into writing would show up
 * as a comma. It covers escaping, one text per variant type, float and date round trips with their
 * error cases, and base-64 encoding with line breaks. It also covers decoding of wrapped, padded,
 * short and foreign texts.
 */
#include "xml/ValueText.h"

#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

namespace xml {
namespace {

using plat::Variant;

class ValueTextTest : public ::testing::Test {
 protected:
  // A comma locale shows that the texts do not follow the locale.
  void SetUp() override { plat::GlobalFormatSettings().decimalSeparator = ','; }
  plat::FormatSettingsGuard guard_;
};

TEST_F(ValueTextTest, EscapesTheFourMarkupCharactersOnly) {
  EXPECT_EQ(XmlEscape(R"(a "b" & <c> 'd')"), "a &quot;b&quot; &amp; &lt;c&gt; 'd'");
  EXPECT_EQ(XmlEscape("plain text"), "plain text");
  EXPECT_EQ(XmlEscape(""), "");
}

TEST_F(ValueTextTest, WritesEveryValueTypeIndependentlyOfTheLocale) {
  struct Case {
    Variant value;
    std::string expected;
  };
  // An empty variant and a UTF-16 string go through the general conversion. The date 0.5 is half a
  // day after the zero date, hence noon.
  const Case cases[] = {
      {Variant::Null(), "{{null}}"},
      {Variant(), ""},
      {Variant::FromSmallint(-7), "-7"},
      {Variant::FromInteger(-2147483647 - 1), "-2147483648"},
      {Variant::FromShortInt(-5), "-5"},
      {Variant::FromByte(200), "200"},
      {Variant::FromWord(65535), "65535"},
      {Variant::FromLongWord(4294967295u), "4294967295"},
      {Variant::FromInt64(-9000000000000000000LL), "-9000000000000000000"},
      {Variant::FromDouble(12.5), "12.5"},
      {Variant::FromSingle(0.25f), "0.25"},
      {Variant::FromCurrency(plat::Currency{125000}), "12.5"},
      {Variant::FromDate(0.5), "1899-12-30T12-00-00"},
      {Variant::FromBoolean(true), "1"},
      {Variant::FromBoolean(false), "0"},
      {Variant::FromAnsi("text"), "text"},
      {Variant::FromOleStr(u"ole"), "ole"},
      {Variant::FromUString(u"FF"), "FF"},
      {Variant::FromBytes({1, 2, 3, 4}), "AQIDBA=="},
  };
  for (const auto& c : cases) EXPECT_EQ(VarToXmlStr(c.value), c.expected) << c.value.Type();
}

TEST_F(ValueTextTest, FloatsReadBackWithEitherSeparator) {
  EXPECT_EQ(XmlFloatToStr(-1234.5), "-1234.5");
  EXPECT_DOUBLE_EQ(XmlStrToFloat("1234.5"), 1234.5);
  EXPECT_DOUBLE_EQ(XmlStrToFloat("1234,5"), 1234.5);
  // Writing and reading back must give the same double for small, large and fractional values.
  for (double x : {0.1, -3.25, 1e-7, 123456789.125, 1e20}) EXPECT_DOUBLE_EQ(XmlStrToFloat(XmlFloatToStr(x)), x);
  EXPECT_THROW(XmlStrToFloat("abc"), plat::EConvertError);

  // Under a period locale a comma is still accepted on reading.
  plat::GlobalFormatSettings().decimalSeparator = '.';
  EXPECT_DOUBLE_EQ(XmlStrToFloat("2,5"), 2.5);
  EXPECT_EQ(XmlFloatToStr(2.5), "2.5");
}

TEST_F(ValueTextTest, DatesUseTheFixedPatternWithHyphensInTheTime) {
  EXPECT_EQ(XmlDateTimeToStr(0.5), "1899-12-30T12-00-00");
  EXPECT_DOUBLE_EQ(XmlStrToDateTime("1899-12-30T12-00-00"), 0.5);
  const plat::TDateTime stamp = plat::EncodeDate(2026, 12, 12) + plat::EncodeTime(4, 5, 6, 0);
  EXPECT_EQ(XmlDateTimeToStr(stamp), "2026-12-12T04-05-06");
  EXPECT_NEAR(XmlStrToDateTime(XmlDateTimeToStr(stamp)), stamp, 1e-9);
  // The date part alone is midnight; a missing separator ends the fields.
  EXPECT_DOUBLE_EQ(XmlStrToDateTime("2024-02-29"), plat::EncodeDate(2024, 2, 29));
  EXPECT_DOUBLE_EQ(XmlStrToDateTime("2024-02-29 10-11-12"), plat::EncodeDate(2024, 2, 29));
  EXPECT_THROW(XmlStrToDateTime("2024-00-10"), plat::EConvertError);
  EXPECT_THROW(XmlStrToDateTime(""), plat::EConvertError);
  // The long year saturates while reading and still fails as a date.
  EXPECT_THROW(XmlStrToDateTime("99999999999-01-01"), plat::EConvertError);
}

TEST_F(ValueTextTest, Base64WritesGroupsAndLines) {
  EXPECT_EQ(BytesToBase64Text(nullptr, 0, 76), "");
  EXPECT_EQ(BytesToBase64Text("M", 1, 0), "TQ==");
  EXPECT_EQ(BytesToBase64Text("Ma", 2, 0), "TWE=");
  EXPECT_EQ(BytesToBase64Text("Man", 3, 0), "TWFu");
  // 57 bytes are 19 full groups, exactly 76 characters, so the text fits one line and gets no
  // break.
  const std::string bytes57(57, '\x5A');
  const std::string line = BytesToBase64Text(bytes57.data(), 57, 76);
  EXPECT_EQ(line.size(), 76u);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  const std::string wrapped = BytesToBase64Text(bytes57.data(), 57, 10);
  // The first break follows the tenth character, and decoding skips the breaks.
  EXPECT_EQ(wrapped.substr(10, 2), "\r\n");
  EXPECT_FALSE(wrapped.ends_with("\r\n"));
  EXPECT_EQ(Base64Decode(wrapped), bytes57);
}

TEST_F(ValueTextTest, Base64DecodesOnlyTheCharactersThatExist) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(Base64Decode(BytesToBase64Text(all.data(), 256, 0)), all);
  // Blanks, CR LF and tabs are skipped, so "TQ = =" reads as "TQ==".
  EXPECT_EQ(Base64Decode(" TW\r\nFu\tTQ = = "), "ManM");
  EXPECT_EQ(Base64Decode("TWE"), "");  // three characters or fewer give nothing
  // A text that is not a whole number of groups: the last group gives the
  // bytes its characters hold and nothing is read beyond it.
  EXPECT_EQ(Base64Decode("TWFuTQ"), "ManM");
  EXPECT_EQ(Base64Decode("TWFuTWE"), "ManMa");
  EXPECT_EQ(Base64Decode("TWFuT"), "Man");
  EXPECT_EQ(Base64Decode("TWFuTQ="), "ManM");
  // '!' counts as 0: T=19, 0, 0, u=46 pack into 0x4C002E.
  EXPECT_EQ(Base64Decode("T!!u"), std::string("\x4C\x00\x2E", 3));  // outside the alphabet counts as 0
}

TEST_F(ValueTextTest, RecognisesTheBinarySignature) {
  // Anything may follow the 14-byte signature; one byte short fails.
  EXPECT_TRUE(IsBinaryXmlText("< binary-xml >rest"));
  EXPECT_TRUE(IsBinaryXmlText("< binary-xml >"));
  EXPECT_FALSE(IsBinaryXmlText("< binary-xml "));
  EXPECT_FALSE(IsBinaryXmlText("<?xml version=\"1.0\"?>"));
}

}  // namespace
}  // namespace xml
