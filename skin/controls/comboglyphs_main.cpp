// comboglyphs: writes the edit buttons' built-in pictures.
//
//   comboglyphs OUTDIR
//
// OUTDIR receives SF.png, SR.png, SD.png, SE.png and SC.png (checked in
// under skin/controls/resources; ComboGlyphArt_test fails when they are not
// what the drawing makes now).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/io/Stream.h"
#include "skin/controls/ComboGlyphArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: comboglyphs OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (const std::string& name : skingen::ComboGlyphNames()) {
      const auto bytes = skingen::ComboGlyphPng(name);
      const std::string path = (out / (name + ".png")).string();
      plat::WriteFileAtomically(path, [&](plat::TStream& s) { s.WriteBuffer(bytes.data(), bytes.size()); });
      std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "comboglyphs: %s\n", e.what());
    return 1;
  }
}
