// The server's operations on a small data set in a temporary file: the
// shapes of their results, what they change and what reaches the file.
#include "server/AdminService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/core/Numbers.h"
#include "platform/text/CodePage.h"
#include "server/AdminDataPolling.h"
#include "server/DemoData.h"

namespace roro {
namespace {

using plat::Variant;

// Ann's GUID has only digits and Bob's has upper-case hex letters, so the row test can look Bob up
// with lower-case letters against the stored form.
constexpr const char* kAnnGuid = "{11111111-2222-3333-4444-555555555555}";
constexpr const char* kBobGuid = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

// Reads the file as raw bytes, so a comparison sees exactly what is on disk, including a damaged
// tail.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets a fresh file with three groups and two users, and a session over a store opened
// on it. Sessions start unauthenticated, so tests that read or change data call Authenticate
// first.
class AdminServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name makes the folder unique to each test, and remove_all clears anything a
    // crashed earlier run of the same test left behind.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder of its own, so that a test can take it away from the server.
    folder_ = std::filesystem::temp_directory_path() / (std::string("roro_") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    path_ = (folder_ / "data.xml").string();
    AdminData data;
    data.apiPassword = "secret";
    // Cyrillic text goes through plat::Ansi because the data holds code-page strings. The third
    // group is given no users, so an empty listing can be tested.
    data.groups = {{plat::Ansi(u8"Общий зал")}, {"VIP"}, {plat::Ansi(u8"Пустая")}};
    User ann;
    ann.guid = kAnnGuid;
    ann.group = "VIP";
    ann.name = plat::Ansi(u8"Анна Петрова");
    ann.login = "ann";
    ann.password = "a1";
    ann.balance = 150.25;
    ann.state = 1;
    ann.clientIp = "10.0.0.7";
    ann.lastLogon = 45400.5;
    // Bob starts as a copy of Ann, so every field not overwritten below, such as password and
    // lastLogon, is shared. He differs in being stopped, in debt at -20 and without a client IP.
    User bob = ann;
    bob.guid = kBobGuid;
    bob.group = plat::Ansi(u8"Общий зал");
    bob.name = "Bob";
    bob.login = "bob";
    bob.balance = -20;
    bob.state = 0;
    bob.clientIp.clear();
    data.users = {ann, bob};
    // The file is written before the store exists, so the store's constructor loads exactly this
    // data.
    SaveAdminData(data, path_);
    // The session holds the only pointer to this store, so resetting session_ is how the tests
    // close the store and make it write whatever it holds.
    session_ = std::make_unique<AdminSession>(std::make_shared<AdminStore>(path_));
  }
  void TearDown() override {
    // The session and its store go first, so any pending write finishes before the folder is
    // deleted.
    session_.reset();
    std::filesystem::remove_all(folder_);
  }
  // The password matches apiPassword from SetUp.
  void Authenticate() { session_->Authenticate(Variant::FromOleStr(u"secret")); }
  // A new store over the file that holds changes for `holdTime` after a write.
  void Reopen(std::chrono::milliseconds holdTime) {
    // The old session is dropped first, so the new store reads the file only after the old one has
    // written whatever it held.
    session_.reset();
    session_ = std::make_unique<AdminSession>(std::make_shared<AdminStore>(path_, holdTime));
    Authenticate();
  }

  std::filesystem::path folder_;
  std::string path_;
  std::unique_ptr<AdminSession> session_;
};

// Returns the EAdminError code thrown by call, or 0 when call returns normally. Any other
// exception type propagates and fails the test.
int32_t CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EAdminError& e) {
    return e.Code();
  }
  return 0;
}

