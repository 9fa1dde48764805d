// The console program end to end: quorvenda.exe started from a folder of its
// own against the stand-in server's local EXE, driven from this process with
// keys, typed text and clicks posted to its windows, and checked by what the
// server's data file, the console's debt and journal files and the clipboard
// hold afterwards; the other windows are opened from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/ConsoleRig_win.h"
#include "console/Settings.h"
#include "console/SettingsStoreTestSupport.h"
#include "console/TIConnections.h"
#include "console/UserRecord.h"
#include "platform/com/ComOwners.h"
#include "platform/gdi/ScreenShot_test.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "server/AdminData.h"
#include "server/AdminDataPolling.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"
#include "xml/XmlStore.h"


namespace console::test {
namespace {

namespace fs = std::filesystem;
using roro::test::ClassesText;
using roro::test::kClassKey;
using roro::test::ModuleDirectory;
using plat::test::SaveScreenshot;

constexpr int kUserCount = 40;
constexpr size_t kChosen = 7;  // the user the operator works on
constexpr double kChosenBalance = 10.5;

std::string ChosenName() { return plat::Ansi(u8"Зоя Тестова"); }

// A click on the list's first row (the header sits above the client area).
void ClickFirstRow(HWND tree) {
  const LPARAM at = MAKELPARAM(120, 8);
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(tree, WM_LBUTTONUP, 0, at);
}

// Whether the window closed (or hid) in time.
bool Closed(HWND window) {
  return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

// Ticks "Пополнение в долг" in the top-up dialog, types the amount and
// confirms with Enter; whether the dialog took its controls and closed.
bool TopUpOnCredit(HWND dialog, std::u16string_view amount) {
  const HWND edit = FindDescendant(dialog, L"Edit");
  const HWND onCredit = FindDescendant(dialog, L"Button", L"Пополнение в долг");
  if (!edit || !onCredit) return false;
  PostClick(onCredit);
  PostText(edit, amount);
  PostEnter(edit);
  return Closed(dialog);
}

// The texts of a dialog's child windows, one a line.
std::wstring DialogTexts(HWND dialog) {
  std::wstring texts;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM all) -> BOOL {
        *reinterpret_cast<std::wstring*>(all) += WindowText(child) + L"\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

// Yes to the program's quit question ends it with code 0.
void AnswerYesAndExpectACleanEnd(HWND question, ConsoleProcess& console) {
  const HWND yes = GetDlgItem(question, IDYES);
  ASSERT_NE(yes, nullptr);
  PostMessageW(yes, BM_CLICK, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(console.Ended(30000, &code));
  EXPECT_EQ(code, 0u);
}

xml::Ptr<xml::IXmlDocument> LoadXml(const std::string& path) {
  auto document = xml::NewXmlDocument({}, "1.0", {}, xml::NewXmlNameTable(4096));
  document->LoadFromFile(path);
  return document;
}

// The entries of the journal file; -1 while the console still holds the
// file for writing.
int JournalEntries(const std::string& path) {
  try {
    return LoadXml(path)->DocumentElement()->ChildNodes()->Count();
  } catch (const std::exception&) {
    return -1;
  }
}

class ConsoleEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    roro::AdminData data = roro::MakeDemoData(roro::kDemoSeed, kUserCount);
    roro::User& chosen = data.users[kChosen];
    chosen.name = ChosenName();
    chosen.login = "zoya";
    chosen.password = "old-pass";
    chosen.balance = kChosenBalance;
    chosenGuid_ = chosen.guid;
    // The program runs from a folder of its own: its settings file, debt
    // database and journal are written there.
    ASSERT_EQ(rig_.Prepare(data), "");
    ASSERT_NE(ClassesText(std::wstring(kClassKey) + L"\\LocalServer32"), L"");
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }

  // Starts the program and waits for its main window.
  HWND StartConsole() {
    console_ = std::make_unique<ConsoleProcess>(rig_.ConsoleExe());
    if (!console_->Started()) return nullptr;
    return console_->WaitForWindow(L"TRoroDuroDeviDerudaForm");
  }

  // Types the start of the chosen user's name into the search box, so that
  // the list narrows to that user; a click on the row focuses it and Enter
  // opens the top-up dialog, returned (null when none came).
  HWND FindChosenUserAndOpenTopUp(HWND tree, HWND search) {
    PostText(search, u"зоя");
    if (!ListShows(tree, 1)) return nullptr;
    ClickFirstRow(tree);
    PostKey(tree, VK_RETURN);
    return console_->WaitForWindow(L"TClass_AddMoney");
  }

  // Waits until the list shows `rows` rows.
  static bool ListShows(HWND tree, int rows) {
    return WaitUntil([&] { return VisibleTreeRows(tree) == rows; });
  }

  // The chosen user as the server's file holds it now; an empty user while
  // the file is being replaced.
  roro::User ServerUser() const {
    const std::optional<roro::AdminData> data = roro::test::AdminDataNow(rig_.DataPath());
    for (const roro::User& user : data ? data->users : std::vector<roro::User>{})
      if (user.guid == chosenGuid_) return user;
    return {};
  }

  // The server's data file once `done` holds for it (or the last one read
  // when it did not in time): changes that come close together reach the
  // file a moment after their calls.
  roro::AdminData SavedWhen(const std::function<bool(const roro::AdminData&)>& done) const {
    roro::AdminData data;
    WaitUntil([&] {
      const std::optional<roro::AdminData> now = roro::test::AdminDataNow(rig_.DataPath());
      if (now) data = *now;
      return now && done(data);
    });
    return data;
  }

  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  SettingsSandbox sandbox_;
  ConsoleRig rig_{sandbox_.Dir() + "program\\", roro::test::TempDataPath("e2e")};
  std::string chosenGuid_;
  std::unique_ptr<ConsoleProcess> console_;
};

TEST_F(ConsoleEndToEnd, AnOperatorFindsAUserTopsUpOnCreditAndChangesThePassword) {
  const HWND main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window";
  EXPECT_EQ(WindowText(main), L"Quorvenda");
  const HWND tree = FindDescendant(main, L"TLazyStringTree");
  const HWND search = FindDescendant(main, L"Edit");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(ListShows(tree, kUserCount)) << VisibleTreeRows(tree);
  // Kept beside the test program: the filled main window as the operator sees it.
  SaveScreenshot(main, AnsiOf(ModuleDirectory()) + "console-main-window.bmp");

  // Filtering by name (the filter's first choice) in small letters narrows
  // the list to one row; Enter on it opens the top-up.
  const HWND topUp = FindChosenUserAndOpenTopUp(tree, search);
  ASSERT_NE(topUp, nullptr) << "no top-up dialog, rows: " << VisibleTreeRows(tree);
  EXPECT_EQ(WindowText(topUp), WideOf(plat::Format(plat::Ansi(u8"Пополнение счёта [%s]"), {ChosenName()})));
  SaveScreenshot(topUp, AnsiOf(ModuleDirectory()) + "console-top-up.bmp");
  ASSERT_TRUE(TopUpOnCredit(topUp, u"50"));

  // The server: the balance and the pop-up the user received.
  ASSERT_TRUE(WaitUntil([&] { return ServerUser().balance == kChosenBalance + 50 && !ServerUser().popups.empty(); }))
      << ServerUser().balance;
  const roro::User afterTopUp = ServerUser();
  ASSERT_EQ(afterTopUp.popups.size(), 1u);
  // The console formats the amount in its own currency, "руб." by default.
  plat::FormatSettings consoleCurrency = plat::GlobalFormatSettings();
  consoleCurrency.currencyFormat = 3;
  consoleCurrency.currencyString = DefaultSettings("").CURRf;
  EXPECT_EQ(afterTopUp.popups[0].text, plat::Format(DefaultSettings("").PopupMess, {50.0L}, consoleCurrency));

  // The console's files: the debt wallet and the journal entry.
  std::string walletName = "_" + chosenGuid_.substr(1, chosenGuid_.size() - 2);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(rig_.Folder() + "Log.dbl"); }));
  const auto debts = LoadXml(rig_.Folder() + "Arrears.dba");
  const auto wallet = debts->DocumentElement()->FindElement(walletName);
  ASSERT_TRUE(wallet);
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Arrears", 0), 50);
  EXPECT_EQ(wallet->AttrText("UserName"), ChosenName());
  const auto journal = LoadXml(rig_.Folder() + "Log.dbl")->DocumentElement()->ChildNodes();
  ASSERT_EQ(journal->Count(), 1);
  EXPECT_EQ(journal->Item(0)->AttrText("Name"), ChosenName());
  EXPECT_EQ(journal->Item(0)->AttrText("Login"), "zoya");

