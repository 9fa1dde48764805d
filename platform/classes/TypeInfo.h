// Descriptions of the types of published properties: kinds, ordinal ranges,
// enumeration names, set layout and identifier maps, with the text forms of
// enumeration and set values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {

QV_DECLARE_EXCEPTION(EPropertyError, Exception);         // misuse of a property
QV_DECLARE_EXCEPTION(EPropertyConvertError, Exception);  // a text that names no value

// The ordinals are the run time's and are relied on by stored data.
enum TTypeKind : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
  tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord,
  tkInterface, tkInt64, tkDynArray, tkUString
};

// How an ordinal value is kept in memory (its width and signedness).
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };

enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Identifier maps of integer types (colours, cursors): both return false
// when the value or the name is not in the map.
using IntToIdentFn = bool (*)(int64_t value, std::string& outIdent);
using IdentToIntFn = bool (*)(std::string_view ident, int64_t& outValue);

// One type. Instances are built once (function-local statics) and referred
// to by address for the rest of the process.
class TTypeInfo {
 public:
  // Names of the values 0, 1, ... in order.
  static TTypeInfo Enumeration(std::string name, std::vector<std::string> names);
  // tkInteger, tkChar or tkWChar over min..max, optionally with an
  // identifier map.
  static TTypeInfo Ordinal(std::string name, TTypeKind kind, TOrdType ordType, int64_t minValue,
                           int64_t maxValue, IntToIdentFn toIdent = nullptr,
                           IdentToIntFn fromIdent = nullptr);
  static TTypeInfo Int64(std::string name, int64_t minValue, int64_t maxValue);
  // A set of `element` (an enumeration or an ordinal range between 0 and
  // 255) whose bits fit 64; `element` must outlive the set type.
  static TTypeInfo SetOf(std::string name, const TTypeInfo& element);
  static TTypeInfo Float(std::string name, TFloatType floatType);
  // Kinds without further data: strings, variants, classes, methods.
  static TTypeInfo Plain(std::string name, TTypeKind kind);

  const std::string& Name() const { return name_; }
  TTypeKind Kind() const { return kind_; }
  bool IsOrdinal() const;  // integer, char, wide char, enumeration
  TOrdType OrdType() const { return ordType_; }  // ordinals and sets
  TFloatType FloatType() const { return floatType_; }
  // Range of ordinals and Int64; for a set the range of its element type.
  int64_t MinValue() const { return minValue_; }
  int64_t MaxValue() const { return maxValue_; }
  const std::vector<std::string>& EnumNames() const { return names_; }
  // The element type of a set, null for other kinds.
  const TTypeInfo* ElementType() const { return element_; }
  IntToIdentFn IntToIdent() const { return toIdent_; }
  IdentToIntFn IdentToInt() const { return fromIdent_; }

 private:
  TTypeInfo(std::string name, TTypeKind kind) : name_(std::move(name)), kind_(kind) {}

  std::string name_;
  TTypeKind kind_;
  TOrdType ordType_ = otSLong;
  TFloatType floatType_ = ftDouble;
  int64_t minValue_ = 0;
  int64_t maxValue_ = 0;
  std::vector<std::string> names_;
  const TTypeInfo* element_ = nullptr;
  IntToIdentFn toIdent_ = nullptr;
  IdentToIntFn fromIdent_ = nullptr;
};

// The run time's own types.
const TTypeInfo& TypeBoolean();     // enumeration False, True
const TTypeInfo& TypeInteger();     // 32-bit signed
const TTypeInfo& TypeCardinal();    // 32-bit unsigned
const TTypeInfo& TypeInt64();
const TTypeInfo& TypeNativeInt();   // pointer-sized: Int64 here
const TTypeInfo& TypeAnsiChar();
const TTypeInfo& TypeWideChar();
const TTypeInfo& TypeDouble();
const TTypeInfo& TypeExtended();
const TTypeInfo& TypeDateTime();    // a Double named TDateTime
const TTypeInfo& TypeAnsiString();  // single-byte text (std::string)
const TTypeInfo& TypeString();      // UTF-16 text (std::u16string)
const TTypeInfo& TypeVariant();

// Layout of a set value (the run time's): bit 0 of byte 0 is the element
// 8 * (MinValue div 8), so element e is bit e - 8 * (MinValue div 8).
int SetElementBit(const TTypeInfo& setType, int64_t element);
int SetByteSize(const TTypeInfo& setType);

// The name of an enumeration value, "" outside its range; for integer types
// the decimal text.
std::string GetEnumName(const TTypeInfo& type, int64_t value);
// The value of a name, compared without regard to case; when names repeat
// in other letter cases the highest value wins. -1 when no value has the
// name. For integer types the number the text holds, -1 when none.
int64_t GetEnumValue(const TTypeInfo& type, std::string_view name);

// Element names (decimal numbers for non-enumeration elements) joined by
// ",", in brackets when asked.
std::string SetToString(const TTypeInfo& setType, uint64_t value, bool brackets = true);
// Reads the elements of a text such as "[a, b..d]": brackets optional,
// items separated by ",", blanks around items and empty items ignored,
// "low..high" ranges, names compared without regard to case. An unknown
// name raises EPropertyConvertError "Unknown identifier '%s'."; a number
// that is not an integer raises EConvertError. Elements outside the
// element range are left out.
uint64_t StringToSet(const TTypeInfo& setType, std::string_view text);

// ASCII comparison without regard to case, as identifiers are compared.
bool SameIdent(std::string_view a, std::string_view b);

}  // namespace plat
