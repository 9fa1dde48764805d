// Unpacks any bytes as a packed skin and as a stored-skins blob: every
// failure must be one of the readers' errors, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/ZLibStreams.h"
#include "skin/engine/zSkinPack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  skin::TzSkinConvertor reader;
  reader.SetPackedData(std::make_unique<plat::TMemoryStream>(bytes));
  try {
    reader.Unpack();
    // A block that unpacks packs again to the same entries.
    std::vector<skin::PackedSkinEntry> entries;
    entries.push_back({skin::kPackedOptionsName, reader.Options->Bytes()});
    for (const auto& item : reader.ImageItems) entries.push_back({item.Name, item.Data->Bytes()});
    skin::TzSkinConvertor again;
    again.SetPackedData(std::make_unique<plat::TMemoryStream>(skin::PackSkinEntries(entries)));
    again.Unpack();
    if (again.ImageItems.size() != reader.ImageItems.size() || again.Options->Bytes() != reader.Options->Bytes())
      __builtin_trap();
  } catch (const skin::EPackedSkinError&) {
  } catch (const skin::EZLibError&) {
  }

  try {
    skin::ReadStoredSkinsBlob(std::span<const uint8_t>(data, size));
  } catch (const skin::EStoredSkinsError&) {
  }
  return 0;
}