  // The row: all its data copied with Ctrl+Shift+C shows the new balance.
  EmptyTheClipboard();
  ASSERT_TRUE(ConsoleProcess::TypeChord(tree, {VK_CONTROL, VK_SHIFT, 'C'})) << "the list did not get the focus";
  EXPECT_TRUE(WaitUntil([] { return !ClipboardText().empty(); }, 10000));
  const std::u16string copied = ClipboardText();
  EXPECT_NE(copied.find(plat::AnsiToWide(BalanceText(kChosenBalance + 50))), std::u16string::npos)
      << plat::WideToAnsi(copied);
  EXPECT_NE(copied.find(u"zoya"), std::u16string::npos);

  // F2 changes the password on the server.
  PostKey(tree, VK_F2);
  const HWND passwordDialog = console_->WaitForWindow(L"TClass_ChangePass");
  ASSERT_NE(passwordDialog, nullptr) << "no password dialog";
  EXPECT_EQ(WindowText(passwordDialog), WideOf(plat::Format("Change pass for [%s]", {ChosenName()})));
  const HWND password = FindDescendant(passwordDialog, L"Edit");
  ASSERT_NE(password, nullptr);
  PostText(password, u"new-pass-7");
  PostEnter(password);
  EXPECT_TRUE(WaitUntil([&] { return ServerUser().password == "new-pass-7"; })) << ServerUser().password;

