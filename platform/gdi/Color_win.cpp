// System colours from the running system.
#include "platform/gdi/Color.h"

#include "platform/win/WinApi.h"

namespace plat {

TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color;
  return static_cast<TColor>(GetSysColor(color & 0xFF));
}

}  // namespace plat
