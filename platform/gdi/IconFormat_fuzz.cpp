// Fuzz entry for the icon directory reader: every image it accepts lies
// inside the data.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/IconFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat::ico;
  Directory directory;
  if (ReadDirectory({data, size}, directory) != Status::Ok) return 0;
  for (const Entry& e : directory.entries) {
    if (size_t{e.offset} + e.bytes > size) __builtin_trap();
  }
  if (directory.fileSize > size) __builtin_trap();
  ChooseEntry(directory.entries, 1, 32);
  return 0;
}
