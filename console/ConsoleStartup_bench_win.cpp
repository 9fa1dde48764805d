// Benchmark: the whole program against the stand-in server's local EXE with
// 10,000 users. Start-up is timed from starting quorvenda.exe until its list
// shows every user, once with the server already running (the program and
// its user load alone) and once with the server's start included; the
// server's start is also timed alone, as the activation of its class. A
// filter change is one character typed into the search box (narrowing the
// shown rows) and one erased (rebuilding them from the user document), each
// timed as the program handles it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleRig_win.h"
#include "console/SettingsSandbox_win.h"
#include "platform/com/ComOwners.h"
#include "platform/com/ComPtr.h"
#include "server/RoroDuro.h"

namespace {

using namespace console::test;
using Clock = std::chrono::steady_clock;

constexpr int kUsers = 10000;
constexpr int kFilterRuns = 5;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The list grows row by row while the users load and is sorted when the
// load ends. Its last row is watched (one cheap query per poll, so that the
// watching does not slow the program); once it has stayed the same for half
// a second the rows are counted. The list was filled when the last row
// became the final one: that moment is returned, or nothing on a timeout.
std::optional<Clock::time_point> WaitForFilledList(HWND tree, int rows) {
  const Clock::time_point deadline = Clock::now() + std::chrono::minutes(10);
  LPARAM last = 0;
  Clock::time_point changed = Clock::now();
  while (Clock::now() < deadline) {
    DWORD_PTR item = 0;
    SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0, SMTO_ABORTIFHUNG, 5000, &item);
    if (static_cast<LPARAM>(item) != last) {
      last = static_cast<LPARAM>(item);
      changed = Clock::now();
    } else if (last != 0 && Clock::now() - changed > std::chrono::milliseconds(500) &&
               VisibleTreeRows(tree) == rows) {
      return changed;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

// The time the program takes for one character sent to its search box: the
// edit's handling includes the change notification that filters the list.
double TimeCharacter(HWND search, wchar_t ch) {
  const Clock::time_point start = Clock::now();
  DWORD_PTR result = 0;
  SendMessageTimeoutW(search, WM_CHAR, ch, 1, SMTO_NORMAL, 60000, &result);
  return Seconds(start);
}

struct StartUp {
  double seconds = 0;
  std::vector<double> narrowing, widening;
};

// Starts the program, waits for its filled list, times filter changes when
// asked and closes the program; nothing when something failed.
std::optional<StartUp> RunProgram(const ConsoleRig& rig, bool filters) {
  const Clock::time_point start = Clock::now();
  ConsoleProcess console(rig.ConsoleExe());
  const HWND main = console.WaitForWindow(L"TRoroDuroDeviDerudaForm", 60000);
  const HWND tree = main ? FindDescendant(main, L"TLazyStringTree") : nullptr;
  const HWND search = main ? FindDescendant(main, L"Edit") : nullptr;
  const std::optional<Clock::time_point> filled = tree && search ? WaitForFilledList(tree, kUsers) : std::nullopt;
  if (!filled) {
    std::fprintf(stderr, "the list did not fill with %d users\n", kUsers);
    return std::nullopt;
  }
  StartUp result;
  result.seconds = std::chrono::duration<double>(*filled - start).count();
  // Filtering by name: a letter that many names hold, then erased.
  for (int i = 0; filters && i < kFilterRuns; ++i) {
    result.narrowing.push_back(TimeCharacter(search, L'\x0432'));  // "в"
    result.widening.push_back(TimeCharacter(search, L'\b'));
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (!console.Ended(30000)) {
    std::fprintf(stderr, "the program did not end\n");
    return std::nullopt;
  }
  return result;
}

}  // namespace

int main() {
  const plat::ComInit com{COINIT_APARTMENTTHREADED};
  if (!com.Succeeded()) return 1;
  SettingsSandbox sandbox;
  ConsoleRig rig(sandbox.Dir() + "program\\", roro::test::TempDataPath("startup-bench"));
  if (const std::string failure = rig.Prepare(roro::MakeDemoData(roro::kDemoSeed, kUsers)); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }

  // The server's start alone; the object keeps it running for the next run.
  WaitForServersToEnd();
  Clock::time_point start = Clock::now();
  plat::ComPtr<IUnknown> server;
  if (FAILED(CoCreateInstance(CLSID_CoRoroDuroAdmin, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(server.put())))) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  const double serverStart = Seconds(start);
  const std::optional<StartUp> warm = RunProgram(rig, true);
  server.reset();
  if (!warm) return 1;

  // Everything from a stopped server.
  WaitForServersToEnd();
  const std::optional<StartUp> cold = RunProgram(rig, false);
  if (!cold) return 1;

  std::printf("server start (activation of the local EXE): %.2f s\n", serverStart);
  std::printf("start-up to a filled list of %d users, the server already running: %.1f s\n", kUsers,
              warm->seconds);
  std::printf("start-up to a filled list of %d users, the server's start included: %.1f s\n", kUsers,
              cold->seconds);
  std::printf("filter change, one letter typed (narrowing %d rows): median %.1f ms\n", kUsers,
              Median(warm->narrowing) * 1000);
  std::printf("filter change, the letter erased (rebuilding %d rows): median %.1f ms\n", kUsers,
              Median(warm->widening) * 1000);
  return 0;
}
