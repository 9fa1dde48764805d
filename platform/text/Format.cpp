// Format: a hand-written reader of the specifiers. The pattern may come from
// an operator (the pop-up text is one), so it never reaches the C library's
// printf family; every digit is produced here.
#include "platform/text/Format.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace plat {

FormatArg::FormatArg(std::u16string_view text)
    : kind_(Kind::kText), ownsText_(true), owned_(WideToAnsi(text)) {}

namespace {

// A width or precision beyond this is taken for a typing error rather than
// a request for megabytes of blanks.
constexpr int kMaxCount = 1 << 20;
// Float amounts carry at most 18 significant digits, as the run time's
// extended-precision texts do.
constexpr int kMoneyDigits = 18;
constexpr int kMaxMoneyDecimals = 18;

// The system's currency placements: '$' the currency string, '1' the amount.
constexpr const char* kPositiveForms[4] = {"$1", "1$", "$ 1", "1 $"};
// Indexed by fs.negCurrencyFormat, and MoneyText uses form 0 for any value outside 0..15. Form 8
// with the currency string "руб." turns 50,00 into "-50,00 руб.".
constexpr const char* kNegativeForms[16] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",
                                            "1-$",  "1$-",  "-1 $", "-$ 1", "1 $-", "$ 1-",
                                            "$ -1", "1- $", "($ 1)", "(1 $)"};

// Writes one nibble per step from the right end of a 16-byte buffer, which is enough for 64 bits,
// and the do-while makes zero give "0". minDigits only adds leading zeros and never cuts: Hex(0x7,
// 2) is "07", while Hex(0x402, 2) is "402".
std::string Hex(uint64_t value, size_t minDigits) {
  char buffer[16];
  size_t n = sizeof(buffer);
  do {
    buffer[--n] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  std::string out;
  if (minDigits > sizeof(buffer) - n) out.append(minDigits - (sizeof(buffer) - n), '0');
  out.append(buffer + n, sizeof(buffer) - n);
  return out;
}

// Zero-fills on the left up to precision digits. A precision of -1 (none), or one not above the
// length, leaves the digits alone. Callers add the minus afterwards, so -5 with precision 8
// becomes "-00000005".
void PadDigits(std::string& digits, int precision) {
  if (precision > static_cast<int>(digits.size())) {
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  }
}

// An amount split at the decimal point, before the locale's marks are added.
struct Money {
  // MoneyOfCurrency clears this when the rounded amount is zero, and MoneyOfFloat sets it only for
  // a non-empty digit string.
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // exactly the requested number of decimals
};

// scaled is the amount times 10000. It keeps at most four decimals, rounds off the rest half away
// from zero, and pads with zeros past four. Currency{1250} at 2 decimals: the divisor is 100,
// units are 12 with rest 50, so 13, padded to "013", giving whole "0" and fraction "13".
Money MoneyOfCurrency(int64_t scaled, int decimals) {
  Money m;
  m.negative = scaled < 0;
  // Negating through uint64_t keeps INT64_MIN usable, where the signed negation would overflow.
  uint64_t units = m.negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  int kept = decimals < 4 ? decimals : 4;
  uint64_t divisor = 1;
  for (int i = kept; i < 4; ++i) divisor *= 10;
  const uint64_t rest = units % divisor;
  units /= divisor;
  if (rest * 2 >= divisor) ++units;  // half away from zero
  std::string digits = UIntToStr(units);
  PadDigits(digits, kept + 1);
  m.whole = digits.substr(0, digits.size() - static_cast<size_t>(kept));
  m.fraction = digits.substr(digits.size() - static_cast<size_t>(kept));
  m.fraction.append(static_cast<size_t>(decimals - kept), '0');
  if (units == 0) m.negative = false;
  return m;
}

// Lays the decimal digits out on fixed positions. Every power from the exponent down to 0 gives a
// whole digit, and powers -1 to -decimals give the fraction, with '0' wherever the string has no
// digit. Digits "1505" at exponent 2 with 2 decimals give whole "150" and fraction "50".
Money MoneyOfFloat(const DecimalDigits& d, int decimals) {
  Money m;
  m.negative = d.negative && !d.digits.empty();
  // The digit at string index i stands at 10^(exponent - i).
  auto digitAt = [&d](long power) {
    const long i = d.exponent - power;
    return i >= 0 && i < static_cast<long>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
  };
  if (d.digits.empty() || d.exponent < 0) {
    m.whole = "0";
  } else {
    for (long power = d.exponent; power >= 0; --power) m.whole += digitAt(power);
  }
  for (long power = -1; power >= -decimals; --power) m.fraction += digitAt(power);
  return m;
}

// Groups the whole digits in threes counted from the right. The first group has size % 3 digits,
// or three when that is 0, so "1234567" has lead 1 and becomes "1 234 567". A '\0' separator turns
// grouping off, and zero decimals drop the decimal separator. The result then fills the '1' slot
// of the chosen form, and the currency string fills the '$' slot.
std::string MoneyText(const Money& m, const FormatSettings& fs) {
  std::string amount;
  const size_t lead = m.whole.size() % 3 == 0 ? 3 : m.whole.size() % 3;
  for (size_t i = 0; i < m.whole.size(); ++i) {
    if (i >= lead && (i - lead) % 3 == 0 && fs.thousandSeparator != '\0') amount += fs.thousandSeparator;
    amount += m.whole[i];
  }
  if (!m.fraction.empty()) {
    amount += fs.decimalSeparator;
    amount += m.fraction;
  }
  const int form = m.negative ? fs.negCurrencyFormat : fs.currencyFormat;
  const bool known = form >= 0 && form < (m.negative ? 16 : 4);  // else the first form
  const char* pattern = m.negative ? kNegativeForms[known ? form : 0] : kPositiveForms[known ? form : 0];
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == '$') out += fs.currencyString;
    else if (*p == '1') out += amount;
    else out += *p;
  }
  return out;
}

