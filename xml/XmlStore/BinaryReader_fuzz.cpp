// Feeds arbitrary bytes after the binary signature to the binary reader; a
// document that loads must save and load again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "xml/XmlStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = std::string(xml::BinaryXmlSignature) + std::string(reinterpret_cast<const char*>(data), size);
  auto doc = xml::NewXmlDocument();
  try {
    doc->LoadXml(bytes);
  } catch (const plat::Exception&) {
    return 0;
  }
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