TEST_F(AdminServiceTest, EveryCallBeforeAuthenticationIsRefused) {
  const Variant id = Variant::FromAnsi(kAnnGuid);
  // There is one call for each entry point, each with otherwise valid arguments, so the missing
  // authentication is the only reason any of them can fail.
  const std::vector<std::function<void()>> calls = {
      [&] { session_->GetObjectList(kKindUser, Variant::FromOleStr(u"")); },
      [&] { session_->GetUserRow(id); },
      [&] { session_->GetProperties(kKindUser, id, Variant::FromInteger(23)); },
      [&] { session_->SetBalanceState(id, Variant::FromDouble(1), -1, Variant(), Variant()); },
      [&] { session_->SetProperty(kKindUser, id, Variant::FromInteger(6), Variant::FromAnsi("x"), 0); },
      [&] { session_->SendPopup(id, Variant::FromAnsi("hi"), 0); },
  };
  // The index in the message shows which call got through.
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(CodeOf(calls[i]), kErrAccessDenied) << "call " << i;
  // A wrong password is itself refused with the access-denied code and leaves the session
  // unauthenticated.
  EXPECT_EQ(CodeOf([&] { session_->Authenticate(Variant::FromOleStr(u"wrong")); }), kErrAccessDenied);
  EXPECT_FALSE(session_->Authenticated());
  // Authenticate returns a boolean variant as well as changing the session's state; after it, the
  // same GetUserRow is accepted.
  EXPECT_TRUE(session_->Authenticate(Variant::FromOleStr(u"secret")).ToBool());
  EXPECT_NO_THROW(session_->GetUserRow(id));
}

TEST_F(AdminServiceTest, ListsGroupsAndUsersAsRowsOfVariants) {
  Authenticate();
  // A high bound of 2 means three group rows. Column 0 holds the name and column 1 the user count,
  // so VIP, at index 1, counts Ann alone.
  const Variant groups = session_->GetObjectList(kKindGroup, Variant::FromOleStr(u""));
  ASSERT_EQ(groups.ArrayHighBound(), 2);
  EXPECT_EQ(groups.ArrayItem(0).ArrayItem(0).ToAnsi(), plat::Ansi(u8"Общий зал"));
  EXPECT_EQ(groups.ArrayItem(1).ArrayItem(1).ToInt32(), 1);  // VIP holds Ann

  // An empty group name lists all users in file order.
  const Variant all = session_->GetObjectList(kKindUser, Variant::FromOleStr(u""));
  ASSERT_EQ(all.ArrayHighBound(), 1);
  EXPECT_EQ(all.ArrayItem(0).ArrayItem(kColGuid).ToAnsi(), kAnnGuid);
  EXPECT_EQ(all.ArrayItem(1).ArrayItem(kColGuid).ToAnsi(), kBobGuid);

  const Variant vip = session_->GetObjectList(kKindUser, Variant::FromOleStr(u"VIP"));
  ASSERT_EQ(vip.ArrayHighBound(), 0);
  EXPECT_EQ(vip.ArrayItem(0).ArrayItem(kColName).ToAnsi(), plat::Ansi(u8"Анна Петрова"));
  // An existing group without users gives an empty array with high bound -1, while an unknown
  // group name is an error rather than an empty list.
  EXPECT_EQ(session_->GetObjectList(kKindUser, Variant::FromAnsi(plat::Ansi(u8"Пустая"))).ArrayHighBound(), -1);
  EXPECT_EQ(CodeOf([&] { session_->GetObjectList(kKindUser, Variant::FromOleStr(u"Нет такой")); }), kErrNotFound);
  // An unrecognised kind number is rejected as an invalid argument.
  EXPECT_EQ(CodeOf([&] { session_->GetObjectList(7, Variant()); }), kErrInvalidArg);
}

