// Integer and float texts: exact 15-digit rounding, strict parsing and the
// round trip between them.
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// Default-constructed settings shared by the tests that need ','; tests that need '.' build their
// own FormatSettings and leave this one unchanged.
const FormatSettings kRussian{};  // ',' as the decimal separator

// These cases fix where the notation switches: a rounded value whose first digit lies between the
// 1E-5 and 1E14 places prints in fixed notation, and any other prints in E notation. Trailing
// zeros are dropped, and both zeros print "0". For example, 999999999999999.5 rounds at 15 digits
// to 1000000000000000, whose exponent of 15 moves it into E notation.
TEST(FloatToStr, GeneralFormatWithFifteenDigits) {
  struct Case {
    long double value;
    const char* text;
  } const cases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {0.1, "0,1"},
      {0.1L, "0,1"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {100, "100"},
      {12.5, "12,5"},
      {-0.001, "-0,001"},
      {0.5, "0,5"},
      {123456789012345.0L, "123456789012345"},
      {1e15L, "1E15"},
      {1234567890123456.0L, "1,23456789012346E15"},
      {999999999999999.5L, "1E15"},       // rounding carries into a new digit
      {1234567890123445.0L, "1,23456789012345E15"},  // an exact tie rounds away from zero
      {-1234567890123445.0L, "-1,23456789012345E15"},
      {1.5e20L, "1,5E20"},
      {1e23, "1E23"},
      {1e-5L, "0,00001"},
      {0.000012345L, "0,000012345"},
      {9.999999999999999999e-6L, "0,00001"},  // rounds up into fixed notation
      {1e-6L, "1E-6"},
      {1e-7L, "1E-7"},
      {-2.5e-10L, "-2,5E-10"},
      {1e300, "1E300"},
      {5e-324, "4,94065645841247E-324"},
      {LDBL_MAX, "1,18973149535723E4932"},
      {std::numeric_limits<long double>::denorm_min(), "3,64519953188247E-4951"},
      {0.1f, "0,100000001490116"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<long double>::infinity(), "INF"},
      {-std::numeric_limits<long double>::infinity(), "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value, kRussian), c.text) << c.text;
}

TEST(FloatToStr, UsesTheGivenDecimalSeparator) {
  FormatSettings fs;
  fs.decimalSeparator = '.';
  EXPECT_EQ(FloatToStr(12.5, fs), "12.5");
  EXPECT_EQ(FloatToStr(-2.5e-10L, fs), "-2.5E-10");
}

// Balances as the console keeps them: amounts added in 80 bits and shown as
// general float texts; typed amounts read back.
TEST(FloatToStr, ConsoleBalances) {
  struct Case {
    long double value;
    const char* text;
  } const cases[] = {
      {100.0L + 0.1L + 0.2L, "100,3"},
      {30.0L - 1.10L, "28,9"},
      {0.0L - 50, "-50"},
      {1234567.891L, "1234567,891"},
      {std::floor(100 * (30.0L - 1.10L) + 0.5L) / 100, "28,9"},  // rounded to cents
      {999999999.99L, "999999999,99"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value, kRussian), c.text) << c.text;
  // A trailing zero after the separator is accepted, so "28,90" reads back as exactly the literal
  // 28.9L.
  EXPECT_EQ(StrToFloat("28,90", kRussian), 28.9L);
  EXPECT_EQ(StrToFloat("-50", kRussian), -50.0L);
  // "100,3" reads back as exactly the literal 100.3L. The 80-bit sum it was printed from need not
  // equal that literal, so the sum is checked above only through its text.
  EXPECT_EQ(StrToFloat("100,3", kRussian) - 100.3L, 0.0L);
}

// FloatToDecimal first rounds to `significant` digits and then to `decimals` places, with ties
// going away from zero (0.125 gives "13"). The result has trailing zeros trimmed and the power of
// ten of its first digit as exponent. At 18 digits, 2.675 stays just below the tie and gives
// "267". At 15 digits it first becomes exactly 2.675 and then gives "268".
TEST(FloatToDecimal, RoundsToDigitsThenToDecimalPlaces) {
  struct Case {
    long double value;
    int significant, decimals;
    const char* digits;
    int exponent;
    bool negative;
  } const cases[] = {
      {1234.5L, 18, 2, "12345", 3, false},
      {-1234.5L, 18, 2, "12345", 3, true},
      {0.125L, 18, 2, "13", -1, false},       // half away from zero
      {2.675, 18, 2, "267", 0, false},        // the double is 2.67499999999999982...
      {2.675, 15, 2, "268", 0, false},        // ... which 15 digits round to 2.675
      {0.005, 18, 2, "1", -2, false},         // rounding reaches a place before the first digit
      {0.004, 18, 2, "", 0, false},
      {-0.004L, 18, 2, "", 0, true},
      {0.0005, 18, 2, "", 0, false},
      {0.999, 18, 2, "1", 0, false},
      {999.9999L, 18, 2, "1", 3, false},
      {123456.0L, 18, 0, "123456", 5, false},
      {123456.0L, 3, 2, "123", 5, false},
      {0.0L, 18, 2, "", 0, false},
      {1e20L, 18, 2, "1", 20, false},
  };
  for (const Case& c : cases) {
    const DecimalDigits d = FloatToDecimal(c.value, c.significant, c.decimals);
    EXPECT_EQ(d.digits, c.digits) << static_cast<double>(c.value);
    // An empty result has no first digit, so its exponent is not checked. The sign is still
    // checked, because -0.004 keeps negative even though it rounds to nothing.
    if (!d.digits.empty()) {
      EXPECT_EQ(d.exponent, c.exponent) << static_cast<double>(c.value);
    }
    EXPECT_EQ(d.negative, c.negative) << static_cast<double>(c.value);
  }
}

// These texts are accepted: surrounding spaces, a sign, a separator with digits on only one side,
// an 'e' or 'E' exponent with or without a sign, leading zeros, more than 19 digits, and underflow
// to 0.
TEST(StrToFloat, AcceptsTheRunTimeForms) {
  struct Case {
    const char* text;
    long double value;
  } const cases[] = {
      {"0", 0},          {"12,5", 12.5L},      {"  -0,001  ", -0.001L}, {"+1E3", 1000},
      {"1,5e-7", 1.5e-7L}, {",5", 0.5L},       {"5,", 5},               {"1E+2", 100},
      {"0,1", 0.1L},     {"007", 7},           {"1e-5000", 0},          {"123456789012345678901234567890", 123456789012345678901234567890.0L},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToFloat(c.text, kRussian), c.value) << c.text;
}

// These texts are rejected: '.' while ',' is the separator, a second separator, an exponent
// without digits or with two signs, inner spaces or tabs, INF/NAN, '$' and 0x prefixes, and an
// exponent past the long double range.
TEST(StrToFloat, RejectsEverythingElse) {
  const char* const cases[] = {
      "", " ", "-", "+", "1.5", "1,2,3", "1E", "E5", "1e+", "1 000", "abc", "1,5x",
      "INF", "NAN", "0x10", "$10", "--1", "1e+-5", "\t1", "1e5000", "1,5 e3",
  };
  for (const char* text : cases) {
    // Starting at 42 lets the next check prove that a failed parse leaves `out` untouched.
    long double out = 42;
    EXPECT_FALSE(TryStrToFloat(text, out, kRussian)) << text;
    EXPECT_EQ(out, 42) << text;
    EXPECT_THROW(StrToFloat(text, kRussian), EConvertError) << text;
  }
  try {
    StrToFloat("1.5", kRussian);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
  }
}

// With '.' as separator, "1,5" fails, so ',' is no fallback separator.
TEST(StrToFloat, PointIsTheSeparatorOnlyWhenTheSettingsSaySo) {
  FormatSettings fs;
  fs.decimalSeparator = '.';
  EXPECT_EQ(StrToFloat("1.5", fs), 1.5L);
  EXPECT_THROW(StrToFloat("1,5", fs), EConvertError);
}

// The text of a value read back gives the same text, and the value read
// back lies within half a unit of the fifteenth digit.
void ExpectRoundTrip(long double x) {
  // Printing the read-back value must reproduce the same text, which shows that parsing does not
  // shift the fifteenth digit.
  const std::string text = FloatToStr(x, kRussian);
  const long double back = StrToFloat(text, kRussian);
  EXPECT_EQ(FloatToStr(back, kRussian), text) << text;
  if (x != 0) {
    // Half a unit in the fifteenth digit is at most 5e-15 of the value, reached when the leading
    // digits are 1000...; the extra 0.0001e-15 allows for the parse's own rounding. Zero is
    // skipped because the ratio would divide by zero.
    EXPECT_LE(std::fabs((back - x) / x), 5.0001e-15L) << text;
  }
}

TEST(FloatRoundTrip, KnownValues) {
  const long double values[] = {
      0.1, 1.0 / 3, 2.0 / 3, 123.456, 1e-5, 9.87654321e-300, DBL_MAX, -DBL_MIN, 5e-324,
      12345678901234567890.0L, 100, 0.3, -0.07, 1e15, 999999999999999.0L, LDBL_MAX / 2,
  };
  for (long double v : values) ExpectRoundTrip(v);
}

// FloatToStr against the C library's correctly rounded digits, read back by
// both sides; exact ties are left out since the library rounds them to even.
TEST(FloatRoundTrip, RandomDoublesAgreeWithTheCLibrary) {
  std::mt19937_64 random(20240305);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    // Raw bit patterns cover every exponent, subnormals included; memcpy moves the bits without
    // breaking aliasing rules.
    const uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const long double x = d;
    ExpectRoundTrip(x);

    char wide[80];
    std::snprintf(wide, sizeof wide, "%.40Le", std::fabs(x));
    const std::string afterFifteen = std::string(wide).substr(16, 25);  // digit 16 on
    // wide[0] is the first digit and wide[1] the point, so index 16 holds digit sixteen. A tie at
    // the fifteenth digit reads "5" followed by 24 zeros.
    if (afterFifteen.find_first_not_of('0', 1) == std::string::npos && afterFifteen[0] == '5') {
      continue;
    }
    char reference[40];
    // "%.14Le" gives one digit before the point and 14 after, fifteen significant digits correctly
    // rounded by the library.
    std::snprintf(reference, sizeof reference, "%.14Le", x);
    FormatSettings point;
    point.decimalSeparator = '.';
    // Via StrToFloat rather than strtold, whose decimal point is the C locale's.
    ASSERT_EQ(StrToFloat(FloatToStr(x, kRussian), kRussian), StrToFloat(reference, point))
        << reference;
    ++compared;
  }
  // Few patterns are non-finite or ties, so this threshold shows the skips leave most samples
  // compared.
  EXPECT_GT(compared, 15000);
}

TEST(IntToStr, FullRange) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-1), "-1");
  EXPECT_EQ(IntToStr(1234567890), "1234567890");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
  EXPECT_EQ(UIntToStr(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(UIntToStr(0), "0");
}

// `digits` is only a minimum width: a wider value prints in full, and a zero or negative width
// adds no padding. A negative value prints as 8 hex digits when it fits 32 bits and as 16
// otherwise, so INT32_MIN - 1 needs all 16.
TEST(IntToHex, PadsAndShowsNegativesAsBitPatterns) {
  struct Case {
    int64_t value;
    int digits;
    const char* text;
  } const cases[] = {
      {255, 4, "00FF"},
      {0, 0, "0"},
      {0, 3, "000"},
      {0x1234ABCD, 2, "1234ABCD"},
      {1, 16, "0000000000000001"},
      {-1, 8, "FFFFFFFF"},
      {-1, 0, "FFFFFFFF"},
      {-1, 10, "00FFFFFFFF"},
      {INT32_MIN, 8, "80000000"},
      {int64_t{INT32_MIN} - 1, 1, "FFFFFFFF7FFFFFFF"},
      {INT64_MIN, 1, "8000000000000000"},
      {INT64_MAX, 1, "7FFFFFFFFFFFFFFF"},
      {0xABCDEF, -5, "ABCDEF"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntToHex(c.value, c.digits), c.text) << c.text;
}

// Both '$' and 0x/0X mark hexadecimal, a sign may precede '$', and leading spaces are allowed. Hex
// may fill all 32 bits and wrap negative ("$FFFFFFFF" is -1), while decimal text must stay within
// int32.
TEST(StrToInt, DecimalAndHexadecimalForms) {
  struct Case {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"0", 0},        {"  42", 42},    {"-42", -42},   {"+7", 7},
      {"007", 7},      {"$FF", 255},    {"0xff", 255},  {"0XFF", 255},
      {"-$10", -16},   {"$7fffffff", INT32_MAX},        {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},       {"$FFFFFFFF", -1}, {"$80000000", INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    int32_t out = 0;
    EXPECT_TRUE(TryStrToInt(c.text, out)) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

// Unlike StrToFloat, trailing spaces and tabs fail here. A sign after the hex prefix, more than 32
// hex bits and decimal text beyond int32 also fail.
TEST(StrToInt, RejectsMalformedAndOverflowingTexts) {
  const char* const cases[] = {
      "", " ", "-", "+", "$", "0x", "42 ", "4 2", "2147483648", "-2147483649", "$100000000",
      "12a", "1.0", "1,0", "1e3", "--1", "0x-1", "\t1", "x10", "$-1", "99999999999999999999",
  };
  for (const char* text : cases) {
    int32_t out = 5;
    EXPECT_FALSE(TryStrToInt(text, out)) << text;
    EXPECT_EQ(out, 5) << text;
    EXPECT_THROW(StrToInt(text), EConvertError) << text;
  }
  try {
    StrToInt(" abc");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "EConvertError");
    EXPECT_EQ(e.Message(), "' abc' is not a valid integer value");
  }
}

// In 64 bits "$FFFFFFFF" is the positive 4294967295, and only all 64 bits set wrap to -1. The
// rejected texts step one past each end, add a seventeenth hex digit, or exceed uint64.
TEST(StrToInt64, FullRangeAndOverflow) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("$FFFFFFFF"), 0xFFFFFFFFLL);
  EXPECT_EQ(StrToInt64("0x8000000000000000"), INT64_MIN);
  EXPECT_EQ(StrToInt64(" -2147483649"), -2147483649LL);
  const char* const bad[] = {"9223372036854775808", "-9223372036854775809", "$10000000000000000",
                             "18446744073709551616", ""};
  for (const char* text : bad) EXPECT_THROW(StrToInt64(text), EConvertError) << text;
}

}  // namespace
}  // namespace plat
