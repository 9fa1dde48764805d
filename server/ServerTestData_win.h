// What the COM tests of the server share: a small data set written to a
// file, the module directory, and reading an out VARIANT as plat::Variant.
#pragma once

#include <string>

#include "platform/com/ComOwners.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleVariant.h"
#include "platform/text/CodePage.h"
#include "server/AdminData.h"

namespace roro::test {

inline constexpr char kAnnGuid[] = "{11111111-2222-3333-4444-555555555555}";
inline constexpr char16_t kAnnGuidW[] = u"{11111111-2222-3333-4444-555555555555}";
inline constexpr char16_t kApiPassword[] = u"ключ-API";

// Two groups and two users; Ann (VIP, online) has 150.25 on her balance.
inline void WriteTestData(const std::string& path) {
  AdminData data;
  data.apiPassword = plat::Ansi(u8"ключ-API");
  data.groups = {{plat::Ansi(u8"Общий зал")}, {"VIP"}};
  User ann;
  ann.guid = kAnnGuid;
  ann.group = "VIP";
  ann.name = plat::Ansi(u8"Анна Петрова");
  ann.login = "ann";
  ann.password = "a1";
  ann.balance = 150.25;
  ann.state = 1;
  ann.clientIp = "10.0.0.7";
  ann.lastLogon = 45400.5;
  User bob;
  bob.guid = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  bob.group = plat::Ansi(u8"Общий зал");
  bob.name = "Bob";
  bob.login = "bob";
  bob.balance = -20;
  data.users = {ann, bob};
  SaveAdminData(data, path);
}

// The directory of the test program, where the server modules are built.
inline std::wstring ModuleDirectory() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring result(path, length);
  result.resize(result.find_last_of(L"\\/") + 1);
  return result;
}

inline std::string TempDataPath(const char* name) {
  wchar_t directory[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  std::wstring path = std::wstring(directory) + L"roro_" + std::to_wstring(GetCurrentProcessId()) + L"_";
  for (const char* c = name; *c; ++c) path += static_cast<wchar_t>(*c);
  path += L".xml";
  return plat::WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
}

inline plat::UniqueVariant Wide(std::u16string_view text) {
  return plat::ToVARIANT(plat::Variant::FromOleStr(std::u16string(text)));
}

// The server modules for one test at a time, across parallel test programs:
// registering the type library while another program activates the class
// makes that activation fail.
class ServerTurn {
 public:
  ServerTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\QuorvendaRoroDuroServer")) {
    const DWORD wait = mutex_ ? WaitForSingleObject(mutex_, 120000) : WAIT_FAILED;
    held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
  }
  ~ServerTurn() {
    if (held_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  ServerTurn(const ServerTurn&) = delete;
  ServerTurn& operator=(const ServerTurn&) = delete;
  bool Held() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_ = false;
};

// The registered text of a value under HKEY_CLASSES_ROOT, "" when absent.
inline std::wstring ClassesText(const std::wstring& key) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return {};
  }
  return value;
}

inline constexpr wchar_t kClassKey[] = L"CLSID\\{385D6E60-1ACB-4097-B428-C766661C1E9D}";

// Writes the small data set to `path` and points the in-process server at
// it, with its test controls on; read when it makes its first object in this
// process.
inline void UseTestData(const std::string& path) {
  const std::u16string dataPath = plat::AnsiToWide(path);
  SetEnvironmentVariableW(L"RORODURO_DATA", reinterpret_cast<const wchar_t*>(dataPath.c_str()));
  SetEnvironmentVariableW(L"RORODURO_TEST", L"1");
  WriteTestData(path);
}

// Registers rorodurosrv.dll from beside the test program unless it is the
// registered one already; returns what went wrong, or "" on success. The
// module stays loaded: COM holds it too.
inline std::string RegisterInProcServer() {
  const std::wstring dll = ModuleDirectory() + L"rorodurosrv.dll";
  const std::wstring key = std::wstring(kClassKey) + L"\\InprocServer32";
  if (ClassesText(key) == dll) return {};
  HMODULE module = LoadLibraryW(dll.c_str());
  if (!module) return "rorodurosrv.dll is not beside the test program";
  const auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
  if (!registerServer) return "rorodurosrv.dll has no DllRegisterServer";
  if (registerServer() != S_OK) return "DllRegisterServer failed";
  if (ClassesText(key) != dll) return "the class is not registered to rorodurosrv.dll";
  return {};
}

}  // namespace roro::test
