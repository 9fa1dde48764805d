// The top-up, password change and reset against the in-process server: the
// dialogs answered as an operator would, then the server's data, the row,
// the debt database and the journal, and what the operator is told.
#include "console/UserOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/AddMoney.h"
#include "console/ChangePassF.h"
#include "console/ConnectionTestFixture_win.h"
#include "console/DialogDriver_win.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/io/Stream.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/PumpMessages_test.h"
#include "platform/win/Timer.h"
#include "server/AdminData.h"
#include "xml/XmlStore.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using namespace console::test;
using plat::Ansi;

// Bob's element name: "_" followed by a GUID without braces. UserParamOf reports it as the GUID,
// and Debt() looks up his wallet in the debt database by it.
constexpr char kBobElement[] = "_AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";

// Answers the skinned message box with OK once it shows, after noting its
// text and running `atShow` (which sees the state while the box is up).
class MessageBoxAnswerer {
 public:
  // The timer has no owner and fires every 10 ms, but only while messages are pumped, as they are
  // by the modal loop of a box or dialog.
  explicit MessageBoxAnswerer(std::function<void()> atShow = {}) : timer_(nullptr) {
    timer_.SetInterval(10);
    timer_.OnTimer = [this, atShow](plat::TPersistent*) {
      // Finds the box by its window class; until one exists and is visible, a tick does nothing.
      const HWND box = FindWindowW(L"TMessageForm", nullptr);
      if (!box || !IsWindowVisible(box)) return;
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[2048] = {};
        GetWindowTextW(child, text, 2048);
        // Each child that has text, except the OK button, adds one entry converted to the system
        // code page; text longer than the 2048-character buffer is cut off.
        if (GetDlgCtrlID(child) != IDOK && text[0]) texts_.push_back(plat::WideToAnsi(reinterpret_cast<char16_t*>(text)));
      }
      // atShow runs before the click is posted, so it sees the state of the operation while the
      // box is still up.
      if (atShow) atShow();
      // Turning the timer off first also keeps a later tick from reading the same box again before
      // the posted click closes it.
      timer_.SetEnabled(false);  // one box per answerer
      // The click is posted rather than sent, so the box's own loop handles it after this handler
      // returns.
      PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    };
  }
  // The text of every box shown, in order.
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  plat::TTimer timer_;
  std::vector<std::string> texts_;
};

class UserOperationsTest : public ConnectionTest {
 protected:
  void SetUp() override {
    ConnectionTest::SetUp();
    // Each test gets its own folder, named after the test and emptied first, so files left by an
    // earlier run or by another test cannot affect it; the settings built from it point into that
    // folder.
    dir_ = fs::temp_directory_path() /
           ("qv-ops-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_ = DefaultSettings(dir_.string() + "\\");
    settings_.AdminID = "Desk-7";
    // Fixed currency settings make amounts format the way the expected texts read: 25 becomes
    // "25,00 руб." and 1000 becomes "1 000,00 руб.".
    auto& format = plat::GlobalFormatSettings();
    format.currencyString = Ansi(u8"руб.");
    format.currencyFormat = 3;
    format.currencyDecimals = 2;
    format.decimalSeparator = ',';
    format.thousandSeparator = ' ';
    // Bob's row. A balance of -20 is the baseline that every test expecting no change compares
    // against.
    row_.ElementName.Assign(kBobElement);
    row_.Group.Assign(Ansi(u8"Общий зал"));
    row_.UserName.Assign("Bob");
    row_.Login.Assign("bob");
    row_.Pass.Assign("old");
    row_.Balans = -20;
    // A failure inside a dialog's handlers is recorded, not shown in a box.
    plat::Application().OnException = [this](plat::TPersistent*, std::exception_ptr error) {
      // Rethrowing is how the exception inside the exception_ptr is reached; only std::exception
      // types are recorded, by their what() text.
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        appErrors_.push_back(e.what());
      }
    };
  }
  void TearDown() override {
    plat::Application().OnException = nullptr;
    // The message after << is evaluated only when the check fails, so front() is read only when
    // the list is not empty.
    EXPECT_TRUE(appErrors_.empty()) << appErrors_.front();
    ConnectionTest::TearDown();
    std::error_code ignored;
    // The error_code overload does not throw, so a file still held open cannot make the teardown
    // fail.
    fs::remove_all(dir_, ignored);
  }

