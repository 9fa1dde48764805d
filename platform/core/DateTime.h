// TDateTime: days since 30 December 1899 as a double, the fraction being the
// time of day; encoding, decoding and the locale's date-time text.
#pragma once

#include <cstdint>
#include <string>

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

DateTimeParts DecodeDateTime(TDateTime value);

// The locale's short date and long time ("dd.mm.yyyy hh:nn:ss" by default);
// the time is left out when it is exactly midnight.
std::string DateTimeToStr(TDateTime value, const FormatSettings& fs = GlobalFormatSettings());

}  // namespace plat
