// The session restart dialog under Wine and Xvfb against the in-process
// server: groups checked with clicks and the space key, the stop and start
// buttons clicked, then the server's users, the stopped-sessions record and
// the dialog's state.
#include "console/RestartSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/ConnectionTestFixture_win.h"
#include "console/DialogDriver_win.h"
#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

using namespace console::test;
using plat::test::PumpPending;
using plat::test::PumpUntil;

const std::string kHall = plat::Ansi(u8"Общий зал");

// What a stop of both groups, checked in the dialog's order, records.
const std::string kBothGroupsRecord = plat::Ansi(
    u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n"
    u8"<DbSwitch>\r\n"
    u8"\t<OldSession>\r\n"
    u8"\t\t<Prop UserGUID=\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\" Name=\"Bob\" OldState=\"0\" OldBall=\"-20\"/>\r\n"
    u8"\t\t<Prop UserGUID=\"{11111111-2222-3333-4444-555555555555}\" Name=\"Анна Петрова\" OldState=\"1\" "
    u8"OldBall=\"150.25\"/>\r\n"
    u8"\t</OldSession>\r\n"
    u8"\t<GroupList>\r\n"
    u8"\t\t<Group GroupName=\"Общий зал\"/>\r\n"
    u8"\t\t<Group GroupName=\"VIP\"/>\r\n"
    u8"\t</GroupList>\r\n"
    u8"</DbSwitch>");

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// What the operator sees of the dialog.
struct DialogState {
  std::vector<std::string> groups;
  std::vector<bool> checks;
  bool listEnabled;
  bool startEnabled;
  bool stopEnabled;
  bool transferEnabled;
  bool transferChecked;
};

DialogState StateOf(TClass_RestartSession& dialog) {
  DialogState state{};
  for (int i = 0; i < dialog.clbGroup->GetItemCount(); ++i) {
    state.groups.push_back(dialog.clbGroup->Items().Strings(i));
    state.checks.push_back(dialog.clbGroup->GetChecked(i));
  }
  // The windows themselves, not only the objects' flags.
  state.listEnabled = IsWindowEnabled(dialog.clbGroup->Handle());
  state.startEnabled = IsWindowEnabled(dialog.btnStart->Handle());
  state.stopEnabled = IsWindowEnabled(dialog.btnStop->Handle());
  state.transferEnabled = IsWindowEnabled(dialog.cbTransferRemain->Handle());
  state.transferChecked = dialog.cbTransferRemain->Checked();
  return state;
}

void ExpectStopState(TClass_RestartSession& dialog, const std::vector<bool>& checks) {
  const DialogState s = StateOf(dialog);
  EXPECT_EQ(s.groups, (std::vector<std::string>{kHall, "VIP"}));
  EXPECT_EQ(s.checks, checks);
  EXPECT_TRUE(s.listEnabled);
  EXPECT_FALSE(s.startEnabled);
  EXPECT_EQ(s.stopEnabled, std::find(checks.begin(), checks.end(), true) != checks.end());
  EXPECT_FALSE(s.transferEnabled);
  EXPECT_TRUE(s.transferChecked);
  EXPECT_EQ(plat::Screen().Cursor(), plat::crDefault);
}

void ExpectStartState(TClass_RestartSession& dialog, const std::vector<std::string>& groups) {
  const DialogState s = StateOf(dialog);
  EXPECT_EQ(s.groups, groups);
  EXPECT_EQ(s.checks, std::vector<bool>(groups.size(), true));
  EXPECT_FALSE(s.listEnabled);
  EXPECT_TRUE(s.startEnabled);
  EXPECT_FALSE(s.stopEnabled);
  EXPECT_TRUE(s.transferEnabled);
  EXPECT_EQ(plat::Screen().Cursor(), plat::crDefault);
}

// A click on an item's check box.
void ClickCheckBox(skin::TxCheckListBox& list, int index) {
  const plat::TRect item = list.ItemRect(index);
  const LPARAM at = MAKELPARAM(item.Left + 5, (item.Top + item.Bottom) / 2);
  PostMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
}

