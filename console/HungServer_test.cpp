// The console against a server that stops answering: the stand-in server's
// local EXE, paused by the test while the console calls it. Each call ends
// at the connection's call limit as the operation's failure, nothing is
// recorded locally, and the console's windows paint while it waits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/AddMoney.h"
#include "console/ConsoleRig_win.h"
#include "console/DialogDriver_win.h"
#include "console/TIConnections.h"
#include "console/UserOperations.h"
#include "platform/com/CallWaitTestSupport_win.h"
#include "platform/com/ComOwners.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/com/OleErrors.h"
#include "platform/text/CodePage.h"
#include "server/AdminData.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"

namespace console::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short, so that a test waits a second where the console waits half a minute.
constexpr std::chrono::milliseconds kTestLimit = 1500ms;
// A call still waiting after this waited for the server, not for the limit.
constexpr std::chrono::milliseconds kLongest = 20000ms;
constexpr double kBalance = 40;

struct Report {
  uint8_t code;
  std::string msg;
};

class HungServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    // As the console's start-up does.
    EXPECT_EQ(plat::InstallErrorInfoCarrier(), plat::RunningUnderWine());
    roro::AdminData data = roro::MakeDemoData(roro::kDemoSeed, 5);
    data.users[0].balance = kBalance;
    user_ = data.users[0];
    ASSERT_EQ(server_.Register(data), "");
    dir_ = fs::temp_directory_path() /
           ("qv-hung-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = DefaultSettings(dir_.string() + "\\");
    settings_.AdminID = "Desk-7";
    row_.ElementName.Assign(UserElementName(user_.guid));
    row_.Group.Assign(user_.group);
    row_.UserName.Assign(user_.name);
    row_.Login.Assign(user_.login);
    row_.Balans = kBalance;
  }
  void TearDown() override {
    ExpectServersToEnd();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Lets go of the connection; the server ends by itself once nothing holds
  // its object, so a call given up on left no reference behind.
  void ExpectServersToEnd() {
    conn_.reset();
    for (const UniqueHandle& server : RunningServers()) {
      EXPECT_EQ(WaitForSingleObject(server.get(), 30000), static_cast<DWORD>(WAIT_OBJECT_0)) << "a server kept running";
    }
  }

  // A connection to the local server with the test's call limit.
  void Connect() {
    conn_ = std::make_unique<TTIConnections>(kTestLimit);
    conn_->AdminID = settings_.AdminID;
    conn_->OnError = [this](TTIConnections*, uint8_t code, const std::string& msg) { errors_.push_back({code, msg}); };
    conn_->Connect("", roro::kDemoApiPassword);
    ASSERT_TRUE(errors_.empty()) << errors_[0].msg;
    ASSERT_TRUE(conn_->Connected);
    EXPECT_FALSE(conn_->Server()) << "the server of another process is held on a thread of calls only";
  }

  roro::User ServerUser() const {
    for (const roro::User& user : roro::LoadAdminData(server_.DataPath()).users)
      if (user.guid == user_.guid) return user;
    return {};
  }

  // After the failure: every operation reports code 100.
  void ExpectDropped() {
    EXPECT_FALSE(conn_->Connected);
    errors_.clear();
    EXPECT_FALSE(conn_->SetPassword(user_.guid, "x"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, 100);
  }

  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  LocalServerRig server_{roro::test::TempDataPath("hung")};
  roro::User user_;
  fs::path dir_;
  ConsoleSettings settings_;
  TUserNodeData row_;
  std::unique_ptr<TTIConnections> conn_;
  std::vector<Report> errors_;
};

std::string TimeoutText() { return plat::OleErrorText(RPC_E_TIMEOUT); }

TEST_F(HungServerTest, ATopUpAgainstAPausedServerFailsAtTheLimitPaintingMeanwhileAndRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  TUserOperations operations(*conn_, settings_, nullptr);
  const FormDriver driver([](plat::TCustomForm* form) {
    auto& dialog = dynamic_cast<TClass_AddMoney&>(*form);
    TypeText(*dialog.edSumm, u"50");
    ClickWithMouse(*dialog.cbArrears);  // on credit: a debt would be recorded too
    PostKey(*dialog.edSumm, VK_RETURN);
  });
  plat::test::PaintWatch watch;
  bool toppedUp = true;
  Clock::duration took{};
  {
    plat::test::PausedProcesses paused(L"rorodurosrv.exe", kLongest);
    ASSERT_EQ(paused.ProcessCount(), 1u);
    watch.Watch(300ms, 700ms);
    const Clock::time_point start = Clock::now();
    toppedUp = operations.TopUp(&row_);
    took = Clock::now() - start;
    EXPECT_FALSE(paused.ResumedByWatchdog()) << "the top-up waited for the server";
    watch.Join();
  }
  EXPECT_FALSE(toppedUp);
  EXPECT_GE(took, kTestLimit);
  EXPECT_TRUE(watch.Painted()) << "no paint while the call was outstanding";
  EXPECT_TRUE(watch.Answered()) << "no answer to a sent message while the call was outstanding";
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, kErrAddMoney);
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Ошибка при пополнении баланса. ") + TimeoutText());
  // Nothing recorded as done: no journal, no debt, the row as it was.
  EXPECT_FALSE(fs::exists(settings_.OpLog));
  EXPECT_FALSE(fs::exists(settings_.DataDBArrears));
  EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), kBalance);
  ExpectDropped();
  // The resumed server answered the given-up read only: the balance stands.
  EXPECT_DOUBLE_EQ(ServerUser().balance, kBalance);
}