  // Answers the top-up dialog with the amount and Enter while it lives.
  static std::unique_ptr<FormDriver> AnswerTopUp(const std::u16string& amount, bool credit) {
    // The callback is given each form shown while the driver lives; any form other than the top-up
    // dialog, such as a message box after it, is left alone.
    return std::make_unique<FormDriver>([amount, credit](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TClass_AddMoney*>(form);
      if (!dialog) return;  // a message box after it
      TypeText(*dialog->edSumm, amount);
      // Ticking the credit box makes the top-up a debt, which is then written to the debt
      // database.
      if (credit) ClickWithMouse(*dialog->cbArrears);
      // Enter in the amount field confirms the dialog the way an operator would.
      PostKey(*dialog->edSumm, VK_RETURN);
    });
  }

  static xml::Ptr<xml::IXmlDocument> Load(const std::string& path) {
    auto document = xml::NewXmlDocument({}, "1.0", {}, xml::NewXmlNameTable(4096));
    document->LoadFromFile(path);
    return document;
  }
  // The "Log" texts of the journal, oldest first; none without a journal.
  std::vector<std::string> Journal() const {
    std::vector<std::string> texts;
    // A journal that was never created reads as no entries, so a test that expects nothing written
    // needs no file.
    if (!fs::exists(settings_.OpLog)) return texts;
    const auto entries = Load(settings_.OpLog)->DocumentElement()->ChildNodes();
    for (int32_t i = 0; i < entries->Count(); ++i) texts.push_back(entries->Item(i)->AttrText("Log"));
    return texts;
  }
  // Bob's debt and the number of his credit top-ups; {0, 0} without a wallet.
  std::pair<double, int32_t> Debt() const {
    if (!fs::exists(settings_.DataDBArrears)) return {0, 0};
    const auto wallet = Load(settings_.DataDBArrears)->DocumentElement()->FindElement(kBobElement);
    if (!wallet) return {0, 0};
    // The debt is the wallet's Arrears attribute, and each child element counts as one credit
    // top-up.
    return {wallet->AttrFloat("Arrears"), wallet->ChildNodes()->Count()};
  }
  // Reads property 23 of Bob's user on the server, the value these tests treat as his balance.
  double ServerBalance() { return static_cast<double>(Property(kBobGuid, 23).ToFloat()); }

  plat::FormatSettingsGuard formats_;
  fs::path dir_;
  ConsoleSettings settings_;
  TUserNodeData row_;
  // Holds references to conn_ and settings_, so the operations read whatever SetUp or a test later
  // puts into the settings. With no owner, the dialogs have none either.
  TUserOperations ops_{conn_, settings_, nullptr};
  std::vector<std::string> appErrors_;
};

TEST_F(UserOperationsTest, TheWriterIsToldTheRowsNamesAndTheAmount) {
  // Kind and sum pass straight through, and the names come from the row.
  const TUserParam param = UserParamOf(row_, TUserParam::kTopUp, 5);
  EXPECT_EQ(param.GUID, kBobElement);
  EXPECT_EQ(param.Group, Ansi(u8"Общий зал"));
  EXPECT_EQ(param.UserName, "Bob");
  EXPECT_EQ(param.Login, "bob");
  EXPECT_EQ(param.Sum, 5);
  EXPECT_EQ(param.Kind, TUserParam::kTopUp);
}

