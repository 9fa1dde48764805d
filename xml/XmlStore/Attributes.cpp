// Typed attributes: storage in first-set order and the typed accessors.
#include "platform/core/Exceptions.h"
#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"
#include "xml/ValueText.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

// A linear search in first-set order; the pointer it returns lies in the array, which
// GrowAttributes replaces, so it must not be kept across a call that adds attributes.
const TXmlValue* TXmlNode::FindAttr(int32_t nameId) const {
  for (const auto& attr : Attributes()) {
    if (attr.nameId == nameId) return &attr.value;
  }
  return nullptr;
}

// Requires capacity >= attrCount_. Each entry is move-constructed into the new raw block and the
// old one destroyed; the old array is freed only when the node owns it, since an arena array goes
// with the arena.
void TXmlNode::GrowAttributes(uint32_t capacity) {
  auto* grown = static_cast<TXmlAttrData*>(::operator new(sizeof(TXmlAttrData) * capacity));
  for (uint32_t i = 0; i < attrCount_; ++i) {
    new (&grown[i]) TXmlAttrData{attrs_[i].nameId, std::move(attrs_[i].value)};
    attrs_[i].~TXmlAttrData();
  }
  if (attrsOwned_) ::operator delete(attrs_);
  attrs_ = grown;
  attrCapacity_ = capacity;
  attrsOwned_ = true;
}

// Leaves the node empty with no array, so the next reserve or grow starts from nothing.
void TXmlNode::DestroyAttributes() noexcept {
  for (uint32_t i = 0; i < attrCount_; ++i) attrs_[i].~TXmlAttrData();
  if (attrsOwned_) ::operator delete(attrs_);
  attrs_ = nullptr;
  attrCount_ = attrCapacity_ = 0;
  attrsOwned_ = false;
}

// A node read with 3 attributes gets an arena array of capacity exactly 3; adding a fourth then
// goes through GrowAttributes.
void TXmlNode::ReserveAttributes(uint32_t count) {
  if (count <= attrCapacity_) return;
  // Only an empty node takes arena memory: one with attributes would have to move them, which
  // GrowAttributes does.
  if (attrCount_ == 0 && arena_) {
    // A node being read: its array lies in the arena, exactly as big as the
    // file says.
    DestroyAttributes();
    attrs_ = arena_->AllocateArray<TXmlAttrData>(count);
    attrCapacity_ = count;
    return;
  }
  GrowAttributes(count);
}

// Replacing in place keeps the attribute's first-set position; only a new name is checked and
// appended at the end.
void TXmlNode::SetAttr(int32_t nameId, TXmlValue&& value) {
  for (auto& attr : std::span<TXmlAttrData>(attrs_, attrCount_)) {
    if (attr.nameId == nameId) {
      attr.value = std::move(value);
      return;
    }
  }
  RequireNameId(nameId);
  AppendAttribute(nameId, std::move(value));
}

// The arena is shared before any value is, so the copy keeps alive whatever the shared values
// refer to.
void TXmlNode::CopyAttributesTo(TXmlNode& other) const {
  ShareArenaWith(other);
  other.ReserveAttributes(attrCount_);
  for (const auto& attr : Attributes()) other.AppendAttribute(attr.nameId, attr.value.Share());
}

int32_t TXmlNode::AttrNameID(int32_t index) {
  if (index < 0 || index >= AttrCount()) Fail("Ошибка получения элемента списка: индекс выходит за пределы");
  return attrs_[static_cast<size_t>(index)].nameId;
}

// Shifts each later entry down by one and destroys the last, keeping order: a, b, c without b
// gives a, c. An absent name changes nothing.
void TXmlNode::RemoveAttrById(int32_t nameId) {
  for (uint32_t i = 0; i < attrCount_; ++i) {
    if (attrs_[i].nameId != nameId) continue;
    for (; i + 1 < attrCount_; ++i) {
      attrs_[i].nameId = attrs_[i + 1].nameId;
      attrs_[i].value = std::move(attrs_[i + 1].value);
    }
    attrs_[--attrCount_].~TXmlAttrData();
    return;
  }
}

