// Format: text built from a pattern with "%" specifiers and a list of
// arguments, in the ANSI code page.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/FormatSettings.h"
#include "platform/core/Variant.h"

namespace plat {

namespace detail {
// Characters other than plain char, and Booleans, would otherwise pass as
// integers without a word.
template <class T>
concept NotAFormatInteger = std::same_as<T, bool> || std::same_as<T, wchar_t> ||
                            std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
                            std::same_as<T, char32_t>;
}  // namespace detail

// One argument of Format. It keeps views of the texts it is given, so it
// lives no longer than the call it is made for.
class FormatArg {
 public:
  enum class Kind : uint8_t { kInteger, kFloat, kPointer, kText, kChar, kCurrency };

  // Integers of any width. "%x" and "%u" show a negative value of up to 32
  // bits as its 32-bit pattern, a wider one as 64 bits.
  template <std::integral T>
    requires(!std::same_as<T, char> && !detail::NotAFormatInteger<T>)
  FormatArg(T value)
      : kind_(Kind::kInteger),
        isSigned_(std::is_signed_v<T>),
        isWide_(sizeof(T) > 4),
        bits_(static_cast<uint64_t>(value)) {}
  template <std::floating_point T>
  FormatArg(T value) : kind_(Kind::kFloat), float_(value) {}
  FormatArg(const void* pointer) : kind_(Kind::kPointer), bits_(reinterpret_cast<uintptr_t>(pointer)) {}
  FormatArg(std::nullptr_t) : kind_(Kind::kPointer) {}
  FormatArg(const char* text) : kind_(Kind::kText), text_(text) {}
  FormatArg(std::string_view text) : kind_(Kind::kText), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::kText), text_(text) {}
  // UTF-16 texts are converted to the ANSI code page at once.
  FormatArg(std::u16string_view text);
  FormatArg(const char16_t* text) : FormatArg(std::u16string_view(text)) {}
  FormatArg(const std::u16string& text) : FormatArg(std::u16string_view(text)) {}
  FormatArg(char c) : kind_(Kind::kChar), char_(c) {}
  FormatArg(Currency amount) : kind_(Kind::kCurrency), bits_(static_cast<uint64_t>(amount.scaled)) {}
  template <detail::NotAFormatInteger T>
  FormatArg(T) = delete;

  Kind ArgKind() const { return kind_; }
  bool IsSigned() const { return isSigned_; }
  bool IsWide() const { return isWide_; }
  // Integers: the value's bits, sign-extended to 64; pointers: the address;
  // Currency: the amount times 10000.
  uint64_t Bits() const { return bits_; }
  long double Float() const { return float_; }
  char Char() const { return char_; }
  std::string_view Text() const { return ownsText_ ? std::string_view(owned_) : text_; }

 private:
  Kind kind_;
  bool isSigned_ = false;
  bool isWide_ = false;
  bool ownsText_ = false;
  char char_ = 0;
  uint64_t bits_ = 0;
  long double float_ = 0;
  std::string_view text_;
  std::string owned_;
};

// Specifiers: "%" ["index:"] ["-"] [width | "*"] ["." (precision | "*")] type,
// the type letter in either case:
//   d  decimal integer; precision = least number of digits, zero-padded
//   u  unsigned decimal integer, likewise
//   x  upper-case hexadecimal integer; precision = least number of digits
//   s  text (or a character); precision = most characters shown
//   c  character
//   p  pointer as 16 upper-case hexadecimal digits
//   m  money: the amount (float or Currency) with `fs.currencyDecimals`
//      decimals (or the precision), thousand separators and the currency
//      string, placed by `fs.currencyFormat` or `fs.negCurrencyFormat`
// "%%" is a percent sign and a lone "%" at the very end adds nothing. An
// index picks the argument and later specifiers go on from it; "*" takes
// the width or precision from the next argument, which must be an integer.
// A missing argument, an argument of another kind, an unknown type or a
// malformed specifier raises EConvertError "Format '<format>' invalid or
// incompatible with argument".
std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                   const FormatSettings& fs = GlobalFormatSettings());

}  // namespace plat
