// The build stamp of a module loaded into this process.
#pragma once

#include <cstdint>

#include "platform/win/WinApi.h"

namespace console {

// The resource directory's time stamp of a loaded module, read from its
// mapped image (sections at their virtual addresses, every read kept inside
// the module's image size); 0 when it has none or its headers are damaged.
uint32_t GetResourceStamp(HMODULE module);

}  // namespace console