TEST_F(UserOperationsTest, ATopUpChangesTheServerTheRowTheDebtAndTheJournal) {
  // Each case runs on the state the previous one left. Traced from Bob's row at -20: 25 gives 5,
  // -50 gives -45, 12.5 gives -32.5 and 1000 gives 967.5. Only the first two are on credit, so the
  // debt goes to 25, then -25, and stays there with two credit top-ups, while the journal grows by
  // one entry per case.
  const struct {
    std::u16string amount;
    bool credit;
    bool writeJournal;
    double added;
    std::string entry;
  } cases[] = {
      {u"25", true, true, 25, Ansi(u8"Добавлено на счёт 25,00 руб.")},
      {u"-50", true, true, -50, Ansi(u8"Добавлено на счёт -50,00 руб.")},
      {u"12,5", false, true, 12.5, Ansi(u8"Добавлено на счёт 12,50 руб.")},
      // The server's plain call; the local journal is written all the same.
      {u"1000", false, false, 1000, Ansi(u8"Добавлено на счёт 1 000,00 руб.")},
  };
  ConnectRight();
  double debt = 0;
  int32_t creditTopUps = 0;
  std::vector<std::string> journal;
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToAnsi(c.amount));
    settings_.WriteJournal = c.writeJournal;
    const double serverBefore = ServerBalance();
    const long double rowBefore = row_.Balans;
    // Call counts are taken before each top-up and compared as differences: with WriteJournal on,
    // call 47 is made once and call 44 not at all; with it off, the reverse.
    const LONG journalled = Calls(47), plain = Calls(44);
    const auto driver = AnswerTopUp(c.amount, c.credit);
    EXPECT_TRUE(ops_.TopUp(&row_));
    EXPECT_DOUBLE_EQ(ServerBalance(), serverBefore + c.added);
    EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), static_cast<double>(rowBefore) + c.added);
    EXPECT_EQ(Calls(47) - journalled, c.writeJournal ? 1 : 0);
    EXPECT_EQ(Calls(44) - plain, c.writeJournal ? 0 : 1);
    if (c.credit) {
      debt += c.added;
      ++creditTopUps;
    }
    // The pair is compared exactly, so after the second case the debt file must hold -25 and 2
    // entries.
    EXPECT_EQ(Debt(), std::make_pair(debt, creditTopUps)) << "-50 lowers the debt";
    journal.push_back(c.entry);
    EXPECT_EQ(Journal(), journal);
  }
  // No connection error was reported during any of the four top-ups.
  EXPECT_TRUE(errors_.empty());
}

