// Any bytes given to the alpha image list's stored-data reader: it either
// refuses them with EReadError or returns items that write and read back
// unchanged.
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "skin/engine/zAlphaImageListData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<skin::TxStoredImage> items;
  try {
    plat::TMemoryStream input(std::vector<uint8_t>(data, data + size));
    items = skin::ReadImageListData(input);
  } catch (const plat::EReadError&) {
    return 0;
  }
  plat::TMemoryStream written;
  skin::WriteImageListData(written, items);
  written.SetPosition(0);
  if (skin::ReadImageListData(written) != items) std::abort();
  return 0;
}
