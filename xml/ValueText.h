// Locale-independent texts of typed values as XML writes them: floats with
// ".", dates in one fixed pattern, Booleans as "0"/"1", bytes in base 64.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Variant.h"

namespace xml {

inline constexpr std::string_view XmlBoolText[2] = {"0", "1"};

// Replaces the double quote, "&", "<" and ">" by their entities.
std::string XmlEscape(std::string_view text);
std::string VarToXmlStr(const plat::Variant& value);
std::string XmlFloatToStr(long double x);
// Takes "," and "." alike as the decimal separator.
double XmlStrToFloat(std::string_view text);
// "yyyy-mm-ddThh-nn-ss" (hyphens in the time as well).
std::string XmlDateTimeToStr(plat::TDateTime d);
// Missing fields read as 0; an impossible date raises the conversion error.
plat::TDateTime XmlStrToDateTime(std::string_view text);
// Writes (size + 2) / 3 * 4 characters to `out`: each group of three bytes
// as four, a last shorter group padded with "=".
void EncodeBase64Groups(const uint8_t* bytes, size_t size, char* out);
// Lines of `lineLength` characters joined by CR LF; 0 gives one line.
std::string BytesToBase64Text(const void* data, int32_t size, int32_t lineLength);
// Blanks and control bytes are skipped; characters outside the alphabet
// count as 0; a last incomplete group gives the bytes it holds.
std::string Base64Decode(std::string_view text);
bool IsBinaryXmlText(std::string_view text);

}  // namespace xml