// A missing file reads as an empty string, so the before-and-after comparisons also cover files
// that were never created.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the bytes are flushed and the file is closed at the end of the
// statement.
void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Whatever on this side would keep a top-up from being recorded is found
// before the server is called: the top-up stops with a message that says
// the balance was not changed, and the files stay as they were.
TEST_F(UserOperationsTest, ALocalFailureFoundFirstStopsTheTopUpBeforeTheServer) {
  // The root element is never closed, so the file does not parse as XML.
  const std::string corrupt = "<?xml version=\"1.0\"?><Log><_010126000000 Log=\"x\"/>";
  const std::string valid = "<Arrears/>";
  std::unique_ptr<plat::TFileStream> otherProgram;
  // arrange runs on an emptied folder before anything is read. hold runs only after the files'
  // bytes were taken, because a file held exclusively could not be read for the comparison.
  const struct Case {
    const char* what;
    bool credit;
    std::u8string_view step;  // where the failure lies, as the message names it
    std::function<void()> arrange;
    std::function<void()> hold = {};  // another program's hold, taken once the files were read
  } cases[] = {
      {"a corrupt journal", false, u8"Журнал операций: ",
       [&] { WriteAll(settings_.OpLog, corrupt); }},
      {"a rootless journal", false, u8"Журнал операций: ",
       [&] { WriteAll(settings_.OpLog, " "); }},
      {"a corrupt debt file", true, u8"База долгов: ",
       [&] { WriteAll(settings_.DataDBArrears, corrupt); }},
      {"a debt file held open without sharing", true, u8"База долгов: ",
       [&] { WriteAll(settings_.DataDBArrears, valid); },
       [&] {
         // Opened for reading with no sharing, so while it is held the top-up can neither read nor
         // replace the debt file.
         otherProgram = std::make_unique<plat::TFileStream>(settings_.DataDBArrears, plat::FileMode::OpenRead,
                                                            plat::FileShare::Exclusive);
       }},
      {"a journal held open by a reader that denies writing", false, u8"Журнал операций: ",
       [&] { WriteAll(settings_.OpLog, "<Log/>"); },
       [&] {
         // This reader lets others read the journal but not write it.
         otherProgram = std::make_unique<plat::TFileStream>(settings_.OpLog, plat::FileMode::OpenRead,
                                                            plat::FileShare::DenyWrite);
       }},
      {"a folder by the journal's name", false, u8"Журнал операций: ",
       [&] { fs::create_directories(settings_.OpLog); }},
      {"a journal in a missing folder", false, u8"Журнал операций: ",
       [&] { settings_.OpLog = (dir_ / "gone" / "Log.dbl").string(); }},
      {"a pop-up text with %s", false, u8"Текст уведомления о пополнении: ",
       [&] {
         // With the pop-up on, a text of %s, and in the next case %d, stops the top-up at its
         // pop-up check, before the server is called.
         conn_.PopupEnabled = true;
         conn_.PopupMessage = "%s";
       }},
      {"a pop-up text with %d", true, u8"Текст уведомления о пополнении: ",
       [&] {
         conn_.PopupEnabled = true;
         conn_.PopupMessage = "%d";
       }},
  };
  ConnectRight();
  // The missing-folder case changes OpLog, so every case first puts back the path from this copy.
  const ConsoleSettings defaults = DefaultSettings(dir_.string() + "\\");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    settings_.OpLog = defaults.OpLog;
    conn_.PopupEnabled = false;
    c.arrange();
    const std::string debtBefore = ReadAll(settings_.DataDBArrears), journalBefore = ReadAll(settings_.OpLog);
    if (c.hold) c.hold();
    const double serverBefore = ServerBalance();
    // The sum over calls 44, 47, 53 and 80 must not change: the test requires that no server call
    // is made.
    const LONG serverCalls = Calls(44) + Calls(47) + Calls(53) + Calls(80);
    MessageBoxAnswerer boxes;
    const auto driver = AnswerTopUp(u"30", c.credit);
    EXPECT_FALSE(ops_.TopUp(&row_));
    // Released right after the call, so that ReadAll below and the next case's folder removal can
    // reach the file.
    otherProgram.reset();
    EXPECT_EQ(Calls(44) + Calls(47) + Calls(53) + Calls(80), serverCalls) << "the server was called";
    EXPECT_DOUBLE_EQ(ServerBalance(), serverBefore);
    EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), -20);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const std::string heading = Ansi(u8"Баланс пользователя [Bob] не пополнен, на сервере ничего не изменено.\r\n");
    // rfind from position 0 returning 0 means the text starts with the heading followed by the
    // named step.
    EXPECT_EQ(boxes.Texts()[0].rfind(heading + Ansi(c.step), 0), 0u) << boxes.Texts()[0];
    EXPECT_GT(boxes.Texts()[0].size(), (heading + Ansi(c.step)).size()) << "the reason is given";
    EXPECT_EQ(ReadAll(settings_.DataDBArrears), debtBefore);
    EXPECT_EQ(ReadAll(settings_.OpLog), journalBefore);
    EXPECT_TRUE(errors_.empty());
  }
  // The local failures leave the connection up.
  EXPECT_TRUE(conn_.Connected);
}

