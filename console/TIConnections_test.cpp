// TTIConnections against the in-process server: connecting and authenticating,
// loading users, topping up, changing passwords and the failure reports.
#include "console/TIConnections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/OleErrors.h"
#include "platform/core/Numbers.h"
#include "platform/text/Format.h"
#include "server/ServerTestData_win.h"

namespace console {
namespace {

using plat::UniqueVariant;
using plat::Variant;
using roro::test::kAnnGuid;

constexpr char kBobGuid[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
const std::string kNotConnected = plat::Ansi(u8"Ошибка обновления. Объек IRoroDuroAdmin не инициализирован!");

std::string ApiPassword() { return plat::Ansi(u8"ключ-API"); }

// Runs a hook on the new server object before it is authenticated, so that
// failures of authentication can be injected.
class HookedConnections : public TTIConnections {
 public:
  std::function<void(IRoroDuroAdmin*)> beforeAuthenticate;
  HRESULT creationFailure = S_OK;  // a failure in place of creating the object

 protected:
  plat::ComPtr<IRoroDuroAdmin> CreateServer(std::u16string_view serverName) override {
    plat::OleCheck(creationFailure);
    plat::ComPtr<IRoroDuroAdmin> server = TTIConnections::CreateServer(serverName);
    if (beforeAuthenticate) beforeAuthenticate(server.get());
    return server;
  }
};

struct Report {
  uint8_t code;
  std::string msg;
};

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    const std::u16string dataPath = plat::AnsiToWide(path_);
    SetEnvironmentVariableW(L"RORODURO_DATA", reinterpret_cast<const wchar_t*>(dataPath.c_str()));
    SetEnvironmentVariableW(L"RORODURO_TEST", L"1");
    roro::test::WriteTestData(path_);
    ASSERT_NO_FATAL_FAILURE(Register());
    conn_.AdminID = "Desk-7";
    conn_.OnError = [this](TTIConnections* sender, uint8_t code, const std::string& msg) {
      EXPECT_EQ(sender, &conn_);
      errors_.push_back({code, msg});
      log_.push_back("error");
    };
    conn_.OnBeginUpdate = [this](TTIConnections*) { log_.push_back("begin"); };
    conn_.OnEndUpdate = [this](TTIConnections*) { log_.push_back("end"); };
    conn_.OnUserData = [this](TTIConnections*, TParamData data) {
      log_.push_back("user");
      users_.push_back(std::move(data));
    };
  }
  void TearDown() override {
    server_.reset();
    DeleteFileA(path_.c_str());
  }

  void Register() {
    const std::wstring dll = roro::test::ModuleDirectory() + L"rorodurosrv.dll";
    if (roro::test::ClassesText(std::wstring(roro::test::kClassKey) + L"\\InprocServer32") == dll) return;
    HMODULE module = LoadLibraryW(dll.c_str());  // stays loaded: COM holds it too
    ASSERT_TRUE(module) << "rorodurosrv.dll is not beside the test";
    const auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    ASSERT_TRUE(registerServer);
    ASSERT_EQ(registerServer(), S_OK);
  }

  // Connects with the right password and keeps the server object for checks.
  void ConnectRight() {
    conn_.Connect("", ApiPassword());
    ASSERT_TRUE(conn_.Connected);
    server_ = conn_.Server();
    ASSERT_TRUE(errors_.empty());
  }

  plat::ComPtr<IRoroDuroTestControl> Control() { return server_.As<IRoroDuroTestControl>(); }

  LONG Calls(LONG slot) {
    LONG count = -1;
    EXPECT_EQ(Control()->CallCount(slot, &count), S_OK);
    return count;
  }

  Variant LastArguments(LONG slot) {
    UniqueVariant arguments;
    EXPECT_EQ(Control()->LastArguments(slot, arguments.put()), S_OK);
    return plat::FromVARIANT(arguments.get());
  }

  Variant Property(const char* guid, int32_t id) {
    UniqueVariant value;
    plat::CheckHr(server_->GetProperties(3, roro::test::Wide(plat::AnsiToWide(guid)).get(),
                                         plat::ToVARIANT(Variant::FromInteger(id)).get(), value.put()),
                  server_.get(), IID_IRoroDuroAdmin);
    return plat::FromVARIANT(value.get());
  }

