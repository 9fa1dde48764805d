// The XML text of nodes.
#pragma once

#include <string>

namespace xml {

class TXmlNode;

// Appends the text of `node` at indent `depth`. Unless white space is kept,
// every element starts a line of its own (CR LF and TABs).
void AppendNodeXml(TXmlNode& node, std::string& out, int depth, bool keepWhiteSpace);
// The text of `node` at depth 0, its room reserved beforehand.
std::string NodeXml(TXmlNode& node, bool keepWhiteSpace);

}  // namespace xml
