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

int32_t TXmlNode::AttrTypeById(int32_t nameId) {
  const Variant* value = FindAttr(nameId);
  return value ? value->Type() : plat::varString;
}

Variant TXmlNode::AttrVariantById(int32_t nameId, const Variant& defaultValue) {
  const Variant* value = FindAttr(nameId);
  return value ? *value : defaultValue;
}

std::string TXmlNode::NeedAttrById(int32_t nameId) {
  const Variant* value = FindAttr(nameId);
  if (!value) Fail("Не задан атрибут \"", std::string(Names().NameOf(nameId)), "\"");
  return value->ToAnsi();
}

std::string TXmlNode::AttrTextById(int32_t nameId, const std::string& defaultText) {
  const Variant* value = FindAttr(nameId);
  return value ? value->ToAnsi() : defaultText;
}

bool TXmlNode::AttrBoolById(int32_t nameId, bool defaultValue) {
  const Variant* value = FindAttr(nameId);
  return value ? value->ToBool() : defaultValue;
}

int32_t TXmlNode::AttrIntById(int32_t nameId, int32_t defaultValue) {
  const Variant* value = FindAttr(nameId);
  return value ? value->ToInt32() : defaultValue;
}

int64_t TXmlNode::AttrInt64ById(int32_t nameId, int64_t defaultValue) {
  const Variant* value = FindAttr(nameId);
  return value ? value->ToInt64() : defaultValue;
}

TDateTime TXmlNode::AttrDateTimeById(int32_t nameId, TDateTime defaultValue) {
  const Variant* value = FindAttr(nameId);
  if (!value) return defaultValue;
  if (value->Type() == plat::varString || value->Type() == plat::varOleStr) {
    return XmlStrToDateTime(value->ToAnsi());
  }
  return value->ToDateTime();
}

double TXmlNode::AttrFloatById(int32_t nameId, double defaultValue) {
  const Variant* value = FindAttr(nameId);
  if (!value) return defaultValue;
  if (value->IsNumeric()) return static_cast<double>(value->ToFloat());
  return XmlStrToFloat(value->ToAnsi());
}

int32_t TXmlNode::AttrHexById(int32_t nameId, int32_t defaultValue) {
  const Variant* value = FindAttr(nameId);
  return value ? plat::StrToInt("$" + value->ToAnsi()) : defaultValue;
}

void TXmlNode::SetAttrHexById(int32_t nameId, int32_t value, int32_t digits) {
  SetAttr(nameId, Variant::FromUString(plat::AnsiToWide(plat::IntToHex(value, digits))));
}

int32_t TXmlNode::AttrEnumById(int32_t nameId, const StringArray& values, int32_t defaultValue) {
  return FindAttr(nameId) ? NeedAttrEnumById(nameId, values) : defaultValue;
}

int32_t TXmlNode::NeedAttrEnumById(int32_t nameId, const StringArray& values) {
  const Variant* value = FindAttr(nameId);
  if (!value) Fail("Не найден атрибут \"", std::string(Names().NameOf(nameId)), "\"");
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