// A record that fails to save once the balance is on the server: the
// operator is told what was not recorded, the other record is written, the
// row follows the server and the top-up counts as done.
TEST_F(UserOperationsTest, ARecordThatFailsAfterTheBalanceWasWrittenIsToldAndTheRowUpdated) {
  // Runs once with the journal failing while the debt is saved, and once the other way round.
  for (const bool journalFails : {true, false}) {
    SCOPED_TRACE(journalFails ? "the journal fails" : "the debt fails");
    // Each pass starts with a new server, no connection, no recorded errors and an empty folder.
    server_.reset();
    conn_.Connected = false;
    errors_.clear();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    // Both files start as valid roots with no entries, so failingBefore holds these starting
    // bytes.
    WriteAll(settings_.OpLog, "<Log/>");
    WriteAll(settings_.DataDBArrears, "<Arrears/>");
    const fs::path failing = journalFails ? settings_.OpLog : settings_.DataDBArrears;
    const std::string failingBefore = ReadAll(failing);
    // The pop-up fails after the balance was written; while its failure is
    // reported, another program opens the file, so it cannot be replaced.
    conn_.PopupEnabled = true;
    conn_.PopupMessage = "%m";
    // Call 80 is made to fail, so the top-up reports an error after the balance is already on the
    // server.
    Fail(80, E_FAIL, u"клиент не отвечает");
    std::unique_ptr<plat::TFileStream> otherProgram;
    // The fixture's handler is kept and called first, so the error is still recorded in errors_;
    // it is put back after the top-up.
    const TConnErrorEvent report = conn_.OnError;
    conn_.OnError = [&](TTIConnections* sender, uint8_t code, const std::string& msg) {
      report(sender, code, msg);
      // Exclusive, so when the top-up comes to save its records it can neither read nor replace
      // the failing file.
      otherProgram =
          std::make_unique<plat::TFileStream>(failing.string(), plat::FileMode::OpenRead, plat::FileShare::Exclusive);
    };
    row_.Balans = -20;
    const double serverBefore = ServerBalance();
    MessageBoxAnswerer boxes;
    const auto driver = AnswerTopUp(u"30", true);
    EXPECT_TRUE(ops_.TopUp(&row_));
    otherProgram.reset();
    conn_.OnError = report;
    ASSERT_EQ(errors_.size(), 1u);
    // Exactly one error is recorded, with code 101, from the failed pop-up.
    EXPECT_EQ(errors_[0].code, 101);
    // -20 + 30 = 10: the row takes the amount the server got, even though a record failed.
    EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), -20 + 30) << "the row follows the server";
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const std::string& text = boxes.Texts()[0];
    const std::string heading = Ansi(
        u8"Баланс пользователя [Bob] на сервере пополнен на 30,00 руб., но записано не всё. "
        u8"Не повторяйте пополнение.\r\n");
    const std::string notWritten = journalFails ? Ansi(u8"Пополнение не записано в журнал операций: ")
                                                : Ansi(u8"Долг не записан в базу долгов: ");
    EXPECT_EQ(text.rfind(heading + notWritten, 0), 0u) << text;
    // The reason includes the full path of the file that failed.
    EXPECT_NE(text.find(failing.string()), std::string::npos) << "the reason names the file: " << text;
    EXPECT_EQ(ReadAll(failing), failingBefore);
    if (journalFails) {
      EXPECT_EQ(Debt(), std::make_pair(30.0, 1)) << "the debt was written";
    } else {
      EXPECT_EQ(Journal(), std::vector<std::string>{Ansi(u8"Добавлено на счёт 30,00 руб.")}) << "the journal was written";
    }
    server_.reset();  // the failure dropped the connection; check the data on a new one
    conn_.Connected = false;
    errors_.clear();
    ASSERT_NO_FATAL_FAILURE(ConnectRight());
    EXPECT_DOUBLE_EQ(ServerBalance(), serverBefore + 30);
  }
}

