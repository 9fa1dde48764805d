// Type descriptions and the set and enumeration texts.
#include "storage/util/LibRTTI.h"

#include <cstring>
#include <vector>

#include "platform/core/Numbers.h"
#include "platform/lists/StringList.h"
#include "platform/text/CodePage.h"
#include "storage/util/LibErrors.h"
#include "storage/util/LibStrings.h"

namespace storage {
namespace {

// Every byte up to and including space, control characters among them, counts as blank.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A set element's bits begin at MinValue % 8 within the set's first byte. For elements 10..20,
// FirstBit is 2 and LastBit is 12.
int64_t FirstBit(const plat::TTypeInfo& element) { return element.MinValue() % 8; }

int64_t LastBit(const plat::TTypeInfo& element) {
  return element.MaxValue() - element.MinValue() + FirstBit(element);
}

}  // namespace

// v is an index counted from 0, not an ordinal; an index outside the names gives "".
std::string TLibEnumerationTypeInfo::Names(int64_t v) const {
  const auto& names = info_.EnumNames();
  return v >= 0 && static_cast<size_t>(v) < names.size() ? names[static_cast<size_t>(v)] : std::string();
}

// Names are compared case-insensitively as wide text. The scan runs from MaxValue down, so among
// duplicate names the highest ordinal wins; -1 means no match.
int32_t TLibEnumerationTypeInfo::ValueOfName(std::string_view text) const {
  const std::u16string wanted = plat::AnsiToWide(text);
  for (int64_t v = MaxValue(); v >= MinValue(); --v)
    if (plat::CompareTextIgnoreCase(plat::AnsiToWide(Names(v - MinValue())), wanted) == 0)
      return static_cast<int32_t>(v);
  return -1;
}

// This is null when the element's description is not an ordinal range.
std::shared_ptr<TLibOrdinalRangeTypeInfo> TLibSetTypeInfo::BaseType() const {
  return std::dynamic_pointer_cast<TLibOrdinalRangeTypeInfo>(TypeDescriptionOf(*info_.ElementType()));
}

// Consecutive set bits form a run. With wantRanges a run of more than one element gives "low ..
// high"; otherwise each element is listed. Elements are shown as enumeration names when the
// element type has them, and as numbers otherwise. With minimum 0 and elements 1, 2, 3 and 5 set,
// the list is "1 .. 3" and "5".
void TLibSetTypeInfo::ToList(uint64_t value, bool wantRanges, plat::TStrings& list) const {
  const plat::TStrings::UpdateGuard bracket(list);
  list.Clear();
  const plat::TTypeInfo& element = *info_.ElementType();
  const auto enumeration = std::dynamic_pointer_cast<TLibEnumerationTypeInfo>(BaseType());
  const auto text = [&](int64_t e) {
    return enumeration ? enumeration->Names(e - element.MinValue()) : plat::IntToStr(e);
  };
  const int64_t first = FirstBit(element), last = LastBit(element);
  for (int64_t bit = first; bit <= last; ++bit) {
    if (!(value >> bit & 1)) continue;
    int64_t end = bit;
    while (end + 1 <= last && (value >> (end + 1) & 1)) ++end;
    const int64_t low = bit - first + element.MinValue(), high = end - first + element.MinValue();
    if (wantRanges && high > low) {
      list.Add(text(low) + " .. " + text(high));
    } else {
      for (int64_t e = low; e <= high; ++e) list.Add(text(e));
    }
    // The loop's increment then moves past the run just listed.
    bit = end;
  }
}

void TLibSetTypeInfo::FromList(uint64_t& value, const plat::TStrings& list) const {
  const plat::TTypeInfo& element = *info_.ElementType();
  // Only the bytes the set occupies are cleared: LastBit 12 gives (12 + 8) / 8 = 2 bytes, so the
  // low 16 bits are cleared and higher bits are kept.
  const int64_t bytes = (LastBit(element) + 8) / 8;
  const uint64_t held = bytes >= 8 ? ~uint64_t{0} : (uint64_t{1} << (bytes * 8)) - 1;
  value &= ~held;
  const auto enumeration = std::dynamic_pointer_cast<TLibEnumerationTypeInfo>(BaseType());
  const auto valueOf = [&](std::string_view text) -> int64_t {
    if (!enumeration) return plat::StrToInt64(text);
    const int32_t v = enumeration->ValueOfName(text);
    // An unknown name raises; number text goes through StrToInt64 instead.
    if (v < 0) throw ELibRTTIError("Unknown identifier '" + std::string(text) + "'.");
    return v;
  };
  for (int i = 0; i < list.Count(); ++i) {
    const std::string itemText = list.Strings(i);
    const std::string_view item = Trim(itemText);
    if (item.empty()) continue;
    const size_t dots = item.find("..");
    const std::string_view lowText = dots == item.npos ? item : Trim(item.substr(0, dots));
    const std::string_view highText = dots == item.npos ? item : Trim(item.substr(dots + 2));
    const int64_t low = valueOf(lowText), high = valueOf(highText);
    // The range is clamped to the element's bounds, so a reversed range such as "5..2" adds
    // nothing.
    for (int64_t e = std::max(low, element.MinValue()); e <= std::min(high, element.MaxValue()); ++e)
      value |= uint64_t{1} << (e - element.MinValue() + FirstBit(element));
  }
}

// Each kind not listed gets the plain base description.
std::shared_ptr<TLibTypeInfo> TypeDescriptionOf(const plat::TTypeInfo& info) {
  switch (info.Kind()) {
    case plat::tkInteger:
    case plat::tkChar:
    case plat::tkWChar:
      return std::make_shared<TLibOrdinalRangeTypeInfo>(info);
    case plat::tkEnumeration:
      return std::make_shared<TLibEnumerationTypeInfo>(info);
    case plat::tkFloat:
      return std::make_shared<TLibFloatTypeInfo>(info);
    case plat::tkSet:
      return std::make_shared<TLibSetTypeInfo>(info);
    case plat::tkInt64:
      return std::make_shared<TLibInt64TypeInfo>(info);
    default:
      return std::make_shared<TLibTypeInfo>(info);
  }
}

// One, two or four bytes are read according to OrdType; signed types are sign-extended. An ordinal
// outside MinValue..MaxValue yields a message instead of a name.
std::string OrdinalValueName(const plat::TTypeInfo& enumType, const void* value) {
  int64_t v = 0;
  switch (enumType.OrdType()) {
    case plat::otSByte: { int8_t x; std::memcpy(&x, value, 1); v = x; break; }
    case plat::otUByte: { uint8_t x; std::memcpy(&x, value, 1); v = x; break; }
    case plat::otSWord: { int16_t x; std::memcpy(&x, value, 2); v = x; break; }
    case plat::otUWord: { uint16_t x; std::memcpy(&x, value, 2); v = x; break; }
    case plat::otSLong: { int32_t x; std::memcpy(&x, value, 4); v = x; break; }
    case plat::otULong: { uint32_t x; std::memcpy(&x, value, 4); v = x; break; }
  }
  if (v < enumType.MinValue() || v > enumType.MaxValue())
    return "Value out of range (ordinal=" + plat::IntToStr(v) + ").";
  return plat::GetEnumName(enumType, v);
}

// The items are joined with ", ", for example "[1 .. 3, 5]".
std::string SetValueToText(const plat::TTypeInfo& setType, uint64_t value, bool wantBrackets, bool wantRanges) {
  plat::TStringList items;
  TLibSetTypeInfo(setType).ToList(value, wantRanges, items);
  std::string text;
  for (int i = 0; i < items.Count(); ++i) {
    if (i > 0) text += ", ";
    text += items.Strings(i);
  }
  return wantBrackets ? "[" + text + "]" : text;
}

// When the first piece starts with '[', that bracket is removed along with the last character of
// the final piece. Blanks around items are left for FromList to trim.
void TextToSetValue(const plat::TTypeInfo& setType, uint64_t& value, std::string_view text) {
  std::vector<std::u16string> pieces;
  StrToStrings(plat::AnsiToWide(text), u",", pieces, true);
  if (!pieces.empty() && !pieces.front().empty() && pieces.front().front() == u'[') {
    pieces.front().erase(0, 1);
    if (!pieces.back().empty()) pieces.back().pop_back();
  }
  plat::TStringList items;
  for (const auto& piece : pieces) items.Add(plat::WideToAnsi(piece));
  TLibSetTypeInfo(setType).FromList(value, items);
}

}  // namespace storage