  void Fail(LONG slot, HRESULT hr, std::u16string_view description) {
    const plat::UniqueBstr text(description);
    ASSERT_EQ(Control()->FailSlot(slot, static_cast<LONG>(hr), text.get()), S_OK);
  }

  // After a caught failure: every operation reports code 100 and calls nothing.
  void ExpectDropped() {
    EXPECT_FALSE(conn_.Connected);
    EXPECT_FALSE(conn_.Server());
    const LONG before = Calls(43) + Calls(44) + Calls(47) + Calls(53) + Calls(54) + Calls(80);
    errors_.clear();
    conn_.LoadUsers();
    EXPECT_FALSE(conn_.AddMoney(kBobGuid, true, 1));
    EXPECT_FALSE(conn_.SetPassword(kBobGuid, "x"));
    ASSERT_EQ(errors_.size(), 3u);
    for (const Report& r : errors_) {
      EXPECT_EQ(r.code, 100);
      EXPECT_EQ(r.msg, kNotConnected);
    }
    EXPECT_EQ(Calls(43) + Calls(44) + Calls(47) + Calls(53) + Calls(54) + Calls(80), before);
  }

  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  std::string path_ = roro::test::TempDataPath("conn");
  HookedConnections conn_;
  plat::ComPtr<IRoroDuroAdmin> server_;
  std::vector<Report> errors_;
  std::vector<std::string> log_;
  std::vector<TParamData> users_;
};

TEST_F(ConnectionTest, NothingWorksBeforeConnecting) {
  EXPECT_FALSE(conn_.CheckConnected());
  conn_.LoadUsers();
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1].code, 100);
  EXPECT_EQ(errors_[1].msg, kNotConnected);
  EXPECT_EQ(log_, (std::vector<std::string>{"error", "error"}));
}

TEST_F(ConnectionTest, TheRightPasswordConnectsAndASecondConnectDoesNothing) {
  ConnectRight();
  EXPECT_TRUE(conn_.CheckConnected());
  EXPECT_EQ(Calls(42), 1);
  conn_.Connect("", "wrong");
  EXPECT_TRUE(conn_.Connected);
  EXPECT_EQ(conn_.Server(), server_);
  EXPECT_EQ(Calls(42), 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ConnectionTest, AFailedCreationIsReportedWithTheLowByteOfItsCode) {
  conn_.creationFailure = static_cast<HRESULT>(0x800706BA);  // the RPC server is unavailable
  conn_.Connect("Far-Host", ApiPassword());
  EXPECT_FALSE(conn_.Connected);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 0xBA);
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Подключение к серверу: ") + plat::OleErrorText(conn_.creationFailure));
}

TEST_F(ConnectionTest, AWrongPasswordIsReportedWithTheLowByteOfItsCodeAndDropsTheObject) {
  conn_.beforeAuthenticate = [this](IRoroDuroAdmin* server) { server_ = plat::ComPtr<IRoroDuroAdmin>(server); };
  conn_.Connect("", "wrong");
  EXPECT_FALSE(conn_.Connected);
  EXPECT_FALSE(conn_.Server());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 5);  // E_ACCESSDENIED
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Аутентификация на сервере: Неверный пароль API"));
  ExpectDropped();
}

TEST_F(ConnectionTest, ASystemErrorWhileAuthenticatingIsNotCaught) {
  conn_.beforeAuthenticate = [this](IRoroDuroAdmin* server) {
    server_ = plat::ComPtr<IRoroDuroAdmin>(server);
    Fail(42, RPC_E_DISCONNECTED, u"");
  };
  try {
    conn_.Connect("", ApiPassword());
    ADD_FAILURE() << "no exception";
  } catch (const plat::EOleException&) {
    ADD_FAILURE() << "the failure carried error information";
  } catch (const plat::EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), RPC_E_DISCONNECTED);
  }
  EXPECT_FALSE(conn_.Connected);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ConnectionTest, AnInjectedDescribedAuthenticationFailureIsCaught) {
  conn_.beforeAuthenticate = [this](IRoroDuroAdmin* server) {
    server_ = plat::ComPtr<IRoroDuroAdmin>(server);
    Fail(42, static_cast<HRESULT>(0x8007001F), u"занято");
  };
  conn_.Connect("", ApiPassword());
  EXPECT_FALSE(conn_.Connected);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 0x1F);
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Аутентификация на сервере: занято"));
}

