// The console program end to end: quorvenda.exe started from a folder of its
// own against the stand-in server's local EXE, driven from this process with
// keys, typed text and clicks posted to its windows, and checked by what the
// server's data file, the console's debt and journal files and the clipboard
// hold afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/ConsoleProcess_win.h"
#include "console/PasswordCodec.h"
#include "console/Settings.h"
#include "console/SettingsStoreTestSupport.h"
#include "console/UserRecord.h"
#include "platform/com/ComOwners.h"
#include "platform/gdi/Bitmap.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"
#include "server/AdminData.h"
#include "server/DemoData.h"
#include "server/ServerTestData_win.h"
#include "xml/XmlStore.h"

#include <tlhelp32.h>

namespace console::test {
namespace {

namespace fs = std::filesystem;
using roro::test::ClassesText;
using roro::test::kClassKey;
using roro::test::ModuleDirectory;

constexpr int kUserCount = 40;
constexpr size_t kChosen = 7;  // the user the operator works on
constexpr double kChosenBalance = 10.5;

std::string ChosenName() { return plat::Ansi(u8"Зоя Тестова"); }

std::wstring Wide(const std::string& ansi) {
  const std::u16string wide = plat::AnsiToWide(ansi);
  return std::wstring(wide.begin(), wide.end());
}

DWORD RunAndWait(const std::wstring& commandLine) {
  std::wstring command = commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return static_cast<DWORD>(-1);
  const UniqueHandle process(info.hProcess);
  CloseHandle(info.hThread);
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  return code;
}

// The running stand-in servers, so that a test can wait for them to end.
std::vector<UniqueHandle> RunningServers() {
  std::vector<UniqueHandle> result;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, L"rorodurosrv.exe") == 0)
      result.emplace_back(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
  }
  return result;
}

void WaitForServersToEnd() {
  for (const UniqueHandle& server : RunningServers()) WaitForSingleObject(server.get(), 30000);
}

