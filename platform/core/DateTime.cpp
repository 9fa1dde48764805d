// TDateTime arithmetic on the proleptic Gregorian calendar, and the date-time
// texts of the run time's format letters.
#include "platform/core/DateTime.h"

#include <cctype>
#include <cmath>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// 24 * 60 * 60 * 1000 milliseconds; EncodeTime divides by it and DecodeDateTime multiplies by it.
constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kUnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30
// DecodeDateTime accepts only whole parts between kFirstDay and kLastDay, the day numbers of the
// first and last dates ValidDate allows.
constexpr int64_t kFirstDay = -693593;    // 0001-01-01
constexpr int64_t kLastDay = 2958465;     // 9999-12-31

// 1900 is not a leap year, but 2000 and 1600 are.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// month must already lie in 1..12, because it indexes kDays.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ValidDate(int year, int month, int day) {
  // The month range is checked before DaysInMonth is called, and && stops early, so kDays is never
  // read out of range.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second, int ms) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         ms >= 0 && ms < 1000;
}

// Day count in 400-year eras starting in March, so the leap day falls last.
int64_t DayNumber(int year, int month, int day) {
  // January and February count as months 10 and 11 of the previous year. For 2024-03-05: y = 2024,
  // era = 5, yearOfEra = 24, dayOfYear = 2/5 + 5 - 1 = 4.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = y / 400;  // y >= 0 for years 1..9999
  const int64_t yearOfEra = y - era * 400;
  // The month term gives days before the month, counted from March: April 155/5 = 31, May 308/5 =
  // 61.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  // A year inside an era is below 400, so no /400 term is needed. For 2024-03-05: 24*365 + 6 - 0 +
  // 4 = 8770.
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 146097 = 400*365 + 97 leap days. Continuing 2024-03-05: 5*146097 + 8770 - 719468 + 25569 =
  // 45356.
  return era * 146097 + dayOfEra - 719468 + kUnixEpochDay;
}

void CivilFromDayNumber(int64_t dayNumber, DateTimeParts& parts) {
  // This inverts DayNumber. For 45356: z = 739255, era = 5, dayOfEra = 8770, yearOfEra = (8770 - 6
  // + 0 - 0)/365 = 24, dayOfYear = 8770 - 8766 = 4, mp = 22/153 = 0, which gives day 5, month 3,
  // year 2024.
  const int64_t z = dayNumber - kUnixEpochDay + 719468;  // >= 0 within years 1..9999
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  parts.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  parts.year = static_cast<int>(yearOfEra + era * 400 + (parts.month <= 2 ? 1 : 0));
}

// 0 for Sunday; day 0 (30 December 1899) was a Saturday.
int DayOfWeek(const DateTimeParts& p) {
  const int64_t day = DayNumber(p.year, p.month, p.day);
  // In C++, % keeps the sign of a negative day number; adding 13 and taking % 7 again brings the
  // result into 0..6. Day 0 gives 6 (Saturday), day -1 gives 5, day -6 gives 0 (Sunday).
  return static_cast<int>(((day % 7) + 13) % 7);
}

// Pads with zeros up to width but never cuts digits; width 1 adds no padding.
void AppendNumber(std::string& out, int value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Counts the characters from i that equal `lower` regardless of case, so "Dd" and "dD" both form a
// run of 2.
size_t RunLength(std::string_view s, size_t i, char lower) {
  size_t n = 0;
  while (i + n < s.size() && std::tolower(static_cast<unsigned char>(s[i + n])) == lower) ++n;
  return n;
}

bool StartsWithNoCase(std::string_view s, size_t i, std::string_view word) {
  // Only s is lowercased, so `word` must be given in lower case; i must not exceed s.size().
  if (s.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  }
  return true;
}

// Any AM/PM marker outside quotes switches every hour in the format to the 12-hour clock,
// including hours written before the marker. Nested formats are scanned on their own.
bool UsesTwelveHourClock(std::string_view format) {
  char quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (StartsWithNoCase(format, i, "ampm") || StartsWithNoCase(format, i, "am/pm") ||
               StartsWithNoCase(format, i, "a/p")) {
      return true;
    }
  }
  return false;
}

