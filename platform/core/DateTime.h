// TDateTime: days since 30 December 1899 as a double, the fraction being the
// time of day; encoding, decoding and the locale's date-time text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/FormatSettings.h"

namespace plat {

using TDateTime = double;

struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Raise EConvertError "Invalid argument to date encode" or
// "Invalid argument to time encode" for impossible fields.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(const DateTimeParts& parts);
bool TryEncodeDateTime(const DateTimeParts& parts, TDateTime& out);

// Rounds to the nearest millisecond; a value that rounds up to midnight
// gives 00:00 of the next day (never 24:00). Raises EConvertError
// "Invalid argument to date decode" outside years 1..9999 or for NaN.
DateTimeParts DecodeDateTime(TDateTime value);

// The locale's short date and long time ("dd.mm.yyyy hh:nn:ss" by default);
// the time is left out when it is exactly midnight.
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs = GlobalFormatSettings());

// Format letters, case-insensitive: d dd, ddd dddd (short and long day name
// of `fs`), m mm (minutes right after an hour), mmm mmmm (short and long
// month name), yy yyyy, h hh, n nn, s ss, z zzz, ampm am/pm a/p (12-hour
// clock), c (short date and long time), ddddd (short date), tt (long time),
// "/" and ":" for the separators of `fs`, quoted text in '...' or "...".
std::string FormatDateTime(std::string_view format, TDateTime value,
                           const FormatSettings& fs = GlobalFormatSettings());

// A date in the order of the short date format with the date separator of
// `fs` ("31.12.2024"), optionally followed by blanks and a time "h:n[:s]"
// with the time separator. A year of one or two digits is 2000..2049 for
// 0..49 and 1950..1999 otherwise. StrToDateTime raises EConvertError
// "'%s' is not a valid date and time".
bool TryStrToDateTime(std::string_view text, TDateTime& out,
                      const FormatSettings& fs = GlobalFormatSettings());
TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs = GlobalFormatSettings());

}  // namespace plat
