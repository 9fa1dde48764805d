// The ANSI code page's replacement byte from GetCPInfo.
#include "platform/win/WinApi.h"

#include "storage/util/AnsiReplacement.h"
#include "storage/util/LibErrors.h"

namespace storage {

uint8_t AnsiReplacementByte() {
  static const uint8_t byte = [] {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info)) throw ELibInternalError("Failed to get ANSI replacement character");
    return static_cast<uint8_t>(info.DefaultChar[0]);
  }();
  return byte;
}

}  // namespace storage
