// Programs built for Linux carry no Windows resources.
#include "xml/XmlStore/Document.h"

namespace xml {

bool ReadProgramResource(const std::string&, const std::string&, std::string&) { return false; }

}  // namespace xml