// A server user whose identifier is no GUID in braces is listed, but every
// operation on the row is refused with a message: nothing is asked, sent to
// the server or recorded.
TEST_F(UserOperationsTest, ARowWithoutAGuidRefusesEveryOperation) {
  // Braces around spaces, angle brackets and quotes: not a GUID, and holding characters that XML
  // text would need escaped.
  const std::string badGuid = "{AB CD<x> \"y\"}";
  roro::AdminData data = roro::LoadAdminData(path_);
  roro::User odd;
  odd.guid = badGuid;
  odd.group = "VIP";
  odd.name = "Odd";
  odd.login = "odd";
  odd.password = "o1";
  odd.balance = 5;
  // Added as a third user beside the two the data file already holds, as the size check below
  // confirms.
  data.users.push_back(odd);
  roro::SaveAdminData(data, path_);
  ConnectRight();
  conn_.LoadUsers();
  ASSERT_EQ(users_.size(), 3u);
  ASSERT_EQ(users_[2].GUID, badGuid);
  // The row as the list makes it from the loaded user.
  const auto document = xml::NewXmlDocument("XMLDB", "1.0", "Windows-1251");
  // Only the attributes the operations read are set; FillUserNodeData then turns the element into
  // the row.
  const auto element = document->DocumentElement()->AppendElement(UserElementName(users_[2].GUID));
  element->SetAttrText("UserName", users_[2].UserName);
  element->SetAttrText("Pass", users_[2].Pass);
  element->SetAttrText("Balans", users_[2].Balans);
  TUserNodeData row;
  FillUserNodeData(*element, row);

  // Either operation dialog showing is a test failure; the dialog is cancelled so the test does
  // not wait on it forever.
  FormDriver driver([](plat::TCustomForm* form) {
    if (!dynamic_cast<TClass_AddMoney*>(form) && !dynamic_cast<TClass_ChangePass*>(form)) return;
    ADD_FAILURE() << form->ClassName() << " was shown";
    form->SetModalResult(plat::mrCancel);
  });
  const std::string refusal = Ansi(u8"У пользователя [Odd] нет верного GUID на сервере, операции с ним невозможны.");
  const std::function<bool()> operations[] = {
      [&] { return ops_.TopUp(&row); },
      [&] { return ops_.ChangePassword(&row); },
      [&] { return ops_.ResetPassword(&row); },
  };
  // The call counts are summed over every server call that any of the three operations could make.
  const LONG before = Calls(44) + Calls(47) + Calls(53) + Calls(54) + Calls(80);
  for (size_t i = 0; i < std::size(operations); ++i) {
    SCOPED_TRACE(i);
    // Each operation gets a new answerer, since one answerer handles a single box.
    MessageBoxAnswerer boxes;
    EXPECT_FALSE(operations[i]());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{refusal});
  }
  EXPECT_EQ(Calls(44) + Calls(47) + Calls(53) + Calls(54) + Calls(80), before) << "the server was called";
  // Balance and password stay as loaded, and neither the journal nor the debt file is created.
  EXPECT_DOUBLE_EQ(static_cast<double>(row.Balans), 5);
  EXPECT_EQ(row.Pass.Str(), "o1");
  EXPECT_FALSE(fs::exists(settings_.OpLog));
  EXPECT_FALSE(fs::exists(settings_.DataDBArrears));
  EXPECT_TRUE(errors_.empty());
}

// From -20, a credit top-up of 40 leaves the row at 20 and the debt at 40 with one entry, even
// though call 80 fails and code 101 is reported.
TEST_F(UserOperationsTest, ATopUpWhosePopupFailsAfterTheBalanceWasWrittenCountsAsDone) {
  ConnectRight();
  conn_.PopupEnabled = true;
  conn_.PopupMessage = "%m";
  Fail(80, E_FAIL, u"клиент не отвечает");
  const auto driver = AnswerTopUp(u"40", true);
  EXPECT_TRUE(ops_.TopUp(&row_));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 101);
  EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), 20);
  EXPECT_EQ(Debt(), std::make_pair(40.0, 1));
  EXPECT_EQ(Journal(), std::vector<std::string>{Ansi(u8"Добавлено на счёт 40,00 руб.")});
}

