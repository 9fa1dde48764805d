// Integer and float texts: exact decimal digits of 80-bit floats rounded to
// 15 significant digits, and strict parsers that accept only the run time's
// forms.
#include "platform/core/Numbers.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {

// ExactDigits scales the frexp fraction by 2^64 to get the whole mantissa as a uint64_t, which
// relies on the mantissa being exactly 64 bits wide.
static_assert(LDBL_MANT_DIG == 64, "the run time's floats are x87 80-bit extended");

namespace {

// The significant digits FloatToStr keeps.
constexpr int kPrecision = 15;
constexpr uint32_t kLimbBase = 1000000000;  // big numbers in base 10^9, least significant first

// Multiplies the base-10^9 number in place by a 32-bit factor. A limb below 10^9 times the factor,
// plus a carry below 2^32, stays within 64 bits; the leftover carry becomes new high limbs.
void MultiplySmall(std::vector<uint32_t>& limbs, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : limbs) {
    const uint64_t t = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(t % kLimbBase);
    carry = t / kLimbBase;
  }
  while (carry != 0) {
    limbs.push_back(static_cast<uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

// The exact decimal expansion of a finite positive value: `digits` with the
// first one at 10^exponent. Every binary fraction has a finite expansion,
// m·2^-k = m·5^k·10^-k, so no digit is ever guessed.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// Splits the value into mantissa·2^k and strips trailing zero bits so the mantissa is odd. It then
// multiplies by 2^k when k is positive, or by 5^-k when k is negative, giving an integer whose
// digits are the exact expansion. Example: 0.75 is 3·2^-2, and 3·25 gives 75 with its first digit
// at 10^-1. Callers handle zero before calling.
ExactDecimal ExactDigits(long double value) {
  int e2 = 0;
  const long double fraction = std::frexp(value, &e2);
  auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  int k = e2 - 64;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++k;
  }
  std::vector<uint32_t> limbs;
  for (uint64_t m = mantissa; m != 0; m /= kLimbBase) limbs.push_back(static_cast<uint32_t>(m % kLimbBase));
  // Powers of two are applied in steps of at most 2^30, so each factor stays within 32 bits.
  for (int left = k; left > 0; left -= 30) MultiplySmall(limbs, 1u << (left < 30 ? left : 30));
  // Powers of five up to 5^13, the largest that fits 32 bits; larger powers are applied in steps
  // of 5^13.
  constexpr uint32_t kPow5[14] = {1,       5,        25,        125,        625,
                                  3125,    15625,    78125,     390625,     1953125,
                                  9765625, 48828125, 244140625, 1220703125};
  for (int left = -k; left > 0; left -= 13) MultiplySmall(limbs, kPow5[left < 13 ? left : 13]);

  ExactDecimal out;
  // The top limb is written without padding, and each lower limb is padded to nine digits.
  out.digits = std::to_string(limbs.back());
  for (size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    out.digits.append(9 - part.size(), '0');
    out.digits += part;
  }
  // The integer's top digit stands at 10^(size-1). A negative k shifts it down by -k places, while
  // a positive k was already multiplied into the digits.
  out.exponent = static_cast<int>(out.digits.size()) - 1 + (k < 0 ? k : 0);
  return out;
}

// Rounds half away from zero, as the run time's float texts do.
void RoundDigits(ExactDecimal& d, size_t keep) {
  // Cuts to keep digits and adds one to the last kept digit when the first dropped digit is 5 or
  // more. A carry through all nines becomes a leading 1 and raises the exponent: "9995" kept to 3
  // becomes "100" one place higher, then "1" once zeros are dropped.
  if (d.digits.size() > keep) {
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
      size_t i = keep;
      while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
      if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
      } else {
        ++d.digits[i - 1];
      }
    }
  }
  // Trailing zeros carry no value once the exponent fixes the first digit's place, so they are
  // dropped.
  const size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last == std::string::npos ? 1 : last + 1);
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// Decimal texts must fit the signed range of `width` bits; hexadecimal texts
// are bit patterns of that width, so "$FFFFFFFF" is -1 as a 32-bit value.
bool ParseInteger(std::string_view text, int width, int64_t& out) {
  // Skips leading blanks only. Trailing blanks or any other stray character make the parse fail,
  // as does a text that ends after the sign or prefix, such as "-" or "$".
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return false;
  uint64_t magnitude = 0;
  if (hex) {
    // The hex limit is all ones at the given width. At 32 bits "$FFFFFFFF" passes, but a ninth
    // digit fails because the magnitude already exceeds limit>>4 before the shift.
    const uint64_t limit = width == 64 ? UINT64_MAX : (uint64_t{1} << width) - 1;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      unsigned digit;
      if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
      else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
      else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
      else return false;
      if (magnitude > (limit >> 4)) return false;
      magnitude = (magnitude << 4) | digit;
    }
    if (width == 32) {
      uint32_t pattern = static_cast<uint32_t>(magnitude);
      // The sign negates the 32-bit pattern, so "-$1" gives 0xFFFFFFFF, which reads back as -1.
      if (negative) pattern = 0u - pattern;
      out = static_cast<int32_t>(pattern);
    } else {
      out = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    }
    return true;
  }
  const uint64_t maxPositive = width == 64 ? uint64_t{INT64_MAX} : uint64_t{INT32_MAX};
  // A negative decimal may reach one past the positive maximum, so "-2147483648" parses at 32 bits
  // while "2147483648" fails.
  const uint64_t limit = negative ? maxPositive + 1 : maxPositive;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Checks before multiplying that magnitude·10+digit stays within the limit, so the uint64_t
    // never wraps. At 32 bits, 214748364 followed by 8 passes only when the text is negative.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // Negating in unsigned arithmetic before the cast yields the most negative value without a
  // signed overflow.
  out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace

