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

// Upper-case hexadecimal digits, no prefix, at least `digits` digits. A
// negative value that fits 32 bits is shown as its 32-bit two's complement
// (IntToHex(-1, 8) is "FFFFFFFF"); other negatives as 64 bits.
std::string IntToHex(int64_t value, int digits);

// Decimal text, or hexadecimal after "$" or "0x"; optional sign and leading
// blanks. Raises EConvertError "'%s' is not a valid integer value",
// also on overflow. Hexadecimal texts are bit patterns of the result's
// width: StrToInt("$FFFFFFFF") is -1.
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);
bool TryStrToInt(std::string_view text, int32_t& out);
bool TryStrToInt64(std::string_view text, int64_t& out);

// General format with 15 significant digits, rounded half away from zero:
// fixed notation from 1E-5 up to 15 integer digits, otherwise scientific
// ("1,5E20", "1E-7"; the exponent signed only when negative); trailing
// zeros dropped; "NAN", "INF", "-INF" for the specials.
std::string FloatToStr(long double value, const FormatSettings& fs = GlobalFormatSettings());

// The decimal digits of a finite value, rounded half away from zero first to
// `significant` significant digits and then to `decimals` places after the
// point: `digits` without trailing zeros, the first standing at
// 10^exponent; empty when the value rounds to zero. `negative` is the sign
// of the value, also when nothing is left of it.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
  bool negative = false;
};
DecimalDigits FloatToDecimal(long double value, int significant, int decimals);

// Leading and trailing blanks allowed; the decimal separator is the one of
// `fs`; an exponent "E"/"e" with optional sign. Raises EConvertError
// "'%s' is not a valid floating point value", also on overflow.
long double StrToFloat(std::string_view text, const FormatSettings& fs = GlobalFormatSettings());
bool TryStrToFloat(std::string_view text, long double& out,
                   const FormatSettings& fs = GlobalFormatSettings());

}  // namespace plat