  // Closing the main window ends the program.
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(console_->Ended(30000, &code));
  EXPECT_EQ(code, 0u);
}

TEST_F(ConsoleEndToEnd, AServerFailureDuringATopUpAsksAndYesEndsTheProgram) {
  const HWND main = StartConsole();
  ASSERT_NE(main, nullptr);
  const HWND tree = FindDescendant(main, L"TLazyStringTree");
  const HWND search = FindDescendant(main, L"Edit");
  ASSERT_TRUE(ListShows(tree, kUserCount));
  const HWND topUp = FindChosenUserAndOpenTopUp(tree, search);
  ASSERT_NE(topUp, nullptr);

  // The server can no longer write its data: the test holds the file
  // without sharing, so the top-up's call fails on the server.
  UniqueHandle held(CreateFileW(WideOf(rig_.DataPath()).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
  const HWND amount = FindDescendant(topUp, L"Edit");
  PostText(amount, u"5");
  PostEnter(amount);

  const HWND question = console_->WaitForWindow(L"TMessageForm");
  ASSERT_NE(question, nullptr) << "no question";
  const std::wstring texts = DialogTexts(question);
  EXPECT_NE(texts.find(L"Выйти из программы?"), std::wstring::npos) << AnsiOf(texts);
  // The server's own text for the file it could not write, not the system's
  // text for the bare code.
  EXPECT_NE(texts.find(L"Ошибка при пополнении баланса. Данные сервера не сохранены: "), std::wstring::npos)
      << AnsiOf(texts);
  // It ends cleanly: freeing its windows at exit must not crash.
  AnswerYesAndExpectACleanEnd(question, *console_);
  held.reset();
  EXPECT_EQ(ServerUser().balance, kChosenBalance);
}

TEST_F(ConsoleEndToEnd, AWrongApiPasswordShowsTheServersOwnTextAndYesEndsTheProgram) {
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, false));
  reg.WriteString("DataSet", EncodePassword("not-the-key"));

  console_ = std::make_unique<ConsoleProcess>(rig_.ConsoleExe());
  ASSERT_TRUE(console_->Started());
  // Asked while the main window is being made, before it shows.
  const HWND question = console_->WaitForWindow(L"TMessageForm");
  ASSERT_NE(question, nullptr) << "no question";
  const std::wstring texts = DialogTexts(question);
  EXPECT_NE(texts.find(L"Аутентификация на сервере: Неверный пароль API"), std::wstring::npos) << AnsiOf(texts);
  EXPECT_NE(texts.find(L"Выйти из программы?"), std::wstring::npos) << AnsiOf(texts);
  AnswerYesAndExpectACleanEnd(question, *console_);
}

