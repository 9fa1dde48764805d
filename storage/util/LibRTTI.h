// Descriptions of types over the platform's type information, and the text
// forms of enumeration and set values that the storage writes: element
// names in brackets, joined by ", ", optionally with "low .. high" ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/classes/TypeInfo.h"
#include "platform/lists/Strings.h"

namespace storage {

// A description of one type; a query for a more special description is a
// std::dynamic_pointer_cast, which fails for kinds that have none.
class TLibTypeInfo {
 public:
  explicit TLibTypeInfo(const plat::TTypeInfo& info) : info_(info) {}
  virtual ~TLibTypeInfo() = default;
  const std::string& TypeName() const { return info_.Name(); }
  plat::TTypeKind TypeKind() const { return info_.Kind(); }
  const plat::TTypeInfo& TypeInfo() const { return info_; }

 protected:
  const plat::TTypeInfo& info_;
};

class TLibOrdinalTypeInfo : public TLibTypeInfo {
 public:
  using TLibTypeInfo::TLibTypeInfo;
  plat::TOrdType OrdinalType() const { return info_.OrdType(); }
};

class TLibOrdinalRangeTypeInfo : public TLibOrdinalTypeInfo {
 public:
  using TLibOrdinalTypeInfo::TLibOrdinalTypeInfo;
  int64_t MinValue() const { return info_.MinValue(); }
  int64_t MaxValue() const { return info_.MaxValue(); }
};

class TLibEnumerationTypeInfo : public TLibOrdinalRangeTypeInfo {
 public:
  using TLibOrdinalRangeTypeInfo::TLibOrdinalRangeTypeInfo;
  // The v-th name, counted from 0; "" outside the names.
  std::string Names(int64_t v) const;
  // From MaxValue down, the first value whose name equals `text` without
  // regard to case in the user's locale; -1 when none does.
  int32_t ValueOfName(std::string_view text) const;
};

class TLibSetTypeInfo : public TLibOrdinalTypeInfo {
 public:
  using TLibOrdinalTypeInfo::TLibOrdinalTypeInfo;
  // The description of the element type.
  std::shared_ptr<TLibOrdinalRangeTypeInfo> BaseType() const;
  // One item per element (its name, or its number for non-enumerations), or
  // with `wantRanges` one "first .. last" item per run of two or more. The
  // list is cleared first.
  void ToList(uint64_t value, bool wantRanges, plat::TStrings& list) const;
  // Clears the value's bytes that hold elements, then sets the elements of
  // the items ("name", "low..high"; blanks around them and empty items
  // ignored). Unknown names raise ELibRTTIError "Unknown identifier '%s'.",
  // numbers that are not integers the platform's conversion error; elements
  // outside the element range are left out.
  void FromList(uint64_t& value, const plat::TStrings& list) const;
};

class TLibFloatTypeInfo : public TLibTypeInfo {
 public:
  using TLibTypeInfo::TLibTypeInfo;
  plat::TFloatType FloatType() const { return info_.FloatType(); }
};

class TLibInt64TypeInfo : public TLibTypeInfo {
 public:
  using TLibTypeInfo::TLibTypeInfo;
  int64_t MinValue() const { return info_.MinValue(); }
  int64_t MaxValue() const { return info_.MaxValue(); }
};

// A new description of the kind the type calls for (plain for kinds
// without a description of their own).
std::shared_ptr<TLibTypeInfo> TypeDescriptionOf(const plat::TTypeInfo& info);

// The name of the enumeration value kept at `value` in the type's storage
// width, or "Value out of range (ordinal=<n>)." outside its range.
std::string OrdinalValueName(const plat::TTypeInfo& enumType, const void* value);
std::string SetValueToText(const plat::TTypeInfo& setType, uint64_t value, bool wantBrackets = true,
                           bool wantRanges = false);
// The items between "," (in brackets or not) through FromList.
void TextToSetValue(const plat::TTypeInfo& setType, uint64_t& value, std::string_view text);

}  // namespace storage