// A click on an item's text, which selects it and leaves its check alone.
void ClickText(skin::TxCheckListBox& list, int index) {
  const plat::TRect item = list.ItemRect(index);
  const LPARAM at = MAKELPARAM(item.Right - 10, (item.Top + item.Bottom) / 2);
  PostMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
}

// Selects the item, then Space toggles it.
void SelectAndPressSpace(skin::TxCheckListBox& list, int index) {
  ClickText(list, index);
  PostMessageW(list.Handle(), WM_CHAR, u' ', 1);
}

class RestartSessionTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    DeleteFileA(recordPath_.c_str());
    conn_.OldSessionsPath = recordPath_;
    // A failure inside the dialog's handlers is recorded, not shown in a box.
    plat::Application().OnException = [this](plat::TPersistent*, std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        appErrors_.push_back(e.what());
      }
    };
  }
  void TearDown() override {
    dialogs_.clear();
    PumpPending();
    plat::Application().OnException = nullptr;
    EXPECT_TRUE(appErrors_.empty()) << appErrors_.front();
    DeleteFileA(recordPath_.c_str());
    ConnectionTest::TearDown();
  }

  // A dialog over `connection`, shown modeless so that the test can look at
  // it between the operator's steps.
  static plat::ComponentPtr<TClass_RestartSession> ShowModeless(TTIConnections& connection) {
    plat::ComponentPtr<TClass_RestartSession> dialog(plat::NewForm<TClass_RestartSession>(nullptr, connection));
    dialog->Show();
    PumpPending();
    return dialog;
  }
  // One over the test's connection, freed at the end of the test.
  TClass_RestartSession& Open() {
    dialogs_.push_back(ShowModeless(conn_));
    return *dialogs_.back();
  }

  // Checks the groups at `indexes`, the first with the mouse, the others
  // with Space, and waits until the stop button follows.
  void CheckGroups(TClass_RestartSession& dialog, const std::vector<int>& indexes) {
    for (size_t i = 0; i < indexes.size(); ++i) {
      if (i == 0) {
        ClickCheckBox(*dialog.clbGroup, indexes[i]);
      } else {
        SelectAndPressSpace(*dialog.clbGroup, indexes[i]);
      }
      ASSERT_TRUE(PumpUntil([&] { return dialog.clbGroup->GetChecked(indexes[i]); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return dialog.btnStop->Enabled(); }));
  }

  void ClickAndWait(plat::TWinControl& button, const std::function<bool()>& done) {
    ClickWithMouse(button);
    ASSERT_TRUE(PumpUntil(done));
  }

  void StopBoth(TClass_RestartSession& dialog) {
    ASSERT_NO_FATAL_FAILURE(CheckGroups(dialog, {0, 1}));
    ClickAndWait(*dialog.btnStop, [&] { return dialog.btnStart->Enabled(); });
  }


  std::string recordPath_ = roro::test::TempDataPath("restart-record");
  std::vector<plat::ComponentPtr<TClass_RestartSession>> dialogs_;
  std::vector<std::string> appErrors_;
};

