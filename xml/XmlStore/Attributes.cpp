// Typed attributes: storage in first-set order and the typed accessors.
#include "platform/core/Numbers.h"
#include "xml/ValueText.h"
#include "xml/XmlStore/Errors.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

const Variant* TXmlNode::FindAttr(int32_t nameId) const {
  for (const auto& attr : attrs_) {
    if (attr.nameId == nameId) return &attr.value;
  }
  return nullptr;
}

void TXmlNode::SetAttr(int32_t nameId, Variant&& value) {
  for (auto& attr : attrs_) {
    if (attr.nameId == nameId) {
      attr.value = std::move(value);
      return;
    }
  }
  if (attrs_.size() == attrs_.capacity()) attrs_.reserve(GrownCapacity(attrs_.size()));
  attrs_.push_back(TXmlAttrData{nameId, std::move(value)});
}

int32_t TXmlNode::AttrNameID(int32_t index) {
  if (index < 0 || index >= AttrCount()) Fail("Ошибка получения элемента списка: индекс выходит за пределы");
  return attrs_[static_cast<size_t>(index)].nameId;
}

void TXmlNode::RemoveAttrById(int32_t nameId) {
  for (auto it = attrs_.begin(); it != attrs_.end(); ++it) {
    if (it->nameId == nameId) {
      attrs_.erase(it);
      return;
    }
  }
}

namespace {

// The converted value of a present attribute, or the default.
template <class T, class Convert>
T Converted(const Variant* value, T defaultValue, Convert convert) {
  return value ? convert(*value) : defaultValue;
}

}  // namespace

int32_t TXmlNode::AttrTypeById(int32_t nameId) {
  return Converted(FindAttr(nameId), int32_t{plat::varString}, [](const Variant& v) { return int32_t{v.Type()}; });
}

Variant TXmlNode::AttrVariantById(int32_t nameId, const Variant& defaultValue) {
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return v; });
}

std::string TXmlNode::NeedAttrById(int32_t nameId) {
  const Variant* value = FindAttr(nameId);
  if (!value) Fail("Не задан атрибут \"", Names().NameOf(nameId), "\"");
  return value->ToAnsi();
}

std::string TXmlNode::AttrTextById(int32_t nameId, const std::string& defaultText) {
  return Converted(FindAttr(nameId), defaultText, [](const Variant& v) { return v.ToAnsi(); });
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
  return Converted(FindAttr(nameId), defaultValue, [](const Variant& v) { return plat::StrToInt("$" + v.ToAnsi()); });
}

void TXmlNode::SetAttrHexById(int32_t nameId, int32_t value, int32_t digits) {
  SetAttr(nameId, Variant::FromUString(plat::AnsiToWide(plat::IntToHex(value, digits))));
}

int32_t TXmlNode::AttrEnumById(int32_t nameId, const StringArray& values, int32_t defaultValue) {
  return FindAttr(nameId) ? NeedAttrEnumById(nameId, values) : defaultValue;
}

int32_t TXmlNode::NeedAttrEnumById(int32_t nameId, const StringArray& values) {
  const Variant* value = FindAttr(nameId);
  if (!value) Fail("Не найден атрибут \"", Names().NameOf(nameId), "\"");
  const std::string text = value->ToAnsi();
  const std::u16string wide = plat::AnsiToWide(text);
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
