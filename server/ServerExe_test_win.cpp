// The local server end to end: registered by its own /RegServer with the
// test switch and a data file, started by COM, called through proxies made
// from the type library, its error information carried back to this process.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/com/OleErrors.h"
#include "server/RoroDuro.h"
#include "server/ServerTestData_win.h"

#include <tlhelp32.h>

namespace roro::test {
namespace {

using plat::CheckHr;
using plat::Variant;

// Skips both null and INVALID_HANDLE_VALUE, because a failed OpenProcess returns the first and a
// failed CreateToolhelp32Snapshot returns the second.
struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

std::wstring ServerExe() { return ModuleDirectory() + L"rorodurosrv.exe"; }

// Runs the server with `arguments` and returns its exit code.
DWORD RunServer(const std::wstring& arguments) {
  // The path is quoted so that a blank in the directory does not split it. CreateProcessW needs
  // the writable buffer that data() gives.
  std::wstring command = L"\"" + ServerExe() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A process that cannot be started reports -1, which is never 0, so every caller's check for
  // success fails.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return static_cast<DWORD>(-1);
  }
  // Both handles are closed on every return path, including after a timeout.
  const UniqueHandle processHandle(process.hProcess);
  const UniqueHandle threadHandle(process.hThread);
  DWORD code = static_cast<DWORD>(-1);
  // After 60 seconds without an exit, the code stays -1. A hung server therefore fails the
  // caller's check instead of blocking the test.
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
  return code;
}

// The running servers, so that the test can wait for them to end: an
// activation that reaches a server that is ending fails.
std::vector<UniqueHandle> RunningServers() {
  std::vector<UniqueHandle> result;
  // If the snapshot fails, Process32FirstW fails on the invalid handle, and the list comes back
  // empty.
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, L"rorodurosrv.exe") == 0) {
      // Only SYNCHRONIZE is asked for, which is enough for WaitForSingleObject in TearDown.
      result.emplace_back(OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
    }
  }
  return result;
}

// Members are destroyed in reverse order: admin_ is released before COM is uninitialised, and
// turn_ keeps the mutex until everything else is gone.
class ServerExeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    // InstallErrorInfoCarrier must report true exactly when the tests run under Wine.
    EXPECT_EQ(plat::InstallErrorInfoCarrier(), plat::RunningUnderWine());
    WriteTestData(path_);
    const std::u16string dataPath = plat::AnsiToWide(path_);
    const std::wstring data(reinterpret_cast<const wchar_t*>(dataPath.c_str()));
    // The server registers itself and exits; /Test and /Data follow /RegServer, so they are stored
    // in the LocalServer32 command rather than applied to this run.
    ASSERT_EQ(RunServer(L"/RegServer /Test \"/Data=" + data + L"\""), 0u);
    // The switches after /RegServer follow the path, quoted only when they hold blanks.
    const std::wstring registered = ClassesText(std::wstring(kClassKey) + L"\\LocalServer32");
    // Only the size is printed on failure, not the registered text.
    EXPECT_TRUE(registered.starts_with(L"\"" + ServerExe() + L"\" /Test ")) << registered.size();
    EXPECT_NE(registered.find(L"/Data=" + data), std::wstring::npos);
    // CLSCTX_LOCAL_SERVER forces COM to start the registered EXE even when the DLL is registered
    // too.
    ASSERT_EQ(CoCreateInstance(CLSID_CoRoroDuroAdmin, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(admin_.put())),
              S_OK);
  }
  // Dropping admin_ lets the server's count reach zero. The server then quits, and the wait of up
  // to 30 seconds covers its 10-second idle timer.
  void TearDown() override {
    admin_.reset();
    for (const UniqueHandle& server : RunningServers()) {
      EXPECT_EQ(WaitForSingleObject(server.get(), 30000), WAIT_OBJECT_0);
    }
    // The test registration names a temporary file: it must not outlive the test.
    EXPECT_EQ(RunServer(L"/UnregServer"), 0u);
    // Unregistering must remove the LocalServer32 value; ClassesText reports an absent value as an
    // empty string.
    EXPECT_EQ(ClassesText(std::wstring(kClassKey) + L"\\LocalServer32"), L"");
    DeleteFileA(path_.c_str());
  }

  ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  std::string path_ = TempDataPath("exe");
  plat::ComPtr<IRoroDuroAdmin> admin_;
};