// Walks the pattern once, appending literal runs and converted specifiers to out_. next_ is the
// argument position shared by all specifiers: Take advances it and an index resets it. Run moves
// out_ away, so each Formatter serves a single call.
class Formatter {
 public:
  Formatter(std::string_view format, std::initializer_list<FormatArg> args, const FormatSettings& fs)
      : format_(format), args_(args), fs_(fs) {}

  std::string Run() {
    size_t i = 0;
    while (i < format_.size()) {
      const size_t percent = format_.find('%', i);
      if (percent == std::string_view::npos) {
        out_.append(format_.substr(i));
        break;
      }
      out_.append(format_.substr(i, percent - i));
      i = percent + 1;
      if (i == format_.size()) break;  // a lone "%" at the end adds nothing
      if (format_[i] == '%') {
        out_ += '%';
        ++i;
        continue;
      }
      i = Specifier(i);
    }
    return std::move(out_);
  }

 private:
  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + std::string(format_) + "' invalid or incompatible with argument");
  }

  // Every read of the pattern goes through here, so a pattern that ends inside a specifier, as
  // "%5" or "%0:" do, fails instead of reading past the end.
  char At(size_t i) const {
    if (i >= format_.size()) Fail();
    return format_[i];
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Checking the cap after each digit keeps value * 10 + 9 within int, and refuses "%99999999d"
  // before its last digits are read.
  int ReadNumber(size_t& i) const {
    int value = 0;
    while (IsDigit(At(i))) {
      value = value * 10 + (format_[i++] - '0');
      if (value > kMaxCount) Fail();
    }
    return value;
  }

  // An index may have moved next_ anywhere, so the range is checked only here, when an argument is
  // actually needed.
  const FormatArg& Take() {
    if (next_ >= args_.size()) Fail();
    return args_.begin()[next_++];
  }

  // A count given by "*": an integer argument; a negative one counts as none.
  int TakeCount() {
    const FormatArg& arg = Take();
    if (arg.ArgKind() != FormatArg::Kind::kInteger) Fail();
    const auto value = static_cast<int64_t>(arg.Bits());
    if (arg.IsSigned() && value < 0) return -1;
    if (arg.Bits() > static_cast<uint64_t>(kMaxCount)) Fail();
    return static_cast<int>(arg.Bits());
  }

  // Reads one specifier from just after its "%" and returns the position
  // after its type letter.
  size_t Specifier(size_t i) {
    // Digits right after the percent are an index only when a ':' follows them. Otherwise i stays
    // put and the same digits are read again as the width, so "%5d" has width 5 and "%0:5d" has
    // index 0 with width 5.
    if (IsDigit(At(i))) {
      size_t j = i;
      const int number = ReadNumber(j);
      if (At(j) == ':') {
        next_ = static_cast<size_t>(number);
        i = j + 1;
      }
    }
    bool leftAlign = false;
    if (At(i) == '-') {
      leftAlign = true;
      ++i;
    }
    int width = -1;
    // The star's argument is taken before the value's, so "[%*d]" with 4 and 1 pads 1 to width 4.
    if (At(i) == '*') {
      width = TakeCount();
      ++i;
    } else if (IsDigit(At(i))) {
      width = ReadNumber(i);
    }
    int precision = -1;
    if (At(i) == '.') {
      ++i;
      if (At(i) == '*') {
        precision = TakeCount();
        ++i;
      } else if (IsDigit(At(i))) {
        precision = ReadNumber(i);
      } else {
        Fail();
      }
    }
    const char type = At(i);
    std::string text = Convert(type, precision);
    // Width pads with blanks only and never cuts; zero-fill comes from the precision. A width of
    // -1, from no width or a negative star, never exceeds the size.
    if (width > static_cast<int>(text.size())) {
      const size_t fill = static_cast<size_t>(width) - text.size();
      if (leftAlign) text.append(fill, ' ');
      else text.insert(0, fill, ' ');
    }
    out_ += text;
    return i + 1;
  }

  std::string Convert(char type, int precision) {
    // Type letters are case-folded, so "%D" and "%X" act as "%d" and "%x"; Hex still gives
    // upper-case digits.
    const char lower = type >= 'A' && type <= 'Z' ? static_cast<char>(type - 'A' + 'a') : type;
    switch (lower) {
      case 'd': case 'u': case 'x': return IntegerText(lower, Take(), precision);
      case 's': return StringText(Take(), precision);
      case 'c': {
        const FormatArg& arg = Take();
        if (arg.ArgKind() != FormatArg::Kind::kChar) Fail();
        return std::string(1, arg.Char());
      }
      case 'p': {
        const FormatArg& arg = Take();
        if (arg.ArgKind() != FormatArg::Kind::kPointer) Fail();
        return Hex(arg.Bits(), sizeof(void*) * 2);
      }
      case 'm': return MoneyArgText(Take(), precision);
      default: Fail();
    }
  }

  std::string IntegerText(char type, const FormatArg& arg, int precision) {
    if (arg.ArgKind() != FormatArg::Kind::kInteger) Fail();
    const uint64_t bits = arg.Bits();
    if (type == 'd') {
      // Only a signed argument can be negative, so an unsigned 64-bit maximum under "%d" prints as
      // 18446744073709551615. The magnitude 0 - bits is taken in unsigned arithmetic, which holds
      // for INT64_MIN.
      const bool negative = arg.IsSigned() && static_cast<int64_t>(bits) < 0;
      std::string digits = UIntToStr(negative ? 0 - bits : bits);
      PadDigits(digits, precision);
      return negative ? "-" + digits : digits;
    }
    // Values of at most 32 bits are cut to their 32-bit pattern: an int8_t -1 arrives
    // sign-extended and shows as FFFFFFFF.
    const uint64_t pattern = arg.IsWide() ? bits : bits & 0xFFFFFFFFu;
    if (type == 'x') return Hex(pattern, precision > 0 ? static_cast<size_t>(precision) : 0);
    std::string digits = UIntToStr(pattern);
    PadDigits(digits, precision);
    return digits;
  }

  std::string StringText(const FormatArg& arg, int precision) {
    std::string_view text;
    // c is read before the kind is checked so the one-character view below points at a local that
    // lives until the copy is returned.
    const char c = arg.Char();
    if (arg.ArgKind() == FormatArg::Kind::kText) text = arg.Text();
    else if (arg.ArgKind() == FormatArg::Kind::kChar) text = std::string_view(&c, 1);
    else Fail();
    if (precision >= 0 && static_cast<size_t>(precision) < text.size()) {
      text = text.substr(0, static_cast<size_t>(precision));
    }
    return std::string(text);
  }

  std::string MoneyArgText(const FormatArg& arg, int precision) {
    // An explicit precision, even 0, overrides fs.currencyDecimals. A negative setting becomes 0.
    int decimals = precision >= 0 ? precision : fs_.currencyDecimals;
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxMoneyDecimals) decimals = kMaxMoneyDecimals;
    if (arg.ArgKind() == FormatArg::Kind::kCurrency) {
      return MoneyText(MoneyOfCurrency(static_cast<int64_t>(arg.Bits()), decimals), fs_);
    }
    if (arg.ArgKind() != FormatArg::Kind::kFloat) Fail();
    const long double value = arg.Float();
    if (!std::isfinite(value)) return FloatToStr(value, fs_);  // "NAN", "INF", "-INF"
    const DecimalDigits digits = FloatToDecimal(value, kMoneyDigits, decimals);
    // Amounts of more than 18 whole digits have no fixed form: the general one.
    if (!digits.digits.empty() && digits.exponent >= kMoneyDigits) return FloatToStr(value, fs_);
    return MoneyText(MoneyOfFloat(digits, decimals), fs_);
  }

  std::string_view format_;
  std::initializer_list<FormatArg> args_;
  const FormatSettings& fs_;
  std::string out_;
  size_t next_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args, const FormatSettings& fs) {
  return Formatter(format, args, fs).Run();
}

}  // namespace plat
