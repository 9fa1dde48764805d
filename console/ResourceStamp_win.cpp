// The build stamp of a loaded module, read from its image in memory.
#include "console/ResourceStamp_win.h"

#include <psapi.h>

#include <span>

#include "console/ResourceStamp.h"

namespace console {

uint32_t GetResourceStamp(HMODULE module) {
  // The loader's own record of the image's size bounds the walk, so damaged
  // headers cannot send it past the mapping.
  MODULEINFO info{};
  if (!module || !GetModuleInformation(GetCurrentProcess(), module, &info, sizeof info)) return 0;
  const std::span<const uint8_t> image(static_cast<const uint8_t*>(info.lpBaseOfDll), info.SizeOfImage);
  return ReadResourceStamp(image, ImageLayout::kMapped);
}

}  // namespace console