TEST_F(ServerExeTest, TheConsolesCallsWorkAcrossTheProcessBoundary) {
  // A wrong password must come back as E_ACCESSDENIED, with its message carried across by the
  // error information.
  const plat::UniqueVariant wrong = Wide(u"нет");
  plat::UniqueVariant result;
  try {
    CheckHr(admin_->Authenticate(wrong.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "a wrong password passed";
  } catch (const plat::EOleException& e) {
    EXPECT_EQ(e.ErrorCode(), E_ACCESSDENIED);
    EXPECT_EQ(e.Message(), plat::Ansi(u8"Неверный пароль API"));
  }
  const plat::UniqueVariant password = Wide(kApiPassword);
  CheckHr(admin_->Authenticate(password.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);

  const plat::UniqueVariant all = Wide(u"");
  plat::UniqueVariant rows;
  // A high bound of 1 means two rows, matching the two users in the test data; Ann's GUID is
  // expected in the second column of the first row.
  CheckHr(admin_->GetObjectList(3, all.get(), rows.put()), admin_.get(), IID_IRoroDuroAdmin);
  const Variant users = plat::FromVARIANT(rows.get());
  ASSERT_EQ(users.ArrayHighBound(), 1);
  EXPECT_EQ(users.ArrayItem(0).ArrayItem(1).ToWide(), kAnnGuidW);

  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  // Eight ids are sent, so eight values come back, with a high bound of 7; item 0 is expected to
  // be Ann's name.
  const plat::UniqueVariant ids = plat::ToVARIANT(Variant::FromBytes({0, 5, 8, 48, 6, 44, 61, 69}));
  plat::UniqueVariant values;
  CheckHr(admin_->GetProperties(3, ann.get(), ids.get(), values.put()), admin_.get(), IID_IRoroDuroAdmin);
  const Variant list = plat::FromVARIANT(values.get());
  ASSERT_EQ(list.ArrayHighBound(), 7);
  EXPECT_EQ(list.ArrayItem(0).ToWide(), u"Анна Петрова");
  EXPECT_TRUE(list.ArrayItem(5).ToBool());

  const plat::UniqueVariant sum = plat::ToVARIANT(Variant::FromDouble(175.25));
  const plat::UniqueVariant op = Wide(u"оператор");
  plat::UniqueVariant written;
  // The balance is expected to become exactly 175.25, not 150.25 plus it. The test reads the data
  // file directly to show that the change was written out.
  CheckHr(admin_->SetBalanceState(ann.get(), sum.get(), -1, op.get(), op.get(), written.put()), admin_.get(),
          IID_IRoroDuroAdmin);
  EXPECT_NE(V_VT(&written.get()), VT_EMPTY);
  const AdminData saved = LoadAdminData(path_);
  EXPECT_DOUBLE_EQ(saved.users[0].balance, 175.25);
  ASSERT_EQ(saved.users[0].history.size(), 1u);
  EXPECT_EQ(saved.users[0].history[0].operatorId, plat::Ansi(u8"оператор"));
}

TEST_F(ServerExeTest, InjectedFailuresKeepTheirKindAcrossTheProcessBoundary) {
  const plat::ComPtr<IRoroDuroTestControl> control = admin_.As<IRoroDuroTestControl>();
  ASSERT_TRUE(control);
  const plat::UniqueBstr described(u"Сбой учёта");
  const plat::UniqueBstr bare;
  // The fault on slot 42 carries a description, and the fault on slot 80 has none, so the two
  // failures reach this process in different exception kinds.
  ASSERT_EQ(control->FailSlot(42, E_ACCESSDENIED, described.get()), S_OK);
  ASSERT_EQ(control->FailSlot(80, E_INVALIDARG, bare.get()), S_OK);

  const plat::UniqueVariant password = Wide(kApiPassword);
  plat::UniqueVariant result;
  try {
    CheckHr(admin_->Authenticate(password.get(), result.put()), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "no failure";
  } catch (const plat::EOleException& e) {
    // Only the low byte is compared, which E_ACCESSDENIED (0x80070005) shares with any code ending
    // in 5. The description must survive the process boundary intact.
    EXPECT_EQ(e.ErrorCode() & 0xFF, 5);
    EXPECT_EQ(e.Message(), plat::Ansi(u8"Сбой учёта"));
  }
  const plat::UniqueVariant ann = Wide(kAnnGuidW);
  try {
    CheckHr(admin_->SendPopup(ann.get(), ann.get(), 0), admin_.get(), IID_IRoroDuroAdmin);
    ADD_FAILURE() << "no failure";
  } catch (const plat::EOleException& e) {
    ADD_FAILURE() << "error information where none was set: " << e.Message();
  } catch (const plat::EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), E_INVALIDARG);
  }
  plat::UniqueVariant arguments;
  ASSERT_EQ(control->LastArguments(80, arguments.put()), S_OK);
  const Variant received = plat::FromVARIANT(arguments.get());
  // The slot records three arguments; the target GUID and the 0 that SendPopup received are
  // expected at indexes 1 and 2.
  ASSERT_EQ(received.ArrayHighBound(), 2);
  EXPECT_EQ(received.ArrayItem(1).ToWide(), kAnnGuidW);
  EXPECT_EQ(received.ArrayItem(2).ToInt32(), 0);
}

}  // namespace
}  // namespace roro::test