// depth stops the recursion: c, ddddd and tt expand only at depth 0. Inside fs.shortDateFormat or
// fs.longTimeFormat, c adds nothing, ddddd becomes a two-digit day and tt is copied literally.
void FormatInto(std::string& out, std::string_view format, const DateTimeParts& p,
                const FormatSettings& fs, int depth) {
  const bool twelveHour = UsesTwelveHourClock(format);
  // Set by h, and cleared by the letters that print date or time fields. Separators, literals,
  // quoted text and markers leave it alone, so the m in "h:m" or "hh 'x' m" means minutes.
  bool afterHour = false;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"' || c == '\'') {
      size_t end = format.find(c, i + 1);
      // An unclosed quote runs to the end of the format. i may then pass format.size(), which ends
      // the loop.
      if (end == std::string_view::npos) end = format.size();
      out.append(format.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (lower == 'a') {
      const bool pm = p.hour >= 12;
      if (StartsWithNoCase(format, i, "ampm")) {
        out += pm ? "PM" : "AM";
        i += 4;
      } else if (StartsWithNoCase(format, i, "am/pm")) {
        out += pm ? "pm" : "am";
        i += 5;
      } else if (StartsWithNoCase(format, i, "a/p")) {
        out += pm ? 'p' : 'a';
        i += 3;
      } else {
        // An 'a' that starts no marker is copied unchanged.
        out += c;
        ++i;
      }
      continue;
    }
    const size_t run = RunLength(format, i, lower);
    switch (lower) {
      case 'd':
        // Runs of 6 or more d, or ddddd inside a nested format, fall through to the two-digit day.
        if (run == 3) {
          out += fs.shortDayNames[DayOfWeek(p)];
        } else if (run == 4) {
          out += fs.longDayNames[DayOfWeek(p)];
        } else if (run == 5 && depth == 0) {
          FormatInto(out, fs.shortDateFormat, p, fs, depth + 1);
        } else {
          AppendNumber(out, p.day, run >= 2 ? 2 : 1);
        }
        afterHour = false;
        break;
      case 'm':
        if (run >= 3) {
          // mmm and longer always print month names, even right after an hour: "hh:mmm" prints
          // "14:Mar".
          out += (run == 3 ? fs.shortMonthNames : fs.longMonthNames)[p.month - 1];
        } else {
          AppendNumber(out, afterHour ? p.minute : p.month, run);
        }
        afterHour = false;
        break;
      case 'y':
        // y and yy print the year modulo 100 in two digits; three or more y print four digits.
        if (run <= 2) AppendNumber(out, p.year % 100, 2);
        else AppendNumber(out, p.year, 4);
        afterHour = false;
        break;
      case 'h': {
        int hour = p.hour;
        // Hours 0 and 12 both print as 12, so midnight shows "12 am".
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        AppendNumber(out, hour, run >= 2 ? 2 : 1);
        afterHour = true;
        break;
      }
      case 'n':
        AppendNumber(out, p.minute, run >= 2 ? 2 : 1);
        afterHour = false;
        break;
      case 's':
        AppendNumber(out, p.second, run >= 2 ? 2 : 1);
        afterHour = false;
        break;
      case 'z':
        // z prints milliseconds without padding; zz does too, and zzz or longer pads to three
        // digits.
        AppendNumber(out, p.millisecond, run >= 3 ? 3 : 1);
        afterHour = false;
        break;
      case 'c':
        if (depth == 0) {
          FormatInto(out, fs.shortDateFormat, p, fs, depth + 1);
          // The time is left out only when every time field is zero, so one millisecond after
          // midnight still prints it.
          if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
            out += ' ';
            FormatInto(out, fs.longTimeFormat, p, fs, depth + 1);
          }
        }
        afterHour = false;
        break;
      case 't':
        if (run >= 2 && depth == 0) FormatInto(out, fs.longTimeFormat, p, fs, depth + 1);
        else out.append(run, c);
        afterHour = false;
        break;
      // Separators come from fs and, like literals, keep afterHour as it is.
      case '/':
        out.append(run, fs.dateSeparator);
        break;
      case ':':
        out.append(run, fs.timeSeparator);
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
}

// Reads 1..maxDigits decimal digits.
bool ReadNumber(std::string_view s, size_t& i, size_t maxDigits, int& value, size_t& digits) {
  value = 0;
  digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < maxDigits) {
    value = value * 10 + (s[i++] - '0');
    ++digits;
  }
  // Fails when another digit follows the limit, so "005" or a five-digit year is rejected rather
  // than split. i has already moved forward by then, and callers give up at once.
  return digits > 0 && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
  if (!ValidDate(year, month, day)) throw EConvertError("Invalid argument to date encode");
  // The result is a whole number: the day count from 1899-12-30, negative before that date.
  return static_cast<TDateTime>(DayNumber(year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (!ValidTime(hour, minute, second, millisecond)) {
    throw EConvertError("Invalid argument to time encode");
  }
  // 60LL moves the arithmetic to 64 bits. 12:00 gives 43200000 / 86400000 = 0.5.
  const int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<TDateTime>(ms) / kMsPerDay;
}

bool TryEncodeDateTime(const DateTimeParts& p, TDateTime& out) {
  if (!ValidDate(p.year, p.month, p.day) ||
      !ValidTime(p.hour, p.minute, p.second, p.millisecond)) {
    return false;
  }
  // Both fields were validated above, so neither Encode call can throw here. Example: 1899-12-29
  // 06:00 gives -1 - 0.25 = -1.25.
  const TDateTime date = EncodeDate(p.year, p.month, p.day);
  const TDateTime time = EncodeTime(p.hour, p.minute, p.second, p.millisecond);
  // Before the epoch the fraction still counts forward from midnight.
  out = date < 0 ? date - time : date + time;
  return true;
}

TDateTime EncodeDateTime(const DateTimeParts& parts) {
  TDateTime out = 0;
  if (!TryEncodeDateTime(parts, out)) {
    // When both parts are invalid, the date message is the one raised.
    if (!ValidDate(parts.year, parts.month, parts.day)) {
      throw EConvertError("Invalid argument to date encode");
    }
    throw EConvertError("Invalid argument to time encode");
  }
  return out;
}

DateTimeParts DecodeDateTime(TDateTime value) {
  // trunc rounds toward zero, so -1.25 splits into day -1 and a time fraction of magnitude 0.25.
  const double whole = std::trunc(value);
  // Written as a negation so that NaN, for which every comparison is false, is rejected too;
  // infinity fails the bounds.
  if (!(whole >= static_cast<double>(kFirstDay) && whole <= static_cast<double>(kLastDay))) {
    throw EConvertError("Invalid argument to date decode");
  }
  auto day = static_cast<int64_t>(whole);
  // fabs is needed because negative values store the time as a distance from the whole part.
  // llround rounds halves away from zero.
  int64_t ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
  // A fraction that rounds to a full day becomes the next day's midnight. For -1.99999… the day
  // goes from -1 to 0. At kLastDay the time is clamped to 23:59:59.999 instead, so the result
  // stays inside the calendar.
  if (ms >= kMsPerDay) {
    if (day < kLastDay) {
      ++day;
      ms = 0;
    } else {
      ms = kMsPerDay - 1;
    }
  }
  DateTimeParts parts;
  CivilFromDayNumber(day, parts);
  parts.hour = static_cast<int>(ms / 3600000);
  parts.minute = static_cast<int>(ms / 60000 % 60);
  parts.second = static_cast<int>(ms / 1000 % 60);
  parts.millisecond = static_cast<int>(ms % 1000);
  return parts;
}

std::string FormatDateTime(std::string_view format, TDateTime value, const FormatSettings& fs) {
  std::string out;
  FormatInto(out, format, DecodeDateTime(value), fs, 0);
  return out;
}

std::string DateTimeToStr(TDateTime value, const FormatSettings& fs) {
  return FormatDateTime("c", value, fs);
}

bool TryStrToDateTime(std::string_view text, TDateTime& out, const FormatSettings& fs) {
  // Only spaces are trimmed, at both ends; any other blank characters stay and make parsing fail.
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  const std::string_view s = text.substr(begin, end - begin);

  // The order of day, month and year follows the short date format.
  char order[3] = {'d', 'm', 'y'};
  int found = 0;
  // The first occurrence of each of d, m and y sets the field order, so "yyyy-mm-dd" gives y, m,
  // d. A format missing any of them falls back to d, m, y.
  for (char c : fs.shortDateFormat) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != 'd' && lower != 'm' && lower != 'y') continue;
    if (std::string_view(order, static_cast<size_t>(found)).find(lower) == std::string_view::npos) {
      order[found++] = lower;
    }
    if (found == 3) break;
  }
  if (found != 3) {
    order[0] = 'd';
    order[1] = 'm';
    order[2] = 'y';
  }

  DateTimeParts p;
  size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (i >= s.size() || s[i] != fs.dateSeparator) return false;
      ++i;
    }
    int value = 0;
    size_t digits = 0;
    // Day and month take up to two digits and the year up to four; each field after the first must
    // be preceded by exactly fs.dateSeparator.
    if (!ReadNumber(s, i, order[k] == 'y' ? 4 : 2, value, digits)) return false;
    if (order[k] == 'd') p.day = value;
    else if (order[k] == 'm') p.month = value;
    else p.year = digits <= 2 ? value + (value < 50 ? 2000 : 1900) : value;
  }
  if (i < s.size()) {
    // A time must be separated from the date by at least one space; further spaces are skipped.
    if (s[i] != ' ') return false;
    while (i < s.size() && s[i] == ' ') ++i;
    int* fields[3] = {&p.hour, &p.minute, &p.second};
    // The loop ends when the text runs out, so seconds are optional. A trailing separator, as in
    // "7:", fails because ReadNumber then finds no digit.
    for (int k = 0; k < 3 && i < s.size(); ++k) {
      if (k > 0) {
        if (s[i] != fs.timeSeparator) return false;
        ++i;
      }
      size_t digits = 0;
      if (!ReadNumber(s, i, 2, *fields[k], digits)) return false;
      if (k == 0 && i == s.size()) return false;  // an hour alone is no time
    }
    if (i != s.size()) return false;
  }
  // Range checks such as hour 25, minute 60 or 31 February are left to TryEncodeDateTime, which
  // writes out only on success.
  return TryEncodeDateTime(p, out);
}

TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs) {
  TDateTime out = 0;
  if (!TryStrToDateTime(text, out, fs)) {
    // The message quotes the text as given, before trimming.
    throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
  }
  return out;
}

}  // namespace plat
