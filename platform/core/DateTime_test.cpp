// Encoding and decoding of TDateTime, and its texts in the run time's
// format letters.
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Default settings, used as the reference locale throughout.
const FormatSettings kRussian{};  // dd.mm.yyyy hh:nn:ss

// Builds the fields in order; the time defaults to midnight.
DateTimeParts Parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  DateTimeParts p;
  p.year = y;
  p.month = mo;
  p.day = d;
  p.hour = h;
  p.minute = mi;
  p.second = s;
  p.millisecond = ms;
  return p;
}

// Each field is compared separately, so a failure names the field that differs, tagged with
// `what`.
void ExpectParts(const DateTimeParts& got, const DateTimeParts& want, const char* what) {
  EXPECT_EQ(got.year, want.year) << what;
  EXPECT_EQ(got.month, want.month) << what;
  EXPECT_EQ(got.day, want.day) << what;
  EXPECT_EQ(got.hour, want.hour) << what;
  EXPECT_EQ(got.minute, want.minute) << what;
  EXPECT_EQ(got.second, want.second) << what;
  EXPECT_EQ(got.millisecond, want.millisecond) << what;
}

// Values count days from 1899-12-30. 2024-02-29 and 2024-03-05 are 5 apart because 2024 is a leap
// year. 1600-02-29 checks the 400-year rule, and the last two rows are the calendar's bounds.
TEST(EncodeDate, CountsDaysFromTheEpoch) {
  struct Case {
    int y, m, d;
    double value;
  } const cases[] = {
      {1899, 12, 30, 0},      {1899, 12, 31, 1},    {1899, 12, 29, -1},   {1900, 1, 1, 2},
      {1970, 1, 1, 25569},    {2000, 1, 1, 36526},  {2024, 2, 29, 45351}, {2024, 3, 5, 45356},
      {1600, 2, 29, -109512}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
}

// 1900-02-29 fails the century rule; 2000-02-30 fails even though 2000 is a leap year; years 0,
// 10000 and -5 lie outside 1..9999.
TEST(EncodeDate, RejectsImpossibleDates) {
  struct Case {
    int y, m, d;
  } const cases[] = {
      {2023, 2, 29}, {1900, 2, 29}, {2000, 2, 30}, {0, 1, 1},    {10000, 1, 1},
      {2024, 0, 1},  {2024, 13, 1}, {2024, 4, 31}, {2024, 1, 0}, {2024, 1, 32}, {-5, 1, 1},
  };
  for (const Case& c : cases) {
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
}

TEST(EncodeTime, FractionOfADayAndItsLimits) {
  // Exact equality is fine here because 0.5 and 0.25 are exact binary fractions.
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0);
  EXPECT_LT(EncodeTime(23, 59, 59, 999), 1.0);
  const int bad[][4] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, -1, 0, 0},
                        {0, 0, 60, 0}, {0, 0, 0, 1000}, {0, 0, 0, -1}};
  for (const auto& t : bad) {
    try {
      EncodeTime(t[0], t[1], t[2], t[3]);
      ADD_FAILURE() << t[0] << ":" << t[1] << ":" << t[2] << "." << t[3] << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
  }
}

TEST(EncodeDateTime, TimeCountsForwardEvenBeforeTheEpoch) {
  // For a date before the epoch the time is subtracted: day -1 plus six hours is -1.25.
  EXPECT_EQ(EncodeDateTime(Parts(1899, 12, 29, 6)), -1.25);
  EXPECT_EQ(EncodeDateTime(Parts(1899, 12, 30, 12)), 0.5);
  EXPECT_EQ(EncodeDateTime(Parts(2000, 1, 1, 18)), 36526.75);
  TDateTime out = 7;
  EXPECT_FALSE(TryEncodeDateTime(Parts(2023, 2, 29), out));
  EXPECT_FALSE(TryEncodeDateTime(Parts(2024, 2, 29, 24), out));
  // A failed TryEncodeDateTime leaves out untouched.
  EXPECT_EQ(out, 7);
  EXPECT_THROW(EncodeDateTime(Parts(2024, 2, 29, 0, 61)), EConvertError);
}

