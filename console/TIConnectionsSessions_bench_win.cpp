// Benchmark: stopping and starting the sessions of a group of 1,000 users out
// of 10,000 through TTIConnections and the stand-in server's local EXE, as
// the session restart dialog does it: one row read and one state change per
// user to stop, one state change per user to start. The server's start is
// timed apart, and the data file is checked to hold every change once the
// server has ended.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "console/ConsoleRig_win.h"
#include "console/TIConnections.h"
#include "server/DemoData.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kUsers = 10000;
constexpr int kGroupUsers = 1000;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The demo data with every tenth user moved into a group of its own, online.
roro::AdminData BenchData(const std::string& group) {
  roro::AdminData data = roro::MakeDemoData(roro::kDemoSeed, kUsers);
  data.groups.push_back({group});
  for (int i = 0; i < kUsers; i += kUsers / kGroupUsers) {
    data.users[i].group = group;
    data.users[i].state = 1;
  }
  return data;
}

// Every user of the group started again with one stop and one start more
// in its history than `before` holds.
bool EveryChangeSaved(const roro::AdminData& before, const roro::AdminData& after, const std::string& group) {
  if (after.users.size() != before.users.size()) return false;
  for (size_t i = 0; i < before.users.size(); ++i) {
    if (before.users[i].group != group) continue;
    if (after.users[i].state != 1 || after.users[i].history.size() != before.users[i].history.size() + 2) return false;
  }
  return true;
}

}  // namespace

int main() {
  const plat::ComInit com{COINIT_APARTMENTTHREADED};
  if (!com.Succeeded()) return 1;
  const std::string group = "Bench";
  const std::string path = roro::test::TempDataPath("sessions-bench");
  const std::string recordPath = roro::test::TempDataPath("sessions-bench-record");
  const roro::AdminData before = BenchData(group);
  console::test::WaitForServersToEnd();
  roro::SaveAdminData(before, path);
  const std::wstring server = console::test::ConsoleRig::ServerExe();
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(roro::test::kClassKey) + L"\\InprocServer32").c_str());
  if (console::test::RunAndWait(L"\"" + server + L"\" /RegServer \"/Data=" + console::test::WideOf(path) + L"\"") != 0) {
    std::fprintf(stderr, "the server EXE did not register\n");
    return 1;
  }

  int status = 0;
  {
    console::TTIConnections conn;
    conn.OldSessionsPath = recordPath;
    conn.OnError = [&status](console::TTIConnections*, uint8_t code, const std::string& msg) {
      std::fprintf(stderr, "error %u: %s\n", code, msg.c_str());
      status = 1;
    };
    DeleteFileA(recordPath.c_str());
    Clock::time_point start = Clock::now();
    conn.Connect("", roro::kDemoApiPassword);
    const double serverStart = Seconds(start);
    conn.AddGroupName(group);
    start = Clock::now();
    const bool stopped = conn.StopSessions();
    const double stopping = Seconds(start);
    start = Clock::now();
    conn.StartSessions(true);
    const double starting = Seconds(start);
    if (!stopped || status != 0) {
      std::fprintf(stderr, "the sessions did not stop and start\n");
      status = 1;
    } else {
      std::printf("server start (activation of the local EXE): %.2f s\n", serverStart);
      std::printf("stopping the sessions of %d of %d users: %.2f s (%.2f ms per user)\n", kGroupUsers, kUsers,
                  stopping, stopping * 1000 / kGroupUsers);
      std::printf("starting them again: %.2f s (%.2f ms per user)\n", starting, starting * 1000 / kGroupUsers);
    }
  }
  // The server writes what it still holds when its last client has gone.
  console::test::WaitForServersToEnd();
  if (status == 0 && !EveryChangeSaved(before, roro::LoadAdminData(path), group)) {
    std::fprintf(stderr, "the data file does not hold every stop and start\n");
    status = 1;
  }
  console::test::RunAndWait(L"\"" + server + L"\" /UnregServer");
  DeleteFileA(path.c_str());
  DeleteFileA(recordPath.c_str());
  return status;
}