TEST_F(ConsoleEndToEnd, CancelInTheConnectionDialogEndsWithoutContactingTheServer) {
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, false));
  reg.WriteInteger("NotAuth", 0);
  ASSERT_TRUE(RunningServers().empty());

  console_ = std::make_unique<ConsoleProcess>(rig_.ConsoleExe());
  ASSERT_TRUE(console_->Started());
  const HWND dialog = console_->WaitForWindow(L"TSettings");
  ASSERT_NE(dialog, nullptr) << "no connection dialog";
  EXPECT_EQ(WindowText(dialog), L"Подключение к серверу");
  const HWND cancel = FindDescendant(dialog, L"Button", L"Cancel");
  ASSERT_NE(cancel, nullptr);
  PostClick(cancel);
  DWORD code = 1;
  EXPECT_TRUE(console_->Ended(30000, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(console_->TopWindows(L"TRoroDuroDeviDerudaForm").empty());
  EXPECT_TRUE(RunningServers().empty()) << "the server was started";
}

// A click at `x` on a line of a list box.
void ClickLine(HWND box, int line, int x) {
  const LRESULT height = Ask(box, LB_GETITEMHEIGHT);
  const LRESULT top = Ask(box, LB_GETTOPINDEX);
  const LPARAM at = MAKELPARAM(x, (line - top) * height + height / 2);
  PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(box, WM_LBUTTONUP, 0, at);
}

// A click on the check box of a line of a check-list box (the boxes stand at
// the left of the lines).
void ClickCheckOfLine(HWND box, int line) { ClickLine(box, line, 6); }

// Space on a line: a click on its text selects it, the key toggles its box.
void PressSpaceOnLine(HWND box, int line) {
  ClickLine(box, line, 120);
  // The character the key gives, posted after the click so that the two
  // keep their order with later posted input.
  PostText(box, u" ");
}

TEST_F(ConsoleEndToEnd, AnOperatorStopsTheSessionsOfTwoGroupsAndStartsThemAgain) {
  const roro::AdminData before = roro::LoadAdminData(rig_.DataPath());
  const HWND main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window";
  const HWND tree = FindDescendant(main, L"TLazyStringTree");
  ASSERT_TRUE(ListShows(tree, kUserCount)) << VisibleTreeRows(tree);

  ASSERT_TRUE(console_->ChooseMenuItem(main, L'ф', 0)) << "no menu";
  const HWND dialog = console_->WaitForWindow(L"TClass_RestartSession");
  ASSERT_NE(dialog, nullptr) << "no session restart dialog";
  EXPECT_EQ(WindowText(dialog), L"Рестарт сессии");
  const HWND groups = FindDescendant(dialog, L"ListBox");
  const HWND stop = FindDescendant(dialog, L"Button", L"СТОП");
  const HWND start = FindDescendant(dialog, L"Button", L"СТАРТ");
  const HWND transfer = FindDescendant(dialog, L"Button", L"Переносить остаток");
  ASSERT_NE(groups, nullptr);
  ASSERT_NE(stop, nullptr);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(transfer, nullptr);

  // The server's groups, none checked: nothing to stop yet.
  ASSERT_TRUE(WaitUntil([&] { return Ask(groups, LB_GETCOUNT) == LRESULT(before.groups.size()); }));
  EXPECT_TRUE(IsWindowEnabled(groups));
  EXPECT_FALSE(IsWindowEnabled(stop));
  EXPECT_FALSE(IsWindowEnabled(start));

  // Two groups checked, one with a click on its box, one with Space.
  ClickCheckOfLine(groups, 1);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(stop) != FALSE; }, 10000)) << "the click checked nothing";
  PressSpaceOnLine(groups, 3);
  const std::string first = AnsiOf(ListBoxText(groups, 1));
  const std::string second = AnsiOf(ListBoxText(groups, 3));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const auto stopped = [&](const roro::User& user) { return user.group == first || user.group == second; };
  // Posted after the Space, so handled after it.
  PostClick(stop);

  // The record and the start state.
  const std::string recordPath = rig_.Folder() + "OldSessions.xml";
  // The program sets its controls one after the other: the whole state is
  // waited for, then each control is checked.
  WaitUntil([&] {
    return IsWindowEnabled(start) && IsWindowEnabled(transfer) && !IsWindowEnabled(groups) && !IsWindowEnabled(stop);
  });
  ASSERT_TRUE(IsWindowEnabled(start)) << "no start state";
  ASSERT_TRUE(fs::exists(recordPath));
  EXPECT_FALSE(IsWindowEnabled(groups));
  EXPECT_FALSE(IsWindowEnabled(stop));
  EXPECT_TRUE(IsWindowEnabled(transfer));
  EXPECT_EQ(Ask(transfer, BM_GETCHECK), BST_CHECKED);
  SaveScreenshot(dialog, AnsiOf(ModuleDirectory()) + "console-restart-sessions.bmp");

  // The server: every user of both groups stopped with the balance kept,
  // every other user as before.
  // (Every stopped user with one more history entry in the file.)
  const roro::AdminData afterStop = SavedWhen([&](const roro::AdminData& data) {
    for (size_t i = 0; i < before.users.size() && i < data.users.size(); ++i) {
      if (stopped(before.users[i]) && data.users[i].history.size() != before.users[i].history.size() + 1) return false;
    }
    return true;
  });
  ASSERT_EQ(afterStop.users.size(), before.users.size());
  size_t stoppedCount = 0;
  for (size_t i = 0; i < before.users.size(); ++i) {
    const roro::User& was = before.users[i];
    const roro::User& is = afterStop.users[i];
    EXPECT_EQ(is.balance, was.balance) << is.name;
    EXPECT_EQ(is.state, stopped(was) ? 0 : was.state) << is.name << " of " << is.group;
    if (stopped(was)) ++stoppedCount;
  }
  ASSERT_GT(stoppedCount, 0u);
  // Some user of the two groups was online, so the stop changed something.
  ASSERT_TRUE(std::any_of(before.users.begin(), before.users.end(),
                          [&](const roro::User& user) { return stopped(user) && user.state != 0; }));

  // The record: both groups in the dialog's order, every user of both with
  // the state and balance they had.
  const auto record = LoadXml(recordPath)->DocumentElement();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->NodeName(), "DbSwitch");
  const auto groupList = record->FindElement("GroupList")->ChildNodes();
  ASSERT_EQ(groupList->Count(), 2);
  EXPECT_EQ(groupList->Item(0)->AttrText("GroupName"), first);
  EXPECT_EQ(groupList->Item(1)->AttrText("GroupName"), second);
  const auto props = record->FindElement("OldSession")->ChildNodes();
  ASSERT_EQ(props->Count(), static_cast<int>(stoppedCount));
  std::set<std::string> recorded;
  for (int i = 0; i < props->Count(); ++i) {
    const auto prop = props->Item(i);
    EXPECT_TRUE(recorded.insert(prop->AttrText("UserGUID")).second) << "twice: " << prop->AttrText("UserGUID");
    const roro::User* was = nullptr;
    for (const roro::User& user : before.users)
      if (user.guid == prop->AttrText("UserGUID")) was = &user;
    ASSERT_NE(was, nullptr) << prop->AttrText("UserGUID");
    EXPECT_TRUE(stopped(*was)) << was->name << " of " << was->group;
    EXPECT_EQ(prop->AttrText("Name"), was->name);
    EXPECT_EQ(prop->AttrInt("OldState", -1), was->state) << was->name;
    EXPECT_DOUBLE_EQ(prop->AttrFloat("OldBall", -1), was->balance) << was->name;
  }

  // Another console tops up a stopped user meanwhile; the start carries over
  // the recorded balance all the same.
  const std::string toppedUp = props->Item(0)->AttrText("UserGUID");
  {
    TTIConnections other;
    std::string failure;
    other.OnError = [&](TTIConnections*, uint8_t, const std::string& message) { failure = message; };
    other.Connect("", roro::kDemoApiPassword);
    ASSERT_TRUE(other.AddMoney(toppedUp, true, 25)) << failure;
  }
  const double toppedUpBalance = props->Item(0)->AttrFloat("OldBall") + 25;
  const auto toppedUpSaved = [&](const roro::AdminData& data) {
    return std::any_of(data.users.begin(), data.users.end(),
                       [&](const roro::User& user) { return user.guid == toppedUp && user.balance == toppedUpBalance; });
  };
  ASSERT_TRUE(toppedUpSaved(SavedWhen(toppedUpSaved)));

  // The start, carrying the remainder over.
  PostClick(start);
  ASSERT_TRUE(WaitUntil([&] { return !fs::exists(recordPath); })) << "the record is still there";
  WaitUntil([&] {
    return IsWindowEnabled(groups) && !IsWindowEnabled(start) && !IsWindowEnabled(stop) &&
           Ask(groups, LB_GETCOUNT) == LRESULT(before.groups.size());
  });
  ASSERT_TRUE(IsWindowEnabled(groups)) << "no stop state";
  EXPECT_FALSE(IsWindowEnabled(start));
  EXPECT_FALSE(IsWindowEnabled(stop));
  EXPECT_EQ(Ask(groups, LB_GETCOUNT), LRESULT(before.groups.size()));

  // (Every stopped user with its start in the file.)
  const roro::AdminData afterStart = SavedWhen([&](const roro::AdminData& data) {
    for (size_t i = 0; i < before.users.size() && i < data.users.size(); ++i) {
      const size_t changes = data.users[i].guid == toppedUp ? 3 : 2;
      if (stopped(before.users[i]) && data.users[i].history.size() != before.users[i].history.size() + changes)
        return false;
    }
    return true;
  });
  ASSERT_EQ(afterStart.users.size(), before.users.size());
  for (size_t i = 0; i < before.users.size(); ++i) {
    const roro::User& was = before.users[i];
    const roro::User& is = afterStart.users[i];
    EXPECT_EQ(is.state, was.state) << is.name;
    EXPECT_EQ(is.balance, was.balance) << is.name;
    if (!stopped(was)) {
      EXPECT_EQ(is.history.size(), was.history.size()) << is.name;
      continue;
    }
    // Stopped, then started with the recorded balance written back.
    const size_t changes = is.guid == toppedUp ? 3 : 2;
    ASSERT_EQ(is.history.size(), was.history.size() + changes) << is.name;
    EXPECT_EQ(is.history[was.history.size()].comment, plat::Ansi(u8"Quorvenda (Остановка сессии)"));
    EXPECT_EQ(is.history.back().comment, plat::Ansi(u8"Quorvenda (Старт сессии)"));
    EXPECT_EQ(is.history.back().newBalance, was.balance) << is.name;
  }

  PostMessageW(dialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Closed(dialog));
  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(console_->Ended(30000, &code));
  EXPECT_EQ(code, 0u);
}

