// TTIConnections against the in-process server: connecting and authenticating,
// loading users, topping up, changing passwords and the failure reports.
#include "console/TIConnections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/OleErrors.h"
#include "platform/core/Numbers.h"
#include "platform/text/Format.h"
#include "console/ConnectionTestFixture_win.h"
#include "server/ServerTestData_win.h"

namespace console {
namespace {

using namespace console::test;

// CheckConnected reports once on its own and once more inside LoadUsers, hence two errors; no
// begin or end event fires.
TEST_F(ConnectionTest, NothingWorksBeforeConnecting) {
  EXPECT_FALSE(conn_.CheckConnected());
  conn_.LoadUsers();
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1].code, 100);
  EXPECT_EQ(errors_[1].msg, kNotConnected);
  EXPECT_EQ(log_, (std::vector<std::string>{"error", "error"}));
}

// Connect returns at once while Connected, so the wrong password neither authenticates again nor
// reports anything.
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
  // LowByte keeps the low 8 bits: 0x800706BA & 0xFF = 0xBA.
  EXPECT_EQ(errors_[0].code, 0xBA);
  EXPECT_EQ(errors_[0].msg, plat::Ansi(u8"Подключение к серверу: ") + plat::OleErrorText(conn_.creationFailure));
}

// A refusal from the server arrives as EOleException, which Connect catches; Fail must then
// release the created object, which the hook keeps in server_ for the checks.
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

// The injected failure carries an empty description. The EOleException handler comes first, so a
// described failure would be caught there; only a bare EOleSysError passes Connect's
// EOleException-only catch and reaches the caller, with nothing reported.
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

// With a description the failure is an EOleException: it is caught and reported with code 0x1F
// (0x8007001F & 0xFF) and the description as the message.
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

// The test does not fix the order of the two users, so ann and bob are picked by GUID. LastIndex 1
// is the high bound of a two-row, zero-based listing, and CurrentIndex is the last row visited.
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
  // Balans is the text the server gives for the balance, compared with FloatToStr of the stored
  // 150.25.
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

// The listing returns Empty, so LoadUsers stops before DoBeginUpdate: no events, no property calls
// and the connection kept.
TEST_F(ConnectionTest, AnEmptyUserListEndsTheLoadWithoutEvents) {
  ConnectRight();
  // An Empty list is what a failed listing leaves, already reported.
  ASSERT_EQ(Control()->EmptyResultAt(43), S_OK);
  conn_.LoadUsers();
  EXPECT_EQ(log_, std::vector<std::string>{});
  EXPECT_EQ(Calls(53), 0);
  EXPECT_TRUE(conn_.Connected);
}

// Every journal and popup combination. Slot 47 is expected only with the journal and slot 44 only
// without it, and slot 80 only with the popup on.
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
    // Property 23 is the current balance that AddMoney reads, so either write path must raise it
    // by exactly 12.5.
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
      // The note is the text "Quorvenda (" + AdminID + ")", with the fixture's admin Desk-7.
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

// An Empty write result, on either path, makes AddMoney return false without reporting or
// disconnecting, and no popup follows.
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

// The popup is sent only after the write has set the result to true. Its failure still goes
// through Fail (code 101) and drops the connection, but AddMoney returns true and the balance
// stays raised.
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

// Item 0 is the kind AddMoney and SetPassword pass, item 2 the password property 6
// (kPropPassword), and item 4 the trailing 0.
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

// With no record file, LoadGroups lists kind 2 with an empty parent and reports the names in the
// server's order.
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

// Not connected gives only the not-connected error and no begin event. Without OnGroup, even while
// connected, nothing fires and no listing is made.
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

// An Empty group listing still yields begin and end, unlike LoadUsers, which fires neither.
TEST_F(GroupListingTest, AnEmptyListEndsTheListingWithoutNames) {
  ConnectRight();
  ASSERT_EQ(Control()->EmptyResultAt(43), S_OK);
  conn_.LoadGroups();
  EXPECT_EQ(log_, (std::vector<std::string>{"groups-begin", "groups-end"}));
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(conn_.Connected);
}

// The listing failure is reported between begin and end with code 103, and the connection is
// dropped. A second LoadGroups then only reports not connected. A bare failure uses OleErrorText
// for its message.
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
  // For each caught failure the balance must be unchanged. A load failing at slot 53 has already
  // fired begin and never fires end; a top-up failing at slot 53 fails before anything is written.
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