TEST_F(UserOperationsTest, ATopUpThatIsNotDoneChangesNothing) {
  // Five ways a top-up can end without being done; each pass starts from a new server and an empty
  // error list.
  enum class Why { kNotANumber, kCancel, kEmptyWriteResult, kServerFailure, kNotConnected };
  for (const Why why : {Why::kNotANumber, Why::kCancel, Why::kEmptyWriteResult, Why::kServerFailure,
                        Why::kNotConnected}) {
    SCOPED_TRACE(static_cast<int>(why));
    server_.reset();
    conn_.Connected = false;
    errors_.clear();
    // kNotConnected leaves the connection down, so server_ stays null and the call-count check
    // below is skipped.
    if (why != Why::kNotConnected) {
      ASSERT_NO_FATAL_FAILURE(ConnectRight());
    }
    if (why == Why::kEmptyWriteResult) {
      // Makes call 47 return an empty result instead of failing.
      ASSERT_EQ(Control()->EmptyResultAt(47), S_OK);
    }
    if (why == Why::kServerFailure) Fail(47, E_INVALIDARG, u"отказ сервера");
    FormDriver driver([why](plat::TCustomForm* form) {
      auto& dialog = dynamic_cast<TClass_AddMoney&>(*form);
      TypeText(*dialog.edSumm, why == Why::kNotANumber ? u"abc" : u"10");
      // Credit is ticked every time, so any wrongly written debt would show up in Debt().
      ClickWithMouse(*dialog.cbArrears);
      // Cancel for kCancel, and OK for every other case, including the one where the amount is
      // "abc".
      ClickWithMouse(why == Why::kCancel ? *dialog.btnCansel : *dialog.btnOK);
    });
    EXPECT_FALSE(ops_.TopUp(&row_));
    // The dialog is shown exactly once in every case.
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(row_.Balans), -20);
    EXPECT_EQ(Debt(), std::make_pair(0.0, 0));
    EXPECT_TRUE(Journal().empty());
    // Only the two cases that reach the server after OK with a number make call 53.
    const bool asked = why == Why::kEmptyWriteResult || why == Why::kServerFailure;
    if (server_) {
      EXPECT_EQ(Calls(53), asked ? 1 : 0) << "the server is asked only after OK with a number";
    }
    // Only the failing call and the missing connection are reported; an empty result is not.
    const size_t reports = why == Why::kServerFailure || why == Why::kNotConnected ? 1 : 0;
    EXPECT_EQ(errors_.size(), reports);
  }
}

// With AddMoney off, the top-up does nothing; with ChangePass off, both password operations do
// nothing.
TEST_F(UserOperationsTest, WithTheSwitchOffOrNoRowNothingIsAskedOrDone) {
  ConnectRight();
  FormDriver driver([](plat::TCustomForm* form) { ADD_FAILURE() << form->ClassName() << " was shown"; });
  MessageBoxAnswerer boxes;
  settings_.AddMoney = false;
  EXPECT_FALSE(ops_.TopUp(&row_));
  settings_.ChangePass = false;
  EXPECT_FALSE(ops_.ChangePassword(&row_));
  EXPECT_FALSE(ops_.ResetPassword(&row_));
  settings_.AddMoney = settings_.ChangePass = true;
  // With the switches back on, a null row still stops all three operations.
  EXPECT_FALSE(ops_.TopUp(nullptr));
  EXPECT_FALSE(ops_.ChangePassword(nullptr));
  EXPECT_FALSE(ops_.ResetPassword(nullptr));
  // Pumps messages for 100 ms so that a late dialog or box has time to appear before the counts
  // are checked.
  plat::pump::PumpFor(100);
  EXPECT_EQ(driver.Count(), 0);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Calls(53) + Calls(54), 0);
  EXPECT_EQ(row_.Pass.Str(), "old");
  EXPECT_TRUE(Journal().empty());
}

TEST_F(UserOperationsTest, APasswordChangeSetsTheTypedPasswordAndRecordsIt) {
  ConnectRight();
  FormDriver driver([](plat::TCustomForm* form) {
    auto& dialog = dynamic_cast<TClass_ChangePass&>(*form);
    // A Cyrillic password checks that it reaches both the server and the row in the system code
    // page.
    TypeText(*dialog.edPass, u"Новый-1");
    PostKey(*dialog.edPass, VK_RETURN);
  });
  EXPECT_TRUE(ops_.ChangePassword(&row_));
  // Property 6 of Bob's user on the server holds the password.
  EXPECT_EQ(Property(kBobGuid, 6).ToAnsi(), Ansi(u8"Новый-1"));
  EXPECT_EQ(row_.Pass.Str(), Ansi(u8"Новый-1"));
  EXPECT_EQ(Journal(), std::vector<std::string>{Ansi(u8"Изменён пароль")});
  EXPECT_EQ(Debt(), std::make_pair(0.0, 0));
}

