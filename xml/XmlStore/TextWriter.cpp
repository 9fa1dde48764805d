// Writing nodes as XML text: escaping, attribute lists and the CR LF and TAB
// layout of elements.
#include "xml/XmlStore/TextWriter.h"

#include "xml/ValueText.h"
#include "xml/XmlStore/Nodes.h"

namespace xml {

namespace {

// Replaces ", &, < and > with entities and copies each unescaped run with one append, so "a<b"
// becomes "a&lt;b"; an apostrophe is written as is.
void AppendEscaped(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '"': entity = "&quot;"; break;
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      default: continue;
    }
    out.append(text, start, i - start);
    out += entity;
    start = i + 1;
  }
  out.append(text, start, std::string_view::npos);
}

// A non-text value is first turned into text by VarToXmlStr and then escaped in the same way.
void AppendValue(std::string& out, const TXmlValue& value) {
  if (value.IsText()) {
    AppendEscaped(out, value.TextView());
  } else {
    AppendEscaped(out, VarToXmlStr(value.ToVariant()));
  }
}

// About the size of a value's text: exact for texts without escapes.
size_t ValueSizeHint(const TXmlValue& value) { return value.IsText() ? value.TextView().size() : 16; }

// About the size of the node's text, so that the output grows once.
size_t XmlSizeHint(TXmlNode& node, int depth) {
  const std::string_view name = node.Names().NameOf(node.NodeNameID());
  // The name counts twice (start and end tag), the depth gives one indent byte per level, and 8
  // covers the brackets, slash and line break.
  size_t size = 2 * name.size() + static_cast<size_t>(depth) + 8;
  for (const auto& attr : node.Attributes()) {
    // The 4 covers the blank, "=" and two quotes.
    size += node.Names().NameOf(attr.nameId).size() + ValueSizeHint(attr.value) + 4;
  }
  switch (node.NodeType()) {
    case NODE_ELEMENT:
      size += ValueSizeHint(static_cast<const TXmlElement&>(node).OwnValue());
      break;
    case NODE_TEXT:
      size += ValueSizeHint(static_cast<const TXmlText&>(node).Value());
      break;
    case NODE_COMMENT:
    case NODE_CDATA_SECTION:
      size += static_cast<const TXmlCharacterData&>(node).Data().size();
      break;
    case NODE_PROCESSING_INSTRUCTION:
      size += static_cast<const TXmlProcessingInstruction&>(node).Data().size();
      break;
    default:
      break;
  }
  if (TXmlNodeList* children = node.Children()) {
    // Children are one level deeper, which matches the indent AppendElement writes for them.
    for (int32_t i = 0; i < children->Size(); ++i) size += XmlSizeHint(*children->At(i), depth + 1);
  }
  return size;
}

void AppendAttributes(std::string& out, const TXmlNode& node) {
  for (const auto& attr : node.Attributes()) {
    out += ' ';
    out += node.Names().NameOf(attr.nameId);
    out += "=\"";
    AppendValue(out, attr.value);
    out += '"';
  }
}

void AppendCData(std::string& out, std::string_view data) {
  // Data holding "]]>" is split after the first "]" of it into two sections.
  for (;;) {
    // For "a]]>b", end is 1, so "<![CDATA[a]]]>" is written; the rest "]>b" then becomes
    // "<![CDATA[]>b]]>".
    const size_t end = data.find("]]>");
    out += "<![CDATA[";
    if (end == std::string_view::npos) {
      out += data;
      out += "]]>";
      return;
    }
    out += data.substr(0, end + 1);
    out += "]]>";
    data.remove_prefix(end + 1);
  }
}

// Each level of depth adds one copy of XmlIndent's first character.
void AppendIndent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), XmlIndent[0]); }

void AppendElement(TXmlElement& element, std::string& out, int depth, bool keepWhiteSpace) {
  const std::string_view name = element.Names().NameOf(element.NodeNameID());
  // Without kept white space, every element starts on a new line indented to its depth. With it,
  // nothing is added, so kept blank text nodes alone make up the layout.
  if (!keepWhiteSpace) {
    out += "\r\n";
    AppendIndent(out, depth);
  }
  out += '<';
  out += name;
  AppendAttributes(out, element);
  // ">" is written before the content and turned into "/>" when none came.
  const size_t close = out.size();
  out += '>';
  const size_t contentStart = out.size();
  // Child items take precedence; the element's own value is written only when it has none.
  if (element.HasChildItems()) {
    TXmlNodeList& children = *element.Children();
    for (int32_t i = 0; i < children.Size(); ++i) {
      AppendNodeXml(*children.At(i), out, keepWhiteSpace ? depth : depth + 1, keepWhiteSpace);
    }
  } else if (!element.OwnValue().IsEmpty()) {
    AppendValue(out, element.OwnValue());
  }
  // Nothing was written after ">", so it is replaced in place by "/>", giving "<a/>".
  if (out.size() == contentStart) {
    out.replace(close, 1, "/>");
    return;
  }
  if (!keepWhiteSpace) {
    const std::string_view content(out.data() + contentStart, out.size() - contentStart);
    // The end tag goes on its own indented line only when the content holds a CR or LF, which
    // every child element brings through its own leading CR LF; "<b>x</b>" stays on one line.
    if (content.find_first_of("\r\n") != std::string_view::npos) {
      // Content that already ends in CR LF is not given a second one.
      if (!content.ends_with("\r\n")) out += "\r\n";
      AppendIndent(out, depth);
    }
  }
  out += "</";
  out += name;
  out += '>';
}

}  // namespace

std::string NodeXml(TXmlNode& node, bool keepWhiteSpace) {
  std::string out;
  // The estimate lets the output usually grow only once.
  out.reserve(XmlSizeHint(node, 0));
  AppendNodeXml(node, out, 0, keepWhiteSpace);
  return out;
}

void AppendNodeXml(TXmlNode& node, std::string& out, int depth, bool keepWhiteSpace) {
  switch (node.NodeType()) {
    case NODE_ELEMENT:
      AppendElement(static_cast<TXmlElement&>(node), out, depth, keepWhiteSpace);
      break;
    case NODE_TEXT:
      AppendValue(out, static_cast<TXmlText&>(node).Value());
      break;
    case NODE_COMMENT:
      out += "<!--";
      out += static_cast<TXmlComment&>(node).Data();
      out += "-->";
      break;
    case NODE_CDATA_SECTION:
      AppendCData(out, static_cast<TXmlCDATASection&>(node).Data());
      break;
    case NODE_PROCESSING_INSTRUCTION: {
      auto& instruction = static_cast<TXmlProcessingInstruction&>(node);
      out += "<?";
      out += node.Names().NameOf(node.NodeNameID());
      // An instruction with data writes a blank and then the data; without data it writes its
      // attributes, which is how a declaration read by the reader comes back out.
      if (!instruction.Data().empty()) {
        out += ' ';
        out += instruction.Data();
      } else {
        AppendAttributes(out, node);
      }
      out += "?>";
      break;
    }
    case NODE_DOCUMENT:
      // Document children stay at depth 0; without kept white space, even the first element starts
      // with CR LF.
      if (TXmlNodeList* children = node.Children()) {
        for (int32_t i = 0; i < children->Size(); ++i) AppendNodeXml(*children->At(i), out, depth, keepWhiteSpace);
      }
      break;
    // Other node types write nothing.
    default:
      break;
  }
}

}  // namespace xml
