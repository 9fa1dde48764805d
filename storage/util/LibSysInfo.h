// System facts read once: processors, page size, and the class of the
// Windows version.
#pragma once

#include <cstdint>
#include <string>

namespace storage {

// 0 not classified, 1 Windows 95 ... 18 Windows Server 2008 R2.
enum TWindowsVersionKind : uint8_t {
  wvUnknown, wvWin95, wvWin95OSR2, wvWin98, wvWin98SE, wvWinME, wvWinNT31, wvWinNT35, wvWinNT351, wvWinNT4,
  wvWin2000, wvWinXP, wvWin2003, wvWinXP64, wvWin2003R2, wvWinVista, wvWinServer2008, wvWin7, wvWinServer2008R2
};

struct TWindowsVersionFacts {
  bool nt = true;
  uint32_t major = 0, minor = 0;
  std::u16string service;         // the service text, e.g. "B" on 9x
  bool workstation = true;        // product type 1
  bool x86 = true;                // processor architecture
  bool serverR2 = false;          // GetSystemMetrics(SM_SERVERR2)
  uint32_t kernel32Version = 0;   // 9x only: product version major << 16 | minor
};

TWindowsVersionKind ClassifyWindowsVersion(const TWindowsVersionFacts& facts);

struct TSystemFacts {
  uint32_t processorCount = 0;
  uint32_t allocationGranularity = 0;
  uint32_t pageSize = 0;
  TWindowsVersionKind versionKind = wvUnknown;
};

// Windows only: read once at first use.
const TSystemFacts& SystemFacts();
TWindowsVersionKind WindowsVersionKind();

}  // namespace storage
