// Variant: a tagged value that keeps the type it was made with, using the
// run time's type codes (the OLE codes plus 256 for single-byte strings and
// 0x0102 for UTF-16 strings), with the run time's conversions between them,
// and one-dimensional arrays of bytes or of variants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/DateTime.h"

namespace plat {

enum VarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varBoolean = 0x000B,
  varVariant = 0x000C,  // element type of variant arrays only
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varString = 0x0100,   // single-byte string in the ANSI code page
  varUString = 0x0102,  // UTF-16 string
  varArray = 0x2000,
  varByteArray = 0x2011,  // one-dimensional array of bytes, low bound 0
  varVariantArray = varArray | varVariant,  // one-dimensional array of variants
};

class Variant;

// The items of a variant array and the index of the first one; COM's safe
// arrays carry their own low bound, and indexing keeps it.
struct VariantArray {
  int32_t lowBound = 0;
  std::vector<Variant> items;
};

// Fixed point with four decimals: the amount times 10000.
struct Currency {
  int64_t scaled = 0;
  static Currency FromDouble(long double amount);
  long double ToDouble() const { return static_cast<long double>(scaled) / 10000; }
  friend bool operator==(Currency a, Currency b) { return a.scaled == b.scaled; }
};

class Variant {
 public:
  Variant() = default;  // empty

  static Variant Null();
  static Variant FromSmallint(int16_t v);
  static Variant FromInteger(int32_t v);
  static Variant FromSingle(float v);
  static Variant FromDouble(double v);
  static Variant FromCurrency(Currency v);
  static Variant FromDate(TDateTime v);
  static Variant FromOleStr(std::u16string v);
  static Variant FromBoolean(bool v);
  static Variant FromShortInt(int8_t v);
  static Variant FromByte(uint8_t v);
  static Variant FromWord(uint16_t v);
  static Variant FromLongWord(uint32_t v);
  static Variant FromInt64(int64_t v);
  static Variant FromAnsi(std::string v);      // varString
  static Variant FromAnsi(std::string_view v);
  static Variant FromAnsi(const char* v) { return FromAnsi(std::string_view(v)); }
  static Variant FromUString(std::u16string v);  // varUString
  static Variant FromBytes(std::vector<uint8_t> v);  // varByteArray
  static Variant FromArray(std::vector<Variant> items, int32_t lowBound = 0);  // varVariantArray

  uint16_t Type() const { return type_; }
  bool IsEmpty() const { return type_ == varEmpty; }
  bool IsNull() const { return type_ == varNull; }
  bool IsString() const { return type_ == varString || type_ == varOleStr || type_ == varUString; }
  bool IsNumeric() const;  // integer, float, currency, date or Boolean codes
  bool IsArray() const { return (type_ & varArray) != 0; }
  void Clear() { *this = Variant(); }

  // Raw access; each requires the matching type code.
  int64_t AsRawInteger() const;        // every integer code and varBoolean (0 or -1)
  double AsRawFloat() const;           // varSingle, varDouble, varDate
  Currency AsRawCurrency() const;
  const std::string& AsRawAnsi() const;          // varString
  const std::u16string& AsRawWide() const;       // varOleStr, varUString
  const std::vector<uint8_t>& AsRawBytes() const;  // varByteArray
  const std::vector<Variant>& AsRawArray() const;  // varVariantArray, items from the low bound on

  // Bounds of either kind of array (a byte array starts at 0); an empty
  // array's high bound is one below its low bound.
  int32_t ArrayLowBound() const;
  int32_t ArrayHighBound() const;
  // The item of a variant array at an index between its bounds; any other
  // index raises EVariantError.
  const Variant& ArrayItem(int32_t index) const;

  // The run time's conversions. Empty gives "", 0, False; Null raises
  // EVariantError for everything but ToAnsi (""). Numbers and dates become
  // locale texts, Booleans "True"/"False"; texts are parsed (integers, then
  // floats in the locale's format; "True"/"False" for Booleans). A value
  // that cannot be converted raises EVariantError "Could not convert variant
  // of type (%s) into type (%s)"; byte arrays convert to nothing.
  std::string ToAnsi() const;
  std::u16string ToWide() const;
  bool ToBool() const;
  int32_t ToInt32() const;
  int64_t ToInt64() const;
  long double ToFloat() const;
  TDateTime ToDateTime() const;

  // The run time's equality: texts compare as texts (case-sensitive), numbers
  // by value, a text against a number by converting the text (raising
  // EVariantError when it is no number); Empty equals Empty, "" and 0; Null
  // equals only Null. An array equals only an array of its own kind with the
  // same bounds whose items are equal one by one under these rules.
  bool Equals(const Variant& other) const;

 private:
  using Storage = std::variant<std::monostate, int64_t, double, Currency, std::string,
                               std::u16string, std::vector<uint8_t>, VariantArray>;
  Variant(uint16_t type, Storage value) : type_(type), value_(std::move(value)) {}
  // Builds the value in place: texts are copied once, not moved through a
  // temporary (the readers make millions of them).
  template <class T, class... Args>
  Variant(uint16_t type, std::in_place_type_t<T> kind, Args&&... args)
      : type_(type), value_(kind, std::forward<Args>(args)...) {}

  uint16_t type_ = varEmpty;
  Storage value_;
};

// The name of a type code as the run time's conversion errors show it
// ("String", "Integer", "Double", ...).
const char* VarTypeName(uint16_t type);

}  // namespace plat
