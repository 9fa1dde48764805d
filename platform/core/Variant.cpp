// The tagged Variant: construction, raw access, the run time's conversions
// between its types, arrays, and its equality.
#include "platform/core/Variant.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"

namespace plat {
namespace {

// Every conversion failure shares this message. Callers pass the target code whose name the
// message should show, which need not be the method's own result type.
[[noreturn]] void ThrowCannotConvert(uint16_t from, uint16_t to) {
  throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(from) +
                      ") into type (" + VarTypeName(to) + ")");
}

[[noreturn]] void ThrowOutOfBounds() { throw EVariantError("Variant array index out of bounds"); }

// varBoolean is included because Booleans are stored as the int64 0 or -1, like every other
// integer kind.
bool IsIntegerCode(uint16_t t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
    case varLongWord: case varInt64: case varBoolean:
      return true;
    default:
      return false;
  }
}

// varDate counts as a float because dates are stored as a double day number.
bool IsFloatCode(uint16_t t) { return t == varSingle || t == varDouble || t == varDate; }

// Only 'A'..'Z' are folded (adding 32 gives the lower case letter); every other byte, code page
// letters included, must match exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Half to even, as the run time rounds floats to integers; false when the
// result is NaN or outside Int64.
bool RoundHalfEven(long double x, int64_t& out) {
  // Infinities and NaN have no integer value, so they fail before floor.
  if (!std::isfinite(x)) return false;
  long double r = std::floor(x);
  const long double diff = x - r;  // exact
  // Traces: 2.5 has floor 2 and diff 0.5, and 2 is even, so it stays 2. 3.5 has floor 3, which is
  // odd, so it becomes 4. -2.5 has floor -3 and diff 0.5, and fmod gives -1, so it becomes -2.
  if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
  // The check comes after rounding, so a value that rounds up to 2^63 fails; 2^63 is excluded and
  // -2^63 is allowed.
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return false;
  out = static_cast<int64_t>(r);
  return true;
}

