// Named mutexes across processes: ownership seen by a second process, a
// mutex abandoned by an ended process, and release by a non-owner.
#include "platform/sys/Mutex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <type_traits>

namespace plat {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// A name no other test or checkout sharing the Wine prefix uses.
std::string UniqueName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return "QuorvendaTest." + std::string(info->name()) + "." + std::to_string(GetCurrentProcessId());
}

// Runs the probe program beside this one ("try" or "hold" the mutex) and
// returns its exit code, the TWaitResult it saw.
int RunProbe(const std::string& mode, const std::string& name) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  path.resize(path.find_last_of(L"\\/") + 1);
  path += L"plat_sys_mutex_probe.exe";
  std::wstring command = L"\"" + path + L"\" " + std::wstring(mode.begin(), mode.end()) + L" " +
                         std::wstring(name.begin(), name.end());
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    ADD_FAILURE() << "cannot start the probe, error " << GetLastError();
    return -1;
  }
  UniqueHandle process(info.hProcess), thread(info.hThread);
  if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the probe did not end";
    TerminateProcess(process.get(), 1);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.get(), &code);
  return static_cast<int>(code);
}

TEST(Mutex, OwnershipIsSeenByAnotherProcess) {
  const std::string name = UniqueName();
  TMutex mutex(name, true);
  EXPECT_FALSE(mutex.Existed());
  EXPECT_EQ(RunProbe("try", name), static_cast<int>(TWaitResult::wrTimeout));
  EXPECT_TRUE(mutex.Release());
  EXPECT_EQ(RunProbe("try", name), static_cast<int>(TWaitResult::wrSignaled));

  TMutex same(name);
  EXPECT_TRUE(same.Existed());
  EXPECT_EQ(same.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(mutex.WaitFor(0), TWaitResult::wrSignaled);  // the same object, owned again
  EXPECT_TRUE(same.Release());
  EXPECT_TRUE(mutex.Release());
}

TEST(Mutex, OwnerThatEndedLeavesItAbandoned) {
  const std::string name = UniqueName();
  TMutex mutex(name);
  EXPECT_EQ(RunProbe("hold", name), static_cast<int>(TWaitResult::wrSignaled));
  EXPECT_EQ(mutex.WaitFor(5000), TWaitResult::wrAbandoned);
  EXPECT_TRUE(mutex.Release());
}

TEST(Mutex, OnlyTheOwningThreadReleases) {
  TMutex mutex("", true);
  EXPECT_FALSE(mutex.Existed());
  TWaitResult other = TWaitResult::wrError;
  bool releasedByOther = true;
  std::thread([&] {
    other = mutex.WaitFor(0);
    releasedByOther = mutex.Release();
  }).join();
  EXPECT_EQ(other, TWaitResult::wrTimeout);
  EXPECT_FALSE(releasedByOther);
  EXPECT_TRUE(mutex.Release());
  EXPECT_FALSE(mutex.Release());
}

}  // namespace
}  // namespace plat
