// The system facts from the system.
#include "platform/win/WinApi.h"

#include "storage/util/LibSysInfo.h"

namespace storage {
namespace {

// GetNativeSystemInfo where kernel32 has it (true), else GetSystemInfo.
bool NativeSystemInfo(SYSTEM_INFO& info) {
  using Fn = void(WINAPI*)(LPSYSTEM_INFO);
  // Looked up at run time rather than linked, so the module still loads where kernel32 lacks
  // GetNativeSystemInfo; the cast through void* turns the FARPROC into the exact signature.
  const auto native = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetNativeSystemInfo")));
  if (native) {
    native(&info);
    return true;
  }
  // Without that export, the plain call fills the same structure and false is returned.
  GetSystemInfo(&info);
  return false;
}

TSystemFacts ReadFacts() {
  TSystemFacts facts;
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  facts.processorCount = info.dwNumberOfProcessors;
  facts.allocationGranularity = info.dwAllocationGranularity;
  facts.pageSize = info.dwPageSize;
  OSVERSIONINFOEXW version{};
  // Setting the size of the EX structure makes the call also fill wProductType and the other
  // extended fields.
  version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version));
#pragma GCC diagnostic pop
  TWindowsVersionFacts v;
  v.nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  v.major = version.dwMajorVersion;
  v.minor = version.dwMinorVersion;
  v.service = reinterpret_cast<const char16_t*>(version.szCSDVersion);
  v.workstation = version.wProductType == VER_NT_WORKSTATION;
  SYSTEM_INFO native{};
  NativeSystemInfo(native);
  // Read from the native view, so a 32-bit process under WOW64 on 64-bit Windows does not count as
  // x86.
  v.x86 = native.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL;
  v.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
  facts.versionKind = ClassifyWindowsVersion(v);
  return facts;
}

}  // namespace

const TSystemFacts& SystemFacts() {
  // ReadFacts runs on the first call only, and C++ makes this one-time initialisation thread-safe.
  static const TSystemFacts facts = ReadFacts();
  return facts;
}

TWindowsVersionKind WindowsVersionKind() { return SystemFacts().versionKind; }

}  // namespace storage