TEST(DecodeDateTime, SplitsDayAndTimeOfDay) {
  ExpectParts(DecodeDateTime(0.5), Parts(1899, 12, 30, 12), "0.5");
  ExpectParts(DecodeDateTime(-1.25), Parts(1899, 12, 29, 6), "-1.25");
  ExpectParts(DecodeDateTime(36526.75), Parts(2000, 1, 1, 18), "36526.75");
  ExpectParts(DecodeDateTime(45351), Parts(2024, 2, 29), "leap day");
  ExpectParts(DecodeDateTime(-693593), Parts(1, 1, 1), "first day");
}

TEST(DecodeDateTime, RoundsToTheNearestMillisecondWithoutReaching24) {
  const double day = EncodeDate(2024, 2, 29);
  // ms is one millisecond as a fraction of a day. 1234.4 rounds down and 1234.6 rounds up; a value
  // just short of a full day moves to the next midnight, toward zero for negative values; on the
  // last day the time is clamped instead.
  const double ms = 1.0 / 86400000;
  ExpectParts(DecodeDateTime(day + 1234.4 * ms), Parts(2024, 2, 29, 0, 0, 1, 234), "down");
  ExpectParts(DecodeDateTime(day + 1234.6 * ms), Parts(2024, 2, 29, 0, 0, 1, 235), "up");
  ExpectParts(DecodeDateTime(day + (86400000 - 0.3) * ms), Parts(2024, 3, 1), "next day");
  ExpectParts(DecodeDateTime(-1 - (86400000 - 0.3) * ms), Parts(1899, 12, 30), "next day, negative");
  ExpectParts(DecodeDateTime(2958465 + (86400000 - 0.3) * ms), Parts(9999, 12, 31, 23, 59, 59, 999),
              "last day");
}