TEST_F(RestartSessionTest, TheModalDialogIsCentredOnItsOwnerAndGivesTheConnectionsEventsBack) {
  ConnectRight();
  plat::ComponentPtr<plat::TForm> owner(plat::NewForm<plat::TForm>(nullptr));
  owner->SetBounds(300, 200, 600, 500);
  owner->Show();
  bool seen = false;
  FormDriver driver([&](plat::TCustomForm* form) {
    if (form == owner.get()) return;
    auto* dialog = dynamic_cast<TClass_RestartSession*>(form);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->Caption(), u"Рестарт сессии");
    const LONG style = GetWindowLongW(dialog->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    RECT r{};
    GetWindowRect(dialog->Handle(), &r);
    EXPECT_NEAR((r.left + r.right) / 2, 300 + 600 / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, 200 + 500 / 2, 2);
    EXPECT_FALSE(IsWindowEnabled(owner->Handle())) << "modal over the owner";

    EXPECT_EQ(dialog->btnStart->Caption(), u"СТАРТ");
    EXPECT_EQ(dialog->btnStart->Hint(), u"Запустить сессию выбранных групп");
    EXPECT_EQ(dialog->btnStop->Caption(), u"СТОП");
    EXPECT_EQ(dialog->btnStop->Hint(), u"Остановить сессию выбранных групп");
    EXPECT_EQ(dialog->btnStart->Glyph().Width(), 16);
    EXPECT_EQ(dialog->cbTransferRemain->Caption(), u"Переносить остаток");
    EXPECT_EQ(dialog->cbTransferRemain->Hint(), u"Переносить остаток на новую сессию");
    EXPECT_EQ(dialog->clbGroup->ItemHeight(), 16);
    // A fresh listing: nothing checked, so nothing to stop.
    ExpectStopState(*dialog, {false, false});
    EXPECT_FALSE(dialog->AnyGroupChecked);
    PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0);
  });
  ShowRestartSessionDialog(owner.get(), conn_);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));

  // The freed dialog is no longer called: a listing now reports nothing.
  EXPECT_FALSE(conn_.OnGroup);
  EXPECT_FALSE(conn_.OnGroupsBegin);
  EXPECT_FALSE(conn_.OnGroupsEnd);
  EXPECT_TRUE(conn_.OnError) << "the other events stay";
  conn_.LoadGroups();
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RestartSessionTest, TheStopIsOfferedExactlyWhileSomeGroupIsChecked) {
  ConnectRight();
  TClass_RestartSession& dialog = Open();
  const struct {
    const char* step;
    void (*act)(skin::TxCheckListBox&);
    std::vector<bool> checks;
  } steps[] = {
      {"text of VIP clicked", [](skin::TxCheckListBox& l) { ClickText(l, 1); }, {false, false}},
      {"box of the hall clicked", [](skin::TxCheckListBox& l) { ClickCheckBox(l, 0); }, {true, false}},
      {"Space on VIP", [](skin::TxCheckListBox& l) { SelectAndPressSpace(l, 1); }, {true, true}},
      {"box of the hall clicked again", [](skin::TxCheckListBox& l) { ClickCheckBox(l, 0); }, {false, true}},
      {"Space on VIP again", [](skin::TxCheckListBox& l) { SelectAndPressSpace(l, 1); }, {false, false}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.act(*dialog.clbGroup);
    PumpUntil([&] { return StateOf(dialog).checks == step.checks; });
    PumpPending();
    ExpectStopState(dialog, step.checks);
    EXPECT_EQ(dialog.AnyGroupChecked, step.checks[0] || step.checks[1]);
  }
  EXPECT_FALSE(FileExists(recordPath_));
  EXPECT_EQ(Calls(47), 0);
}

TEST_F(RestartSessionTest, StoppingTwoGroupsRecordsEveryUserAndShowsTheStartState) {
  ConnectRight();
  TClass_RestartSession& dialog = Open();
  StopBoth(dialog);
  EXPECT_EQ(ReadFile(recordPath_), kBothGroupsRecord);
  EXPECT_EQ(State(kAnnGuid), 0);
  EXPECT_EQ(State(kBobGuid), 0);
  EXPECT_TRUE(conn_.GroupNames.empty());
  ExpectStartState(dialog, {kHall, "VIP"});
  EXPECT_TRUE(dialog.cbTransferRemain->Checked());
  // The listing came from the record: one group list at opening, then only
  // the two user lists of the stop.
  EXPECT_EQ(Calls(43), 3);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(RestartSessionTest, StartingWithAndWithoutTheRemaindersRestoresTheUsersAndDeletesTheRecord) {
  for (const bool transfer : {true, false}) {
    SCOPED_TRACE(transfer ? "with the remainders" : "without");
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    TClass_RestartSession& dialog = Open();
    ASSERT_NO_FATAL_FAILURE(StopBoth(dialog));
    if (!transfer) {
      ClickWithMouse(*dialog.cbTransferRemain);
      ASSERT_TRUE(PumpUntil([&] { return !dialog.cbTransferRemain->Checked(); }));
    }
    ClickAndWait(*dialog.btnStart, [&] { return dialog.clbGroup->Enabled(); });
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(FileExists(recordPath_));
    EXPECT_FALSE(conn_.OldSessionsLoaded);
    EXPECT_EQ(State(kAnnGuid), 1);
    EXPECT_EQ(State(kBobGuid), 0);
    EXPECT_EQ(Balance(kAnnGuid), transfer ? 150.25 : 0);
    EXPECT_EQ(Balance(kBobGuid), transfer ? -20 : 0);
    // The server's groups again, none checked, so the stop is not offered.
    ExpectStopState(dialog, {false, false});
    dialogs_.clear();
  }
}

TEST_F(RestartSessionTest, ADialogOpenedAfterARestartOffersTheStartOfTheRecord) {
  ConnectRight();
  ASSERT_NO_FATAL_FAILURE(StopBoth(Open()));
  dialogs_.clear();

  // A console started afresh: a new connection finds the record.
  HookedConnections later;
  later.OldSessionsPath = recordPath_;
  later.AdminID = "Desk-7";
  later.Connect("", ApiPassword());
  ASSERT_TRUE(later.Connected);
  const LONG groupListings = Calls(43);
  const plat::ComponentPtr<TClass_RestartSession> laterDialog = ShowModeless(later);
  TClass_RestartSession& dialog = *laterDialog;
  ExpectStartState(dialog, {kHall, "VIP"});
  EXPECT_EQ(Calls(43), groupListings) << "listed from the record, not the server";

  ClickAndWait(*dialog.btnStart, [&] { return dialog.clbGroup->Enabled(); });
  EXPECT_FALSE(FileExists(recordPath_));
  EXPECT_EQ(State(kAnnGuid), 1);
  EXPECT_EQ(Balance(kAnnGuid), 150.25);
  ExpectStopState(dialog, {false, false});
}

TEST_F(RestartSessionTest, NotConnectedEverythingStaysDisabled) {
  TClass_RestartSession& dialog = Open();
  const DialogState s = StateOf(dialog);
  EXPECT_TRUE(s.groups.empty());
  EXPECT_FALSE(s.listEnabled);
  EXPECT_FALSE(s.startEnabled);
  EXPECT_FALSE(s.stopEnabled);
  EXPECT_FALSE(s.transferEnabled);
  EXPECT_TRUE(s.transferChecked);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 100);
  EXPECT_EQ(errors_[0].msg, kNotConnected);
}

TEST_F(RestartSessionTest, AFailedStartKeepsTheRecordAndTheStartState) {
  ConnectRight();
  TClass_RestartSession& dialog = Open();
  ASSERT_NO_FATAL_FAILURE(StopBoth(dialog));
  Fail(47, E_FAIL, u"сервер занят");
  ClickWithMouse(*dialog.btnStart);
  ASSERT_TRUE(PumpUntil([&] { return !errors_.empty(); }));
  PumpPending();
  // The start's own failure, then the refresh finds the connection dropped.
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[0].code, 103);
  EXPECT_EQ(errors_[0].msg.rfind(plat::Ansi(u8"Ошибка при получении GUID пользователей. "), 0), 0u);
  EXPECT_NE(errors_[0].msg.find(plat::Ansi(u8"сервер занят")), std::string::npos);
  EXPECT_EQ(errors_[1].code, 100);
  EXPECT_EQ(ReadFile(recordPath_), kBothGroupsRecord);
  EXPECT_TRUE(conn_.OldSessionsLoaded);
  ExpectStartState(dialog, {kHall, "VIP"});
  EXPECT_EQ(State(kAnnGuid), 0);
}