// The password is set on the server before the journal entry is written: a
// journal that cannot take the entry is told, and the row follows the server.
TEST_F(UserOperationsTest, APasswordSetWhoseJournalEntryFailsIsToldAndTheRowUpdated) {
  ConnectRight();
  // A folder at the journal's path means the entry cannot be written.
  fs::create_directories(settings_.OpLog);  // a journal that cannot be written
  MessageBoxAnswerer boxes;
  FormDriver driver([](plat::TCustomForm* form) {
    auto* dialog = dynamic_cast<TClass_ChangePass*>(form);
    if (!dialog) return;
    TypeText(*dialog->edPass, u"new-1");
    PostKey(*dialog->edPass, VK_RETURN);
  });
  EXPECT_TRUE(ops_.ChangePassword(&row_));
  EXPECT_EQ(Property(kBobGuid, 6).ToAnsi(), "new-1");
  EXPECT_EQ(row_.Pass.Str(), "new-1");
  ASSERT_EQ(boxes.Texts().size(), 1u);
  const std::string heading =
      Ansi(u8"Пароль пользователя [Bob] на сервере изменён, но запись не добавлена в журнал операций: ");
  EXPECT_EQ(boxes.Texts()[0].rfind(heading, 0), 0u) << boxes.Texts()[0];
  // The message names the journal's path.
  EXPECT_NE(boxes.Texts()[0].find(settings_.OpLog), std::string::npos) << boxes.Texts()[0];
  EXPECT_TRUE(errors_.empty());
}

// A failure of call 54 gives code 102; a missing connection gives code 100.
TEST_F(UserOperationsTest, AFailedPasswordChangeIsToldAfterTheFailureReport) {
  for (const bool connected : {true, false}) {
    SCOPED_TRACE(connected ? "server failure" : "not connected");
    server_.reset();
    conn_.Connected = false;
    errors_.clear();
    if (connected) {
      ASSERT_NO_FATAL_FAILURE(ConnectRight());
      Fail(54, E_INVALIDARG, u"отказ сервера");
    }
    size_t reportsAtBox = 0;
    // errors_.size() is read when the box shows; a value of 1 proves the failure was reported
    // before the message.
    MessageBoxAnswerer boxes([&] { reportsAtBox = errors_.size(); });
    FormDriver driver([](plat::TCustomForm* form) {
      auto& dialog = dynamic_cast<TClass_ChangePass&>(*form);
      TypeText(*dialog.edPass, u"x");
      ClickWithMouse(*dialog.btnOK);
    });
    EXPECT_FALSE(ops_.ChangePassword(&row_));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Ansi(u8"Не удалось изменить пароль пользователя [Bob]")});
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].code, connected ? 102 : 100);
    EXPECT_EQ(reportsAtBox, 1u) << "the failure was reported before the message";
    EXPECT_EQ(row_.Pass.Str(), "old");
    EXPECT_TRUE(Journal().empty());
  }
}

TEST_F(UserOperationsTest, AResetShowsItsMessageBeforeTheJournalEntryAndTheRowChange) {
  ConnectRight();
  // Starts non-empty, so the check below fails if the box never shows and atShow never runs.
  std::vector<std::string> journalAtBox{"<not shown>"};
  std::string passAtBox;
  MessageBoxAnswerer boxes([&] {
    journalAtBox = Journal();
    passAtBox = row_.Pass.Str();
  });
  EXPECT_TRUE(ops_.ResetPassword(&row_));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Ansi(u8"Пароль пользователя [Bob] успешно изменён на \"60817\"!")});
  EXPECT_TRUE(journalAtBox.empty()) << "no journal entry while the message is up";
  // While the box was up, the row still had its old password.
  EXPECT_EQ(passAtBox, "old");
  EXPECT_EQ(Property(kBobGuid, 6).ToAnsi(), "60817");
  EXPECT_EQ(row_.Pass.Str(), "60817");
  EXPECT_EQ(Journal(), std::vector<std::string>{Ansi(u8"Пароль сброшен в \"60817\"")});
}

TEST_F(UserOperationsTest, AFailedResetDoesNothingMore) {
  ConnectRight();
  // The reset's server call fails, reported as code 102.
  Fail(54, E_INVALIDARG, u"отказ сервера");
  MessageBoxAnswerer boxes;
  EXPECT_FALSE(ops_.ResetPassword(&row_));
  // Pumps messages for 100 ms so that a box appearing late would still be caught.
  plat::pump::PumpFor(100);
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].code, 102);
  EXPECT_EQ(row_.Pass.Str(), "old");
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace console
