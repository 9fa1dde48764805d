// Benchmark: users per second that TTIConnections loads from a server holding
// 10,000 users, through the in-process DLL and through the local server EXE.
// Connecting (for the EXE, the server's start) is timed apart from the load.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/ConsoleRig_win.h"
#include "console/TIConnections.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUsers = 10000;
constexpr int kRuns = 3;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Runs the server EXE with arguments and returns its exit code.
DWORD RunServerExe(const std::wstring& arguments) {
  return console::test::RunAndWait(L"\"" + roro::test::ModuleDirectory() + L"rorodurosrv.exe\" " + arguments);
}

HRESULT CallDll(const char* entry) {
  const std::wstring dll = roro::test::ModuleDirectory() + L"rorodurosrv.dll";
  HMODULE module = LoadLibraryW(dll.c_str());  // stays loaded: COM holds it too
  if (!module) return E_FAIL;
  const auto call =
      reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
  return call ? call() : E_FAIL;
}

struct Figures {
  double connect = 0;  // best seconds to connect (and authenticate)
  double rate = 0;     // best users per second of the load alone; 0 when a load failed
};

// The best of kRuns connections and full loads. Each run waits for the
// server of the run before to end: an activation that reaches a server that
// is ending fails.
Figures BestOfRuns() {
  Figures best;
  best.connect = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    console::test::WaitForServersToEnd();
    console::TTIConnections conn;
    int count = 0;
    bool failed = false;
    conn.OnUserData = [&count](console::TTIConnections*, console::TParamData) { ++count; };
    conn.OnError = [&failed](console::TTIConnections*, uint8_t code, const std::string& msg) {
      std::fprintf(stderr, "error %u: %s\n", code, msg.c_str());
      failed = true;
    };
    Clock::time_point start = Clock::now();
    conn.Connect("", roro::kDemoApiPassword);
    const double connect = Seconds(start);
    start = Clock::now();
    conn.LoadUsers();
    const double load = Seconds(start);
    if (failed || count != kUsers) {
      std::fprintf(stderr, "run %d: loaded %d of %d users\n", run + 1, count, kUsers);
      return {};
    }
    best.connect = std::min(best.connect, connect);
    best.rate = std::max(best.rate, count / load);
  }
  return best;
}

void Report(const char* server, const char* connecting, const Figures& figures) {
  std::printf("%s: %s %.3f s; user load alone %.0f users/s (best of %d, %d users)\n", server, connecting,
              figures.connect, figures.rate, kRuns, kUsers);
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
    const Figures figures = BestOfRuns();
    Report("in-process DLL", "connect (the DLL reads its data)", figures);
    if (figures.rate == 0) status = 1;
    CallDll("DllUnregisterServer");
  }
  if (RunServerExe(L"/RegServer \"/Data=" + data + L"\"") != 0) {
    std::fprintf(stderr, "the EXE did not register\n");
    status = 1;
  } else {
    const Figures figures = BestOfRuns();
    Report("local server EXE", "connect (the server's start)", figures);
    if (figures.rate == 0) status = 1;
    console::test::WaitForServersToEnd();
    RunServerExe(L"/UnregServer");
  }
  DeleteFileA(path.c_str());
  return status;
}