std::string IntToStr(int64_t value) {
  // Negates in unsigned arithmetic, so INT64_MIN, whose magnitude has no int64_t, still prints as
  // its full decimal magnitude.
  if (value < 0) return "-" + UIntToStr(0 - static_cast<uint64_t>(value));
  return UIntToStr(static_cast<uint64_t>(value));
}

std::string UIntToStr(uint64_t value) {
  // Twenty places hold the largest uint64_t, 18446744073709551615. Digits are filled from the end
  // backwards.
  char buffer[20];
  size_t n = sizeof(buffer);
  do {
    buffer[--n] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::string(buffer + n, sizeof(buffer) - n);
}

std::string IntToHex(int64_t value, int digits) {
  // A negative value that fits 32 bits shows its 32-bit pattern, as the
  // run time's Integer overload does; other negatives show 64 bits.
  uint64_t bits = static_cast<uint64_t>(value);
  // IntToHex(-1, 0) is masked to "FFFFFFFF", while -2^32 keeps all 64 bits and prints
  // "FFFFFFFF00000000".
  if (value < 0 && value >= INT32_MIN) bits &= 0xFFFFFFFFu;
  std::string out;
  do {
    out.insert(out.begin(), "0123456789ABCDEF"[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  // Pads with zeros on the left up to digits; a longer result is never cut.
  if (digits > static_cast<int>(out.size())) out.insert(0, static_cast<size_t>(digits) - out.size(), '0');
  return out;
}

bool TryStrToInt(std::string_view text, int32_t& out) {
  int64_t value = 0;
  if (!ParseInteger(text, 32, value)) return false;
  // ParseInteger at width 32 has already kept the value within int32_t, so the cast loses nothing.
  out = static_cast<int32_t>(value);
  return true;
}

bool TryStrToInt64(std::string_view text, int64_t& out) { return ParseInteger(text, 64, out); }

int32_t StrToInt(std::string_view text) {
  int64_t value = 0;
  if (!ParseInteger(text, 32, value)) ThrowNotInteger(text);
  return static_cast<int32_t>(value);
}

int64_t StrToInt64(std::string_view text) {
  int64_t value = 0;
  if (!ParseInteger(text, 64, value)) ThrowNotInteger(text);
  return value;
}

std::string FloatToStr(long double value, const FormatSettings& fs) {
  // The special values are handled before ExactDigits, which works only on finite nonzero values.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  ExactDecimal d = ExactDigits(std::fabs(value));
  RoundDigits(d, kPrecision);

  std::string out = value < 0 ? "-" : "";
  const std::string& digits = d.digits;
  const int e = d.exponent;
  // Fixed notation is used when the first digit stands between 10^-5 and 10^14. So 0.00001 prints
  // as "0,00001", 1E-6 goes scientific, and 1E15, with 16 integer digits, prints as "1E15".
  if (e >= -5 && e < kPrecision) {
    if (e < 0) {
      out += '0';
      out += fs.decimalSeparator;
      // With e = -3 and digits "25", this writes "0," then two zeros and then "25", giving
      // "0,0025".
      out.append(static_cast<size_t>(-e - 1), '0');
      out += digits;
    } else {
      const auto whole = static_cast<size_t>(e) + 1;
      // When there are fewer digits than integer places, the rest is padded with zeros: digits
      // "15" at e = 3 give "1500".
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out.append(digits, 0, whole);
        out += fs.decimalSeparator;
        out.append(digits, whole);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += fs.decimalSeparator;
      out.append(digits, 1);
    }
    out += 'E';
    if (e < 0) out += '-';
    // The exponent has no leading zeros and no plus sign, as in "1,5E20".
    out += IntToStr(e < 0 ? -e : e);
  }
  return out;
}

// Rounds twice, first to significant digits and then to decimals places. keep counts the digits
// that stand at or above 10^-decimals. Example: 0.0456 has its first digit at 10^-2, so with 2
// decimals keep is 1 and the result is "5" at 10^-2, that is 0.05.
DecimalDigits FloatToDecimal(long double value, int significant, int decimals) {
  DecimalDigits out;
  out.negative = std::signbit(value);
  // Zero returns empty digits but keeps the sign, so -0.0 reports negative.
  if (value == 0) return out;
  ExactDecimal d = ExactDigits(std::fabs(value));
  RoundDigits(d, static_cast<size_t>(significant));
  const long keep = d.exponent + 1L + decimals;
  // A negative keep puts every digit more than one place past the last kept one, so the value
  // rounds to zero. When keep is zero the value rounds up only if its first digit is 5 or more:
  // 0.006 at 2 decimals gives "1" at 10^-2, while 0.004 gives nothing.
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) return out;
  if (keep == 0) {  // the first kept place lies just before the first digit
    d.digits = "1";
    ++d.exponent;
  } else {
    RoundDigits(d, static_cast<size_t>(keep));
  }
  out.digits = std::move(d.digits);
  out.exponent = d.exponent;
  return out;
}

// Trims blanks on both sides, then accepts only a sign, digits with at most one separator, and an
// optional exponent. Under the Russian settings "1,5" parses, while "1.5" stops at the point and
// fails.
bool TryStrToFloat(std::string_view text, long double& out, const FormatSettings& fs) {
  size_t begin = 0, end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  const std::string_view s = text.substr(begin, end - begin);

  // The text is checked here and handed to strtold in a canonical form, so
  // the C library never sees anything but digits, its own decimal point and
  // an exponent.
  std::string canonical;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) canonical += s[i++];
  size_t digitCount = 0;
  bool separatorSeen = false;
  // strtold reads the decimal point of the current C locale, so the separator is rewritten to that
  // character rather than assumed to be ".".
  const char cPoint = *std::localeconv()->decimal_point;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      canonical += c;
      ++digitCount;
    } else if (c == fs.decimalSeparator && !separatorSeen) {
      canonical += cPoint;
      separatorSeen = true;
    } else {
      break;
    }
  }
  // At least one digit is required, so "," or "-" alone fails; "5," is accepted as 5.
  if (digitCount == 0) return false;
  if (i < s.size()) {
    if (s[i] != 'E' && s[i] != 'e') return false;
    canonical += 'e';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) canonical += s[i++];
    const size_t expStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) canonical += s[i];
    // The exponent needs at least one digit and must end the text, so "1E" and "1E5x" fail.
    if (i == expStart || i != s.size()) return false;
  }
  const long double value = std::strtold(canonical.c_str(), nullptr);
  // Overflow to infinity is rejected, while an underflow to zero or to a denormal is accepted.
  if (std::isinf(value)) return false;
  out = value;
  return true;
}

long double StrToFloat(std::string_view text, const FormatSettings& fs) {
  long double value = 0;
  if (!TryStrToFloat(text, value, fs)) {
    // The message quotes the text as it was given, blanks included.
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  }
  return value;
}

}  // namespace plat