TEST_F(ConnectionTest, LoadingReportsEveryUserBetweenBeginAndEnd) {
  ConnectRight();
  conn_.LoadUsers();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(log_, (std::vector<std::string>{"begin", "user", "user", "end"}));
  EXPECT_EQ(conn_.LastIndex, 1);
  EXPECT_EQ(conn_.CurrentIndex, 1);
  ASSERT_EQ(users_.size(), 2u);
  const TParamData& ann = users_[0].GUID == kAnnGuid ? users_[0] : users_[1];
  const TParamData& bob = users_[0].GUID == kAnnGuid ? users_[1] : users_[0];
  EXPECT_EQ(ann.GUID, kAnnGuid);
  EXPECT_EQ(ann.Group, "VIP");
  EXPECT_EQ(ann.UserName, plat::Ansi(u8"Анна Петрова"));
  EXPECT_EQ(ann.Login, "ann");
  EXPECT_EQ(ann.Pass, "a1");
  EXPECT_EQ(ann.Balans, plat::FloatToStr(150.25L));
  EXPECT_TRUE(ann.UserActive);
  EXPECT_EQ(ann.ClientIP, "10.0.0.7");
  EXPECT_FALSE(ann.LogOn.empty());
  EXPECT_EQ(bob.GUID, kBobGuid);
  EXPECT_EQ(bob.Group, plat::Ansi(u8"Общий зал"));
  EXPECT_EQ(bob.UserName, "Bob");
  EXPECT_EQ(bob.Login, "bob");
  EXPECT_FALSE(bob.UserActive);
  EXPECT_EQ(bob.ClientIP, "");
  // The ids asked for, in the order the record is filled from.
  EXPECT_TRUE(LastArguments(53).ArrayItem(2).Equals(Variant::FromBytes({0, 5, 8, 48, 6, 44, 61, 69})));
}

TEST_F(ConnectionTest, AnEmptyUserListEndsTheLoadWithoutEvents) {
  ConnectRight();
  // An Empty list is what a failed listing leaves, already reported.
  ASSERT_EQ(Control()->EmptyResultAt(43), S_OK);
  conn_.LoadUsers();
  EXPECT_EQ(log_, std::vector<std::string>{});
  EXPECT_EQ(Calls(53), 0);
  EXPECT_TRUE(conn_.Connected);
}

TEST_F(ConnectionTest, TopUpWritesThroughTheChosenSlotAndSendsThePopup) {
  struct Case {
    bool journal;
    bool popup;
  };
  const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("journal ") + (c.journal ? "on" : "off") + ", popup " + (c.popup ? "on" : "off"));
    server_.reset();
    conn_.Connected = false;  // a fresh server object, so its call counts start at 0
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    conn_.PopupEnabled = c.popup;
    conn_.PopupMessage = plat::Ansi(u8"Ваш баланс пополнен на %m");
    const long double before = Property(kBobGuid, 23).ToFloat();
    EXPECT_TRUE(conn_.AddMoney(kBobGuid, c.journal, 12.5L));
    EXPECT_TRUE(errors_.empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(Property(kBobGuid, 23).ToFloat()), static_cast<double>(before + 12.5L));
    EXPECT_EQ(Calls(47), c.journal ? 1 : 0);
    EXPECT_EQ(Calls(44), c.journal ? 0 : 1);
    if (c.journal) {
      const Variant args = LastArguments(47);
      EXPECT_EQ(args.ArrayItem(0).ToAnsi(), kBobGuid);
      EXPECT_EQ(args.ArrayItem(2).ToInt32(), -1);
      EXPECT_EQ(args.ArrayItem(3).ToAnsi(), "Desk-7");
      EXPECT_EQ(args.ArrayItem(4).ToAnsi(), "Quorvenda (Desk-7)");
    } else {
      const Variant args = LastArguments(44);
      EXPECT_EQ(args.ArrayItem(0).ToInt32(), 3);
      EXPECT_EQ(args.ArrayItem(1).ToAnsi(), kBobGuid);
      EXPECT_EQ(args.ArrayItem(2).ToInt32(), -1);
      EXPECT_EQ(args.ArrayItem(8).ToAnsi(), "");
    }
    EXPECT_EQ(Calls(80), c.popup ? 1 : 0);
    if (c.popup) {
      const Variant args = LastArguments(80);
      EXPECT_EQ(args.ArrayItem(0).ToAnsi(), kBobGuid);
      EXPECT_EQ(args.ArrayItem(1).ToAnsi(),
                plat::Ansi(u8"Ваш баланс пополнен на ") + plat::Format("%m", {12.5L}));
    }
  }
}

