// Type descriptions of published properties and the text forms of
// enumerations and sets.
#include "platform/classes/TypeInfo.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/Numbers.h"

namespace plat {
namespace {

// Folds only ASCII A-Z. Other bytes, including non-ASCII letters, must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Every byte up to and including space counts as blank. The unsigned cast keeps bytes of 0x80 and
// above.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Rounds the lowest element down to a byte boundary (13 becomes 8), where bit numbering starts.
// SetOf guarantees the minimum is not negative.
int64_t FirstByteElement(int64_t minValue) { return minValue / 8 * 8; }

// Returns the element type. Throws EPropertyError when given a non-set type or a set without an
// element.
const TTypeInfo& RequireSet(const TTypeInfo& setType) {
  if (setType.Kind() != tkSet || !setType.ElementType())
    throw EPropertyError("Invalid property type: " + setType.Name());
  return *setType.ElementType();
}

// Enumeration names resolve ignoring case, and -1 from GetEnumValue means no match. Other element
// kinds are read as integers.
int64_t ElementOf(const TTypeInfo& element, std::string_view text) {
  if (element.Kind() == tkEnumeration) {
    const int64_t v = GetEnumValue(element, text);
    if (v < 0) throw EPropertyConvertError("Unknown identifier '" + std::string(text) + "'.");
    return v;
  }
  return StrToInt64(text);
}

}  // namespace

// A size mismatch rejects early; the rest compares bytes with ASCII case folding.
bool SameIdent(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Value i names names[i], so maxValue is count - 1. Up to 256 names fit an unsigned byte; for
// example, 3 names give max 2 and otUByte.
TTypeInfo TTypeInfo::Enumeration(std::string name, std::vector<std::string> names) {
  if (names.empty()) throw std::logic_error("enumeration without names: " + name);
  TTypeInfo t(std::move(name), tkEnumeration);
  t.maxValue_ = static_cast<int64_t>(names.size()) - 1;
  t.ordType_ = names.size() <= 256 ? otUByte : otUWord;
  t.names_ = std::move(names);
  return t;
}

// Only integer and character kinds are accepted, so enumerations must come through Enumeration to
// get their names. The identifier converters are stored as given.
TTypeInfo TTypeInfo::Ordinal(std::string name, TTypeKind kind, TOrdType ordType, int64_t minValue,
                             int64_t maxValue, IntToIdentFn toIdent, IdentToIntFn fromIdent) {
  if (kind != tkInteger && kind != tkChar && kind != tkWChar)
    throw std::logic_error("not an ordinal kind: " + name);
  TTypeInfo t(std::move(name), kind);
  t.ordType_ = ordType;
  t.minValue_ = minValue;
  t.maxValue_ = maxValue;
  t.toIdent_ = toIdent;
  t.fromIdent_ = fromIdent;
  return t;
}

TTypeInfo TTypeInfo::Int64(std::string name, int64_t minValue, int64_t maxValue) {
  TTypeInfo t(std::move(name), tkInt64);
  t.minValue_ = minValue;
  t.maxValue_ = maxValue;
  return t;
}

// Elements must span 0..255, and the span from the first byte boundary to max must stay under 64
// so the mask fits a uint64_t. For example, 10..70 passes (70 - 8 = 62), but 0..64 fails. tkInt64
// is not ordinal here and is refused.
TTypeInfo TTypeInfo::SetOf(std::string name, const TTypeInfo& element) {
  if (!element.IsOrdinal() || element.MinValue() < 0 || element.MaxValue() > 255 ||
      element.MaxValue() - FirstByteElement(element.MinValue()) >= 64)
    throw std::logic_error("set elements must be ordinals that fit 64 bits: " + name);
  TTypeInfo t(std::move(name), tkSet);
  t.element_ = &element;
  t.minValue_ = element.MinValue();
  t.maxValue_ = element.MaxValue();
  const int bytes = SetByteSize(t);
  // One byte maps to otUByte and two to otUWord; anything wider is tagged otULong.
  t.ordType_ = bytes == 1 ? otUByte : bytes == 2 ? otUWord : otULong;
  return t;
}

TTypeInfo TTypeInfo::Float(std::string name, TFloatType floatType) {
  TTypeInfo t(std::move(name), tkFloat);
  t.floatType_ = floatType;
  return t;
}

// Accepts only kinds that need neither a range nor names.
TTypeInfo TTypeInfo::Plain(std::string name, TTypeKind kind) {
  if (kind != tkString && kind != tkLString && kind != tkWString && kind != tkUString &&
      kind != tkVariant && kind != tkClass && kind != tkMethod)
    throw std::logic_error("kind needs a range or names: " + name);
  return TTypeInfo(std::move(name), kind);
}

// tkInt64 and tkSet are not treated as ordinals.
bool TTypeInfo::IsOrdinal() const {
  return kind_ == tkInteger || kind_ == tkChar || kind_ == tkWChar || kind_ == tkEnumeration;
}

const TTypeInfo& TypeBoolean() {
  // False is 0 and True is 1, so a bool field maps onto this through the ordinal channel.
  static const TTypeInfo t = TTypeInfo::Enumeration("Boolean", {"False", "True"});
  return t;
}
const TTypeInfo& TypeInteger() {
  static const TTypeInfo t = TTypeInfo::Ordinal("Integer", tkInteger, otSLong,
                                                std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
  return t;
}
const TTypeInfo& TypeCardinal() {
  static const TTypeInfo t = TTypeInfo::Ordinal("Cardinal", tkInteger, otULong, 0,
                                                std::numeric_limits<uint32_t>::max());
  return t;
}
const TTypeInfo& TypeInt64() {
  static const TTypeInfo t = TTypeInfo::Int64("Int64", std::numeric_limits<int64_t>::min(),
                                              std::numeric_limits<int64_t>::max());
  return t;
}
const TTypeInfo& TypeNativeInt() {
  // A pointer-width range carried under the Int64 kind.
  static const TTypeInfo t = TTypeInfo::Int64("NativeInt", std::numeric_limits<intptr_t>::min(),
                                              std::numeric_limits<intptr_t>::max());
  return t;
}
const TTypeInfo& TypeAnsiChar() {
  static const TTypeInfo t = TTypeInfo::Ordinal("AnsiChar", tkChar, otUByte, 0, 255);
  return t;
}
const TTypeInfo& TypeWideChar() {
  static const TTypeInfo t = TTypeInfo::Ordinal("WideChar", tkWChar, otUWord, 0, 65535);
  return t;
}
const TTypeInfo& TypeDouble() {
  static const TTypeInfo t = TTypeInfo::Float("Double", ftDouble);
  return t;
}
const TTypeInfo& TypeExtended() {
  static const TTypeInfo t = TTypeInfo::Float("Extended", ftExtended);
  return t;
}
const TTypeInfo& TypeDateTime() {
  static const TTypeInfo t = TTypeInfo::Float("TDateTime", ftDouble);
  return t;
}
const TTypeInfo& TypeAnsiString() {
  static const TTypeInfo t = TTypeInfo::Plain("AnsiString", tkLString);
  return t;
}
const TTypeInfo& TypeString() {
  static const TTypeInfo t = TTypeInfo::Plain("string", tkUString);
  return t;
}
const TTypeInfo& TypeVariant() {
  static const TTypeInfo t = TTypeInfo::Plain("Variant", tkVariant);
  return t;
}

// For example, with a minimum of 10 the numbering starts at 8, so element 10 is bit 2.
int SetElementBit(const TTypeInfo& setType, int64_t element) {
  RequireSet(setType);
  return static_cast<int>(element - FirstByteElement(setType.MinValue()));
}

// Counts bytes from the one holding the minimum to the one holding the maximum: 10..20 gives 2 - 1
// + 1 = 2.
int SetByteSize(const TTypeInfo& setType) {
  RequireSet(setType);
  return static_cast<int>(setType.MaxValue() / 8 - setType.MinValue() / 8 + 1);
}

// Non-enumeration types give the decimal text. An out-of-range value gives an empty string.
std::string GetEnumName(const TTypeInfo& type, int64_t value) {
  if (type.Kind() != tkEnumeration) return IntToStr(value);
  if (value < type.MinValue() || value > type.MaxValue()) return {};
  return type.EnumNames()[static_cast<size_t>(value - type.MinValue())];
}

// Non-enumeration types parse the text and return -1 when parsing fails. The search runs
// backwards, so of two names equal ignoring case, the later one wins.
int64_t GetEnumValue(const TTypeInfo& type, std::string_view name) {
  if (type.Kind() != tkEnumeration) {
    int64_t v = 0;
    return TryStrToInt64(name, v) ? v : -1;
  }
  const auto& names = type.EnumNames();
  for (size_t i = names.size(); i-- > 0;)
    if (SameIdent(names[i], name)) return type.MinValue() + static_cast<int64_t>(i);
  return -1;
}

std::string SetToString(const TTypeInfo& setType, uint64_t value, bool brackets) {
  const TTypeInfo& element = RequireSet(setType);
  std::string text;
  // Walks the element range in ascending order, so names come out in element order. Bits outside
  // the range are ignored.
  for (int64_t e = element.MinValue(); e <= element.MaxValue(); ++e) {
    if (!(value >> SetElementBit(setType, e) & 1)) continue;
    if (!text.empty()) text += ',';
    text += GetEnumName(element, e);
  }
  return brackets ? "[" + text + "]" : text;
}

uint64_t StringToSet(const TTypeInfo& setType, std::string_view text) {
  const TTypeInfo& element = RequireSet(setType);
  text = Trim(text);
  // A closing bracket is stripped only when an opening one was present.
  if (!text.empty() && text.front() == '[') {
    text.remove_prefix(1);
    if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  }
  uint64_t value = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma));
    // Empty items are skipped, so "[]" and "a,,b" are accepted.
    if (!item.empty()) {
      const size_t dots = item.find("..");
      // "low..high" is a range. A single item serves as both ends of a one-element range.
      const std::string_view lowText = dots == item.npos ? item : Trim(item.substr(0, dots));
      const std::string_view highText = dots == item.npos ? item : Trim(item.substr(dots + 2));
      const int64_t low = ElementOf(element, lowText);
      const int64_t high = ElementOf(element, highText);
      // Ends are clamped to the element range, and a reversed range adds nothing. For example,
      // coDraggable..coParentColor sets bits 1 to 3 (0b1110).
      for (int64_t e = std::max(low, element.MinValue()); e <= std::min(high, element.MaxValue());
           ++e)
        value |= uint64_t{1} << SetElementBit(setType, e);
    }
    // The last item has no comma after it, which ends the loop.
    if (comma == text.npos) break;
    text.remove_prefix(comma + 1);
  }
  return value;
}

}  // namespace plat
