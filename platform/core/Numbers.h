// Number texts of the run time: integers, hexadecimal, and floats in the
// general 15-digit form, with the locale's decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/FormatSettings.h"

namespace plat {

std::string IntToStr(int64_t value);
std::string UIntToStr(uint64_t value);

// Upper-case hexadecimal digits, no prefix, at least `digits` digits.
std::string IntToHex(int64_t value, int digits);

// Decimal text, or hexadecimal after "$" or "0x"; optional sign and leading
// blanks. Raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);

// General format with 15 significant digits: fixed notation while the
// exponent allows it, otherwise "d.dddE+dd"-style scientific notation;
// trailing zeros dropped; "NAN", "INF", "-INF" for the specials.
std::string FloatToStr(long double value, const FormatSettings& fs = GlobalFormatSettings());

// Leading and trailing blanks allowed; the decimal separator is the one of
// `fs`; an exponent "E"/"e" with optional sign. Raises EConvertError
// "'%s' is not a valid floating point value".
long double StrToFloat(std::string_view text, const FormatSettings& fs = GlobalFormatSettings());
bool TryStrToFloat(std::string_view text, long double& out,
                   const FormatSettings& fs = GlobalFormatSettings());

}  // namespace plat
