// Benchmark: a full repaint of the main window with 10,000 users listed,
// skinned and unskinned in the same run. The window is made as the program
// makes it, against the in-process server holding the demo data, and shown
// at 1024 x 700. A repaint is the whole window and every child invalidated
// and painted at once, as after another window covered it: once with the
// skinned controls' caches as they are, once after a skin refresh (every
// cache rendered again), and once with the skin withdrawn. Then the window
// is resized by 100 steps of 4 pixels, each step painted before the next,
// skinned (title bar, borders and region from the skin) and unskinned.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/MainForm.h"
#include "console/PasswordCodec.h"
#include "console/SettingsSandbox_win.h"
#include "console/WindowBench_win.h"
#include "platform/com/ComOwners.h"
#include "platform/sys/Registry.h"
#include "server/AdminData.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"


namespace {

using namespace console;
using namespace console::bench;

constexpr int kUsers = 10000;
constexpr int kRuns = 15;

// The window with its settings in the sandbox folder.
class BenchMainForm : public TRoroDuroDeviDerudaForm {
 public:
  static inline std::string folder;
  using TRoroDuroDeviDerudaForm::TRoroDuroDeviDerudaForm;

 protected:
  std::string ProgramFolder() const override { return folder; }
};

// The server on this machine, its API password, no connection dialog.
bool WriteStartValues() {
  const std::string ini = BenchMainForm::folder + kIniFileName;
  if (!WritePrivateProfileStringA(kConnectSection, "ServerName", "", ini.c_str())) return false;
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey(kSettingsRegKey, true)) return false;
  reg.WriteBool("NotAuth", true);
  reg.WriteString(kRegApiPassword, EncodePassword(roro::kDemoApiPassword));
  return true;
}

// The median time of a whole-window repaint; `before` runs ahead of each,
// outside the clock.
template <class Before>
double TimeRepaints(HWND window, Before before) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    before();
    Settle(window);
    const Clock::time_point start = Clock::now();
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    times.push_back(Milliseconds(start));
  }
  return Median(times);
}

constexpr int kResizeSteps = 100;

// The time of 100 resizing steps, each one's painting finished before the
// next; the window grows by 4 pixels a step in both directions and goes
// back to its size afterwards, outside the clock.
double TimeResizeSteps(HWND window) {
  RECT start{};
  GetWindowRect(window, &start);
  const int width = start.right - start.left, height = start.bottom - start.top;
  Settle(window);
  const Clock::time_point begin = Clock::now();
  for (int step = 1; step <= kResizeSteps; ++step) {
    SetWindowPos(window, nullptr, 0, 0, width + 4 * step, height + 2 * step,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
  }
  const double total = Milliseconds(begin);
  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle(window);
  return total;
}

}  // namespace

int main() {
  const plat::ComInit com{COINIT_APARTMENTTHREADED};
  if (!com.Succeeded()) return 1;
  const console::test::SettingsSandbox sandbox;
  BenchMainForm::folder = sandbox.Dir();
  const std::string dataPath = roro::test::TempDataPath("mainform-bench");
  roro::test::UseTestData(dataPath);
  roro::SaveAdminData(roro::MakeDemoData(roro::kDemoSeed, kUsers), dataPath);
  if (const std::string failure = roro::test::RegisterInProcServer(); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  if (!WriteStartValues()) {
    std::fprintf(stderr, "the start values could not be written\n");
    return 1;
  }

  plat::ComponentPtr<BenchMainForm> form(plat::NewForm<BenchMainForm>(nullptr));
  form->SetBounds(0, 0, 1024, 700);
  form->Show();
  // The first load follows the show by a moment.
  const Clock::time_point shown = Clock::now();
  while (form->UserCount != kUsers && Milliseconds(shown) < 120000) {
    Settle(form->Handle());
    Sleep(20);
  }
  if (form->UserList().RowCount() != kUsers) {
    std::fprintf(stderr, "the list holds %d rows, not %d\n", form->UserList().RowCount(), kUsers);
    return 1;
  }
  skin::TxSkinManager& manager = *form->xSkinManager;
  if (!manager.Active()) {
    std::fprintf(stderr, "the program's own skin is not active\n");
    return 1;
  }

  const HWND window = form->Handle();
  const double skinned = TimeRepaints(window, [] {});
  const double refreshed = TimeRepaints(window, [&] { manager.RepaintForms(); });
  const double resizeSkinned = TimeResizeSteps(window);
  manager.SetActive(false);
  const double plain = TimeRepaints(window, [] {});
  const double resizePlain = TimeResizeSteps(window);
  manager.SetActive(true);
  const double skinnedAgain = TimeRepaints(window, [] {});
  const double resizeSkinnedAgain = TimeResizeSteps(window);

  std::printf("main window 1024 x 700, %d users: full repaint unskinned %.2f ms, skinned %.2f ms (%.2fx; "
              "%.2f ms measured again after the skin came back), skinned after a skin refresh %.2f ms (%.2fx); "
              "medians of %d\n",
              kUsers, plain, skinned, skinned / plain, skinnedAgain, refreshed, refreshed / plain, kRuns);
  std::printf("main window resized by %d steps: unskinned %.1f ms, skinned %.1f ms (%.2fx; %.1f ms measured again "
              "after the skin came back)\n",
              kResizeSteps, resizePlain, resizeSkinned, resizeSkinned / resizePlain, resizeSkinnedAgain);
  form.reset();
  DeleteFileA(dataPath.c_str());
  return 0;
}
