// Feeds arbitrary bytes to the text reader, from a string and from a stream
// read in small blocks: both must end alike. A document that loads must
// write a text that loads again with the same elements and attributes. The
// same bytes, cut into pieces, are offered to the model as names and values:
// whatever it accepts must read back the same from its text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/FuzzChecks.h"

namespace {

size_t CountElementsAndAttributes(const xml::Ptr<xml::IXmlNode>& node) {
  size_t count = static_cast<size_t>(node->AttrCount()) + (node->NodeType() == xml::NODE_ELEMENT ? 1 : 0);
  xml::Ptr<xml::IXmlNodeList> children = node->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) count += CountElementsAndAttributes(children->Item(i));
  return count;
}

// Pieces of the input, cut at line feeds, become element names, attribute
// names and attribute values in turn.
void BuildFromPieces(std::string_view input) {
  auto doc = xml::NewXmlDocument("r", "1.0", "", xml::NewXmlNameTable(64));
  xml::Ptr<xml::IXmlNode> root = doc->DocumentElement();
  xml::Ptr<xml::IXmlNode> element = root;
  std::string attrName;
  for (int i = 0; !input.empty(); ++i) {
    const size_t cut = input.find('\n');
    const std::string piece(input.substr(0, cut));
    input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
    try {
      switch (i % 3) {
        case 0: element = root->AppendElement(piece); break;
        case 1: attrName = piece; break;
        default: element->SetAttrText(attrName, piece); break;
      }
    } catch (const plat::Exception&) {
      // refused: a name the text reader would not read back
    }
  }
  xml::fuzz::RequireTextReadsBack(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool keepWhiteSpace = size > 0 && data[0] == ' ';
  BuildFromPieces(text);
  auto doc = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
  doc->SetPreserveWhiteSpace(keepWhiteSpace);
  // A stream of no more than the signature is read as text, a string as binary.
  if (text != xml::BinaryXmlSignature) {
    auto streamDoc = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
    streamDoc->SetPreserveWhiteSpace(keepWhiteSpace);
    xml::fuzz::RequireSameFromStringAndStream(doc, streamDoc, text, 1 + size % 29);
  }
  try {
    doc->LoadXml(text);
  } catch (const plat::Exception&) {
    return 0;
  }
  xml::fuzz::RequireTextReadsBack(doc);
  const std::string written = doc->Xml();
  auto again = xml::NewXmlDocument("", "1.0", "", xml::NewXmlNameTable(64));
  again->SetPreserveWhiteSpace(keepWhiteSpace);
  again->LoadXml(written);
  if (CountElementsAndAttributes(again) != CountElementsAndAttributes(doc)) std::abort();
  return 0;
}