int64_t CurrencyToInt64(Currency c) {
  // Division truncates toward zero and % keeps the dividend's sign, so `rest` carries the amount's
  // sign.
  int64_t whole = c.scaled / 10000;
  const int64_t rest = c.scaled % 10000;
  const int64_t absRest = rest < 0 ? -rest : rest;
  // Traces: -25000 units give whole -2 and rest -5000, a tie with an even whole, so the result
  // stays -2. 35000 gives whole 3, which is odd, so it becomes 4. -14999 gives -1.
  if (absRest > 5000 || (absRest == 5000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
  return whole;
}

}  // namespace

Currency Currency::FromDouble(long double amount) {
  // The code rounds the magnitude and then reapplies the sign, so ties go away from zero on both
  // sides: 1.5 becomes 15000 units and -1.5 becomes -15000.
  const long double scaled = amount * 10000;
  // NaN, infinities and amounts whose scaled value overflows fail here. The error names Double as
  // source whatever the caller held.
  if (!std::isfinite(scaled)) ThrowCannotConvert(varDouble, varCurrency);
  const long double magnitude = std::fabs(scaled);
  long double r = std::floor(magnitude);
  if (magnitude - r >= 0.5L) r += 1;  // half away from zero
  // 2^63 units or more no longer fit the int64 field; -2^63 is refused as well, because only the
  // magnitude is tested.
  if (r >= 9223372036854775808.0L) ThrowCannotConvert(varDouble, varCurrency);
  const auto units = static_cast<int64_t>(r);
  return Currency{scaled < 0 ? -units : units};
}

Variant Variant::Null() { return Variant(varNull, std::monostate{}); }
// Every integer kind widens to int64 and Single widens to double; only the type code remembers
// which kind the value was.
Variant Variant::FromSmallint(int16_t v) { return Variant(varSmallint, int64_t{v}); }
Variant Variant::FromInteger(int32_t v) { return Variant(varInteger, int64_t{v}); }
Variant Variant::FromSingle(float v) { return Variant(varSingle, double{v}); }
Variant Variant::FromDouble(double v) { return Variant(varDouble, v); }
Variant Variant::FromCurrency(Currency v) { return Variant(varCurrency, v); }
Variant Variant::FromDate(TDateTime v) { return Variant(varDate, v); }
Variant Variant::FromOleStr(std::u16string v) { return Variant(varOleStr, std::move(v)); }
// True is stored as -1, and AsRawInteger and ToInt64 return it that way.
Variant Variant::FromBoolean(bool v) { return Variant(varBoolean, int64_t{v ? -1 : 0}); }
Variant Variant::FromShortInt(int8_t v) { return Variant(varShortInt, int64_t{v}); }
Variant Variant::FromByte(uint8_t v) { return Variant(varByte, int64_t{v}); }
Variant Variant::FromWord(uint16_t v) { return Variant(varWord, int64_t{v}); }
Variant Variant::FromLongWord(uint32_t v) { return Variant(varLongWord, int64_t{v}); }
Variant Variant::FromInt64(int64_t v) { return Variant(varInt64, v); }
// The string is built directly inside the storage; the string_view overload copies the text only
// there.
Variant Variant::FromAnsi(std::string v) { return Variant(varString, std::in_place_type<std::string>, std::move(v)); }
Variant Variant::FromAnsi(std::string_view v) { return Variant(varString, std::in_place_type<std::string>, v); }
Variant Variant::FromUString(std::u16string v) { return Variant(varUString, std::move(v)); }
Variant Variant::FromBytes(std::vector<uint8_t> v) { return Variant(varByteArray, std::move(v)); }

// The sum uses 64 bits: low bound INT32_MAX with one item gives high bound INT32_MAX and passes,
// while two items give 2^31 and throw. An empty array gives low - 1, which always passes.
Variant Variant::FromArray(std::vector<Variant> items, int32_t lowBound) {
  // The high bound must be an index too.
  if (static_cast<int64_t>(lowBound) + static_cast<int64_t>(items.size()) - 1 > INT32_MAX) ThrowOutOfBounds();
  return Variant(varVariantArray, std::in_place_type<VariantArray>, VariantArray{lowBound, std::move(items)});
}

// Booleans and dates count as numeric through the integer and float code sets.
bool Variant::IsNumeric() const {
  return IsIntegerCode(type_) || IsFloatCode(type_) || type_ == varCurrency;
}

int64_t Variant::AsRawInteger() const {
  // The code is checked before std::get, so a mismatch raises EVariantError naming Int64 as
  // target.
  if (!IsIntegerCode(type_)) ThrowCannotConvert(type_, varInt64);
  return std::get<int64_t>(value_);
}

double Variant::AsRawFloat() const {
  if (!IsFloatCode(type_)) ThrowCannotConvert(type_, varDouble);
  return std::get<double>(value_);
}

Currency Variant::AsRawCurrency() const {
  if (type_ != varCurrency) ThrowCannotConvert(type_, varCurrency);
  return std::get<Currency>(value_);
}

const std::string& Variant::AsRawAnsi() const {
  if (type_ != varString) ThrowCannotConvert(type_, varString);
  return std::get<std::string>(value_);
}

const std::u16string& Variant::AsRawWide() const {
  // Both UTF-16 codes share the u16string storage; the error names varUString, whose name is
  // "String".
  if (type_ != varOleStr && type_ != varUString) ThrowCannotConvert(type_, varUString);
  return std::get<std::u16string>(value_);
}

const std::vector<uint8_t>& Variant::AsRawBytes() const {
  if (type_ != varByteArray) ThrowCannotConvert(type_, varByteArray);
  return std::get<std::vector<uint8_t>>(value_);
}

const std::vector<Variant>& Variant::AsRawArray() const {
  if (type_ != varVariantArray) ThrowCannotConvert(type_, varVariantArray);
  return std::get<VariantArray>(value_).items;
}

// A byte array stores no bound of its own and always starts at 0.
int32_t Variant::ArrayLowBound() const {
  if (type_ == varByteArray) return 0;
  if (type_ != varVariantArray) ThrowCannotConvert(type_, varVariantArray);
  return std::get<VariantArray>(value_).lowBound;
}

int32_t Variant::ArrayHighBound() const {
  // For a non-array type, AsRawArray throws, naming the variant-array code as target.
  const size_t count = type_ == varByteArray ? AsRawBytes().size() : AsRawArray().size();
  // The sum uses 64 bits, and an empty array gives low - 1, e.g. 4 for low bound 5.
  return static_cast<int32_t>(ArrayLowBound() + static_cast<int64_t>(count) - 1);
}

const Variant& Variant::ArrayItem(int32_t index) const {
  // A byte array is refused here by AsRawArray's type check.
  const std::vector<Variant>& items = AsRawArray();
  // The offset uses 64 bits, so subtracting a negative low bound cannot overflow. With low -1 and
  // two items, -1 and 0 map to offsets 0 and 1, while 1 gives offset 2 and throws.
  const int64_t offset = static_cast<int64_t>(index) - ArrayLowBound();
  if (offset < 0 || offset >= static_cast<int64_t>(items.size())) ThrowOutOfBounds();
  return items[static_cast<size_t>(offset)];
}

std::string Variant::ToAnsi() const {
  switch (type_) {
    case varEmpty:
    case varNull:
      return {};
    case varBoolean:
      // Any nonzero stored value prints "True"; this case runs before the default branch, which
      // would print -1.
      return std::get<int64_t>(value_) != 0 ? "True" : "False";
    case varSingle:
    case varDouble:
      // A Single was widened to double on construction, so it prints the widened digits to 15
      // places.
      return FloatToStr(std::get<double>(value_));
    case varCurrency:
      // Currency prints through its long double value, so -1 unit shows as "-0,0001" with ','
      // settings.
      return FloatToStr(std::get<Currency>(value_).ToDouble());
    case varDate:
      return DateTimeToStr(std::get<double>(value_));
    case varOleStr:
    case varUString:
      return WideToAnsi(std::get<std::u16string>(value_));
    case varString:
      return std::get<std::string>(value_);
    default:
      // Only the remaining integer codes reach IntToStr; arrays and unknown codes fall to the
      // throw.
      if (IsIntegerCode(type_)) return IntToStr(std::get<int64_t>(value_));
      ThrowCannotConvert(type_, varString);
  }
}

std::u16string Variant::ToWide() const {
  if (type_ == varOleStr || type_ == varUString) return std::get<std::u16string>(value_);
  // Arrays are refused before ToAnsi, so the error names OleStr as target rather than String.
  if (IsArray()) ThrowCannotConvert(type_, varOleStr);
  // Every other value takes its ANSI text and widens it, so numbers and dates read as ToAnsi
  // prints them.
  return AnsiToWide(ToAnsi());
}

bool Variant::ToBool() const {
  // Null is not handled, so it falls through to the throw.
  if (type_ == varEmpty) return false;
  if (IsIntegerCode(type_)) return std::get<int64_t>(value_) != 0;
  if (IsFloatCode(type_)) return std::get<double>(value_) != 0;
  if (type_ == varCurrency) return std::get<Currency>(value_).scaled != 0;
  // Three readings are tried in order: True/False in any ASCII case, then an integer text ("$10"
  // is true), then a float text ("0,0" is false). An empty text fails all three and throws.
  if (IsString()) {
    const std::string text = ToAnsi();
    if (EqualsIgnoreAsciiCase(text, "True")) return true;
    if (EqualsIgnoreAsciiCase(text, "False")) return false;
    int64_t i = 0;
    if (TryStrToInt64(text, i)) return i != 0;
    long double f = 0;
    if (TryStrToFloat(text, f)) return f != 0;
  }
  ThrowCannotConvert(type_, varBoolean);
}

int64_t Variant::ToInt64() const {
  if (type_ == varEmpty) return 0;
  if (IsIntegerCode(type_)) return std::get<int64_t>(value_);
  if (type_ == varCurrency) return CurrencyToInt64(std::get<Currency>(value_));
  int64_t out = 0;
  // NaN, or a float that rounds outside int64, fails RoundHalfEven and drops to the throw.
  if (IsFloatCode(type_) && RoundHalfEven(std::get<double>(value_), out)) return out;
  if (IsString()) {
    const std::string text = ToAnsi();
    // Integer parsing comes first, so "$10" gives 16 and 19-digit texts keep every digit. Only
    // after that does the text go through the float parse with half-to-even rounding, so "2,5"
    // gives 2 and "1E3" gives 1000.
    if (TryStrToInt64(text, out)) return out;
    long double f = 0;
    if (TryStrToFloat(text, f) && RoundHalfEven(f, out)) return out;
  }
  ThrowCannotConvert(type_, varInt64);
}

int32_t Variant::ToInt32() const {
  int64_t value = 0;
  // The 64-bit error is replaced so that it names Integer, as the range check does. For example,
  // 2147483647.5 rounds to even at 2147483648, one past INT32_MAX.
  try {
    value = ToInt64();
  } catch (const EVariantError&) {
    ThrowCannotConvert(type_, varInteger);
  }
  if (value < INT32_MIN || value > INT32_MAX) ThrowCannotConvert(type_, varInteger);
  return static_cast<int32_t>(value);
}

long double Variant::ToFloat() const {
  if (type_ == varEmpty) return 0;
  if (IsIntegerCode(type_)) return static_cast<long double>(std::get<int64_t>(value_));
  if (IsFloatCode(type_)) return std::get<double>(value_);
  if (type_ == varCurrency) return std::get<Currency>(value_).ToDouble();
  if (IsString()) {
    long double f = 0;
    // Only float forms are read, so "$10", which ToInt64 accepts, fails here.
    if (TryStrToFloat(ToAnsi(), f)) return f;
  }
  ThrowCannotConvert(type_, varDouble);
}

TDateTime Variant::ToDateTime() const {
  if (type_ == varEmpty) return 0;
  // Every numeric code, Boolean and currency included, uses its ToFloat value as the day number.
  if (IsNumeric()) return static_cast<TDateTime>(ToFloat());
  if (IsString()) {
    const std::string text = ToAnsi();
    TDateTime date = 0;
    // A date text is tried before a plain number, so "45356,5" is read by the float fallback.
    if (TryStrToDateTime(text, date)) return date;
    long double f = 0;
    if (TryStrToFloat(text, f)) return static_cast<TDateTime>(f);
  }
  ThrowCannotConvert(type_, varDate);
}

bool Variant::Equals(const Variant& other) const {
  const Variant& a = *this;
  const Variant& b = other;
  // Null equals only Null, so Null against Empty, 0 or "" is false.
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
  // Byte arrays are handled before Empty, so an empty byte array does not equal Empty. The &&
  // skips AsRawBytes when the codes differ.
  if (a.type_ == varByteArray || b.type_ == varByteArray) {
    return a.type_ == b.type_ && a.AsRawBytes() == b.AsRawBytes();
  }
  if (a.type_ == varVariantArray || b.type_ == varVariantArray) {
    if (a.type_ != b.type_) return false;
    const VariantArray& x = std::get<VariantArray>(a.value_);
    const VariantArray& y = std::get<VariantArray>(b.value_);
    // Arrays must share their low bound and length, so arrays that differ only in where indexing
    // starts are unequal.
    if (x.lowBound != y.lowBound || x.items.size() != y.items.size()) return false;
    for (size_t i = 0; i < x.items.size(); ++i) {
      // Items are compared by these same rules recursively, and an item comparison that raises
      // propagates out.
      if (!x.items[i].Equals(y.items[i])) return false;
    }
    return true;
  }
  // Empty equals Empty, an empty text of either width, and any numeric value whose float is 0,
  // such as Boolean false.
  if (a.IsEmpty() || b.IsEmpty()) {
    const Variant& v = a.IsEmpty() ? b : a;
    if (v.IsEmpty()) return true;
    if (v.IsString()) return v.type_ == varString ? v.AsRawAnsi().empty() : v.AsRawWide().empty();
    return v.ToFloat() == 0;
  }
  if (a.IsString() && b.IsString()) {
    // Two ANSI texts compare bytewise; any other pair of texts is compared after widening, so the
    // ANSI and OleStr forms of one word match.
    if (a.type_ == varString && b.type_ == varString) return a.AsRawAnsi() == b.AsRawAnsi();
    return a.ToWide() == b.ToWide();
  }
  if (a.IsString() || b.IsString()) {
    const Variant& text = a.IsString() ? a : b;
    const Variant& number = a.IsString() ? b : a;
    // The Boolean side uses the text's own ToBool, so "True" equals true and "0" equals false.
    if (number.type_ == varBoolean) return text.ToBool() == number.ToBool();
    if (number.type_ == varDate) return text.ToDateTime() == number.AsRawFloat();
    const std::string ansi = text.ToAnsi();
    int64_t i = 0;
    long double f = 0;
    // The text is rebuilt as an Int64 or Double Variant and compared again, so the numeric rules
    // below decide. Thus "$10" equals Integer 16 and "0,1" equals Currency 0.1.
    if (TryStrToInt64(ansi, i)) return FromInt64(i).Equals(number);
    if (TryStrToFloat(ansi, f)) return FromDouble(static_cast<double>(f)).Equals(number);
    // The error names the text's own code, String or OleStr, with Double as target.
    ThrowCannotConvert(text.type_, varDouble);
  }
  // Both numeric. Floats compare as doubles, so Currency 0.1 equals Double
  // 0.1; integers and currency compare exactly in units of 1/10000.
  if (IsFloatCode(a.type_) || IsFloatCode(b.type_)) {
    // Single 0.1f was widened from float, so it differs from Double 0.1 at double precision.
    return static_cast<double>(a.ToFloat()) == static_cast<double>(b.ToFloat());
  }
  // 128 bits hold INT64_MAX times 10000 without overflow, and exact units keep INT64_MAX apart
  // from INT64_MAX - 1, which as doubles would coincide. Currency 1.5 is 15000 units and Integer 1
  // is 10000, so they differ.
  const auto units = [](const Variant& v) -> __int128 {
    if (v.type_ == varCurrency) return v.AsRawCurrency().scaled;
    return static_cast<__int128>(v.AsRawInteger()) * 10000;
  };
  return units(a) == units(b);
}

// Both string codes show as "String" while varOleStr keeps its own name, and unlisted codes give
// "Unknown".
const char* VarTypeName(uint16_t type) {
  switch (type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    case varUString: return "String";
    case varVariant: return "Variant";
    case varByteArray: return "Array Byte";
    case varVariantArray: return "Array Variant";
    default: return "Unknown";
  }
}

}  // namespace plat
