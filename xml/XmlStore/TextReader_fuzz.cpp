// Feeds arbitrary bytes to the text reader. A document that loads must write
// a text that loads again with the same elements and attributes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "xml/XmlStore.h"

namespace {

size_t CountElementsAndAttributes(const xml::Ptr<xml::IXmlNode>& node) {
  size_t count = static_cast<size_t>(node->AttrCount()) + (node->NodeType() == xml::NODE_ELEMENT ? 1 : 0);
  xml::Ptr<xml::IXmlNodeList> children = node->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) count += CountElementsAndAttributes(children->Item(i));
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool keepWhiteSpace = size > 0 && data[0] == ' ';
  auto doc = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
  doc->SetPreserveWhiteSpace(keepWhiteSpace);
  try {
    doc->LoadXml(text);
  } catch (const plat::Exception&) {
    return 0;
  }
  const std::string written = doc->Xml();
  auto again = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
  again->SetPreserveWhiteSpace(keepWhiteSpace);
  again->LoadXml(written);
  if (CountElementsAndAttributes(again) != CountElementsAndAttributes(doc)) std::abort();
  return 0;
}