// A stop whose state change fails leaves part of the groups stopped and
// recorded: the dialog shows that record's start, so that a second stop
// cannot overwrite it, and the next stop takes only the groups checked then.
TEST_F(RestartSessionTest, AFailedStopShowsTheRecordedStartAndTheNextStopTakesOnlyItsOwnGroups) {
  ConnectRight();
  TClass_RestartSession& dialog = Open();
  ASSERT_NO_FATAL_FAILURE(CheckGroups(dialog, {1}));
  Fail(47, E_FAIL, u"сбой");
  ClickAndWait(*dialog.btnStop, [&] { return !appErrors_.empty(); });
  appErrors_.clear();
  EXPECT_TRUE(conn_.Connected) << "a user's failure is not caught by the stop";
  ExpectStartState(dialog, {"VIP"});
  EXPECT_NE(ReadFile(recordPath_).find(kAnnGuid), std::string::npos);

  ASSERT_EQ(Control()->ClearInjections(), S_OK);
  ClickAndWait(*dialog.btnStart, [&] { return dialog.clbGroup->Enabled(); });
  EXPECT_EQ(State(kAnnGuid), 1);
  ExpectStopState(dialog, {false, false});

  ASSERT_NO_FATAL_FAILURE(CheckGroups(dialog, {0}));
  ClickAndWait(*dialog.btnStop, [&] { return dialog.btnStart->Enabled(); });
  const std::string record = ReadFile(recordPath_);
  EXPECT_NE(record.find(plat::Ansi(u8"<Group GroupName=\"Общий зал\"/>")), std::string::npos);
  EXPECT_EQ(record.find("VIP"), std::string::npos);
  EXPECT_EQ(State(kAnnGuid), 1);
  ExpectStartState(dialog, {kHall});
  EXPECT_TRUE(errors_.empty());
}