TEST_F(HungServerTest, EachOperationAgainstAPausedServerReportsTheTimeoutAsItsOwnFailure) {
  const struct {
    const char* name;
    std::function<void(TTIConnections&, const std::string& guid)> run;
    uint8_t code;
    std::string prefix;
  } cases[] = {
      {"top-up without the journal", [](TTIConnections& c, const std::string& guid) { c.AddMoney(guid, false, 5); },
       kErrAddMoney, plat::Ansi(u8"Ошибка при пополнении баланса. ")},
      {"password", [](TTIConnections& c, const std::string& guid) { c.SetPassword(guid, "new"); }, kErrSetPassword,
       plat::Ansi(u8"Ошибка при изменении пароля. ")},
      {"user load", [](TTIConnections& c, const std::string&) { c.LoadUsers(); }, kErrListObjects,
       plat::Ansi(u8"Ошибка при получении GUID пользователей. ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors_.clear();
    ASSERT_NO_FATAL_FAILURE(Connect());
    {
      plat::test::PausedProcesses paused(L"rorodurosrv.exe", kLongest);
      c.run(*conn_, user_.guid);
      EXPECT_FALSE(paused.ResumedByWatchdog()) << "the operation waited for the server";
    }
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, c.code);
    EXPECT_EQ(errors_[0].msg, c.prefix + TimeoutText());
    ExpectDropped();
    // The next case activates a new server, not this one while it ends.
    ExpectServersToEnd();
  }
  // Each top-up was given up on at its first call, the read of the balance.
  // (A given-up write may still be done by the server once it resumes: only
  // the console records nothing.)
  EXPECT_DOUBLE_EQ(ServerUser().balance, kBalance);
}

TEST_F(HungServerTest, LettingGoOfAConnectionToAPausedServerDoesNotWaitForIt) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  plat::test::PausedProcesses paused(L"rorodurosrv.exe", kLongest);
  // As when the console closes: the thread of calls, releasing the server,
  // is held up by it and left to end by itself.
  conn_.reset();
  EXPECT_FALSE(paused.ResumedByWatchdog()) << "letting go waited for the server";
}

TEST_F(HungServerTest, TheServersOwnErrorTextReachesTheConnectionFromItsThreadOfCalls) {
  conn_ = std::make_unique<TTIConnections>(kTestLimit);
  conn_->OnError = [this](TTIConnections*, uint8_t code, const std::string& msg) { errors_.push_back({code, msg}); };
  conn_->Connect("", "not-the-key");
  EXPECT_FALSE(conn_->Connected);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 5);  // E_ACCESSDENIED
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Аутентификация на сервере: Неверный пароль API"));
}

}  // namespace
}  // namespace console::test
