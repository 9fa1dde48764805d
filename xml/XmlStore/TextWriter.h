// The XML text of nodes.
#pragma once

#include <string>

namespace xml {

class TXmlNode;

// Appends the text of `node` at indent `depth`. Unless white space is kept,
// every element starts a line of its own (CR LF and TABs).
void AppendNodeXml(TXmlNode& node, std::string& out, int depth, bool keepWhiteSpace);

}  // namespace xml
