// The password codec: byte text to and from 6-bit alphabet codes.
#include "console/PasswordCodec.h"

#include <cstdint>

namespace console {
namespace {

int AlphabetIndex(char c) {
  const size_t at = kPasswordAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string EncodePassword(std::string_view text) {
  std::string code;
  code.reserve((text.size() * 8 + 5) / 6);
  uint32_t acc = 0;  // never holds more than 13 bits
  int bits = 0;
  for (char c : text) {
    acc = (acc << 8) | static_cast<uint8_t>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      code.push_back(kPasswordAlphabet[acc >> bits]);
      acc &= (1u << bits) - 1;
    }
  }
  if (bits > 0) code.push_back(kPasswordAlphabet[acc << (6 - bits)]);
  return code;
}

std::string DecodePassword(std::string_view code) {
  std::string text;
  text.reserve(code.size() * 6 / 8);
  uint32_t acc = 0;  // never holds more than 13 bits
  int bits = 0;
  for (char c : code) {
    const int index = AlphabetIndex(c);
    if (index < 0) break;
    acc = (acc << 6) | static_cast<uint32_t>(index);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      text.push_back(static_cast<char>((acc >> bits) & 0xFF));
      acc &= (1u << bits) - 1;
    }
  }
  return text;
}

}  // namespace console