TEST(DecodeDateTime, RejectsValuesOutsideTheCalendar) {
  const double bad[] = {2958466.0, -693594.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  // 1e300, NaN and infinity are rejected along with the days just outside the bounds.
  for (double v : bad) EXPECT_THROW(DecodeDateTime(v), EConvertError) << v;
}

TEST(DateTimeRoundTrip, EveryStretchOfTheCalendar) {
  // A fixed seed keeps the random cases reproducible.
  std::mt19937 random(1899);
  // Stepping by 97 visits every part of the calendar without checking each day.
  for (int day = -693593; day <= 2958465; day += 97) {
    const DateTimeParts p = DecodeDateTime(day);
    EXPECT_EQ(EncodeDate(p.year, p.month, p.day), day);
  }
  for (int i = 0; i < 20000; ++i) {
    const int year = 1 + static_cast<int>(random() % 9999);
    const int month = 1 + static_cast<int>(random() % 12);
    // Non-leap month lengths mean 29 February is never generated, so every drawn date is valid.
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int day = 1 + static_cast<int>(random() % days[month - 1]);
    const DateTimeParts p = Parts(year, month, day, static_cast<int>(random() % 24),
                                  static_cast<int>(random() % 60), static_cast<int>(random() % 60),
                                  static_cast<int>(random() % 1000));
    ExpectParts(DecodeDateTime(EncodeDateTime(p)), p, "random");
    // Stops at the first failure, so that a broken encoding does not report thousands of cases.
    if (HasFailure()) break;
  }
}

TEST(DateTimeToStr, ShortDateAndLongTimeWithoutMidnight) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {0, "30.12.1899"},
      {0.5, "30.12.1899 12:00:00"},
      {-1.25, "29.12.1899 06:00:00"},
      {45356 + (7 * 3600 + 8 * 60 + 9) / 86400.0, "05.03.2024 07:08:09"},
      {45356, "05.03.2024"},
      {45356 + 1.0 / 86400000, "05.03.2024 00:00:00"},
      {-693593, "01.01.0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeToStr(c.value, kRussian), c.text) << c.text;
}

TEST(FormatDateTime, FormatLetters) {
  FormatSettings fs;
  // Non-default separators show that "/" and ":" in a format are replaced by the settings'
  // characters.
  fs.dateSeparator = '-';
  fs.timeSeparator = '.';
  const double morning = EncodeDateTime(Parts(2024, 3, 5, 7, 8, 9, 10));
  const double evening = EncodeDateTime(Parts(2024, 3, 5, 19, 5));
  const double midnight = EncodeDate(2024, 3, 5);
  struct Case {
    const char* format;
    double value;
    const char* text;
  } const cases[] = {
      {"d/m/yy", morning, "5-3-24"},
      {"DD.MM.YYYY", morning, "05.03.2024"},
      {"h:m", morning, "7.8"},  // m right after an hour means minutes
      {"hh:nn:ss.zzz", morning, "07.08.09.010"},
      {"yyyy\"y\"", morning, "2024y"},
      {"'d' d", morning, "d 5"},
      {"h:nn ampm", evening, "7.05 PM"},
      {"hh am/pm", midnight, "12 am"},
      {"h a/p", morning, "7 a"},
      {"ddddd", morning, "05.03.2024"},
      {"tt", evening, "19.05.00"},
      {"c", midnight, "05.03.2024"},
      {"c", evening, "05.03.2024 19.05.00"},
      {"[x]", morning, "[x]"},
  };
  // These formats are what ddddd, tt and c expand into.
  fs.shortDateFormat = "dd.mm.yyyy";
  fs.longTimeFormat = "hh:nn:ss";
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value, fs), c.text) << c.format;
}

TEST(FormatDateTime, DayAndMonthNamesComeFromTheSettings) {
  const FormatSettings english = EnglishFormatSettings();
  const double stamp = EncodeDateTime(Parts(2024, 3, 5, 14, 7, 9));
  struct Case {
    const char* format;
    const FormatSettings& fs;
    std::string text;
  } const cases[] = {
      {"ddd mmm dd hh:nn:ss yyyy", english, "Tue Mar 05 14:07:09 2024"},
      {"dddd, d mmmm yyyy", english, "Tuesday, 5 March 2024"},
      {"DDD MMM", english, "Tue Mar"},
      {"hh:mmm", english, "14:Mar"},  // names never stand for minutes
      {"dddd d mmmm", kRussian, Ansi(u8"вторник 5 март")},
      {"ddd, d mmm yyyy", kRussian, Ansi(u8"вт, 5 март 2024")},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, stamp, c.fs), c.text) << c.format;
}

// Each day is checked at midnight and at 18:00, so the time subtracted from negative values never
// shifts the weekday. 1899-12-24 (day -6) exercises the modulo of a negative day.
TEST(FormatDateTime, DayNamesFollowTheWeekAcrossTheCalendar) {
  const FormatSettings english = EnglishFormatSettings();
  struct Case {
    DateTimeParts date;
    const char* name;
  } const cases[] = {
      {Parts(2024, 3, 3), "Sunday"},     {Parts(2024, 3, 4), "Monday"},   {Parts(2024, 3, 6), "Wednesday"},
      {Parts(2024, 3, 7), "Thursday"},   {Parts(2024, 3, 8), "Friday"},   {Parts(2024, 3, 9), "Saturday"},
      {Parts(1899, 12, 30), "Saturday"}, {Parts(1899, 12, 29), "Friday"}, {Parts(1899, 12, 24), "Sunday"},
      {Parts(1, 1, 1), "Monday"},        {Parts(9999, 12, 31), "Friday"}, {Parts(2000, 2, 29), "Tuesday"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime("dddd", EncodeDateTime(c.date), english), c.name) << c.date.year;
    DateTimeParts evening = c.date;
    evening.hour = 18;
    EXPECT_EQ(FormatDateTime("dddd", EncodeDateTime(evening), english), c.name) << c.date.year;
  }
}