TEST_F(AdminServiceTest, UserRowHoldsNameStateAndBalanceAtTheirColumns) {
  Authenticate();
  // GUIDs are found whatever the case of their digits.
  const Variant row = session_->GetUserRow(Variant::FromOleStr(u"{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}"));
  // A user row has exactly kUserColumnCount columns, indexed from 0.
  ASSERT_EQ(row.ArrayHighBound(), kUserColumnCount - 1);
  EXPECT_EQ(row.ArrayItem(0).ToAnsi(), "Bob");
  // Types are checked as well as values: the state column is an integer and the balance column a
  // double.
  EXPECT_EQ(row.ArrayItem(4).Type(), plat::varInteger);
  EXPECT_EQ(row.ArrayItem(4).ToInt32(), 0);
  EXPECT_EQ(row.ArrayItem(19).Type(), plat::varDouble);
  EXPECT_DOUBLE_EQ(static_cast<double>(row.ArrayItem(19).ToFloat()), -20);
  // Column 12 of Bob's row comes back as a null variant, not as an empty string.
  EXPECT_TRUE(row.ArrayItem(12).IsNull());
  // A GUID that matches no user is reported as not found.
  EXPECT_EQ(CodeOf([&] { session_->GetUserRow(Variant::FromAnsi("{0}")); }), kErrNotFound);
}

TEST_F(AdminServiceTest, ReadsPropertiesInTheOrderAsked) {
  Authenticate();
  // The ids are sent as a byte array. The result holds one value for each id, in the order asked,
  // indexed 0 to 7.
  const Variant ids = Variant::FromBytes({0, 5, 8, 48, 6, 44, 61, 69});
  const Variant values = session_->GetProperties(kKindUser, Variant::FromAnsi(kAnnGuid), ids);
  ASSERT_EQ(values.ArrayLowBound(), 0);
  ASSERT_EQ(values.ArrayHighBound(), 7);
  // Numbers and times come back as text made by plat::FloatToStr and DateTimeToStr. The active
  // flag is a boolean variant, which ToAnsi turns into "True".
  const std::string expected[] = {plat::Ansi(u8"Анна Петрова"), "ann", "VIP", plat::FloatToStr(150.25), "a1",
                                  "True", "10.0.0.7", plat::DateTimeToStr(45400.5)};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(values.ArrayItem(i).ToAnsi(), expected[i]) << "value " << i;
  EXPECT_EQ(values.ArrayItem(5).Type(), plat::varBoolean);
  EXPECT_EQ(values.ArrayItem(0).Type(), plat::varString);

  // A single integer id returns the bare value instead of a one-element array; id 23, the balance,
  // comes back as a double.
  const Variant balance = session_->GetProperties(kKindUser, Variant::FromAnsi(kAnnGuid), Variant::FromInteger(23));
  EXPECT_EQ(balance.Type(), plat::varDouble);
  EXPECT_DOUBLE_EQ(static_cast<double>(balance.ToFloat()), 150.25);
  // The ids may also be an array of variants of mixed integer types.
  const Variant asVariants = session_->GetProperties(
      kKindUser, Variant::FromAnsi(kBobGuid), Variant::FromArray({Variant::FromByte(5), Variant::FromInteger(69)}));
  EXPECT_EQ(asVariants.ArrayItem(0).ToAnsi(), "bob");
  // One id outside the known set fails the whole call with an invalid argument.
  EXPECT_EQ(CodeOf([&] { session_->GetProperties(kKindUser, Variant::FromAnsi(kAnnGuid), Variant::FromInteger(99)); }),
            kErrInvalidArg);
}

