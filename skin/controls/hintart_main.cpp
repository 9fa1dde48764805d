// hintart: writes the hint pictures the program carries.
//
//   hintart OUTDIR
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/io/Stream.h"
#include "skin/controls/HintArt.h"

int main(int argc, char** argv) {
  // Exactly one argument, the output directory, is accepted; any other count prints the usage line
  // and exits with 2, apart from the failure code 1 used below.
  if (argc != 2) {
    std::fprintf(stderr, "usage: hintart OUTDIR\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    // Makes the directory and any missing parents; a filesystem error here or in the loop throws
    // and is reported below with exit code 1.
    std::filesystem::create_directories(out);
    for (const auto& named : skin::hintart::AllHintPictures()) {
      const std::vector<uint8_t> bytes = skin::hintart::EncodePicture(named.Picture);
      const std::string path = (out / named.FileName).string();
      // The buffer is handed whole to the stream callback of plat::WriteFileAtomically.
      plat::WriteFileAtomically(path, [&](plat::TStream& s) { s.WriteBuffer(bytes.data(), bytes.size()); });
      std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hintart: %s\n", e.what());
    return 1;
  }
}
