// Benchmark: users per second that TTIConnections loads from a server holding
// 10,000 users, through the in-process DLL and through the local server EXE.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/TIConnections.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"

namespace {

constexpr int kUsers = 10000;
constexpr int kRuns = 3;

// Runs the server EXE with arguments and returns its exit code.
DWORD RunServerExe(const std::wstring& arguments) {
  std::wstring command = L"\"" + roro::test::ModuleDirectory() + L"rorodurosrv.exe\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return static_cast<DWORD>(-1);
  }
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

HRESULT CallDll(const char* entry) {
  const std::wstring dll = roro::test::ModuleDirectory() + L"rorodurosrv.dll";
  HMODULE module = LoadLibraryW(dll.c_str());  // stays loaded: COM holds it too
  if (!module) return E_FAIL;
  const auto call =
      reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
  return call ? call() : E_FAIL;
}

// Best users per second of kRuns full loads; 0 when a load fails.
double BestRate() {
  double best = 0;
  for (int run = 0; run < kRuns; ++run) {
    console::TTIConnections conn;
    int count = 0;
    bool failed = false;
    conn.OnUserData = [&count](console::TTIConnections*, console::TParamData) { ++count; };
    conn.OnError = [&failed](console::TTIConnections*, uint8_t code, const std::string& msg) {
      std::fprintf(stderr, "error %u: %s\n", code, msg.c_str());
      failed = true;
    };
    const auto start = std::chrono::steady_clock::now();
    conn.Connect("", roro::kDemoApiPassword);
    conn.LoadUsers();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed || count != kUsers) {
      std::fprintf(stderr, "loaded %d of %d users\n", count, kUsers);
      return 0;
    }
    best = std::max(best, count / seconds);
  }
  return best;
}

}  // namespace

int main() {
  const plat::ComInit com{COINIT_APARTMENTTHREADED};
  if (!com.Succeeded()) return 1;
  const std::string path = roro::test::TempDataPath("bench");
  roro::SaveAdminData(roro::MakeDemoData(roro::kDemoSeed, kUsers), path);
  const std::u16string wide = plat::AnsiToWide(path);
  const std::wstring data(reinterpret_cast<const wchar_t*>(wide.c_str()));
  SetEnvironmentVariableW(L"RORODURO_DATA", data.c_str());

  int status = 0;
  if (CallDll("DllRegisterServer") != S_OK) {
    std::fprintf(stderr, "the DLL did not register\n");
    status = 1;
  } else {
    const double rate = BestRate();
    std::printf("in-process DLL: %.0f users/s (best of %d, %d users)\n", rate, kRuns, kUsers);
    if (rate == 0) status = 1;
    CallDll("DllUnregisterServer");
  }
  if (RunServerExe(L"/RegServer \"/Data=" + data + L"\"") != 0) {
    std::fprintf(stderr, "the EXE did not register\n");
    status = 1;
  } else {
    const double rate = BestRate();
    std::printf("local server EXE: %.0f users/s (best of %d, %d users)\n", rate, kRuns, kUsers);
    if (rate == 0) status = 1;
    RunServerExe(L"/UnregServer");
  }
  DeleteFileA(path.c_str());
  return status;
}