TEST_F(AdminServiceTest, BalanceAndStateChangesAreRecordedAndSaved) {
  Authenticate();
  const Variant bob = Variant::FromAnsi(kBobGuid);
  // A top-up keeps the state; a start with a stopped user counts a session.
  EXPECT_DOUBLE_EQ(static_cast<double>(
                       session_->SetBalanceState(bob, Variant::FromDouble(80), -1, Variant::FromAnsi("op1"),
                                                 Variant::FromAnsi("Quorvenda (op1)")).ToFloat()),
                   80);
  // Amount -1 keeps the balance at 80 and state 2 starts Bob, who was stopped. Traced: the first
  // call takes Bob from -20 to 80 with state 0 kept, giving entry {old -20, new 80, state 0}. This
  // call adds {new 80, state 2}, sets sessions to 1 and moves lastLogon later.
  session_->SetBalanceState(bob, Variant::FromInteger(-1), 2, Variant::FromAnsi("op2"),
                            Variant::FromAnsi(plat::Ansi(u8"Старт")));
  // UpdateObject sets the balance without a history entry.
  session_->UpdateObject(kKindUser, bob, Variant::FromInteger(-1), Variant::FromInteger(-1), Variant::FromInteger(-1),
                         -1, -1, Variant::FromDouble(95.5), Variant::FromOleStr(u""), Variant::FromOleStr(u""));

  // Reading the file rather than the session shows that the changes were written, not just held in
  // memory.
  const AdminData reloaded = LoadAdminData(path_);
  // Users keep their file order, so Bob is at index 1.
  const User& user = reloaded.users[1];
  EXPECT_DOUBLE_EQ(user.balance, 95.5);
  EXPECT_EQ(user.state, 2);
  EXPECT_EQ(user.sessions, 1);
  EXPECT_GT(user.lastLogon, 45400.5);
  EXPECT_EQ(user.login, "bob");
  // There are two entries, not three, because UpdateObject set 95.5 without adding one.
  ASSERT_EQ(user.history.size(), 2u);
  EXPECT_EQ(user.history[0].operatorId, "op1");
  EXPECT_EQ(user.history[0].comment, "Quorvenda (op1)");
  EXPECT_DOUBLE_EQ(user.history[0].oldBalance, -20);
  EXPECT_DOUBLE_EQ(user.history[0].newBalance, 80);
  EXPECT_EQ(user.history[0].state, 0);
  EXPECT_EQ(user.history[1].comment, plat::Ansi(u8"Старт"));
  EXPECT_DOUBLE_EQ(user.history[1].newBalance, 80);
  EXPECT_EQ(user.history[1].state, 2);
}

TEST_F(AdminServiceTest, PasswordAndPopupReachTheFile) {
  Authenticate();
  const Variant ann = Variant::FromOleStr(u"{11111111-2222-3333-4444-555555555555}");
  // The Cyrillic value arrives as a wide string; the file keeps it converted to the code page,
  // which is what the reload compares.
  session_->SetProperty(kKindUser, ann, Variant::FromInteger(kPropPassword), Variant::FromOleStr(u"новый"), 0);
  session_->SendPopup(ann, Variant::FromOleStr(u"Баланс пополнен на 100,00 р."), 0);
  // The balance id cannot be set through SetProperty; balance changes go through SetBalanceState
  // or UpdateObject.
  EXPECT_EQ(CodeOf([&] { session_->SetProperty(kKindUser, ann, Variant::FromInteger(23), Variant::FromInteger(1), 0); }),
            kErrInvalidArg);
  // The same property with a last argument of 1 instead of 0 is refused.
  EXPECT_EQ(CodeOf([&] { session_->SetProperty(kKindUser, ann, Variant::FromInteger(6), Variant::FromAnsi("x"), 1); }),
            kErrInvalidArg);

  const AdminData reloaded = LoadAdminData(path_);
  EXPECT_EQ(reloaded.users[0].password, plat::Ansi(u8"новый"));
  ASSERT_EQ(reloaded.users[0].popups.size(), 1u);
  EXPECT_EQ(reloaded.users[0].popups[0].text, plat::Ansi(u8"Баланс пополнен на 100,00 р."));
  // The pop-up's time stamp is only checked against a lower bound.
  EXPECT_GT(reloaded.users[0].popups[0].time, 45000);
}

TEST_F(AdminServiceTest, ACorruptDataFileIsReportedAndLeftAlone) {
  // The fixture's session is dropped, so no store writes the file while it is damaged here.
  session_.reset();
  // The text stops inside an attribute, so it cannot parse as XML.
  const std::string damaged = "<RoroDuro ApiPassword=\"x\"><Users><User GUID=";
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << damaged;
  try {
    // Loading happens in the constructor, which must throw a kErrFail error whose message names
    // the file path.
    AdminStore store(path_);
    ADD_FAILURE() << "a corrupt file loaded";
  } catch (const EAdminError& e) {
    EXPECT_NE(e.Message().find(path_), std::string::npos) << e.Message();
    EXPECT_EQ(e.Code(), kErrFail);
  }
  // A failed load must not rewrite or truncate the file.
  EXPECT_EQ(ReadAll(path_), damaged);
  // Well-formed XML with another root element is refused as well.
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << "<Other/>";
  EXPECT_THROW(AdminStore{path_}, EAdminError);
}

