// Variant: type codes, conversions between them, their errors and equality.
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Conversions read the global settings; pin them to the Russian defaults.
class VariantTest : public ::testing::Test {
 protected:
  // Each test starts from default settings, so the ',' cases hold even after a test such as
  // ToFloat switches the separator.
  void SetUp() override { GlobalFormatSettings() = FormatSettings{}; }
  FormatSettingsGuard guard_;
};

// The amount goes through Currency::FromDouble, so it is scaled and rounded half away from zero
// before wrapping.
Variant Cur(long double amount) { return Variant::FromCurrency(Currency::FromDouble(amount)); }

// Only EVariantError is caught, so another exception type escapes and fails the test. A missing
// exception records a failure without stopping the test.
template <typename F>
void ExpectConvertError(F&& convert, const std::string& message) {
  try {
    convert();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// Builds the expected text in the form ThrowCannotConvert produces, with the type names as
// VarTypeName gives them.
std::string Cannot(const char* from, const char* to) {
  return std::string("Could not convert variant of type (") + from + ") into type (" + to + ")";
}

// Each factory is checked against its code and the code's name; the two string codes share the
// name "String".
TEST_F(VariantTest, TypeCodesAndNames) {
  struct Case {
    Variant v;
    uint16_t type;
    const char* name;
  } const cases[] = {
      {Variant(), varEmpty, "Empty"},
      {Variant::Null(), varNull, "Null"},
      {Variant::FromSmallint(1), varSmallint, "Smallint"},
      {Variant::FromInteger(1), varInteger, "Integer"},
      {Variant::FromSingle(1), varSingle, "Single"},
      {Variant::FromDouble(1), varDouble, "Double"},
      {Cur(1), varCurrency, "Currency"},
      {Variant::FromDate(1), varDate, "Date"},
      {Variant::FromOleStr(u"x"), varOleStr, "OleStr"},
      {Variant::FromBoolean(true), varBoolean, "Boolean"},
      {Variant::FromShortInt(1), varShortInt, "ShortInt"},
      {Variant::FromByte(1), varByte, "Byte"},
      {Variant::FromWord(1), varWord, "Word"},
      {Variant::FromLongWord(1), varLongWord, "LongWord"},
      {Variant::FromInt64(1), varInt64, "Int64"},
      {Variant::FromAnsi("x"), varString, "String"},
      {Variant::FromUString(u"x"), varUString, "String"},
      {Variant::FromBytes({1}), varByteArray, "Array Byte"},
      {Variant::FromArray({Variant()}), varVariantArray, "Array Variant"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.Type(), c.type) << c.name;
    EXPECT_STREQ(VarTypeName(c.type), c.name);
  }
  // These pin the codes outside the OLE range: 256 and 0x0102 for the strings, and the varArray
  // bit combined with the element code for arrays.
  EXPECT_EQ(varString, 256);
  EXPECT_EQ(varUString, 0x0102);
  EXPECT_EQ(varByteArray, 0x2011);
  EXPECT_EQ(varVariantArray, 0x200C);
  EXPECT_STREQ(VarTypeName(varVariant), "Variant");
}

// Booleans, dates and currency count as numeric. Both array kinds count as arrays and neither as
// numeric, and Null is no string.
TEST_F(VariantTest, KindsOfValue) {
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
  EXPECT_TRUE(Variant::FromBoolean(false).IsNumeric());
  EXPECT_TRUE(Variant::FromDate(0).IsNumeric());
  EXPECT_TRUE(Cur(0).IsNumeric());
  EXPECT_FALSE(Variant::FromAnsi("1").IsNumeric());
  EXPECT_FALSE(Variant::FromBytes({}).IsNumeric());
  EXPECT_FALSE(Variant::FromArray({}).IsNumeric());
  EXPECT_TRUE(Variant::FromArray({}).IsArray());
  EXPECT_TRUE(Variant::FromBytes({}).IsArray());
  EXPECT_FALSE(Variant::FromInteger(0).IsArray());
  EXPECT_TRUE(Variant::FromOleStr(u"").IsString());
  EXPECT_TRUE(Variant::FromUString(u"").IsString());
  EXPECT_FALSE(Variant::Null().IsString());
  Variant v = Variant::FromInteger(3);
  v.Clear();
  EXPECT_TRUE(v.IsEmpty());
}

// A Boolean reads as 0 or -1, LongWord's maximum stays positive in int64 storage, and a Single
// reads as its exact double widening. Every accessor refuses any other code, even Double to
// Integer.
TEST_F(VariantTest, RawAccessNeedsTheMatchingType) {
  EXPECT_EQ(Variant::FromBoolean(true).AsRawInteger(), -1);
  EXPECT_EQ(Variant::FromBoolean(false).AsRawInteger(), 0);
  EXPECT_EQ(Variant::FromLongWord(4294967295u).AsRawInteger(), 4294967295LL);
  EXPECT_EQ(Variant::FromSingle(0.1f).AsRawFloat(), static_cast<double>(0.1f));
  EXPECT_EQ(Cur(1.5).AsRawCurrency().scaled, 15000);
  EXPECT_EQ(Variant::FromOleStr(u"ab").AsRawWide(), u"ab");
  EXPECT_EQ(Variant::FromBytes({1, 2}).AsRawBytes(), (std::vector<uint8_t>{1, 2}));
  EXPECT_THROW(Variant::FromDouble(1).AsRawInteger(), EVariantError);
  EXPECT_THROW(Variant::FromInteger(1).AsRawFloat(), EVariantError);
  EXPECT_THROW(Variant::FromUString(u"x").AsRawAnsi(), EVariantError);
  EXPECT_THROW(Variant::FromAnsi("x").AsRawWide(), EVariantError);
  EXPECT_THROW(Variant().AsRawBytes(), EVariantError);
  EXPECT_THROW(Variant::FromDouble(1).AsRawCurrency(), EVariantError);
}

// Conversions follow the default ',' settings. A whole day number prints the date alone and a half
// day adds 12:00:00, and text outside the code page comes out as '?'.
TEST_F(VariantTest, ToAnsiOfEveryType) {
  struct Case {
    Variant v;
    std::string text;
  } const cases[] = {
      {Variant(), ""},
      {Variant::Null(), ""},
      {Variant::FromSmallint(-5), "-5"},
      {Variant::FromInteger(INT32_MIN), "-2147483648"},
      {Variant::FromShortInt(-128), "-128"},
      {Variant::FromByte(255), "255"},
      {Variant::FromWord(65535), "65535"},
      {Variant::FromLongWord(4294967295u), "4294967295"},
      {Variant::FromInt64(INT64_MIN), "-9223372036854775808"},
      {Variant::FromDouble(12.5), "12,5"},
      {Variant::FromDouble(1e20), "1E20"},
      {Variant::FromSingle(0.1f), "0,100000001490116"},
      {Cur(1.5), "1,5"},
      {Cur(-0.0001), "-0,0001"},
      {Variant::FromDate(45356), "05.03.2024"},
      {Variant::FromDate(45356.5), "05.03.2024 12:00:00"},
      {Variant::FromBoolean(true), "True"},
      {Variant::FromBoolean(false), "False"},
      {Variant::FromOleStr(u"Ёж"), Ansi(u8"Ёж")},
      {Variant::FromUString(u"a\u4E2D"), "a?"},
      {Variant::FromAnsi("abc"), "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.ToAnsi(), c.text) << VarTypeName(c.v.Type());
  // ANSI text widens back to the same UTF-16 text, and an Integer widens through its ANSI text.
  EXPECT_EQ(Variant::FromAnsi(Ansi(u8"Ёж")).ToWide(), u"Ёж");
  EXPECT_EQ(Variant::FromInteger(7).ToWide(), u"7");
  // Byte arrays have no text, and the ToAnsi error names String as target.
  ExpectConvertError([] { Variant::FromBytes({1}).ToAnsi(); }, Cannot("Array Byte", "String"));
  EXPECT_THROW(Variant::FromBytes({1}).ToWide(), EVariantError);
}

// Numbers are true when nonzero, and Currency when any unit is set. Text matches True/False in any
// case and is otherwise read as a number.
TEST_F(VariantTest, ToBool) {
  struct Case {
    Variant v;
    bool value;
  } const cases[] = {
      {Variant(), false},
      {Variant::FromInteger(0), false},
      {Variant::FromInteger(2), true},
      {Variant::FromDouble(0.0), false},
      {Variant::FromDouble(0.5), true},
      {Cur(0), false},
      {Cur(0.0001), true},
      {Variant::FromBoolean(true), true},
      {Variant::FromAnsi("true"), true},
      {Variant::FromAnsi("TRUE"), true},
      {Variant::FromOleStr(u"False"), false},
      {Variant::FromAnsi("0"), false},
      {Variant::FromAnsi("1"), true},
      {Variant::FromAnsi("0,0"), false},
      {Variant::FromAnsi("-1,5"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.ToBool(), c.value) << c.v.ToAnsi();
  // Any word other than True/False fails, and so does an empty text. Null, unlike Empty, raises.
  ExpectConvertError([] { Variant::FromAnsi("yes").ToBool(); }, Cannot("String", "Boolean"));
  ExpectConvertError([] { Variant::FromAnsi("").ToBool(); }, Cannot("String", "Boolean"));
  ExpectConvertError([] { Variant::Null().ToBool(); }, Cannot("Null", "Boolean"));
  ExpectConvertError([] { Variant::FromBytes({}).ToBool(); }, Cannot("Array Byte", "Boolean"));
}

// Floats, day numbers, currency and float texts all round half to even: 2.5 gives 2, 3.5 gives 4,
// and -2.5 gives -2. Currency 1.5001 is 15001 units, above the tie, so it gives 2. Integer texts,
// '$' hex included, parse directly.
TEST_F(VariantTest, ToIntegerRoundsHalfToEven) {
  struct Case {
    Variant v;
    int64_t value;
  } const cases[] = {
      {Variant(), 0},
      {Variant::FromDouble(2.5), 2},
      {Variant::FromDouble(3.5), 4},
      {Variant::FromDouble(-2.5), -2},
      {Variant::FromDouble(-3.5), -4},
      {Variant::FromDouble(2.4999), 2},
      {Variant::FromSingle(2.5f), 2},
      {Variant::FromDate(45356.75), 45357},
      {Cur(2.5), 2},
      {Cur(3.5), 4},
      {Cur(-2.5), -2},
      {Cur(1.5001), 2},
      {Cur(-1.4999), -1},
      {Variant::FromBoolean(true), -1},
      {Variant::FromAnsi("$10"), 16},
      {Variant::FromAnsi(" 42"), 42},
      {Variant::FromAnsi("2,5"), 2},
      {Variant::FromAnsi("3,5"), 4},
      {Variant::FromOleStr(u"1E3"), 1000},
      {Variant::FromAnsi("-2147483648"), INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.ToInt64(), c.value) << c.v.ToAnsi();
    // Every row fits int32, so ToInt32 must give the same value as ToInt64.
    EXPECT_EQ(c.v.ToInt32(), c.value) << c.v.ToAnsi();
  }
  EXPECT_EQ(Variant::FromLongWord(4294967295u).ToInt64(), 4294967295LL);
  EXPECT_EQ(Variant::FromAnsi("9223372036854775807").ToInt64(), INT64_MAX);
}

TEST_F(VariantTest, ToIntegerOverflowAndGarbageRaise) {
  // LongWord's maximum fits int64 but not int32, and 2147483647.5 rounds to even at 2147483648.
  // The values 1e19 and "1E30" exceed 2^63, and NaN has no integer value.
  ExpectConvertError([] { Variant::FromLongWord(4294967295u).ToInt32(); },
                     Cannot("LongWord", "Integer"));
  ExpectConvertError([] { Variant::FromDouble(2147483647.5).ToInt32(); }, Cannot("Double", "Integer"));
  ExpectConvertError([] { Variant::FromAnsi("2147483648").ToInt32(); }, Cannot("String", "Integer"));
  ExpectConvertError([] { Variant::FromAnsi("abc").ToInt32(); }, Cannot("String", "Integer"));
  ExpectConvertError([] { Variant::FromDouble(1e19).ToInt64(); }, Cannot("Double", "Int64"));
  ExpectConvertError([] { Variant::FromDouble(std::nan("")).ToInt64(); }, Cannot("Double", "Int64"));
  ExpectConvertError([] { Variant::FromAnsi("1E30").ToInt64(); }, Cannot("String", "Int64"));
  ExpectConvertError([] { Variant::Null().ToInt64(); }, Cannot("Null", "Int64"));
  ExpectConvertError([] { Variant::FromBytes({1}).ToInt32(); }, Cannot("Array Byte", "Integer"));
}

// Booleans read as -1, currency units are divided by 10000, spaces around texts are trimmed, and
// the separator follows the global settings.
TEST_F(VariantTest, ToFloat) {
  EXPECT_EQ(Variant().ToFloat(), 0);
  EXPECT_EQ(Variant::FromInteger(7).ToFloat(), 7);
  EXPECT_EQ(Variant::FromBoolean(true).ToFloat(), -1);
  EXPECT_EQ(Variant::FromDouble(0.1).ToFloat(), static_cast<long double>(0.1));
  EXPECT_EQ(Cur(1.2345).ToFloat(), 12345 / 10000.0L);
  EXPECT_EQ(Variant::FromDate(1.5).ToFloat(), 1.5);
  EXPECT_EQ(Variant::FromAnsi("12,5").ToFloat(), 12.5);
  EXPECT_EQ(Variant::FromUString(u" -1E-3 ").ToFloat(), -1e-3L);
  ExpectConvertError([] { Variant::FromAnsi("1.5").ToFloat(); }, Cannot("String", "Double"));
  ExpectConvertError([] { Variant::Null().ToFloat(); }, Cannot("Null", "Double"));
  // A change to the global settings affects later conversions in the same test; SetUp resets it
  // for the next test.
  GlobalFormatSettings().decimalSeparator = '.';
  EXPECT_EQ(Variant::FromAnsi("1.5").ToFloat(), 1.5);
}

// Date texts may carry a time with or without seconds and may use single-digit day and month. A
// plain number text is the fallback, and an impossible day fails both readings.
TEST_F(VariantTest, ToDateTime) {
  const TDateTime march5 = EncodeDate(2024, 3, 5);
  EXPECT_EQ(Variant().ToDateTime(), 0);
  EXPECT_EQ(Variant::FromDouble(1.5).ToDateTime(), 1.5);
  EXPECT_EQ(Variant::FromInteger(2).ToDateTime(), 2);
  EXPECT_EQ(Variant::FromDate(-1.25).ToDateTime(), -1.25);
  EXPECT_EQ(Variant::FromAnsi("05.03.2024").ToDateTime(), march5);
  EXPECT_EQ(Variant::FromAnsi("05.03.2024 07:08").ToDateTime(), march5 + EncodeTime(7, 8, 0, 0));
  EXPECT_EQ(Variant::FromOleStr(u"5.3.2024 7:08:09").ToDateTime(), march5 + EncodeTime(7, 8, 9, 0));
  EXPECT_EQ(Variant::FromAnsi("45356,5").ToDateTime(), 45356.5);
  ExpectConvertError([] { Variant::FromAnsi("31.02.2024").ToDateTime(); }, Cannot("String", "Date"));
  ExpectConvertError([] { Variant::Null().ToDateTime(); }, Cannot("Null", "Date"));
}

// Traces: 0.12345 scales to 1234.5 and becomes 1235, and -0.12345 becomes -1235. The large amount
// scales to 9223372036854770000, still below 2^63, while 1e30 overflows and NaN has no value.
TEST_F(VariantTest, CurrencyRoundsHalfAwayFromZero) {
  struct Case {
    long double amount;
    int64_t scaled;
  } const cases[] = {
      {0, 0},          {1.5, 15000},      {-1.5, -15000},   {0.12345, 1235},
      {-0.12345, -1235}, {0.99995, 10000}, {1.00005, 10001}, {2.00005, 20000},  // below the tie
      {0.00015, 1},    {0.00004, 0},      {-0.00015, -1},   {922337203685477.0L, 9223372036854770000},
  };
  for (const Case& c : cases) EXPECT_EQ(Currency::FromDouble(c.amount).scaled, c.scaled) << c.scaled;
  EXPECT_THROW(Currency::FromDouble(1e30), EVariantError);
  EXPECT_THROW(Currency::FromDouble(std::numeric_limits<long double>::quiet_NaN()), EVariantError);
  EXPECT_EQ(Currency::FromDouble(2.5).ToDouble(), 2.5L);
}

// The texts "1" and "1,0" stay texts and differ, while Byte 255 equals Smallint 255 across codes.
// INT64_MAX and INT64_MAX - 1 differ because integers compare exactly. An empty byte array differs
// from Empty.
TEST_F(VariantTest, EqualityRules) {
  const std::vector<uint8_t> bytes12{1, 2};
  struct Case {
    Variant a, b;
    bool equal;
  } const cases[] = {
      {Variant(), Variant(), true},
      {Variant(), Variant::FromAnsi(""), true},
      {Variant(), Variant::FromOleStr(u""), true},
      {Variant(), Variant::FromInteger(0), true},
      {Variant(), Variant::FromDouble(0), true},
      {Variant(), Variant::FromBoolean(false), true},
      {Variant(), Variant::FromInteger(1), false},
      {Variant(), Variant::FromAnsi("a"), false},
      {Variant(), Variant::Null(), false},
      {Variant::Null(), Variant::Null(), true},
      {Variant::Null(), Variant::FromInteger(0), false},
      {Variant::Null(), Variant::FromAnsi(""), false},
      {Variant::FromAnsi("abc"), Variant::FromAnsi("abc"), true},
      {Variant::FromAnsi("abc"), Variant::FromAnsi("ABC"), false},
      {Variant::FromAnsi(Ansi(u8"Ёж")), Variant::FromOleStr(u"Ёж"), true},
      {Variant::FromUString(u"x"), Variant::FromOleStr(u"x"), true},
      {Variant::FromAnsi("1"), Variant::FromAnsi("1,0"), false},  // texts stay texts
      {Variant::FromInteger(1), Variant::FromDouble(1.0), true},
      {Variant::FromInteger(1), Variant::FromInt64(1), true},
      {Variant::FromByte(255), Variant::FromSmallint(255), true},
      {Variant::FromInt64(INT64_MAX), Variant::FromInt64(INT64_MAX - 1), false},
      {Cur(0.1), Variant::FromDouble(0.1), true},
      {Cur(2), Variant::FromInteger(2), true},
      {Cur(1.5), Variant::FromInteger(1), false},
      {Variant::FromSingle(0.1f), Variant::FromDouble(0.1), false},
      {Variant::FromBoolean(true), Variant::FromInteger(-1), true},
      {Variant::FromAnsi("12"), Variant::FromInteger(12), true},
      {Variant::FromAnsi("12,5"), Variant::FromDouble(12.5), true},
      {Variant::FromAnsi("0,1"), Cur(0.1), true},
      {Variant::FromAnsi("$10"), Variant::FromInteger(16), true},
      {Variant::FromAnsi("13"), Variant::FromInteger(12), false},
      {Variant::FromAnsi("True"), Variant::FromBoolean(true), true},
      {Variant::FromAnsi("0"), Variant::FromBoolean(false), true},
      {Variant::FromAnsi("05.03.2024"), Variant::FromDate(45356), true},
      {Variant::FromBytes(bytes12), Variant::FromBytes(bytes12), true},
      {Variant::FromBytes({1}), Variant::FromBytes({2}), false},
      {Variant::FromBytes({}), Variant(), false},
  };
  for (const Case& c : cases) {
    // Both orders are checked, because Equals itself picks which side is the text or the Empty
    // value.
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << VarTypeName(c.a.Type()) << " " << VarTypeName(c.b.Type());
    EXPECT_EQ(c.b.Equals(c.a), c.equal) << VarTypeName(c.b.Type()) << " " << VarTypeName(c.a.Type());
  }
}

// A low bound of -1 with two items gives a high bound of 0. Nested arrays keep their own bounds,
// and -2 and 1 lie outside.
TEST_F(VariantTest, VariantArraysKeepTheirLowBound) {
  const Variant rows = Variant::FromArray(
      {Variant::FromArray({Variant::FromAnsi("a"), Variant::FromOleStr(u"{1}")}), Variant::Null()}, -1);
  EXPECT_EQ(rows.ArrayLowBound(), -1);
  EXPECT_EQ(rows.ArrayHighBound(), 0);
  EXPECT_EQ(rows.AsRawArray().size(), 2u);
  EXPECT_EQ(rows.ArrayItem(-1).ArrayItem(1).ToAnsi(), "{1}");
  EXPECT_TRUE(rows.ArrayItem(0).IsNull());
  EXPECT_THROW(rows.ArrayItem(-2), EVariantError);
  EXPECT_THROW(rows.ArrayItem(1), EVariantError);

  // An empty array's high bound is one below its low bound, so no index is valid.
  const Variant none = Variant::FromArray({}, 5);
  EXPECT_EQ(none.ArrayLowBound(), 5);
  EXPECT_EQ(none.ArrayHighBound(), 4);
  EXPECT_THROW(none.ArrayItem(5), EVariantError);
  EXPECT_EQ(Variant::FromArray({}).ArrayHighBound(), -1);

  // A byte array has bounds from 0, but ArrayItem refuses it; non-arrays raise for their bounds.
  const Variant bytes = Variant::FromBytes({0, 5, 8});
  EXPECT_EQ(bytes.ArrayLowBound(), 0);
  EXPECT_EQ(bytes.ArrayHighBound(), 2);
  EXPECT_THROW(bytes.ArrayItem(0), EVariantError);
  EXPECT_THROW(Variant::FromInteger(1).AsRawArray(), EVariantError);
  EXPECT_THROW(Variant::FromAnsi("x").ArrayHighBound(), EVariantError);
  EXPECT_THROW(Variant().ArrayLowBound(), EVariantError);
}

// One item at INT32_MAX ends at INT32_MAX, and a second would end at 2^31, which FromArray
// refuses; at INT32_MIN two items fit.
TEST_F(VariantTest, ArrayWhoseHighBoundIsNoIndexIsRefused) {
  EXPECT_NO_THROW(Variant::FromArray({Variant()}, INT32_MAX));
  EXPECT_THROW(Variant::FromArray({Variant(), Variant()}, INT32_MAX), EVariantError);
  EXPECT_EQ(Variant::FromArray({Variant(), Variant()}, INT32_MIN).ArrayHighBound(), INT32_MIN + 1);
}

// The target name in each error follows the method: OleStr for ToWide and Integer for ToInt32.
TEST_F(VariantTest, VariantArraysConvertToNothing) {
  const Variant array = Variant::FromArray({Variant::FromInteger(1)});
  ExpectConvertError([&] { array.ToAnsi(); }, Cannot("Array Variant", "String"));
  ExpectConvertError([&] { array.ToWide(); }, Cannot("Array Variant", "OleStr"));
  ExpectConvertError([&] { array.ToBool(); }, Cannot("Array Variant", "Boolean"));
  ExpectConvertError([&] { array.ToInt32(); }, Cannot("Array Variant", "Integer"));
  ExpectConvertError([&] { array.ToInt64(); }, Cannot("Array Variant", "Int64"));
  ExpectConvertError([&] { array.ToFloat(); }, Cannot("Array Variant", "Double"));
  ExpectConvertError([&] { array.ToDateTime(); }, Cannot("Array Variant", "Date"));
  ExpectConvertError([&] { array.AsRawBytes(); }, Cannot("Array Variant", "Array Byte"));
}

// Items follow the scalar rules, so text "1" equals Integer 1 inside an array. Arrays need the
// same length and low bound, nest recursively, and never equal a scalar or a byte array.
TEST_F(VariantTest, VariantArraysCompareItemByItem) {
  const auto Arr = [](std::vector<Variant> items, int32_t low = 0) { return Variant::FromArray(std::move(items), low); };
  const Variant one = Variant::FromInteger(1);
  const Variant row = Arr({Variant::FromAnsi("x"), one});
  struct Case {
    Variant a, b;
    bool equal;
  } const cases[] = {
      {Arr({}), Arr({}), true},
      {row, Arr({Variant::FromOleStr(u"x"), Variant::FromDouble(1)}), true},  // items by the rules above
      {row, Arr({Variant::FromAnsi("x"), Variant::FromAnsi("1")}), true},
      {row, Arr({Variant::FromAnsi("X"), one}), false},
      {row, Arr({Variant::FromAnsi("x")}), false},
      {row, Arr({Variant::FromAnsi("x"), one}, 1), false},
      {Arr({row, Variant::Null()}), Arr({Arr({Variant::FromAnsi("x"), one}), Variant::Null()}), true},
      {Arr({row}), Arr({Arr({Variant::FromAnsi("x"), Variant::FromInteger(2)})}), false},
      {Arr({}), Variant(), false},
      {Arr({}), Variant::Null(), false},
      {Arr({one}), one, false},
      {Arr({Variant::FromByte(1)}), Variant::FromBytes({1}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Equals(c.b), c.equal) << VarTypeName(c.a.Type()) << " " << VarTypeName(c.b.Type());
    EXPECT_EQ(c.b.Equals(c.a), c.equal) << VarTypeName(c.b.Type()) << " " << VarTypeName(c.a.Type());
  }
  // An item comparison that raises makes the whole array comparison raise.
  EXPECT_THROW(Arr({Variant::FromAnsi("abc")}).Equals(Arr({one})), EVariantError);
}

// The error names the text's own code, String or OleStr. "1.5" is no number under the ','
// separator, and "maybe" fails as a Boolean.
TEST_F(VariantTest, ComparingANonNumberTextWithANumberRaises) {
  ExpectConvertError([] { Variant::FromAnsi("abc").Equals(Variant::FromInteger(1)); },
                     Cannot("String", "Double"));
  ExpectConvertError([] { Variant::FromDouble(1).Equals(Variant::FromOleStr(u"1.5")); },
                     Cannot("OleStr", "Double"));
  EXPECT_THROW(Variant::FromAnsi("maybe").Equals(Variant::FromBoolean(true)), EVariantError);
}

}  // namespace
}  // namespace plat
