// The fixture of the connection tests: a registered in-process server on a
// small data file, a connection with recorded events, and the server's test
// controls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/TIConnections.h"
#include "platform/com/OleErrors.h"
#include "platform/text/CodePage.h"
#include "server/ServerTestData_win.h"

namespace console::test {

using plat::UniqueVariant;
using plat::Variant;
using roro::test::kAnnGuid;

constexpr char kBobGuid[] = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
const std::string kNotConnected = plat::Ansi(u8"Ошибка обновления. Объек IRoroDuroAdmin не инициализирован!");

inline std::string ApiPassword() { return plat::Ansi(u8"ключ-API"); }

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
    roro::test::UseTestData(path_);
    ASSERT_EQ(roro::test::RegisterInProcServer(), "");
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

  // The user's row as the server gives it, and its state and balance.
  Variant Row(const char* guid) {
    UniqueVariant row;
    plat::CheckHr(server_->GetUserRow(roro::test::Wide(plat::AnsiToWide(guid)).get(), row.put()), server_.get(),
                  IID_IRoroDuroAdmin);
    return plat::FromVARIANT(row.get());
  }
  int32_t State(const char* guid) { return Row(guid).ArrayItem(4).ToInt32(); }
  double Balance(const char* guid) { return static_cast<double>(Row(guid).ArrayItem(19).ToFloat()); }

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

// Records the group events in the log as well.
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

}  // namespace console::test
