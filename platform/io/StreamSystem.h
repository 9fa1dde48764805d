// What the portable stream code needs from the system, implemented in
// Stream_win.cpp and Stream_posix.cpp.
#pragma once

#include <cstdint>

namespace plat::detail {

uint32_t CurrentProcessId();

}  // namespace plat::detail
