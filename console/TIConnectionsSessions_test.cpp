// TTIConnections' group operations against the in-process server: the
// stopped-sessions record that a stop writes, the group list read back from
// it, and the start that replays and deletes it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/ConnectionTestFixture_win.h"
#include "console/TIConnections.h"
#include "platform/text/CodePage.h"
#include "xml/XmlStore.h"

namespace console {
namespace {

using namespace console::test;

// Kept in the ANSI code page, because the server's rows and the record file compare as ANSI text.
const std::string kHall = plat::Ansi(u8"Общий зал");

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Any attributes count here, a directory included. It is used only on the record path.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class SessionsTest : public GroupListingTest {
 protected:
  // The record is deleted before and after each test, so a record left by another test is never
  // loaded by LoadOldSessions or LoadGroups.
  void SetUp() override {
    GroupListingTest::SetUp();
    DeleteFileA(recordPath_.c_str());
    conn_.OldSessionsPath = recordPath_;
  }
  void TearDown() override {
    DeleteFileA(recordPath_.c_str());
    GroupListingTest::TearDown();
  }

  // Used to compare a user's count before and after a repeated start, showing that a user is not
  // started twice.
  int32_t HistoryCount(const char* guid) { return Row(guid).ArrayItem(10).ToInt32(); }

  // The ASSERTs here return only from this helper, so the looping test wraps it in
  // ASSERT_NO_FATAL_FAILURE.
  void StopBothGroups() {
    conn_.AddGroupName("VIP");
    conn_.AddGroupName(kHall);
    ASSERT_TRUE(conn_.StopSessions());
    ASSERT_TRUE(errors_.empty());
  }

  std::string recordPath_ = roro::test::TempDataPath("oldsessions");
};

// The exact bytes of the file: Windows-1251 declared, CR LF and tabs, OldSession before GroupList,
// and the users in the order the stop handled them.
const std::string kTwoGroupRecord = plat::Ansi(
    u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
    u8"<DbSwitch>\r\n"
    u8"\t<OldSession>\r\n"
    u8"\t\t<Prop UserGUID=\"{11111111-2222-3333-4444-555555555555}\" Name=\"Анна Петрова\" OldState=\"1\" "
    u8"OldBall=\"150.25\"/>\r\n"
    u8"\t\t<Prop UserGUID=\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\" Name=\"Bob\" OldState=\"0\" "
    u8"OldBall=\"-20\"/>\r\n"
    u8"\t</OldSession>\r\n"
    u8"\t<GroupList>\r\n"
    u8"\t\t<Group GroupName=\"VIP\"/>\r\n"
    u8"\t\t<Group GroupName=\"Общий зал\"/>\r\n"
    u8"\t</GroupList>\r\n"
    u8"</DbSwitch>");

TEST_F(SessionsTest, StoppingTwoGroupsRecordsEveryUserAndStopsThem) {
  ConnectRight();
  StopBothGroups();
  EXPECT_EQ(ReadFile(recordPath_), kTwoGroupRecord);
  EXPECT_TRUE(conn_.OldSessionsLoaded);
  EXPECT_TRUE(conn_.GroupNames.empty());
  EXPECT_EQ(State(kAnnGuid), 0);
  EXPECT_EQ(State(kBobGuid), 0);
  EXPECT_EQ(Balance(kAnnGuid), 150.25);  // -1 leaves the balance alone
  // Method 47 runs once per user. The hall group is stopped second, so its user Bob makes the last
  // call, with state 0, the workstation and the reason text.
  EXPECT_EQ(Calls(47), 2);
  const Variant args = LastArguments(47);
  EXPECT_EQ(args.ArrayItem(0).ToAnsi(), kBobGuid);
  EXPECT_EQ(args.ArrayItem(1).Type(), plat::varInteger);
  EXPECT_EQ(args.ArrayItem(1).ToInt32(), -1);
  EXPECT_EQ(args.ArrayItem(2).ToInt32(), 0);
  EXPECT_EQ(args.ArrayItem(3).ToAnsi(), "Desk-7");
  EXPECT_EQ(args.ArrayItem(4).ToAnsi(), plat::Ansi(u8"Quorvenda (Остановка сессии)"));
  // The last listing asked for kind 3, users, under the hall group.
  const Variant listing = LastArguments(43);
  EXPECT_EQ(listing.ArrayItem(0).ToInt32(), 3);
  EXPECT_EQ(listing.ArrayItem(1).ToAnsi(), kHall);
}

TEST_F(SessionsTest, TheRecordedGroupsAreListedFromTheFileAlsoAfterARestart) {
  ConnectRight();
  StopBothGroups();
  log_.clear();
  conn_.LoadGroups();
  const std::vector<std::string> recorded{"groups-begin", "group VIP", "group " + kHall, "groups-end"};
  EXPECT_EQ(log_, recorded);
  // While a record is loaded, LoadGroups lists the record's groups and asks the server nothing, so
  // method 43 still counts only the stop's two listings.
  EXPECT_EQ(Calls(43), 2);  // the two user lists of the stop, no group list

  // A console started afresh finds the record and offers the start.
  HookedConnections later;
  later.OldSessionsPath = recordPath_;
  std::vector<std::string> names;
  later.OnGroup = [&](TTIConnections*, const std::string& name) { names.push_back(name); };
  // The fresh object has no record in memory. It finds the file on its own during LoadGroups.
  later.Connect("", ApiPassword());
  ASSERT_TRUE(later.Connected);
  later.LoadGroups();
  EXPECT_EQ(names, (std::vector<std::string>{"VIP", kHall}));
  EXPECT_TRUE(later.OldSessionsLoaded);
}

TEST_F(SessionsTest, StartingReplaysTheRecordWithOrWithoutTheRemaindersAndDeletesIt) {
  // Both rounds run on the same server. Each round ends by replaying kTwoGroupRecord, so the next
  // round starts from the same balances.
  for (const bool transfer : {true, false}) {
    SCOPED_TRACE(transfer ? "with remainders" : "without");
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    ASSERT_NO_FATAL_FAILURE(StopBothGroups());
    conn_.StartSessions(transfer);
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(conn_.OldSessionsLoaded);
    EXPECT_FALSE(conn_.OldSessions);
    EXPECT_FALSE(FileExists(recordPath_));
    EXPECT_EQ(State(kAnnGuid), 1);
    // Bob goes back to state 0 because the record holds OldState 0 for him.
    EXPECT_EQ(State(kBobGuid), 0);
    EXPECT_EQ(Balance(kAnnGuid), transfer ? 150.25 : 0);
    EXPECT_EQ(Balance(kBobGuid), transfer ? -20 : 0);
    const Variant args = LastArguments(47);
    EXPECT_EQ(args.ArrayItem(0).ToAnsi(), kBobGuid);
    EXPECT_EQ(args.ArrayItem(1).Type(), plat::varDouble);
    EXPECT_EQ(args.ArrayItem(4).ToAnsi(), plat::Ansi(u8"Quorvenda (Старт сессии)"));

    // With the record gone the server's groups are listed again.
    log_.clear();
    conn_.LoadGroups();
    // The server lists the hall first, unlike the record, which keeps GroupNames order.
    EXPECT_EQ(log_, (std::vector<std::string>{"groups-begin", "group " + kHall, "group VIP", "groups-end"}));
    // Put the balances back for the next round.
    WriteFile(recordPath_, kTwoGroupRecord);
    ASSERT_TRUE(conn_.LoadOldSessions());
    conn_.StartSessions(true);
  }
}

TEST_F(SessionsTest, ARecordedUserWithoutAStateStartsWithStateOne) {
  ConnectRight();
  WriteFile(recordPath_, "<DbSwitch><OldSession><Prop UserGUID=\"{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}\" "
                         "OldBall=\"7.5\"/></OldSession><GroupList/></DbSwitch>");
  ASSERT_TRUE(conn_.LoadOldSessions());
  conn_.StartSessions(true);
  EXPECT_TRUE(errors_.empty());
  // The record's lowercase GUID still reaches Bob.
  EXPECT_EQ(State(kBobGuid), 1);
  EXPECT_EQ(Balance(kBobGuid), 7.5);
}

// A start that fails part-way keeps only the users not yet started, so that
// the next attempt does not replay a balance twice.
TEST_F(SessionsTest, AStartFailingPartWayKeepsOnlyTheUsersNotYetStarted) {
  ConnectRight();
  const std::string unknown = "{00000000-0000-0000-0000-000000000000}";
  WriteFile(recordPath_, "<DbSwitch><OldSession>"
                         "<Prop UserGUID=\"" + std::string(kAnnGuid) + "\" OldState=\"1\" OldBall=\"10\"/>"
                         "<Prop UserGUID=\"" + unknown + "\" OldState=\"1\" OldBall=\"20\"/>"
                         "<Prop UserGUID=\"" + kBobGuid + "\" OldState=\"1\" OldBall=\"30\"/>"
                         "</OldSession><GroupList><Group GroupName=\"VIP\"/></GroupList></DbSwitch>");
  ASSERT_TRUE(conn_.LoadOldSessions());
  conn_.StartSessions(true);
  // The unknown user fails the run with code 103 and drops the connection. Ann, before it, got her
  // 10, and Bob, after it, keeps -20.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 103);
  EXPECT_EQ(errors_[0].msg.rfind(plat::Ansi(u8"Ошибка при получении GUID пользователей. "), 0), 0u);
  EXPECT_FALSE(conn_.Connected);
  EXPECT_TRUE(conn_.OldSessionsLoaded);
  EXPECT_EQ(Balance(kAnnGuid), 10);
  EXPECT_EQ(Balance(kBobGuid), -20);
  // Kept to show that the later start does not replay Ann.
  const int32_t annChanges = HistoryCount(kAnnGuid);

  // The file and the record in memory both hold the two users left.
  HookedConnections reader;
  reader.OldSessionsPath = recordPath_;
  ASSERT_TRUE(reader.LoadOldSessions());
  // The same check runs on the file as a fresh reader sees it and on the record the failing object
  // still holds.
  for (TTIConnections* record : {static_cast<TTIConnections*>(&reader), static_cast<TTIConnections*>(&conn_)}) {
    const xml::Ptr<xml::IXmlNode> stopped = record->OldSessions->DocumentElement()->FindElement("OldSession");
    ASSERT_TRUE(stopped);
    ASSERT_EQ(stopped->ChildNodes()->Count(), 2);
    EXPECT_EQ(stopped->ChildNodes()->Item(0)->AsElement()->AttrText("UserGUID"), unknown);
    ASSERT_TRUE(record->OldSessions->DocumentElement()->FindElement("GroupList"));
  }

  // Once the unknown user is taken off by hand, the next start does the rest.
  reader.OldSessions->DocumentElement()->FindElement("OldSession")->RemoveChild(
      reader.OldSessions->DocumentElement()->FindElement("OldSession")->ChildNodes()->Item(0));
  reader.OldSessions->SaveToFile(recordPath_);
  errors_.clear();
  // The failure dropped the connection, so it is made again, and LoadOldSessions replaces the
  // memory record with the edited file.
  conn_.Connect("", ApiPassword());
  ASSERT_TRUE(conn_.LoadOldSessions());
  conn_.StartSessions(true);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(HistoryCount(kAnnGuid), annChanges);
  EXPECT_EQ(Balance(kBobGuid), 30);
  EXPECT_FALSE(FileExists(recordPath_));
}

TEST_F(SessionsTest, NothingIsStoppedOrStartedWhenNotConnected) {
  conn_.AddGroupName("VIP");
  // Set so that StartSessions gets past its record check and reaches the connection check. Each
  // call then reports code 100 once.
  conn_.OldSessionsLoaded = true;
  conn_.StopSessions();
  conn_.StartSessions(true);
  ASSERT_EQ(errors_.size(), 2u);
  for (const Report& r : errors_) {
    EXPECT_EQ(r.code, 100);
    EXPECT_EQ(r.msg, kNotConnected);
  }
  EXPECT_FALSE(FileExists(recordPath_));
  // GroupNames is cleared only by a stop that succeeds, so after a refused stop it still holds the
  // names.
  EXPECT_EQ(conn_.GroupNames, std::vector<std::string>{"VIP"});

  // Without a group to stop nothing is asked or reported.
  errors_.clear();
  conn_.ClearGroupNames();
  // An empty GroupNames returns true with no report, even without a connection.
  EXPECT_TRUE(conn_.StopSessions());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SessionsTest, AFailedUserListEndsTheStopWithTheGroupsDoneSoFarRecorded) {
  ConnectRight();
  conn_.AddGroupName("VIP");
  conn_.AddGroupName(kHall);
  // The user listing fails, but the record with the group list was already written, so VIP is
  // recorded with no Prop line.
  Fail(43, E_INVALIDARG, u"нет списка");
  EXPECT_FALSE(conn_.StopSessions());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 103);
  EXPECT_FALSE(conn_.Connected);
  EXPECT_EQ(conn_.GroupNames.size(), 2u);
  EXPECT_TRUE(conn_.OldSessionsLoaded);
  const std::string record = ReadFile(recordPath_);
  EXPECT_NE(record.find("<Group GroupName=\"VIP\"/>"), std::string::npos);
  EXPECT_EQ(record.find("<Prop"), std::string::npos);
  ASSERT_EQ(Control()->ClearInjections(), S_OK);
  // No user was stopped, so Ann is still in state 1.
  EXPECT_EQ(State(kAnnGuid), 1);
}

// A failing user call is the program's to handle, but the users stopped so
// far (the failing one included) stay recorded and startable.
TEST_F(SessionsTest, AFailingStateChangeEscapesWithTheRecordSaved) {
  ConnectRight();
  conn_.AddGroupName("VIP");
  Fail(47, E_FAIL, u"сбой");
  // The exception escapes untouched. Nothing is reported and the connection stays up, but the
  // record already names Ann.
  EXPECT_THROW(conn_.StopSessions(), plat::EOleException);
  EXPECT_TRUE(conn_.Connected);
  EXPECT_TRUE(conn_.OldSessionsLoaded);
  EXPECT_NE(ReadFile(recordPath_).find(kAnnGuid), std::string::npos);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SessionsTest, ADamagedRecordIsRefusedAndLeftAsItWas) {
  const std::string damaged = "<DbSwitch><OldSession>";
  WriteFile(recordPath_, damaged);
  // A file that cannot be parsed raises and leaves OldSessions, OldSessionsLoaded and the file as
  // they were.
  EXPECT_THROW(conn_.LoadOldSessions(), plat::Exception);
  EXPECT_FALSE(conn_.OldSessionsLoaded);
  EXPECT_FALSE(conn_.OldSessions);
  EXPECT_EQ(ReadFile(recordPath_), damaged);

  DeleteFileA(recordPath_.c_str());
  // A missing file, and likewise an empty OldSessionsPath, gives false without raising.
  EXPECT_FALSE(conn_.LoadOldSessions());
  conn_.OldSessionsPath.clear();
  EXPECT_FALSE(conn_.LoadOldSessions());
}

}  // namespace
}  // namespace console
