// The password codec: the registry keeps the API and settings passwords as
// 6-bit groups over a 64-character alphabet, without padding.
#pragma once

#include <string>
#include <string_view>

namespace console {

// "0"-"9", "A"-"Z", "a"-"z", "+", "/": index 0 to 63.
inline constexpr std::string_view kPasswordAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

// The text's bytes, 8 bits each, regrouped by 6; n bytes give ceil(8n/6)
// characters, the last one padded with zero bits.
std::string EncodePassword(std::string_view text);
// The reverse; a character outside the alphabet ends the decoding and bits
// that do not fill a byte at the end are dropped.
std::string DecodePassword(std::string_view code);

}  // namespace console