// Checking the recorded groups one by one must not draw the list once per
// group: the list is drawn when it is complete.
TEST_F(RestartSessionTest, MoreRecordedGroupsCheckedMakeTheListDrawNoMoreOften) {
  ConnectRight();
  // UpdateWindow draws a window there and then.
  const plat::test::UpdateWindowCounter counter;
  ASSERT_TRUE(counter.Installed());
  auto drawsOpening = [&](int groups) {
    std::ofstream record(recordPath_, std::ios::binary);
    record << "<DbSwitch><OldSession/><GroupList>";
    std::vector<std::string> names;
    for (int i = 0; i < groups; ++i) {
      names.push_back(kHall + " " + std::to_string(i));
      record << "<Group GroupName=\"" << names.back() << "\"/>";
    }
    record << "</GroupList></DbSwitch>";
    record.close();
    const int before = counter.Calls();
    TClass_RestartSession& dialog = Open();
    ExpectStartState(dialog, names);
    return counter.Calls() - before;
  };
  const int two = drawsOpening(2);
  const int thirty = drawsOpening(30);
  EXPECT_EQ(thirty, two);
}

// A damaged record fails the listing; the dialog is not shown, the busy
// cursor of the listing is taken back and the events are given back.
TEST_F(RestartSessionTest, ADamagedRecordLeavesNoBusyCursorAndNoHookedEvents) {
  ConnectRight();
  std::ofstream(recordPath_, std::ios::binary) << "<DbSwitch><OldSession>";
  EXPECT_THROW(ShowRestartSessionDialog(nullptr, conn_), plat::Exception);
  EXPECT_EQ(plat::Screen().Cursor(), plat::crDefault);
  EXPECT_FALSE(conn_.OnGroup);
  EXPECT_FALSE(conn_.OnGroupsBegin);
  EXPECT_FALSE(conn_.OnGroupsEnd);
  EXPECT_EQ(ReadFile(recordPath_), "<DbSwitch><OldSession>");
}

}  // namespace
}  // namespace console