TEST_F(ConsoleEndToEnd, TheJournalAndTheDebtWalletsShowWhatATopUpOnCreditAdded) {
  // Earlier work of another console, written as text XML: two journal
  // entries, a wallet in debt and a settled one.
  WriteFile(rig_.Folder() + "Log.dbl",
            plat::Ansi(u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Log>\r\n"
                       u8"<_010224101500 DateTime=\"01.02.2024 10:15:00\" AdminID=\"Desk\" Group=\"VIP\" "
                       u8"Name=\"Пётр Ранний\" Login=\"petr\" Log=\"Изменён пароль\"/>\r\n"
                       u8"<_020224111600 DateTime=\"02.02.2024 11:16:00\" AdminID=\"Desk\" Group=\"VIP\" "
                       u8"Name=\"Вера Расчётная\" Login=\"vera\" Log=\"Добавлено на счёт 30,00 руб.\"/>\r\n"
                       u8"</Log>\r\n"));
  WriteFile(rig_.Folder() + "Arrears.dba",
            plat::Ansi(u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\r\n<Arrears>\r\n"
                       u8"<_AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE Arrears=\"30\" UserName=\"Вера Расчётная\" "
                       u8"Login=\"vera\" Group=\"VIP\">\r\n"
                       u8"<_020224111600 AdminID=\"Desk\" Arrears=\"30\" Date=\"02.02.2024 11:16:00\"/>\r\n"
                       u8"</_AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE>\r\n"
                       u8"<_11111111-2222-3333-4444-555555555555 Arrears=\"0\" UserName=\"Пётр Ранний\" "
                       u8"Login=\"petr\" Group=\"VIP\"/>\r\n"
                       u8"</Arrears>\r\n"));

  const HWND main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window";
  const HWND tree = FindDescendant(main, L"TLazyStringTree");
  const HWND search = FindDescendant(main, L"Edit");
  ASSERT_TRUE(ListShows(tree, kUserCount)) << VisibleTreeRows(tree);

  // A top-up of 50 on credit.
  const HWND topUp = FindChosenUserAndOpenTopUp(tree, search);
  ASSERT_NE(topUp, nullptr) << "no top-up dialog";
  ASSERT_TRUE(TopUpOnCredit(topUp, u"50"));
  ASSERT_TRUE(WaitUntil([&] { return ServerUser().balance == kChosenBalance + 50; })) << ServerUser().balance;
  ASSERT_TRUE(WaitUntil([&] { return JournalEntries(rig_.Folder() + "Log.dbl") == 3; }));

  // The journal: the two earlier entries and the top-up, the newest selected.
  ASSERT_TRUE(console_->ChooseMenuItem(main, L'м', 3)) << "no menu";
  const HWND logs = console_->WaitForWindow(L"TClass_Logs");
  ASSERT_NE(logs, nullptr) << "no journal window";
  EXPECT_EQ(WindowText(logs), L"Лог операций");
  const HWND rows = FindDescendant(logs, L"SysListView32");
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Ask(rows, LVM_GETITEMCOUNT) == 3; }, 10000)) << Ask(rows, LVM_GETITEMCOUNT);
  EXPECT_EQ(ListViewText(rows, 0, 0), L"01.02.2024 10:15:00");
  EXPECT_EQ(ListViewText(rows, 0, 3), L"Пётр Ранний");
  EXPECT_EQ(ListViewText(rows, 1, 4), L"vera");
  EXPECT_EQ(ListViewText(rows, 2, 3), WideOf(ChosenName()));
  EXPECT_EQ(ListViewText(rows, 2, 4), L"zoya");
  EXPECT_EQ(ListViewText(rows, 2, 5).rfind(L"Добавлено на счёт 50", 0), 0u) << AnsiOf(ListViewText(rows, 2, 5));
  EXPECT_EQ(Ask(rows, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 2);
  SaveScreenshot(logs, AnsiOf(ModuleDirectory()) + "console-journal.bmp");
  PostMessageW(logs, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Closed(logs));

  // The debt wallets: the settled one hidden (the default filter), the
  // earlier debt and the new one shown; the first wallet opens on its history.
  ASSERT_TRUE(console_->ChooseMenuItem(main, L'м', 2)) << "no menu";
  const HWND debts = console_->WaitForWindow(L"TClass_Arrears");
  ASSERT_NE(debts, nullptr) << "no debt-wallet window";
  EXPECT_EQ(WindowText(debts), L"Долговые кошельки");
  const HWND wallets = FindDescendant(debts, L"TLazyStringTree");
  ASSERT_NE(wallets, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return VisibleTreeRows(wallets) == 2; }, 10000)) << VisibleTreeRows(wallets);
  // The window's own painting comes after its rows; a moment for it to finish.
  RedrawWindow(debts, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  SaveScreenshot(debts, AnsiOf(ModuleDirectory()) + "console-debt-wallets.bmp");
  ClickFirstRow(wallets);
  PostKey(wallets, VK_RIGHT);
  EXPECT_TRUE(WaitUntil([&] { return VisibleTreeRows(wallets) == 3; }, 10000)) << VisibleTreeRows(wallets);
  PostMessageW(debts, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Closed(debts));

  // Looking changed nothing: the journal and the debts are as the top-up left them.
  const auto journal = LoadXml(rig_.Folder() + "Log.dbl")->DocumentElement()->ChildNodes();
  ASSERT_EQ(journal->Count(), 3);
  const auto walletList = LoadXml(rig_.Folder() + "Arrears.dba")->DocumentElement();
  EXPECT_EQ(walletList->ChildNodes()->Count(), 3);
  const auto wallet = walletList->FindElement("_" + chosenGuid_.substr(1, chosenGuid_.size() - 2));
  ASSERT_TRUE(wallet);
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Arrears", 0), 50);

  PostMessageW(main, WM_CLOSE, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(console_->Ended(30000, &code));
  EXPECT_EQ(code, 0u);
}

// ---- "Position.xml": the window, the view choices and the columns between runs ----

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* file = fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    fclose(file);
  }
  return bytes;
}

