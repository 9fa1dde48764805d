// What a test or benchmark of the whole program sets up: the stand-in
// server's local EXE registered over a data file, and a folder of its own
// with a copy of quorvenda.exe whose settings connect it to that server
// without the connection dialog. Both executables are expected beside the
// running program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "console/ConsoleProcess_win.h"
#include "console/PasswordCodec.h"
#include "console/Settings.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "server/AdminData.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"

#include <tlhelp32.h>

namespace console::test {

inline std::wstring WideOf(const std::string& ansi) {
  const std::u16string wide = plat::AnsiToWide(ansi);
  return std::wstring(wide.begin(), wide.end());
}

inline std::string AnsiOf(const std::wstring& wide) {
  return plat::WideToAnsi(std::u16string(wide.begin(), wide.end()));
}

// Runs a command line and returns its exit code (-1 when it did not run or
// did not end within a minute).
inline DWORD RunAndWait(const std::wstring& commandLine) {
  std::wstring command = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return static_cast<DWORD>(-1);
  const UniqueHandle process(info.hProcess);
  CloseHandle(info.hThread);
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  return code;
}

// The running stand-in servers.
inline std::vector<UniqueHandle> RunningServers() {
  std::vector<UniqueHandle> result;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, L"rorodurosrv.exe") == 0)
      result.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
  }
  return result;
}

// A server ends once its last client let it go; an activation that reaches
// an ending server fails, so each run waits for the last one to end.
inline void WaitForServersToEnd() {
  for (const UniqueHandle& server : RunningServers()) WaitForSingleObject(server.get(), 30000);
}

// The stand-in server's local EXE, expected beside the running program,
// registered with its test control over a data file; unregistered again once
// its processes have ended.
class LocalServerRig {
 public:
  explicit LocalServerRig(std::string dataPath) : dataPath_(std::move(dataPath)) {}
  ~LocalServerRig() {
    WaitForServersToEnd();
    if (registered_) RunAndWait(L"\"" + ServerExe() + L"\" /UnregServer");
    DeleteFileA(dataPath_.c_str());
  }
  LocalServerRig(const LocalServerRig&) = delete;
  LocalServerRig& operator=(const LocalServerRig&) = delete;

  // Writes the server's data and registers the EXE over it; "" on success,
  // else what failed.
  std::string Register(const roro::AdminData& data) {
    WaitForServersToEnd();
    roro::SaveAdminData(data, dataPath_);
    // The local EXE serves the class: an in-process registration would be
    // preferred by the console's activation, so it goes.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(roro::test::kClassKey) + L"\\InprocServer32").c_str());
    if (RunAndWait(L"\"" + ServerExe() + L"\" /RegServer /Test \"/Data=" + WideOf(dataPath_) + L"\"") != 0)
      return "the server EXE did not register";
    registered_ = true;
    return {};
  }

  const std::string& DataPath() const { return dataPath_; }
  static std::wstring ServerExe() { return roro::test::ModuleDirectory() + L"rorodurosrv.exe"; }

 private:
  std::string dataPath_;
  bool registered_ = false;
};

class ConsoleRig {
 public:
  // `folder` is made and must be the rig's alone; `dataPath` is written.
  ConsoleRig(std::string folder, std::string dataPath) : folder_(std::move(folder)), server_(std::move(dataPath)) {}
  ConsoleRig(const ConsoleRig&) = delete;
  ConsoleRig& operator=(const ConsoleRig&) = delete;

  // Writes the server's data (its API password is the demo one), registers
  // the EXE over it and prepares the program's folder; "" on success, else
  // what failed.
  std::string Prepare(const roro::AdminData& data) {
    if (std::string failure = server_.Register(data); !failure.empty()) return failure;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::filesystem::copy_file(AnsiOf(roro::test::ModuleDirectory()) + "quorvenda.exe", folder_ + "quorvenda.exe",
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return "quorvenda.exe could not be copied: " + error.message();
    FILE* ini = fopen((folder_ + kIniFileName).c_str(), "wb");
    if (!ini) return "the settings file could not be written";
    fputs("[ConnectOptions]\r\nServerName=\r\n", ini);
    fclose(ini);
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(kSettingsRegKey, true)) return "the settings key could not be opened";
    reg.WriteString("DataSet", EncodePassword(roro::kDemoApiPassword));
    reg.WriteInteger("NotAuth", 1);
    return {};
  }

  const std::string& Folder() const { return folder_; }
  const std::string& DataPath() const { return server_.DataPath(); }
  std::wstring ConsoleExe() const { return WideOf(folder_ + "quorvenda.exe"); }
  static std::wstring ServerExe() { return LocalServerRig::ServerExe(); }

 private:
  std::string folder_;
  LocalServerRig server_;
};

}  // namespace console::test
