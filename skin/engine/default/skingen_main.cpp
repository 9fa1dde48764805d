// skingen: writes the program's own skin from its description.
//
//   skingen OUTDIR [--folder DIR] [--preview FILE.bmp] [--mockup FILE.bmp]
//
// OUTDIR receives SteelBlue.skz (the packed skin) and StoredSkins.bin (the
// stored-skins blob that holds it under "SteelBlue (внутренний)"). --folder
// also writes the skin as a folder (Options.dat and MASTER.BMP); --preview
// writes the master bitmap three times larger, above the same with every
// picture put through its mask over the face colour; --mockup writes sample
// controls painted from the skin, three times larger.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/default/SkinMockup.h"
#include "skin/engine/default/SteelBlueSkin.h"
#include "skin/engine/zSkinPack.h"

namespace {

namespace fs = std::filesystem;

void WriteWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  plat::WriteFileAtomically(path.string(), [&](plat::TStream& out) { out.WriteBuffer(bytes.data(), bytes.size()); });
  std::printf("%s: %zu bytes\n", path.string().c_str(), bytes.size());
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: skingen OUTDIR [--folder DIR] [--preview FILE.bmp] [--mockup FILE.bmp]\n");
    return 2;
  }
  const skingen::GeneratedSkin skin = skingen::BuildSteelBlueSkin();
  const std::vector<skin::PackedSkinEntry> entries = skingen::SteelBlueEntries(skin);
  const std::vector<uint8_t> packed = skin::PackSkinEntries(entries);
  const std::vector<skin::StoredSkinsBlobEntry> stored = {{skingen::kSteelBlueName, packed}};

  const fs::path out = args[0];
  fs::create_directories(out);
  WriteWholeFile(out / "SteelBlue.skz", packed);
  WriteWholeFile(out / "StoredSkins.bin", skin::WriteStoredSkinsBlob(stored));

  for (size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--folder") {
      fs::create_directories(args[i + 1]);
      for (const auto& entry : entries) WriteWholeFile(fs::path(args[i + 1]) / entry.Name, entry.Data);
    } else if (args[i] == "--preview") {
      WriteWholeFile(args[i + 1], skingen::BmpFile(skingen::Preview(skin, 3)));
    } else if (args[i] == "--mockup") {
      WriteWholeFile(args[i + 1], skingen::BmpFile(skingen::Mockup(skin, 3)));
    } else {
      std::fprintf(stderr, "skingen: unknown option %s\n", args[i].c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "skingen: %s\n", e.what());
    return 1;
  }
}
