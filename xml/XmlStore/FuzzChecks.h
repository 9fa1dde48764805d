// Properties the XML fuzz targets require of every input.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "xml/ValueText.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/Document.h"

namespace xml::fuzz {

// The elements of a tree with their names and attributes, the values in
// their XML text form; texts and instructions are left out, as the text
// layout may add blank text around elements.
inline void DumpElements(const Ptr<IXmlNode>& node, std::string& out) {
  if (node->NodeType() == NODE_ELEMENT) {
    out += '<';
    out += node->NodeName();
    for (int32_t i = 0; i < node->AttrCount(); ++i) {
      out += ' ';
      out += node->AttrName(i);
      out += '=';
      out += VarToXmlStr(node->AttrVariantById(node->AttrNameID(i)));
      out += '\0';
    }
    out += '>';
  }
  Ptr<IXmlNodeList> children = node->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) DumpElements(children->Item(i), out);
  if (node->NodeType() == NODE_ELEMENT) out += "</>";
}

inline std::string Dump(const Ptr<IXmlNode>& node) {
  std::string out;
  DumpElements(node, out);
  return out;
}

// Comments and instructions are written as they are held, so a comment
// whose data holds its own end, or an instruction with data that is no
// attribute list, makes a text that does not read back; the check leaves
// documents holding instructions with data out.
inline bool HoldsRawMarkup(const Ptr<IXmlNode>& node) {
  const int32_t type = node->NodeType();
  if (type == NODE_COMMENT && node->Text().find("-->") != std::string::npos) return true;
  if (type == NODE_PROCESSING_INSTRUCTION) {
    const std::string data = node->Text();
    // The reader takes an instruction's data as an attribute list, which
    // data loaded from a binary file need not be.
    if (!data.empty()) return true;
  }
  Ptr<IXmlNodeList> children = node->ChildNodes();
  for (int32_t i = 0; i < children->Count(); ++i) {
    if (HoldsRawMarkup(children->Item(i))) return true;
  }
  return false;
}

// What a load gave: the error, and the document (a partial one after an
// error) as binary XML.
struct LoadResult {
  std::string error;
  std::string binary;
  bool operator==(const LoadResult&) const = default;
};

inline LoadResult Describe(const Ptr<IXmlDocument>& doc, const std::string& error) {
  LoadResult result{error, {}};
  try {
    result.binary = doc->BinaryXml();
  } catch (const plat::Exception& e) {
    result.binary = "unwritable: " + std::string(e.Message());
  }
  return result;
}

// Loads `bytes` into `doc` from a string, and into a second document on an
// equal table from a stream read in blocks of `blockSize` bytes; both must
// end the same, error and content alike.
inline void RequireSameFromStringAndStream(const Ptr<IXmlDocument>& doc, const Ptr<IXmlDocument>& streamDoc,
                                           const std::string& bytes, size_t blockSize) {
  std::string error;
  try {
    doc->LoadXml(bytes);
  } catch (const plat::Exception& e) {
    error = e.Message();
  }
  std::string streamError;
  plat::TStringStream stream(bytes);
  try {
    static_cast<TXmlDocument*>(NodeOf(streamDoc.get()))->LoadFromStream(stream, blockSize);
  } catch (const plat::Exception& e) {
    streamError = e.Message();
  }
  if (!(Describe(doc, error) == Describe(streamDoc, streamError))) std::abort();
}

// Whatever the model holds, its text reads back with the same elements,
// names and attribute texts.
inline void RequireTextReadsBack(const Ptr<IXmlDocument>& doc) {
  if (HoldsRawMarkup(doc)) return;
  std::string text;
  try {
    text = doc->Xml();
  } catch (const plat::Exception&) {
    return;  // a value without a text form
  }
  auto again = NewXmlDocument("", "1.0", "", NewXmlNameTable(64));
  again->SetPreserveWhiteSpace(doc->PreserveWhiteSpace());
  try {
    again->LoadXml(text);
  } catch (const plat::Exception&) {
    std::abort();
  }
  if (Dump(again) != Dump(doc)) std::abort();
}

}  // namespace xml::fuzz