// The text of one value element of the file, "<none>" without it.
std::string PositionValue(const std::string& file, const std::string& name) {
  const std::string open = "<" + name + ">";
  const size_t at = file.find(open);
  if (at == std::string::npos) return "<none>";
  const size_t end = file.find("</" + name + ">", at);
  return end == std::string::npos ? "<none>" : file.substr(at + open.size(), end - at - open.size());
}

RECT WindowRectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// A right click on the list's header band opens the column menu; the keys
// go to that menu: Down `index + 1` times, then Enter.
bool ToggleColumnFromTheHeaderMenu(ConsoleProcess& console, HWND tree, int index) {
  POINT origin{0, 0};
  ClientToScreen(tree, &origin);
  const LPARAM at = MAKELPARAM(origin.x + 40, origin.y - 8);
  PostMessageW(tree, WM_NCRBUTTONDOWN, HTBORDER, at);
  PostMessageW(tree, WM_NCRBUTTONUP, HTBORDER, at);
  const HWND menu = console.WaitForWindow(L"#32768", 10000);
  if (!menu) return false;
  // Keys only once the menu is up as the operator sees it: skinned, it has
  // its region (a loaded machine can take a moment to get there).
  WaitUntil([&] {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(menu, region) != ERROR;
    DeleteObject(region);
    return shaped;
  }, 3000);
  for (int i = 0; i <= index; ++i) PostKey(menu, VK_DOWN);
  PostKey(menu, VK_RETURN);
  return WaitUntil([&] { return !IsWindowVisible(menu); });
}