// The array and its capacity stay, so later appends reuse them.
void TXmlNode::RemoveAllAttrs() {
  for (uint32_t i = 0; i < attrCount_; ++i) attrs_[i].~TXmlAttrData();
  attrCount_ = 0;
}

namespace {

// The converted value of a present attribute, or the default.
template <class T, class Convert>
T Converted(const TXmlValue* value, T defaultValue, Convert convert) {
  // The conversion runs only for a present attribute, and its failure is thrown, not replaced by
  // the default.
  return value ? convert(value->ToVariant()) : defaultValue;
}

}  // namespace

int32_t TXmlNode::AttrTypeById(int32_t nameId) {
  const TXmlValue* value = FindAttr(nameId);
  return value ? int32_t{value->Type()} : int32_t{plat::varString};
}

Variant TXmlNode::AttrVariantById(int32_t nameId, const Variant& defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return v; });
}

std::string TXmlNode::NeedAttrById(int32_t nameId) {
  const TXmlValue* value = FindAttr(nameId);
  if (!value) Fail("Не задан атрибут \"", Names().NameOf(nameId), "\"");
  return value->ToAnsi();
}

std::string TXmlNode::AttrTextById(int32_t nameId, const std::string& defaultText) {
  const TXmlValue* value = FindAttr(nameId);
  return value ? value->ToAnsi() : defaultText;
}

bool TXmlNode::AttrBoolById(int32_t nameId, bool defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return v.ToBool(); });
}

int32_t TXmlNode::AttrIntById(int32_t nameId, int32_t defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return v.ToInt32(); });
}

int64_t TXmlNode::AttrInt64ById(int32_t nameId, int64_t defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return v.ToInt64(); });
}

TDateTime TXmlNode::AttrDateTimeById(int32_t nameId, TDateTime defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) {
    // Text is read as an XML date-time; other types convert through the Variant.
    const bool isText = v.Type() == plat::varString || v.Type() == plat::varOleStr;
    return isText ? XmlStrToDateTime(v.ToAnsi()) : v.ToDateTime();
  });
}

double TXmlNode::AttrFloatById(int32_t nameId, double defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) {
    return v.IsNumeric() ? static_cast<double>(v.ToFloat()) : XmlStrToFloat(v.ToAnsi());
  });
}

int32_t TXmlNode::AttrHexById(int32_t nameId, int32_t defaultValue) {
  // The value's text is parsed with a "$" prefix; "00FF" gives 255.
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return plat::StrToInt("$" + v.ToAnsi()); });
}

void TXmlNode::SetAttrHexById(int32_t nameId, int32_t value, int32_t digits) {
  SetAttr(nameId, TXmlValue::FromVariant(Variant::FromUString(plat::AnsiToWide(plat::IntToHex(value, digits)))));
}

int32_t TXmlNode::AttrEnumById(int32_t nameId, const StringArray& values, int32_t defaultValue) {
  // A present value that matches none of the allowed ones throws instead of giving the default.
  return FindAttr(nameId) ? NeedAttrEnumById(nameId, values) : defaultValue;
}

int32_t TXmlNode::NeedAttrEnumById(int32_t nameId, const StringArray& values) {
  const TXmlValue* value = FindAttr(nameId);
  if (!value) Fail("Не найден атрибут \"", Names().NameOf(nameId), "\"");
  const std::string text = value->ToAnsi();
  const std::u16string wide = plat::AnsiToWide(text);
  // Both sides are compared as wide text without case, so letters outside ASCII match in either
  // case; the first match's index is returned.
  for (size_t i = 0; i < values.size(); ++i) {
    if (plat::CompareTextIgnoreCase(plat::AnsiToWide(values[i]), wide) == 0) return static_cast<int32_t>(i);
  }
  std::string allowed;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) allowed += "\r\n";
    allowed += values[i];
  }
  const std::string message = plat::Ansi("Неверное значение атрибута \"") + std::string(Names().NameOf(nameId)) +
                              plat::Ansi("\" элемента \"") + NodeName() + plat::Ansi("\".\r\nДопустимые значения:\r\n") +
                              allowed;
  throw plat::Exception(message);
}

}  // namespace xml