// Amount -1 keeps the balance and state 0 stops the user.
Variant StopSession(AdminSession& session, const char* guid) {
  return session.SetBalanceState(Variant::FromAnsi(guid), Variant::FromInteger(-1), 0, Variant::FromAnsi("op"),
                                 Variant::FromAnsi("stop"));
}

// State -1 keeps the current state. The amount replaces the balance rather than adding to it, as
// the earlier trace from -20 to 80 shows.
Variant SetBalance(AdminSession& session, const char* guid, double balance) {
  return session.SetBalanceState(Variant::FromAnsi(guid), Variant::FromDouble(balance), -1, Variant::FromAnsi("op"),
                                 Variant::FromAnsi("top-up"));
}

// Polls the file until `done` holds for its data (at most ten seconds).
bool FileComesToHold(const std::string& path, const std::function<bool(const AdminData&)>& done) {
  // steady_clock keeps changes to the system clock from shortening or stretching the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // An empty optional, when the file could not be read at that moment, only leads to another
    // poll.
    if (const std::optional<AdminData> data = test::AdminDataNow(path); data && done(*data)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(AdminServiceTest, ChangesSoonAfterAWriteAreHeldAndWrittenTogetherWhenTheStoreCloses) {
  // With a one-hour hold, the timer cannot write anything held during the test, so only closing
  // the store writes it.
  Reopen(std::chrono::hours(1));
  // The first change after a quiet spell is written with its call.
  StopSession(*session_, kAnnGuid);
  // Ann's stop is already in the file straight after the call.
  EXPECT_EQ(LoadAdminData(path_).users[0].state, 0);
  // Those that follow are held: stopping k users is not k writes of the file.
  SetBalance(*session_, kBobGuid, 70);
  session_->SendPopup(Variant::FromAnsi(kAnnGuid), Variant::FromAnsi("bye"), 0);
  session_->SetProperty(kKindUser, Variant::FromAnsi(kBobGuid), Variant::FromInteger(kPropLogin),
                        Variant::FromAnsi("bobby"), 0);
  // The file still shows only the first change: Ann has her one history entry and no pop-up, and
  // Bob's balance and login are unchanged.
  const AdminData held = LoadAdminData(path_);
  EXPECT_EQ(held.users[0].history.size(), 1u);
  EXPECT_TRUE(held.users[0].popups.empty());
  EXPECT_DOUBLE_EQ(held.users[1].balance, -20);
  EXPECT_EQ(held.users[1].login, "bob");
  // The server answers with the held changes all the same.
  EXPECT_DOUBLE_EQ(static_cast<double>(session_->GetUserRow(Variant::FromAnsi(kBobGuid)).ArrayItem(kColBalance).ToFloat()),
                   70);

  session_.reset();  // the store closes: nothing held is lost
  // After the close, all three held changes are in the file. Bob has one history entry, from the
  // top-up, since SetProperty adds none.
  const AdminData saved = LoadAdminData(path_);
  EXPECT_EQ(saved.users[0].state, 0);
  ASSERT_EQ(saved.users[0].popups.size(), 1u);
  EXPECT_EQ(saved.users[0].popups[0].text, "bye");
  EXPECT_DOUBLE_EQ(saved.users[1].balance, 70);
  ASSERT_EQ(saved.users[1].history.size(), 1u);
  EXPECT_EQ(saved.users[1].login, "bobby");
}

TEST_F(AdminServiceTest, HeldChangesReachTheFileOnceTheHoldTimeHasPassed) {
  // With a 50 ms hold, the stop is written at once and the two balance changes are held, then
  // written by the store's thread.
  Reopen(std::chrono::milliseconds(50));
  StopSession(*session_, kAnnGuid);
  SetBalance(*session_, kBobGuid, 1);
  SetBalance(*session_, kBobGuid, 2);
  // Written by the store's own thread while the store stays open.
  EXPECT_TRUE(FileComesToHold(path_, [](const AdminData& data) { return data.users[1].history.size() == 2; }));
  // Once the second history entry is in the file, the last balance of 2 is too, because held
  // changes are written together.
  const AdminData saved = LoadAdminData(path_);
  EXPECT_EQ(saved.users[0].state, 0);
  EXPECT_DOUBLE_EQ(saved.users[1].balance, 2);
}

// The server's folder taken away and brought back: writes fail meanwhile.
class FolderAway {
 public:
  // The folder is renamed rather than deleted, so it keeps the data file and can be put back
  // intact. While it is away, the store's path has no folder and every write fails.
  explicit FolderAway(std::filesystem::path folder) : folder_(std::move(folder)), away_(folder_.string() + ".away") {
    std::filesystem::rename(folder_, away_);
  }
  // Restoring in the destructor puts the folder back even when an assertion ends the test early.
  ~FolderAway() { Restore(); }
  void Restore() {
    // Restore may already have run; this check makes a second call do nothing.
    if (!std::filesystem::exists(away_)) return;
    std::filesystem::rename(away_, folder_);
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path away_;
};

TEST_F(AdminServiceTest, AChangeThatCannotBeWrittenFailsItsCallAndIsUndone) {
  Authenticate();
  const Variant ann = Variant::FromAnsi(kAnnGuid);
  {
    // The folder goes away after authentication, so writes fail while reads are still served from
    // memory.
    FolderAway away(folder_);
    const std::vector<std::function<void()>> changes = {
        [&] { SetBalance(*session_, kAnnGuid, 999); },
        [&] { StopSession(*session_, kAnnGuid); },
        [&] { session_->SendPopup(ann, Variant::FromAnsi("lost"), 0); },
        [&] { session_->SetProperty(kKindUser, ann, Variant::FromInteger(kPropLogin), Variant::FromAnsi("x"), 0); },
        [&] {
          session_->UpdateObject(kKindUser, ann, Variant::FromInteger(-1), Variant::FromInteger(0),
                                 Variant::FromInteger(-1), 5, -1, Variant::FromDouble(7), Variant(), Variant());
        },
    };
    // Every change fails with kErrFail.
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(CodeOf(changes[i]), kErrFail) << "change " << i;
    // The session's own view shows each failed change undone: balance, state, history and pop-up
    // counts, login and discount are all as SetUp made them.
    const Variant row = session_->GetUserRow(ann);
    EXPECT_DOUBLE_EQ(static_cast<double>(row.ArrayItem(kColBalance).ToFloat()), 150.25);
    EXPECT_EQ(row.ArrayItem(kColState).ToInt32(), 1);
    EXPECT_EQ(row.ArrayItem(kColHistoryCount).ToInt32(), 0);
    EXPECT_EQ(row.ArrayItem(kColPopupCount).ToInt32(), 0);
    EXPECT_EQ(row.ArrayItem(kColLogin).ToAnsi(), "ann");
    EXPECT_EQ(row.ArrayItem(kColDiscount).ToInt32(), 0);
  }
  // Once the file can be written again, only what succeeded reaches it.
  SetBalance(*session_, kBobGuid, 5);
  // Closing the store writes anything held before the file is read.
  session_.reset();
  const AdminData saved = LoadAdminData(path_);
  // Ann's undone changes never reach the file, even though the store wrote it again afterwards.
  EXPECT_DOUBLE_EQ(saved.users[0].balance, 150.25);
  EXPECT_TRUE(saved.users[0].history.empty());
  EXPECT_TRUE(saved.users[0].popups.empty());
  EXPECT_DOUBLE_EQ(saved.users[1].balance, 5);
}

TEST_F(AdminServiceTest, AHeldWriteThatFailsIsTriedAgainAndTheNextChangeReportsTheFailure) {
  // A one-second hold leaves time to take the folder away between the immediate write and the held
  // one.
  const auto holdTime = std::chrono::seconds(1);
  Reopen(holdTime);
  StopSession(*session_, kAnnGuid);  // written at once
  // The hold is measured from this immediate write.
  const auto written = std::chrono::steady_clock::now();
  FolderAway away(folder_);
  // The change is held, so this call reports no error; its write is attempted later on the store's
  // thread, while the folder is away.
  SetBalance(*session_, kBobGuid, 40);  // held: its write fails later
  // Sleeping until 100 ms past the hold lets the held write be attempted, and fail, before the
  // next change.
  std::this_thread::sleep_until(written + holdTime + std::chrono::milliseconds(100));
  // Nothing was written since: this change is written at once, and fails.
  EXPECT_EQ(CodeOf([&] { SetBalance(*session_, kAnnGuid, 1); }), kErrFail);
  // The folder comes back before the destructor runs, so the retry can succeed while the file is
  // polled.
  away.Restore();
  // The held change is tried again and reaches the file; the failed one does not.
  EXPECT_TRUE(FileComesToHold(path_, [](const AdminData& data) { return data.users[1].balance == 40; }));
  // The failed change to Ann's balance is undone both in the file and in the session.
  EXPECT_DOUBLE_EQ(LoadAdminData(path_).users[0].balance, 150.25);
  EXPECT_DOUBLE_EQ(
      static_cast<double>(session_->GetUserRow(Variant::FromAnsi(kAnnGuid)).ArrayItem(kColBalance).ToFloat()), 150.25);
}

// The default seed, used twice, must give identical GUIDs and balances, and another seed must give
// a different first GUID.
TEST(DemoDataTest, IsTheSameForTheSameSeedAndVaried) {
  const AdminData a = MakeDemoData();
  const AdminData b = MakeDemoData();
  ASSERT_EQ(a.users.size(), static_cast<size_t>(kDemoUserCount));
  int negative = 0, online = 0;
  for (size_t i = 0; i < a.users.size(); ++i) {
    EXPECT_EQ(a.users[i].guid, b.users[i].guid);
    EXPECT_EQ(a.users[i].balance, b.users[i].balance);
    // 38 characters: 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(a.users[i].guid.size(), 38u);
    negative += a.users[i].balance < 0;
    online += a.users[i].Active();
    if (a.users[i].Active()) {
      EXPECT_FALSE(a.users[i].clientIp.empty());
    }
  }
  // Only lower bounds are checked: the set must contain debts and online users, without fixing
  // exact counts.
  EXPECT_GT(negative, 20);
  EXPECT_GT(online, 50);
  EXPECT_GE(a.groups.size(), 4u);
  EXPECT_NE(MakeDemoData(1).users[0].guid, a.users[0].guid);
}

#ifdef QV_SHIPPED_DEMO_FILE
// The shipped file is the generator's output: regenerate it with
// rorodurodemo when the generator changes.
TEST(DemoDataTest, TheShippedFileIsTheGeneratorsOutput) {
  // Comparing the bytes of a fresh save with the shipped file catches any change in the generator
  // or in what SaveAdminData writes.
  const std::string fresh = (std::filesystem::temp_directory_path() / "roro_demo_fresh.xml").string();
  SaveAdminData(MakeDemoData(), fresh);
  EXPECT_EQ(ReadAll(fresh), ReadAll(QV_SHIPPED_DEMO_FILE));
  std::filesystem::remove(fresh);
  // Loading the shipped file also checks that it parses and has the demo user count and API
  // password.
  const AdminData shipped = LoadAdminData(QV_SHIPPED_DEMO_FILE);
  EXPECT_EQ(shipped.users.size(), static_cast<size_t>(kDemoUserCount));
  EXPECT_EQ(shipped.apiPassword, kDemoApiPassword);
}
#endif

}  // namespace
}  // namespace roro