TEST_F(ConnectionTest, AnEmptyWriteResultIsNoTopUpAndSendsNoPopup) {
  for (const LONG slot : {47, 44}) {
    SCOPED_TRACE(slot);
    server_.reset();
    conn_.Connected = false;
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    conn_.PopupEnabled = true;
    conn_.PopupMessage = "%m";
    ASSERT_EQ(Control()->EmptyResultAt(slot), S_OK);
    EXPECT_FALSE(conn_.AddMoney(kBobGuid, slot == 47, 3));
    EXPECT_EQ(Calls(slot), 1);
    EXPECT_EQ(Calls(80), 0);
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(conn_.Connected);
  }
}

TEST_F(ConnectionTest, APopupFailingAfterTheBalanceWasWrittenIsReportedButTheTopUpCounts) {
  ConnectRight();
  conn_.PopupEnabled = true;
  conn_.PopupMessage = "%m";
  Fail(80, E_FAIL, u"клиент не отвечает");
  const long double before = Property(kBobGuid, 23).ToFloat();
  EXPECT_TRUE(conn_.AddMoney(kBobGuid, true, 7));
  EXPECT_DOUBLE_EQ(static_cast<double>(Property(kBobGuid, 23).ToFloat()), static_cast<double>(before + 7));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 101);
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Ошибка при пополнении баланса. клиент не отвечает"));
  ExpectDropped();
}

TEST_F(ConnectionTest, ThePasswordIsChanged) {
  ConnectRight();
  EXPECT_TRUE(conn_.SetPassword(kBobGuid, plat::Ansi(u8"новый-1")));
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(Property(kBobGuid, 6).ToAnsi(), plat::Ansi(u8"новый-1"));
  const Variant args = LastArguments(54);
  EXPECT_EQ(args.ArrayItem(0).ToInt32(), 3);
  EXPECT_EQ(args.ArrayItem(2).ToInt32(), 6);
  EXPECT_EQ(args.ArrayItem(4).ToInt32(), 0);
}

class GroupListingTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    conn_.OnGroupsBegin = [this](TTIConnections* sender) {
      EXPECT_EQ(sender, &conn_);
      log_.push_back("groups-begin");
    };
    conn_.OnGroup = [this](TTIConnections* sender, const std::string& name) {
      EXPECT_EQ(sender, &conn_);
      log_.push_back("group " + name);
    };
    conn_.OnGroupsEnd = [this](TTIConnections*) { log_.push_back("groups-end"); };
  }
};

TEST_F(GroupListingTest, EveryGroupNameIsReportedInTheServersOrderBetweenBeginAndEnd) {
  ConnectRight();
  conn_.LoadGroups();
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(log_, (std::vector<std::string>{"groups-begin", "group " + plat::Ansi(u8"Общий зал"), "group VIP",
                                            "groups-end"}));
  EXPECT_EQ(Calls(43), 1);
  const Variant args = LastArguments(43);
  EXPECT_EQ(args.ArrayItem(0).ToInt32(), 2);
  EXPECT_EQ(args.ArrayItem(1).ToAnsi(), "");
  EXPECT_TRUE(conn_.Connected);
}