// The journal's element names and time stamp texts, and the date sort that
// reads the texts back.
TEST(FormatDateTime, JournalTimeStamps) {
  const double stamp = EncodeDateTime(Parts(2024, 3, 5, 14, 7, 9));
  // With no hour before them, the first mm is the month and nn the minutes.
  EXPECT_EQ("_" + FormatDateTime("ddmmyyhhnnss", stamp, kRussian), "_050324140709");
  // Here mm follows hh: and so prints minutes, giving the same text as DateTimeToStr.
  const std::string text = FormatDateTime("dd.mm.yyyy hh:mm:ss", stamp, kRussian);
  EXPECT_EQ(text, "05.03.2024 14:07:09");
  EXPECT_EQ(DateTimeToStr(stamp, kRussian), text);
  EXPECT_EQ(StrToDateTime(text, kRussian), stamp);
  // Parsed stamps compare in time order across a year boundary.
  EXPECT_LT(StrToDateTime("31.12.2023 23:59:59", kRussian), StrToDateTime("01.01.2024 00:00:00", kRussian));
}

TEST(StrToDateTime, DateWithOptionalTime) {
  struct Case {
    const char* text;
    DateTimeParts parts;
  } const cases[] = {
      {"05.03.2024", Parts(2024, 3, 5)},
      {" 5.3.2024 7:08 ", Parts(2024, 3, 5, 7, 8)},
      {"05.03.2024 07:08:09", Parts(2024, 3, 5, 7, 8, 9)},
      {"29.02.2024  23:59:59", Parts(2024, 2, 29, 23, 59, 59)},
      {"5.3.24", Parts(2024, 3, 5)},
      {"5.3.99", Parts(1999, 3, 5)},
      {"01.01.0001", Parts(1, 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToDateTime(c.text, kRussian), EncodeDateTime(c.parts)) << c.text;
  }
}

TEST(StrToDateTime, RejectsOtherTexts) {
  // Each text fails for a different reason: a wrong separator, an impossible date or time, an hour
  // alone, extra fields, too many digits, trailing text, or a bare day number.
  const char* const cases[] = {
      "", "31.02.2024", "05.03", "05-03-2024", "05.03.2024 25:00", "05.03.2024 7",
      "05.03.2024x", "05.03.2024 07:08:09:10", "005.03.2024", "05.03.20245", "05.03.2024 7:",
      "05.03.2024 07:60", "abc", "45356",
  };
  for (const char* text : cases) {
    TDateTime out = 3;
    EXPECT_FALSE(TryStrToDateTime(text, out, kRussian)) << text;
    // A failed parse leaves out as it was.
    EXPECT_EQ(out, 3) << text;
  }
  try {
    StrToDateTime("31.02.2024", kRussian);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'31.02.2024' is not a valid date and time");
  }
}

TEST(StrToDateTime, FollowsTheOrderOfTheShortDateFormat) {
  FormatSettings fs;
  fs.shortDateFormat = "yyyy-mm-dd";
  fs.dateSeparator = '-';
  EXPECT_EQ(StrToDateTime("2024-03-05 07:08", fs), EncodeDateTime(Parts(2024, 3, 5, 7, 8)));
  fs.shortDateFormat = "m/d/yyyy";
  fs.dateSeparator = '/';
  EXPECT_EQ(StrToDateTime("3/5/2024", fs), EncodeDate(2024, 3, 5));
  // Once the order and separator change, a d.m.y text no longer parses.
  EXPECT_THROW(StrToDateTime("05.03.2024", fs), EConvertError);
}

}  // namespace
}  // namespace plat