class ConsolePositionFile : public ConsoleEndToEnd {
 protected:
  std::string PositionPath() const { return sandbox_.Dir() + "program\\Position.xml"; }

  // Closes the main window as the operator does and expects a clean end.
  void CloseConsole(HWND main) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD code = 1;
    EXPECT_TRUE(console_->Ended(30000, &code));
    EXPECT_EQ(code, 0u);
  }
};

TEST_F(ConsolePositionFile, TheWindowTheViewChoicesAndTheColumnsComeBackAfterARestart) {
  fs::remove(PositionPath());
  HWND main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window";
  HWND tree = FindDescendant(main, L"TLazyStringTree");
  HWND combo = FindDescendant(main, L"ComboBox");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(ListShows(tree, kUserCount)) << VisibleTreeRows(tree);

  // The operator makes the window larger and moves it, hides the password
  // column, chooses the login filter and shows only the users online.
  SetWindowPos(main, nullptr, 60, 50, 900, 700, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return WindowRectOf(main).right - WindowRectOf(main).left == 900; }));
  ASSERT_TRUE(ToggleColumnFromTheHeaderMenu(*console_, tree, 3)) << "no column menu";
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  const HWND panel = GetParent(combo);
  PostMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(19, 20));
  PostMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(19, 20));
  // The users the server has online; the list refills at the click and is
  // read until it shows exactly them, not a count caught half-way.
  const std::optional<roro::AdminData> data = roro::test::AdminDataNow(rig_.DataPath());
  ASSERT_TRUE(data);
  const int online = static_cast<int>(
      std::count_if(data->users.begin(), data->users.end(), [](const roro::User& u) { return u.Active(); }));
  ASSERT_GT(online, 0);
  ASSERT_LT(online, kUserCount);
  ASSERT_TRUE(ListShows(tree, online)) << VisibleTreeRows(tree);
  CloseConsole(main);

  const std::string first = ReadAll(PositionPath());
  EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<pos>\r\n  <RoroDuroDeviDerudaForm>\r\n", 0),
            0u)
      << first;
  EXPECT_EQ(PositionValue(first, "FormVersion"), "0");
  EXPECT_EQ(PositionValue(first, "ShowCmd"), "1");
  EXPECT_EQ(PositionValue(first, "NormPos"), "60,50,960,750");
  EXPECT_EQ(PositionValue(first, "sbtnShowOnlyOnline_Down"), "TRUE");
  EXPECT_EQ(PositionValue(first, "cbPFind_ItemIndex"), "1");
  EXPECT_EQ(PositionValue(first, "ColVisible3"), "FALSE");
  EXPECT_EQ(PositionValue(first, "ColWidth3"), "<none>");
  EXPECT_EQ(PositionValue(first, "ColVisible2"), "TRUE");
  EXPECT_EQ(PositionValue(first, "SortColumn"), "0");

  // Started again, the program shows all of it from the first fill on.
  main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window after the restart";
  tree = FindDescendant(main, L"TLazyStringTree");
  combo = FindDescendant(main, L"ComboBox");
  ASSERT_TRUE(ListShows(tree, online)) << VisibleTreeRows(tree);
  const RECT r = WindowRectOf(main);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 900);
  EXPECT_EQ(r.bottom - r.top, 700);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  // Kept beside the test program: the window as it came back.
  SaveScreenshot(main, AnsiOf(ModuleDirectory()) + "console-restored-layout.bmp");
  CloseConsole(main);

  // The second run saved what it had restored.
  const std::string second = ReadAll(PositionPath());
  EXPECT_EQ(PositionValue(second, "ColVisible3"), "FALSE");
  EXPECT_EQ(PositionValue(second, "NormPos"), "60,50,960,750");
  EXPECT_EQ(PositionValue(second, "sbtnShowOnlyOnline_Down"), "TRUE");
  EXPECT_EQ(PositionValue(second, "cbPFind_ItemIndex"), "1");
}

