// Feeds arbitrary bytes to the simple XML reader in every encoding. A
// document that loads must write a text that loads again with the same
// number of nodes.
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "storage/LibPlainXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the encoding and the options.
  const auto encoding = static_cast<storage::TStringStreamEncoding>(data[0] & 3);
  // Trimming may empty a text node, which then writes nothing: left out here.
  const auto options = static_cast<storage::TLibPlainXMLOptions>((data[0] >> 2) & 0x3F &
                                                                 ~storage::OptionBit(storage::sxoTrimPrecedingTextWhitespace));
  plat::TMemoryStream bytes(std::vector<uint8_t>(data + 1, data + size));
  storage::TLibPlainXML doc;
  doc.SetOptions(options);
  try {
    doc.LoadFromStream(bytes, encoding);
  } catch (const storage::ELibPlainXMLError&) {
    return 0;
  }
  // Written back with references and UTF-8, every value survives the trip.
  doc.SetOptions(storage::OptionBit(storage::sxoAutoEncodeValue));
  plat::TMemoryStream written;
  doc.SaveToStream(written, storage::sseUtf8);
  written.SetPosition(0);
  storage::TLibPlainXML again;
  again.SetOptions(storage::OptionBit(storage::sxoAutoEncodeValue));
  again.LoadFromStream(written, storage::sseAuto);
  if (again.Root().ChildsCount() != doc.Root().ChildsCount()) std::abort();
  return 0;
}
