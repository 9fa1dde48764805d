// What sets the node kinds apart: text, values and clones of elements, text
// nodes, CDATA sections, comments and processing instructions.
#include "xml/ValueText.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

namespace {

std::string TrimControls(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string TXmlElement::Text() {
  if (HasChildItems()) return ChildrenText();
  if (value_.IsText()) return std::string(value_.TextView());
  return value_.IsEmpty() ? std::string() : VarToXmlStr(value_.ToVariant());
}

void TXmlElement::SetText(const std::string& text) {
  RemoveAllChildren();
  value_ = TXmlValue::FromText(text);
}

int32_t TXmlElement::DataType() {
  return HasChildItems() || value_.IsEmpty() ? int32_t{plat::varString} : value_.Type();
}

Variant TXmlElement::NodeValue() { return HasChildItems() ? Variant::FromAnsi(Text()) : value_.ToVariant(); }

void TXmlElement::SetNodeValue(const Variant& value) {
  RemoveAllChildren();
  value_ = TXmlValue::FromVariant(value);
}

Ptr<TXmlNode> TXmlElement::CloneNodeObject(bool deep) {
  Ptr<TXmlElement> copy(new TXmlElement(Names(), nameId_));
  CopyAttributesTo(*copy);
  // A deep copy takes the content too, whether held as children or as the
  // element's own value; dropping the value would lose the text of elements
  // set by SetText.
  if (deep) copy->value_ = value_.Share();
  if (deep && Children()) {
    TXmlNodeList& list = copy->ChildList();
    list.Reserve(Children()->Size());
    for (int32_t i = 0; i < Children()->Size(); ++i) list.Insert(Children()->At(i)->CloneNodeObject(true).get(), -1);
  }
  return copy;
}

void TXmlElement::RemoveTextChildren() {
  TXmlNodeList* list = Children();
  if (!list) return;
  for (int32_t i = list->Size() - 1; i >= 0; --i) {
    const int32_t type = list->At(i)->NodeType();
    if (type == NODE_TEXT || type == NODE_CDATA_SECTION) list->Delete(i);
  }
}

void TXmlElement::SetCDATA(const std::string& text) {
  RemoveTextChildren();
  // No section may hold "]]>": each piece ends after the first "]" of it.
  std::string_view rest = text;
  for (;;) {
    const size_t end = rest.find("]]>");
    if (end == std::string_view::npos) {
      AppendCDATA(std::string(rest));
      return;
    }
    AppendCDATA(std::string(rest.substr(0, end + 1)));
    rest.remove_prefix(end + 1);
  }
}

void TXmlElement::SetBinaryData(const void* data, int32_t size, int32_t lineLength) {
  RemoveTextChildren();
  AppendText(BytesToBase64Text(data, size, lineLength));
}

std::string TXmlElement::BinaryData() { return Base64Decode(Text()); }

std::string TXmlText::Text() {
  return value_.IsText() ? std::string(value_.TextView()) : VarToXmlStr(value_.ToVariant());
}

Ptr<TXmlNode> TXmlText::CloneNodeObject(bool) {
  Ptr<TXmlText> copy(new TXmlText(Names(), TXmlValue()));
  ShareArenaWith(*copy);
  copy->value_ = value_.Share();
  return copy;
}

std::string TXmlCharacterData::Text() { return KeepWhiteSpace() ? data_ : TrimControls(data_); }

Ptr<TXmlNode> TXmlCDATASection::CloneNodeObject(bool) { return new TXmlCDATASection(Names(), Data()); }

Ptr<TXmlNode> TXmlComment::CloneNodeObject(bool) { return new TXmlComment(Names(), Data()); }

Ptr<TXmlNode> TXmlProcessingInstruction::CloneNodeObject(bool) {
  return new TXmlProcessingInstruction(Names(), targetId_, data_);
}

}  // namespace xml
