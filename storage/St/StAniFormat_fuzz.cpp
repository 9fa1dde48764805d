// Any bytes as an animated-cursor file: reading either raises the read error
// or gives frames whose files lie in the input, and what is read writes and
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/gdi/IconFormat.h"
#include "storage/St/StAniFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace storage::ani;
  const auto load = [](AniFrame& frame) {
    plat::ico::Directory directory;
    return plat::ico::ReadDirectory(frame.iconFile, directory) == plat::ico::Status::Ok;
  };
  AniContents first;
  try {
    first = ReadAni({data, size}, load);
  } catch (const plat::EReadError&) {
    return 0;
  }
  size_t frameBytes = 0;
  for (const AniFrame& frame : first.frames) frameBytes += frame.iconFile.size();
  if (first.frames.empty() || frameBytes > size || first.rates.size() > size / 4 || first.order.size() > size / 4)
    std::abort();
  const AniContents again = ReadAni(WriteAni(first), load);
  if (again.frames.size() != first.frames.size() || again.rates != first.rates || again.order != first.order ||
      again.name != first.name || again.artist != first.artist)
    std::abort();
  return 0;
}