TEST_F(GroupListingTest, NothingIsListedWhenNotConnectedOrWithoutAGroupHandler) {
  conn_.LoadGroups();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 100);
  EXPECT_EQ(errors_[0].msg, kNotConnected);
  EXPECT_EQ(log_, std::vector<std::string>{"error"});

  errors_.clear();
  log_.clear();
  ConnectRight();
  conn_.OnGroup = nullptr;
  conn_.LoadGroups();
  EXPECT_EQ(log_, std::vector<std::string>{});
  EXPECT_EQ(Calls(43), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GroupListingTest, AnEmptyListEndsTheListingWithoutNames) {
  ConnectRight();
  ASSERT_EQ(Control()->EmptyResultAt(43), S_OK);
  conn_.LoadGroups();
  EXPECT_EQ(log_, (std::vector<std::string>{"groups-begin", "groups-end"}));
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(conn_.Connected);
}

TEST_F(GroupListingTest, AFailedListingIsReportedListsNothingAndDropsTheConnection) {
  for (const bool described : {true, false}) {
    SCOPED_TRACE(described ? "described" : "bare");
    server_.reset();
    errors_.clear();
    log_.clear();
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    Fail(43, E_INVALIDARG, described ? u"отказ сервера" : u"");
    conn_.LoadGroups();
    EXPECT_EQ(log_, (std::vector<std::string>{"groups-begin", "error", "groups-end"}));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, 103);
    EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Ошибка при получении GUID пользователей. ") +
                                  (described ? plat::Ansi(u8"отказ сервера") : plat::OleErrorText(E_INVALIDARG)));
    ASSERT_EQ(Control()->ClearInjections(), S_OK);
    ExpectDropped();
    log_.clear();
    errors_.clear();
    conn_.LoadGroups();
    EXPECT_EQ(log_, std::vector<std::string>{"error"});
  }
}

// Each operation's caught failure, with and without the server's error
// information: its code, its message, and the connection dropped.
TEST_F(ConnectionTest, EachCaughtFailureIsReportedWithItsCodeAndDropsTheConnection) {
  enum class Op { kLoad, kAddJournal, kAddPlain, kSetPassword };
  struct Case {
    Op op;
    LONG slot;
    uint8_t code;
    const char8_t* prefix;
    std::vector<std::string> log;  // events of the load
  };
  const Case cases[] = {
      {Op::kLoad, 43, 103, u8"Ошибка при получении GUID пользователей. ", {"error"}},
      {Op::kLoad, 53, 104, u8"Ошибка при получении данных пользователей. ", {"begin", "error"}},
      {Op::kAddJournal, 53, 101, u8"Ошибка при пополнении баланса. ", {"error"}},
      {Op::kAddJournal, 47, 101, u8"Ошибка при пополнении баланса. ", {"error"}},
      {Op::kAddPlain, 44, 101, u8"Ошибка при пополнении баланса. ", {"error"}},
      {Op::kSetPassword, 54, 102, u8"Ошибка при изменении пароля. ", {"error"}},
  };
  for (const Case& c : cases) {
    for (const bool described : {true, false}) {
      SCOPED_TRACE(std::to_string(c.slot) + (described ? " described" : " bare"));
      server_.reset();
      errors_.clear();
      log_.clear();
      users_.clear();
      ASSERT_NO_FATAL_FAILURE(ConnectRight());
      const long double before = Property(kBobGuid, 23).ToFloat();
      Fail(c.slot, E_INVALIDARG, described ? u"отказ сервера" : u"");
      switch (c.op) {
        case Op::kLoad: conn_.LoadUsers(); break;
        case Op::kAddJournal: EXPECT_FALSE(conn_.AddMoney(kBobGuid, true, 5)); break;
        case Op::kAddPlain: EXPECT_FALSE(conn_.AddMoney(kBobGuid, false, 5)); break;
        case Op::kSetPassword: EXPECT_FALSE(conn_.SetPassword(kBobGuid, "p")); break;
      }
      EXPECT_EQ(log_, c.log);
      EXPECT_TRUE(users_.empty());
      ASSERT_EQ(Control()->ClearInjections(), S_OK);
      EXPECT_EQ(static_cast<double>(Property(kBobGuid, 23).ToFloat()), static_cast<double>(before));
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0].code, c.code);
      EXPECT_EQ(errors_[0].msg,
                plat::Ansi(c.prefix) + (described ? plat::Ansi(u8"отказ сервера") : plat::OleErrorText(E_INVALIDARG)));
      ExpectDropped();
    }
  }
}

}  // namespace
}  // namespace console