// Saves the screen under `window` as a BMP file.
void SaveScreenshot(HWND window, const std::string& path) {
  RECT rect{};
  GetWindowRect(window, &rect);
  plat::TBitmap bitmap;
  bitmap.SetPixelFormat(plat::pf24bit);
  bitmap.SetWidth(rect.right - rect.left);
  bitmap.SetHeight(rect.bottom - rect.top);
  HDC screen = GetDC(nullptr);
  BitBlt(bitmap.Canvas().Handle(), 0, 0, bitmap.Width(), bitmap.Height(), screen, rect.left, rect.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  bitmap.SaveToFile(path);
}

// A click on the list's first row (the header sits above the client area).
void ClickFirstRow(HWND tree) {
  const LPARAM at = MAKELPARAM(120, 8);
  PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(tree, WM_LBUTTONUP, 0, at);
}

xml::Ptr<xml::IXmlDocument> LoadXml(const std::string& path) {
  auto document = xml::NewXmlDocument({}, "1.0", {}, xml::NewXmlNameTable(4096));
  document->LoadFromFile(path);
  return document;
}

class ConsoleEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(turn_.Held());
    ASSERT_TRUE(com_.Succeeded());
    WaitForServersToEnd();
    roro::AdminData data = roro::MakeDemoData(roro::kDemoSeed, kUserCount);
    roro::User& chosen = data.users[kChosen];
    chosen.name = ChosenName();
    chosen.login = "zoya";
    chosen.password = "old-pass";
    chosen.balance = kChosenBalance;
    chosenGuid_ = chosen.guid;
    roro::SaveAdminData(data, dataPath_);

    // The local EXE serves the class: an in-process registration would be
    // preferred by the console's activation, so it goes for this test.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(kClassKey) + L"\\InprocServer32").c_str());
    ASSERT_EQ(RunAndWait(L"\"" + ServerExe() + L"\" /RegServer /Test \"/Data=" + Wide(dataPath_) + L"\""), 0u);
    ASSERT_NE(ClassesText(std::wstring(kClassKey) + L"\\LocalServer32"), L"");

    // The program runs from a folder of its own: its settings file, debt
    // database and journal are written there.
    folder_ = sandbox_.Dir() + "program\\";
    fs::create_directories(folder_);
    fs::copy_file(Narrow(ModuleDirectory()) + "quorvenda.exe", folder_ + "quorvenda.exe");
    WriteFile(folder_ + kIniFileName, "[ConnectOptions]\r\nServerName=\r\n");
    plat::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
    reg.WriteString("DataSet", EncodePassword(roro::kDemoApiPassword));
    reg.WriteInteger("NotAuth", 1);
  }

  void TearDown() override {
    console_.reset();
    WaitForServersToEnd();
    EXPECT_EQ(RunAndWait(L"\"" + ServerExe() + L"\" /UnregServer"), 0u);
    DeleteFileA(dataPath_.c_str());
  }

  static std::wstring ServerExe() { return ModuleDirectory() + L"rorodurosrv.exe"; }
  static std::string Narrow(const std::wstring& wide) {
    return plat::WideToAnsi(std::u16string(wide.begin(), wide.end()));
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
  }

  // Starts the program and waits for its main window.
  HWND StartConsole() {
    console_ = std::make_unique<ConsoleProcess>(Wide(folder_ + "quorvenda.exe"));
    if (!console_->Started()) return nullptr;
    return console_->WaitForWindow(L"TRoroDuroDeviDerudaForm");
  }

  // Waits until the list shows `rows` rows.
  static bool ListShows(HWND tree, int rows) {
    return WaitUntil([&] { return VisibleTreeRows(tree) == rows; });
  }

  roro::User ServerUser() const {
    for (const roro::User& user : roro::LoadAdminData(dataPath_).users)
      if (user.guid == chosenGuid_) return user;
    return {};
  }

  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  SettingsSandbox sandbox_;
  std::string dataPath_ = roro::test::TempDataPath("e2e");
  std::string folder_;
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
  SaveScreenshot(main, Narrow(ModuleDirectory()) + "console-main-window.bmp");

  // Filtering by name (the filter's first choice) in small letters.
  PostText(search, u"зоя");
  ASSERT_TRUE(ListShows(tree, 1)) << VisibleTreeRows(tree);

  // A click on the row focuses it; Enter opens the top-up.
  ClickFirstRow(tree);
  PostKey(tree, VK_RETURN);
  const HWND topUp = console_->WaitForWindow(L"TClass_AddMoney");
  ASSERT_NE(topUp, nullptr) << "no top-up dialog";
  EXPECT_EQ(WindowText(topUp), Wide(plat::Format(plat::Ansi(u8"Пополнение счёта [%s]"), {ChosenName()})));
  const HWND amount = FindDescendant(topUp, L"Edit");
  const HWND onCredit = FindDescendant(topUp, L"Button", L"Пополнение в долг");
  ASSERT_NE(amount, nullptr);
  ASSERT_NE(onCredit, nullptr);
  PostClick(onCredit);
  PostText(amount, u"50");
  PostEnter(amount);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(topUp) || !IsWindowVisible(topUp); }));

  // The server: the balance and the pop-up the user received.
  ASSERT_TRUE(WaitUntil([&] { return ServerUser().balance == kChosenBalance + 50; })) << ServerUser().balance;
  const roro::User afterTopUp = ServerUser();
  ASSERT_EQ(afterTopUp.popups.size(), 1u);
  // The console formats the amount in its own currency, "руб." by default.
  plat::FormatSettings consoleCurrency = plat::GlobalFormatSettings();
  consoleCurrency.currencyFormat = 3;
  consoleCurrency.currencyString = DefaultSettings("").CURRf;
  EXPECT_EQ(afterTopUp.popups[0].text, plat::Format(DefaultSettings("").PopupMess, {50.0L}, consoleCurrency));

  // The console's files: the debt wallet and the journal entry.
  std::string walletName = "_" + chosenGuid_.substr(1, chosenGuid_.size() - 2);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(folder_ + "Log.dbl"); }));
  const auto debts = LoadXml(folder_ + "Arrears.dba");
  const auto wallet = debts->DocumentElement()->FindElement(walletName);
  ASSERT_TRUE(wallet);
  EXPECT_DOUBLE_EQ(wallet->AttrFloat("Arrears", 0), 50);
  EXPECT_EQ(wallet->AttrText("UserName"), ChosenName());
  const auto journal = LoadXml(folder_ + "Log.dbl")->DocumentElement()->ChildNodes();
  ASSERT_EQ(journal->Count(), 1);
  EXPECT_EQ(journal->Item(0)->AttrText("Name"), ChosenName());
  EXPECT_EQ(journal->Item(0)->AttrText("Login"), "zoya");

  // The row: all its data copied with Ctrl+Shift+C shows the new balance.
  EmptyTheClipboard();
  {
    ConsoleProcess::Modifiers chord(ConsoleProcess::ThreadOf(tree), true, true);
    ASSERT_TRUE(chord.Attached());
    PostKey(tree, 'C');
    EXPECT_TRUE(WaitUntil([] { return !ClipboardText().empty(); }, 10000));
  }
  const std::u16string copied = ClipboardText();
  EXPECT_NE(copied.find(plat::AnsiToWide(BalanceText(kChosenBalance + 50))), std::u16string::npos)
      << plat::WideToAnsi(copied);
  EXPECT_NE(copied.find(u"zoya"), std::u16string::npos);

  // F2 changes the password on the server.
  PostKey(tree, VK_F2);
  const HWND passwordDialog = console_->WaitForWindow(L"TClass_ChangePass");
  ASSERT_NE(passwordDialog, nullptr) << "no password dialog";
  EXPECT_EQ(WindowText(passwordDialog), Wide(plat::Format("Change pass for [%s]", {ChosenName()})));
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
  PostText(search, u"зоя");
  ASSERT_TRUE(ListShows(tree, 1)) << VisibleTreeRows(tree);

  // The server can no longer write its data: the test holds the file
  // without sharing, so the top-up's call fails on the server.
  UniqueHandle held(CreateFileW(Wide(dataPath_).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
  ClickFirstRow(tree);
  PostKey(tree, VK_RETURN);
  const HWND topUp = console_->WaitForWindow(L"TClass_AddMoney");
  ASSERT_NE(topUp, nullptr);
  PostText(FindDescendant(topUp, L"Edit"), u"5");
  PostEnter(FindDescendant(topUp, L"Edit"));

  const HWND question = console_->WaitForWindow(L"TMessageForm");
  ASSERT_NE(question, nullptr) << "no question";
  std::wstring texts;
  EnumChildWindows(
      question,
      [](HWND child, LPARAM all) -> BOOL {
        *reinterpret_cast<std::wstring*>(all) += WindowText(child) + L"\n";
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  EXPECT_NE(texts.find(L"Выйти из программы?"), std::wstring::npos) << Narrow(texts);
  const HWND yes = GetDlgItem(question, IDYES);
  ASSERT_NE(yes, nullptr);
  PostMessageW(yes, BM_CLICK, 0, 0);
  EXPECT_TRUE(console_->Ended(30000));
  held.reset();
  EXPECT_EQ(ServerUser().balance, kChosenBalance);
}

TEST_F(ConsoleEndToEnd, CancelInTheConnectionDialogEndsWithoutContactingTheServer) {
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, false));
  reg.WriteInteger("NotAuth", 0);
  ASSERT_TRUE(RunningServers().empty());

  console_ = std::make_unique<ConsoleProcess>(Wide(folder_ + "quorvenda.exe"));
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

}  // namespace
}  // namespace console::test