TEST_F(ConsolePositionFile, ADamagedFileStartsWithTheDefaultsAndIsReplacedAtExit) {
  WriteFile(PositionPath(),
            "<?xml version=\"1.0\"?>\r\n<pos>\r\n  <RoroDuroDeviDerudaForm>\r\n    <sbtnShowOnlyOnline_Down>TRUE</sbtnS");
  const HWND main = StartConsole();
  ASSERT_NE(main, nullptr) << "no main window";
  const HWND tree = FindDescendant(main, L"TLazyStringTree");
  const HWND combo = FindDescendant(main, L"ComboBox");
  ASSERT_TRUE(ListShows(tree, kUserCount)) << VisibleTreeRows(tree);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(console_->TopWindows(L"TMessageForm").empty());
  // The program ends without closing its window (its message loop is told
  // to quit): the window still saves as it goes.
  PostThreadMessageW(GetWindowThreadProcessId(main, nullptr), WM_QUIT, 0, 0);
  DWORD code = 1;
  EXPECT_TRUE(console_->Ended(30000, &code));
  EXPECT_EQ(code, 0u);

  const std::string file = ReadAll(PositionPath());
  EXPECT_EQ(PositionValue(file, "sbtnShowOnlyOnline_Down"), "FALSE");
  EXPECT_EQ(PositionValue(file, "ColVisible3"), "TRUE");
  EXPECT_NE(PositionValue(file, "NormPos"), "<none>");
  EXPECT_NO_THROW(LoadXml(PositionPath())) << file;
}

}  // namespace
}  // namespace console::test
