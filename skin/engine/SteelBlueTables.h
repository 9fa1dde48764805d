// The program's own skin loaded into tables natively, for the mask
// painters' benchmark and their picture of sample faces.
#pragma once

#include <utility>
#include <vector>

#include "skin/engine/SkinLoader.h"
#include "skin/engine/default/SteelBlueSkin.h"

namespace skin {

inline SkinTables SteelBlueTables() {
  const skingen::GeneratedSkin generated = skingen::BuildSteelBlueSkin();
  std::vector<PackedSkinSource::Entry> entries;
  for (const PackedSkinEntry& e : skingen::SteelBlueEntries(generated)) entries.emplace_back(e.Name, e.Data);
  const PackedSkinSource files(std::move(entries));
  return LoadSkinFromText(generated.options, files, SkinDecoders{}, LoadOptions{}).tables;
}

}  // namespace skin
