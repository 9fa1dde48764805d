// Feeds arbitrary bytes after the binary signature to the binary reader,
// from a string and from a stream read through a small window: both must end
// alike. A document that loads must save and load again to the same bytes,
// and its text must read back with the same elements and attributes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "xml/XmlStore.h"
#include "xml/XmlStore/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = std::string(xml::BinaryXmlSignature) + std::string(reinterpret_cast<const char*>(data), size);
  // A stream of no more than the signature is read as text, a string as binary.
  if (size > 0) {
    xml::fuzz::RequireSameFromStringAndStream(xml::NewXmlDocument(), xml::NewXmlDocument(), bytes, 1 + size % 29);
  }
  auto doc = xml::NewXmlDocument();
  try {
    doc->LoadXml(bytes);
  } catch (const plat::Exception&) {
    return 0;
  }
  xml::fuzz::RequireTextReadsBack(doc);
  std::string saved;
  try {
    saved = doc->BinaryXml();
    doc->Xml();
  } catch (const plat::Exception&) {
    return 0;
  }
  auto again = xml::NewXmlDocument();
  again->LoadXml(saved);
  if (again->BinaryXml() != saved) std::abort();
  return 0;
}
