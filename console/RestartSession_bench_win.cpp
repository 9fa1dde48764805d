// Benchmark: the session dialog over the in-process server with 2,000 user
// groups (other counts may be given on the command line), timed until the
// dialog has painted: opening it while the server lists the groups, and
// opening it over a stopped-sessions record of as many groups, which it
// shows all checked.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "console/RestartSession.h"
#include "console/WindowBench_win.h"
#include "platform/com/ComOwners.h"
#include "server/ServerTestData_win.h"

namespace {

using namespace console;
using namespace console::bench;

std::string GroupName(int i) { return plat::Ansi(u8"Группа ") + std::to_string(i); }

void WriteServerData(const std::string& path, int groups) {
  roro::AdminData data;
  data.apiPassword = plat::WideToAnsi(roro::test::kApiPassword);
  for (int i = 0; i < groups; ++i) data.groups.push_back({GroupName(i)});
  roro::SaveAdminData(data, path);
}

void WriteRecord(const std::string& path, int groups) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<DbSwitch>\r\n\t<OldSession/>\r\n\t<GroupList>\r\n";
  for (int i = 0; i < groups; ++i) out << "\t\t<Group GroupName=\"" << GroupName(i) << "\"/>\r\n";
  out << "\t</GroupList>\r\n</DbSwitch>";
}

// Opens and shows the dialog, waits until it has painted and checks that it
// lists `groups` groups; the time it took, or a negative one on a failure.
double TimeOpening(TTIConnections& connection, int groups, bool allChecked) {
  const Clock::time_point start = Clock::now();
  plat::ComponentPtr<TClass_RestartSession> dialog(plat::NewForm<TClass_RestartSession>(nullptr, connection));
  dialog->Show();
  Settle(dialog->Handle());
  const double time = Milliseconds(start);
  if (dialog->clbGroup->GetItemCount() != groups || (allChecked && !dialog->clbGroup->GetChecked(groups - 1))) {
    std::fprintf(stderr, "%d groups listed, the last %s\n", dialog->clbGroup->GetItemCount(),
                 dialog->clbGroup->GetChecked(groups - 1) ? "checked" : "not checked");
    return -1;
  }
  return time;
}

}  // namespace

int main(int argc, char** argv) {
  const plat::ComInit com{COINIT_APARTMENTTHREADED};
  if (!com.Succeeded()) return 1;
  const std::string dataPath = roro::test::TempDataPath("restart-bench");
  const std::string recordPath = roro::test::TempDataPath("restart-bench-record");
  SetEnvironmentVariableW(L"RORODURO_DATA", reinterpret_cast<const wchar_t*>(plat::AnsiToWide(dataPath).c_str()));
  if (const std::string failure = roro::test::RegisterInProcServer(); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  for (const int groups : Sizes(argc, argv, {2000})) {
    WriteServerData(dataPath, groups);
    TTIConnections connection;
    connection.OldSessionsPath = recordPath;
    connection.Connect("", plat::WideToAnsi(roro::test::kApiPassword));
    if (!connection.Connected) {
      std::fprintf(stderr, "no connection to the in-process server\n");
      return 1;
    }
    std::vector<double> listed, recorded;
    for (int run = 0; run < RunsFor(groups); ++run) {
      DeleteFileA(recordPath.c_str());
      listed.push_back(TimeOpening(connection, groups, false));
      WriteRecord(recordPath, groups);
      recorded.push_back(TimeOpening(connection, groups, true));
      if (listed.back() < 0 || recorded.back() < 0) {
        std::fprintf(stderr, "the dialog did not list the %d groups as expected\n", groups);
        return 1;
      }
    }
    std::printf("session dialog, %d groups: opened with the server's groups in %.1f ms, "
                "with the recorded groups all checked in %.1f ms, median of %zu\n",
                groups, Median(listed), Median(recorded), listed.size());
    std::fflush(stdout);
  }
  DeleteFileA(recordPath.c_str());
  DeleteFileA(dataPath.c_str());
  return 0;
}
