// Benchmark: the whole program against the stand-in server's local EXE with
// 10,000 users. Start-up is timed from starting quorvenda.exe until its list
// shows every user; a filter change is one character typed into the search
// box (narrowing the shown rows) and one erased (rebuilding them from the
// user document), each timed as the program handles it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/ConsoleRig_win.h"
#include "console/SettingsSandbox_win.h"
#include "platform/com/ComOwners.h"

namespace {

using namespace console::test;
using Clock = std::chrono::steady_clock;

constexpr int kUsers = 10000;
constexpr int kStarts = 3;
constexpr int kFilterRuns = 5;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The list is filled in one go when the load ends, so the first moment it
// has a last row is the moment it is filled; the full count confirms it.
bool WaitForFilledList(HWND tree, int rows) {
  return WaitUntil(
      [&] {
        DWORD_PTR last = 0;
        SendMessageTimeoutW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0, SMTO_ABORTIFHUNG, 5000, &last);
        return last != 0 && VisibleTreeRows(tree) == rows;
      },
      120000);
}

// The time the program takes for one character sent to its search box: the
// edit's handling includes the change notification that filters the list.
double TimeCharacter(HWND search, wchar_t ch) {
  const Clock::time_point start = Clock::now();
  DWORD_PTR result = 0;
  SendMessageTimeoutW(search, WM_CHAR, ch, 1, SMTO_NORMAL, 60000, &result);
  return Seconds(start);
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

  std::vector<double> startups, narrowing, widening;
  for (int run = 0; run < kStarts; ++run) {
    WaitForServersToEnd();
    const Clock::time_point start = Clock::now();
    ConsoleProcess console(rig.ConsoleExe());
    const HWND main = console.WaitForWindow(L"TRoroDuroDeviDerudaForm", 60000);
    const HWND tree = main ? FindDescendant(main, L"TLazyStringTree") : nullptr;
    const HWND search = main ? FindDescendant(main, L"Edit") : nullptr;
    if (!tree || !search || !WaitForFilledList(tree, kUsers)) {
      std::fprintf(stderr, "the list did not fill with %d users\n", kUsers);
      return 1;
    }
    startups.push_back(Seconds(start));
    // Filtering by name: a letter that many names hold, then erased.
    for (int i = 0; run == 0 && i < kFilterRuns; ++i) {
      narrowing.push_back(TimeCharacter(search, L'\x0432'));  // "в"
      widening.push_back(TimeCharacter(search, L'\b'));
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (!console.Ended(30000)) {
      std::fprintf(stderr, "the program did not end\n");
      return 1;
    }
  }
  std::printf("start-up to a filled list of %d users: median %.2f s (best %.2f s, %d starts)\n", kUsers,
              Median(startups), *std::min_element(startups.begin(), startups.end()), kStarts);
  std::printf("filter change, one letter typed (narrowing %d rows): median %.1f ms\n", kUsers,
              Median(narrowing) * 1000);
  std::printf("filter change, the letter erased (rebuilding %d rows): median %.1f ms\n", kUsers,
              Median(widening) * 1000);
  return 0;
}
