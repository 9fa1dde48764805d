// The main window under Wine and Xvfb, against the in-process server: its
// components and menus, the permissions, the start-up with and without the
// connection dialog, the first load, the status bar and the failure question.
#include "console/MainForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/DialogDriver_win.h"
#include "console/PasswordCodec.h"
#include "console/SettingsForm.h"
#include "console/SettingsStoreTestSupport.h"
#include "platform/com/ComOwners.h"
#include "platform/gdi/ScreenShot_test.h"
#include "platform/sys/Registry.h"
#include "platform/text/CodePage.h"
#include "platform/win/Application.h"
#include "platform/win/ShortCuts.h"
#include "platform/win/TestSupport_win.h"
#include "server/ServerTestData_win.h"
#include "skin/engine/StoredSkinsBlob.h"
#include "skin/engine/xSkinableMenus.h"
#include "skin/engine/xSkinDecoders.h"
#include "skin/engine/xSkinManagerLoad.h"
#include "skin/engine/xSkinPaths.h"
#include "skin/engine/zSkinPack.h"
#include "skin/windows/zCtrlAdapter.h"
#include "tree/HintWindow.h"

namespace console::test {
namespace {

using plat::test::PumpUntil;

// Counts the server objects it is asked to make; can fail in a way the
// connection does not catch.
class CountingConnections : public TTIConnections {
 public:
  // Counts every CreateServer call made by any instance. It is static so a test can read it
  // without reaching the connection, and StartEnvironment sets it back to 0 because the value
  // outlives each test.
  static inline int created = 0;
  // When set, the next CreateServer throws a std::runtime_error instead of making a server.
  // StartEnvironment clears it for every test.
  static inline bool failUncaught = false;

 protected:
  // The count goes up before the failure check, so a call that throws is still counted. Otherwise
  // the base class makes the server.
  plat::ComPtr<IRoroDuroAdmin> CreateServer(std::u16string_view serverName) override {
    ++created;
    // The throw comes before the base call, so no server object exists. One test expects exactly
    // this message to reach Application().OnException, while the window stays up.
    if (failUncaught) throw std::runtime_error("not a COM failure");
    return TTIConnections::CreateServer(serverName);
  }
};

// The window with its settings in the sandbox folder and a counted connection.
class TestMainForm : public TRoroDuroDeviDerudaForm {
 public:
  // Static because the window reads it through the const ProgramFolder override while it is being
  // built. StartEnvironment sets it to the sandbox folder before any window is made.
  static inline std::string folder;
  using TRoroDuroDeviDerudaForm::TRoroDuroDeviDerudaForm;

 protected:
  // Each connection the window asks for is a CountingConnections, so `created` and `failUncaught`
  // apply to the real start-up path.
  std::unique_ptr<TTIConnections> NewConnection() override { return std::make_unique<CountingConnections>(); }
  // The window builds its settings paths from this, for example the INI file and OldSessions.xml,
  // so they land in the sandbox and not the program's folder.
  std::string ProgramFolder() const override { return folder; }
};

// The start-up values: the server on this machine (an empty name) in the
// INI file, the API password and whether the connection dialog is skipped in
// the registry.
void WriteStartValues(bool notAuth) {
  // The ASSERTs here end only this helper on failure, not the calling test, so a caller goes on
  // even if a value was not written.
  const std::string ini = TestMainForm::folder + kIniFileName;
  ASSERT_TRUE(WritePrivateProfileStringA(kConnectSection, "ServerName", "", ini.c_str()));
  plat::TRegistry reg;
  // The second argument true lets OpenKey make the key. The failed-connection test opens it with
  // false because this helper has already written it.
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, true));
  reg.WriteBool("NotAuth", notAuth);
  // The stored password is the encoded ANSI form of the text. The failed-connection test
  // overwrites this value with "wrong" so that authentication fails.
  reg.WriteString(kRegApiPassword, EncodePassword(plat::Ansi(u8"ключ-API")));
}

// The message box that is up now, or null.
HWND MessageBoxShown() {
  // Only the first top-level window of that class is looked at. A hidden one counts as no box, so
  // callers poll until it becomes visible.
  const HWND box = FindWindowW(L"TMessageForm", nullptr);
  return box && IsWindowVisible(box) ? box : nullptr;
}

// Reads at most 511 characters plus the terminator; longer captions come back cut short. The cast
// to char16_t relies on wchar_t being 16 bits on Windows.
std::u16string WindowText(HWND window) {
  wchar_t buffer[512] = {};
  GetWindowTextW(window, buffer, 512);
  return reinterpret_cast<const char16_t*>(buffer);
}

// Answers the next message box with the button captioned `button`, keeping
// every static text it showed.
class BoxAnswerer {
 public:
  // The timer polls every 10 ms. A message box runs its own modal loop, so the timer fires while
  // the code that raised the box is still blocked inside it. The answerer must therefore exist
  // before that code runs.
  explicit BoxAnswerer(std::u16string button) : timer_(nullptr), button_(std::move(button)) {
    timer_.SetInterval(10);
    // Each tick returns early until a visible box exists. On the first box found, the callback
    // records its texts, clicks the button and stops.
    timer_.OnTimer = [this](plat::TPersistent*) {
      const HWND box = MessageBoxShown();
      if (!box) return;
      // The timer is switched off before anything else, so one answerer handles exactly one box
      // and `answered` never goes past 1.
      timer_.SetEnabled(false);
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        const std::u16string text = WindowText(child);
        // Only non-empty Static children are kept, in the box's child order. A box whose message
        // and question sit in one static control yields one entry.
        if (std::wstring(cls) == L"Static" && !text.empty()) texts.push_back(text);
        // The caption must match exactly, including the '&' accelerator mark, e.g. u"&No".
        if (std::wstring(cls) == L"Button" && text == button_) {
          // The clicks are posted, not sent, so the box's own loop handles them after this
          // callback returns. The point (4,4) is in the button's client coordinates.
          PostMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
          PostMessageW(child, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        }
      }
      // Counted even when no button carried the caption, so `answered` means the box was seen, not
      // that it was closed.
      ++answered;
    };
  }
  // Read by the tests after the box has gone.
  int answered = 0;
  std::vector<std::u16string> texts;

 private:
  // Owned by this answerer. Its callback captures `this`, so the answerer must outlive the box it
  // waits for.
  plat::TTimer timer_;
  std::u16string button_;
};

// What every test of the window stands on: its turn at the server, COM, the
// settings sandbox and the registered in-process server on the small data set.
class StartEnvironment {
 public:
  // The members are built first, in declaration order: the turn, COM, the sandbox, the data path,
  // then the saved format settings. The body then points the server at the data file, registers it
  // and resets the connection counters.
  StartEnvironment() {
    EXPECT_TRUE(turn_.Held());
    roro::test::UseTestData(dataPath_);
    // An empty string means the server was registered. Any other value is the failure text, which
    // EXPECT_EQ prints.
    EXPECT_EQ(roro::test::RegisterInProcServer(), "");
    TestMainForm::folder = sandbox_.Dir();
    // Both statics keep their values from earlier tests in the process, so each test starts from 0
    // and no failure.
    CountingConnections::created = 0;
    CountingConnections::failUncaught = false;
  }
  // Start-up changes the global format settings (a test sees currencyFormat become 3). Restoring
  // them here keeps later tests from inheriting that change. The members then go in reverse order,
  // so the server's turn is released last.
  ~StartEnvironment() {
    plat::GlobalFormatSettings() = format_;
    DeleteFileA(dataPath_.c_str());
  }
  // The sandbox folder. Tests compare the window's settings paths against it.
  const std::string& Dir() const { return sandbox_.Dir(); }

 private:
  // Declared first so it is held before COM, the sandbox and the server exist, and released after
  // all of them.
  roro::test::ServerTurn turn_;
  plat::ComInit com_{COINIT_APARTMENTTHREADED};
  SettingsSandbox sandbox_;
  // A data file of its own for this fixture. The destructor deletes it.
  std::string dataPath_ = roro::test::TempDataPath("mainform");
  // Captured at construction, before any window can change the globals, so the destructor can put
  // them back.
  plat::FormatSettings format_ = plat::GlobalFormatSettings();
};

// The window made as the program makes it, without the connection dialog.
TestMainForm* CreateWindowWithoutDialog() {
  // NotAuth set to true skips the connection dialog. The window connects while it is being built;
  // one test sees one connection made right after creation.
  WriteStartValues(true);
  return plat::NewForm<TestMainForm>(nullptr);
}

// TearDown runs before env_ is destroyed, so the window is freed while the server is still
// registered and its data file still exists.
class MainFormTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (form_) plat::FreeComponent(form_);
  }
  // Keeps the window in form_ for TearDown. A test that frees it early must set form_ back to
  // null.
  TestMainForm& Create() {
    form_ = CreateWindowWithoutDialog();
    return *form_;
  }

  StartEnvironment env_;
  // Another name for env_, not a second environment.
  const StartEnvironment& sandbox_ = env_;
  TestMainForm* form_ = nullptr;
};

// Checks the window's designed size, fonts, layout and component settings right after creation,
// before it is shown.
TEST_F(MainFormTest, TheWindowHasItsCaptionSizeFontAndComponents) {
  TestMainForm& f = Create();
  EXPECT_EQ(f.Caption(), u"Quorvenda");
  EXPECT_EQ(f.ClientWidth(), 696);
  EXPECT_EQ(f.ClientHeight(), 624);
  EXPECT_EQ(f.Constraints().MinWidth(), 410);
  EXPECT_EQ(f.Position(), plat::poScreenCenter);
  EXPECT_EQ(f.Font().Name(), "Tahoma");
  EXPECT_EQ(f.Font().Height(), -11);

  EXPECT_EQ(f.LTR->Parent(), &f);
  EXPECT_EQ(f.LTR->Align(), plat::alClient);
  // The user list wraps the window's own tree, not a copy.
  EXPECT_EQ(&f.UserList().Tree(), f.LTR);
  EXPECT_EQ(f.xCoolBar->Height(), 40);
  EXPECT_EQ(f.xCoolBar->Align(), plat::alTop);

  EXPECT_EQ(f.sbtnShowOnlyOnline->GroupIndex(), 1);
  EXPECT_TRUE(f.sbtnShowOnlyOnline->AllowAllUp());
  EXPECT_EQ(f.sbtnShowOnlyOnline->Hint(), u"Показать только Онлайн");
  EXPECT_EQ(f.cbPFind->Style(), plat::csOwnerDrawFixed);
  // The combo items hold ANSI text, so the expected UTF-8 captions are converted with plat::Ansi
  // before comparing.
  const char8_t* items[] = {u8"имени", u8"логину", u8"баланс <", u8"IP адресу"};
  ASSERT_EQ(f.cbPFind->Items().Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.cbPFind->Items().Strings(i), plat::Ansi(items[i]));
  EXPECT_EQ(f.cbPFind->ItemIndex(), 0);
  EXPECT_EQ(f.cbPFind->Hint(), u"Поиск по выбранному фильтру");
  EXPECT_EQ(f.xLabel1->Caption(), u"Фильтр по:");
  EXPECT_EQ(f.eFind->Hint(), u"Быстрый поиск");

  // Both status panels are owner-drawn; the first is 100 pixels wide and the second 50.
  ASSERT_EQ(f.StatusBar_ns->Panels().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(f.StatusBar_ns->Panels().Items(i)->Width(), i == 0 ? 100 : 50);
    EXPECT_EQ(f.StatusBar_ns->Panels().Items(i)->Style(), plat::psOwnerDraw);
  }
  EXPECT_EQ(f.xGauge->Parent(), f.StatusBar_ns);
  EXPECT_EQ(f.xGauge->Width(), 120);
  EXPECT_EQ(f.xGauge->Height(), 15);
  EXPECT_FALSE(f.xGauge->Visible());
  // Only the last character is checked, so any number format before the percent sign passes.
  EXPECT_EQ(f.xGauge->PercentText().back(), u'%');

  // Both timers start disabled. The first load's timer (500 ms) is switched on by showing the
  // window.
  EXPECT_FALSE(f.PauseAtUpd->Enabled());
  EXPECT_EQ(f.PauseAtUpd->Interval(), 500u);
  EXPECT_FALSE(f.PausAftUpd->Enabled());
  EXPECT_EQ(f.PausAftUpd->Interval(), 200u);
}

// The skin the program carries, as its own loader reads it.
std::string CarriedSkinInfo(const skin::TxStoredSkin& stored) {
  // Reads the carried data with an empty path and the standard decoders. If the data is not a
  // packed skin, the result is empty and the fallback text comes back, which would then fail the
  // comparison.
  std::optional<skin::LoadedSkin> skin =
      skin::LoadPackedSkinData(stored.Data, "", skin::StandardSkinDecoders(), skin::LoadOptions{});
  return skin ? skin::FormatSkinVersion(skin->info.Version) : "not a packed skin";
}

// Off while the window does not carry its skin manager (see its constructor).
TEST_F(MainFormTest, TheWindowCarriesOneSkinManagerThatLoadsTheStoredSkin) {
  TestMainForm& f = Create();
  int managers = 0;
  // Counts components whose dynamic type is a skin manager. Exactly one must exist, so a second
  // manager added at design time would fail here.
  for (int i = 0; i < f.ComponentCount(); ++i) managers += dynamic_cast<skin::TxSkinManager*>(f.Components(i)) != nullptr;
  EXPECT_EQ(managers, 1);
  skin::TxSkinManager& m = *f.xSkinManager;
  EXPECT_TRUE(m.IsDefault());
  EXPECT_EQ(m.SkinDirectory(), "c:\\Skins");
  const std::string name = plat::Ansi(u8"SteelBlue (внутренний)");
  EXPECT_EQ(m.SkinName(), name);
  ASSERT_EQ(m.InternalSkins().Count(), 1);
  EXPECT_EQ(m.InternalSkins().Items(0)->Name, name);
  EXPECT_FALSE(m.AnimEffects().SkinChanging.Active);
  EXPECT_EQ(m.MenuSupport().IcoLineSkin, "ICOLINE");
  EXPECT_EQ(m.MenuSupport().ExtraLineFont().Name(), "Tahoma");
  EXPECT_EQ(m.MenuSupport().ExtraLineFont().Height(), -11);
  // The class names the manager skins as lazy trees. Only the count and the first and last names
  // are checked.
  const plat::TStringList& lazyTrees = m.ThirdPartyLists(skin::tpLazyTrees);
  ASSERT_EQ(lazyTrees.Count(), 6);
  EXPECT_EQ(lazyTrees.Strings(0), "TLazyStringTree");
  EXPECT_EQ(lazyTrees.Strings(5), "TLazyDrawTree");
  // The first edit class entry is a single space.
  EXPECT_EQ(m.ThirdPartyLists(skin::tpEdits).Strings(0), " ");

  // Loaded while the window was built, announced when it had loaded.
  EXPECT_TRUE(m.SkinData().Active);
  EXPECT_TRUE(m.HookInstalled());
  EXPECT_EQ(m.SkinData().SkinPath, "") << "from the copy in the window";
  EXPECT_NE(m.SkinInfo(), "N/A");
  // The version the manager reports must equal the version read independently from its internal
  // copy, which shows it loaded that copy.
  EXPECT_EQ(m.SkinInfo(), CarriedSkinInfo(*m.InternalSkins().Items(0)));
  EXPECT_GT(m.Tables().Sections.size(), 0u);
}

// A skin of the same name in c:\Skins comes before the carried copy: a
// packed file first, then a folder.
TEST_F(MainFormTest, ASkinOfThatNameInTheSkinDirectoryTakesPrecedence) {
  namespace fs = std::filesystem;
  // Works in the real c:\Skins folder. `hadDir` records whether the folder existed, so cleanup
  // removes it only if this test made it.
  const fs::path dir = fs::path(u"c:\\Skins");
  const bool hadDir = fs::exists(dir);
  const std::string name = plat::Ansi(u8"SteelBlue (внутренний)");
  // The skin name is ANSI text, so it is widened before becoming a path. The packed file has the
  // same name plus ".skz".
  const fs::path folder = dir / fs::path(plat::AnsiToWide(name));
  const fs::path packed = dir / fs::path(plat::AnsiToWide(name + ".skz"));
  // The ofstream is a temporary, closed at the end of the statement, so the file is complete
  // before the next window reads it.
  auto write = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  // The smallest Options.dat this reader accepts: a GLOBALINFO section with a VERSION line, with
  // CR LF line ends.
  auto options = [](const char* version) {
    const std::string text = std::string("[GLOBALINFO]\r\nVERSION=") + version + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  // At first only the folder exists, so the window must load it: it reports version 7.5 and a path
  // ending in a backslash.
  write(folder / "Options.dat", options("7.5"));
  {
    TestMainForm& f = Create();
    EXPECT_EQ(f.xSkinManager->SkinInfo(), "7.5");
    EXPECT_EQ(f.xSkinManager->SkinData().SkinPath, "c:\\Skins\\" + name + "\\");
    // The window is freed and form_ cleared inside the block, so the next Create can store its own
    // window and TearDown does not free one twice.
    plat::FreeComponent(std::exchange(form_, nullptr));
  }
  // The packed file is added while the folder is still there. Version 8.5 proves the packed file
  // wins over the folder.
  const skin::PackedSkinEntry entries[] = {{"Options.dat", options("8.5")}};
  write(packed, skin::PackSkinEntries(entries));
  TestMainForm& f = Create();
  EXPECT_EQ(f.xSkinManager->SkinInfo(), "8.5");
  plat::FreeComponent(std::exchange(form_, nullptr));

  // Removes exactly what this test wrote. Nothing above can abort the test early, so this cleanup
  // always runs.
  fs::remove(packed);
  fs::remove_all(folder);
  if (!hadDir) fs::remove(dir);
}

TEST_F(MainFormTest, TheMenusHaveTheirCaptionsAndShortcuts) {
  TestMainForm& f = Create();
  // One row per menu item: the item, its expected parent, its caption and its shortcut as text. An
  // empty string means no shortcut.
  struct Item {
    plat::TMenuItem* item;
    plat::TMenuItem* parent;
    const char16_t* caption;
    const char* shortCut;
  };
  const Item table[] = {
      {f.Data1, f.MainMenu->Items(), u"&Меню", ""},
      {f.mUpdate, f.Data1, u"&Обновить", "F5"},
      {f.mSettings, f.Data1, u"&Настройки", ""},
      {f.mArrears, f.Data1, u"Список должников", ""},
      {f.mOperations, f.Data1, u"Лог операций", ""},
      {f.mExit, f.Data1, u"&Выход", ""},
      {f.View1, f.MainMenu->Items(), u"&Вид", ""},
      {f.mShowHidePass, f.View1, u"Показать/скрыть пароль выделенного пользователя", "F3"},
      {f.mRulezzz, f.MainMenu->Items(), u"&Функции", ""},
      {f.mRestartSession, f.mRulezzz, u"Рестарт сессии", ""},
      {f.N1, f.MainMenu->Items(), u"&Помощь", ""},
      {f.mAbout, f.N1, u"&О Программе", ""},
      {f.CopyToClipboard, f.PopupMenu->Items(), u"Скопировать логин и пароль в буфер обмена", "Ctrl+C"},
      {f.mCopyAllClpBrd, f.PopupMenu->Items(), u"Скопировать все данные в буфер обмена", "Shift+Ctrl+C"},
      {f.N7, f.PopupMenu->Items(), u"Показать/спрятать пароль", ""},
      {f.mAddMoney, f.PopupMenu->Items(), u"Пополнить баланс", "Enter"},
      {f.mChangePass, f.PopupMenu->Items(), u"Изменить пароль", "F2"},
      {f.mResetPass, f.PopupMenu->Items(), u"Сбросить пароль в \"60817\"", "Ctrl+Del"},
  };
  // SCOPED_TRACE names the failing row by its caption.
  for (const Item& row : table) {
    SCOPED_TRACE(plat::WideToAnsi(row.caption));
    // A null item ends the test here, before it could be dereferenced below.
    ASSERT_NE(row.item, nullptr);
    EXPECT_EQ(row.item->Parent(), row.parent);
    EXPECT_EQ(row.item->Caption(), row.caption);
    EXPECT_EQ(plat::ShortCutToText(row.item->ShortCut()), row.shortCut);
  }
  EXPECT_EQ(f.Menu(), f.MainMenu);
  EXPECT_EQ(f.LTR->PopupMenu(), f.PopupMenu);
  // The header's popup menu has one item per column, in column order.
  const char16_t* columns[] = {u"Группа", u"Имя", u"Логин", u"Пароль", u"Баланс", u"IP"};
  ASSERT_EQ(f.LTRHederPopupMenu->Items()->Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.LTRHederPopupMenu->Items()->Items(i)->Caption(), columns[i]);
}

// What a timer saw of the list's popup menu while it was open.
struct ConsoleMenuShot {
  // Set only if a visible menu window was found when the timer fired.
  bool open = false;
  // Whether the menu window's procedure is the skin's own.
  bool skinnedProcedure = false;
  // The menu window's rectangle in screen coordinates.
  RECT menu{};
  // A screen capture around the menu. It stays null if no menu was open.
  std::unique_ptr<plat::TBitmap> screen;
};
// Global because a TIMERPROC gets no user pointer. It is set only around the Popup call.
ConsoleMenuShot* consoleMenuShot = nullptr;

// KillTimer comes first, so the callback runs once. The menu window is found by the system popup
// menu class "#32768". EndMenu then closes it, which lets the blocked Popup call return.
void CALLBACK CaptureConsoleMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  const HWND menu = FindWindowW(L"#32768", nullptr);
  if (menu && IsWindowVisible(menu)) {
    ConsoleMenuShot& shot = *consoleMenuShot;
    shot.open = true;
    shot.skinnedProcedure = GetWindowLongPtrW(menu, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(skin::PopupMenuWndProc);
    GetWindowRect(menu, &shot.menu);
    // The capture reaches 200 pixels left of the menu, 120 above it and 40 right and below. For
    // example, a menu at (300,200)-(450,400) gives the area (100,80)-(490,440), which is 390 x
    // 360.
    const RECT area{shot.menu.left - 200, shot.menu.top - 120, shot.menu.right + 40, shot.menu.bottom + 40};
    shot.screen = std::make_unique<plat::TBitmap>();
    shot.screen->SetPixelFormat(plat::pf24bit);
    shot.screen->SetSize(area.right - area.left, area.bottom - area.top);
    HDC screen = GetDC(nullptr);
    BitBlt(shot.screen->Canvas().Handle(), 0, 0, shot.screen->Width(), shot.screen->Height(), screen, area.left,
           area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
  }
  // Called whether or not a menu was found, so the menu loop is always asked to end.
  EndMenu();
}

TEST_F(MainFormTest, TheMenusArePaintedFromTheSkin) {
  TestMainForm& f = Create();
  f.Show();
  // Waits for the first load to finish so the menus are tested on a fully built window.
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  EXPECT_TRUE(f.xSkinManager->Menus().Active());
  EXPECT_TRUE(f.MainMenu->OwnerDraw());
  // Both handlers must be set for the item to be drawn and measured by the skin.
  EXPECT_TRUE(f.Data1->OnAdvancedDrawItem && f.Data1->OnMeasureItem) << "the menu bar item is skinned";
  EXPECT_TRUE(f.mUpdate->OnAdvancedDrawItem && f.mUpdate->OnMeasureItem);
  for (plat::TPopupMenu* menu : {f.PopupMenu, f.LTRHederPopupMenu}) {
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_TRUE(menu->Items()->Items(0)->OnAdvancedDrawItem);
  }

  ConsoleMenuShot shot;
  consoleMenuShot = &shot;
  // A thread timer with no window, firing after 700 ms. The check below relies on Popup running
  // the menu loop until EndMenu closes it.
  SetTimer(nullptr, 0, 700, CaptureConsoleMenu);
  const plat::TPoint at = f.LTR->ClientToScreen({220, 60});
  f.PopupMenu->Popup(at.X, at.Y);
  // Cleared as soon as Popup returns, so no later timer call can write into this local.
  consoleMenuShot = nullptr;
  ASSERT_TRUE(shot.open) << "the list's popup menu was not open when the timer fired";
  EXPECT_TRUE(shot.skinnedProcedure);
  // Saved beside the test program for looking at by eye.
  shot.screen->SaveToFile(std::filesystem::path(roro::test::ModuleDirectory()).string() + "console-popup-menu.bmp");
}

TEST_F(MainFormTest, TheWindowIsSkinnedWholeAndTheSkinComesOffAtRunTime) {
  TestMainForm& f = Create();
  f.Show();
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  const HWND wnd = f.Handle();
  const std::string folder = std::filesystem::path(roro::test::ModuleDirectory()).string();
  skin::TxSkinProvider& provider = *f.xSkinProvider;
  // The title bar, borders and buttons are the provider's; the list is
  // wrapped by its control adapter.
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_NE(provider.SkinData()->CacheBmp, nullptr);
  ASSERT_NE(provider.Adapter(), nullptr);
  EXPECT_EQ(provider.Adapter()->Count(), 1) << "the user list";
  // The title buttons, right to left: the inert slot, help, debts, journal.
  skin::TxTitleButtons& buttons = provider.TitleButtons();
  // Four title buttons. Item 0 is disabled, and each later one lies wholly to the left of the one
  // before.
  ASSERT_EQ(buttons.Count(), 4);
  EXPECT_FALSE(buttons.Items(0).Enabled);
  for (int i = 1; i < 4; ++i) {
    EXPECT_GE(buttons.Items(i).Button.State, 0) << buttons.Items(i).Name;
    // `Right < Left + 1` on integers means the right edge is at most the previous button's left
    // edge.
    EXPECT_LT(buttons.Items(i).Button.Rect.Right, buttons.Items(i - 1).Button.Rect.Left + 1);
  }
  EXPECT_EQ(buttons.Items(1).Name, "tsHelp");
  EXPECT_EQ(buttons.Items(3).Name, "tslog");
  const plat::TRect help = buttons.Items(1).Button.Rect;
  RECT window{};
  GetWindowRect(wnd, &window);
  // The button rectangle is relative to the window, so adding the window's screen origin gives the
  // screen point WM_NCHITTEST expects, at the button's centre.
  const LPARAM at = MAKELPARAM(window.left + (help.Left + help.Right) / 2, window.top + (help.Top + help.Bottom) / 2);
  // The hit-test code is the skin's base code plus the button's index, here 1.
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, at), skin::HtTitleButton + 1);
  plat::test::SaveScreenshot(wnd, folder + "console-main-skinned.bmp");

  const plat::TColor listColor = f.LTR->Color();
  f.xSkinManager->SetActive(false);
  // The predicate is never true, so this just pumps messages for 100 ms to let the change take
  // effect.
  PumpUntil([] { return false; }, 100);
  EXPECT_NE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0) << "the system's own buttons are back";
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR when the window has no region.
  EXPECT_EQ(GetWindowRgn(wnd, region), ERROR) << "the skin's window shape is gone";
  DeleteObject(region);
  EXPECT_EQ(provider.Adapter(), nullptr);
  EXPECT_NE(f.LTR->Color(), listColor) << "the list has its own colour again";
  // Repaints frame and children at once so the screenshot shows the unskinned look.
  RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpUntil([] { return false; }, 100);
  plat::test::SaveScreenshot(wnd, folder + "console-main-plain.bmp");

  // Turning the skin back on must hide the system buttons again and restore the list's skinned
  // colour.
  f.xSkinManager->SetActive(true);
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
  EXPECT_EQ(f.LTR->Color(), listColor);
}

TEST_F(MainFormTest, MenuPermissionsFollowTheSwitches) {
  TestMainForm& f = Create();
  struct Case {
    bool addMoney, changePass, restartSession, columnSettings;
  };
  // Four combinations, chosen so each switch is seen both on and off.
  for (const Case c : {Case{true, true, true, true}, Case{false, true, false, true}, Case{true, false, true, false},
                       Case{false, false, false, false}}) {
    // The settings object the window reads its permissions from. Each case writes all four
    // switches before UpdateMenuPermissions.
    ConsoleSettings& s = Settings();
    s.AddMoney = c.addMoney;
    s.ChangePass = c.changePass;
    s.RestartSession = c.restartSession;
    s.ColumnSettings = c.columnSettings;
    f.UpdateMenuPermissions();
    EXPECT_EQ(f.mAddMoney->Enabled(), c.addMoney);
    EXPECT_EQ(f.mChangePass->Enabled(), c.changePass);
    // Resetting the password follows the ChangePass switch; it has no switch of its own.
    EXPECT_EQ(f.mResetPass->Enabled(), c.changePass);
    EXPECT_EQ(f.mRestartSession->Enabled(), c.restartSession);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.LTRHederPopupMenu->Items()->Items(i)->Enabled(), c.columnSettings);
    // Items without a switch stay enabled.
    EXPECT_TRUE(f.mUpdate->Enabled());
    EXPECT_TRUE(f.CopyToClipboard->Enabled());
  }
}

// Checks the order of start-up: connect during creation, then show, then the first load from its
// timer.
TEST_F(MainFormTest, StartUpConnectsAndTheFirstLoadFollowsTheShowAndFillsTheStatusBar) {
  TestMainForm& f = Create();
  ASSERT_NE(f.Connection(), nullptr);
  EXPECT_EQ(CountingConnections::created, 1);
  EXPECT_TRUE(f.Connection()->Connected);
  // The sessions file is placed in the sandbox folder.
  EXPECT_EQ(f.Connection()->OldSessionsPath, sandbox_.Dir() + "OldSessions.xml");
  EXPECT_EQ(f.Connection()->AdminID, Settings().AdminID);
  // The connection step sets the global currency format. StartEnvironment restores it afterwards.
  EXPECT_EQ(plat::GlobalFormatSettings().currencyFormat, 3);
  EXPECT_EQ(f.UserList().RowCount(), 0) << "nothing loads during creation";

  f.Show();
  // Right after Show the status says loading and the timer is on, but no row is there until the
  // timer fires.
  EXPECT_EQ(f.StatusPanelText(1), "Loading data...");
  EXPECT_TRUE(f.PauseAtUpd->Enabled());
  EXPECT_EQ(f.UserList().RowCount(), 0) << "the load waits for its timer";
  // PumpUntil runs the message loop so the 500 ms timer can fire and the load can run.
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  EXPECT_FALSE(f.PauseAtUpd->Enabled()) << "the first load runs once";
  EXPECT_EQ(f.UserList().RowCount(), 2);
  EXPECT_EQ(f.StatusPanelText(0), "Users: 2");
  EXPECT_EQ(f.StatusPanelText(1), "Loaded");
  EXPECT_FALSE(f.xGauge->Visible());
  EXPECT_EQ(plat::Screen().Cursor(), plat::crDefault);
  // The list's layout as designed: building the window does not spring the
  // columns wider (the last one fills what is left).
  const int widths[] = {160, 135, 83, 85, 131};
  // The first five columns keep their designed widths. The last column is left out because it
  // fills the remaining width.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.LTR->Header().Columns().ColumnByIndex(i)->Width(), widths[i]) << i;
}

TEST_F(MainFormTest, AServerWithoutUsersLoadsAnEmptyListWithTheUsualTexts) {
  TestMainForm& f = Create();
  // What a load of no rows reports before its first user.
  f.Connection()->LastIndex = -1;
  ASSERT_NO_THROW(f.UsersBeginUpdate());
  EXPECT_TRUE(f.xGauge->Visible());
  // With nothing to load the gauge's maximum and progress are both 0, and UsersBeginUpdate must
  // not throw.
  EXPECT_EQ(f.xGauge->MaxValue(), 0);
  EXPECT_EQ(f.xGauge->PercentDone(), 0);
  f.UsersEndUpdate();
  EXPECT_FALSE(f.xGauge->Visible());
  EXPECT_EQ(f.StatusPanelText(0), "Users: 0");
  EXPECT_EQ(f.StatusPanelText(1), "Loaded");
}

TEST_F(MainFormTest, TheRefreshReloadsEachUserOnceAndTheOnlyOnlineButtonFilters) {
  TestMainForm& f = Create();
  // Refreshed at once after the show, before the first load's timer.
  f.Show();
  // Two refreshes before the first load's timer. The refresh switches that timer off, so the users
  // are not loaded a second time.
  f.mUpdateClick();
  f.mUpdateClick();
  EXPECT_FALSE(f.PauseAtUpd->Enabled());
  // Pumps past the 500 ms timer to prove it no longer loads.
  PumpUntil([] { return false; }, 700);  // past the timer's 500 ms
  EXPECT_EQ(f.UserList().RowCount(), 2);
  EXPECT_EQ(f.UserCount, 2);
  // The button is set down first because the click handler reads its state. The handler is called
  // directly, not by a real click.
  f.sbtnShowOnlyOnline->SetDown(true);
  f.sbtnShowOnlyOnlineClick();
  EXPECT_EQ(f.UserList().RowCount(), 1) << "only Ann is online";
  // RowCount changes at once, but UserCount follows later, so the test pumps until it reads 1.
  ASSERT_TRUE(PumpUntil([&] { return f.UserCount == 1; }));
  EXPECT_EQ(f.StatusPanelText(0), "Users: 1");
}

// Puts text on the clipboard as the system's Unicode text.
void PutOnClipboard(const std::u16string& text) {
  // The ASSERTs end only this helper. The clipboard is emptied before the new text is put on it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The size counts the terminating null. For "1000" that is 5 char16_t, i.e. 10 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  ASSERT_NE(memory, nullptr);
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(char16_t));
  GlobalUnlock(memory);
  // Once SetClipboardData succeeds the system owns the memory, so it is not freed here.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();
}

// An upper balance bound typed into the search box key by key leaves the
// same users as the bound pasted in one go: Ann (150.25) and Bob (-20) both
// have at most 1000, though after the first key "1" only Bob had.
TEST_F(MainFormTest, ABalanceBoundTypedKeyByKeyOrPastedLeavesTheSameUsers) {
  TestMainForm& f = Create();
  f.Show();
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  // Switches the search box to the balance upper-bound filter.
  f.cbPFind->SetItemIndex(kFilterBalanceBelow);
  const HWND search = f.eFind->Handle();

  // Each key is posted as WM_CHAR with a repeat count of 1, so the edit box handles the keys one
  // at a time as messages are pumped.
  for (const char16_t key : std::u16string(u"1000")) PostMessageW(search, WM_CHAR, key, 1);
  ASSERT_TRUE(PumpUntil([&] { return f.eFind->Text() == u"1000"; }));
  EXPECT_EQ(f.UserList().RowCount(), 2) << "typed";

  // Selects all the text and clears it, leaving an empty box before the paste.
  SendMessageW(search, EM_SETSEL, 0, -1);
  SendMessageW(search, WM_CLEAR, 0, 0);
  ASSERT_EQ(f.eFind->Text(), u"");
  PutOnClipboard(u"1000");
  // A paste changes the text in one step, with no "1", "10" or "100" in between.
  SendMessageW(search, WM_PASTE, 0, 0);
  ASSERT_EQ(f.eFind->Text(), u"1000");
  EXPECT_EQ(f.UserList().RowCount(), 2) << "pasted";

  // A lower bound typed over the selected text narrows.
  SendMessageW(search, EM_SETSEL, 0, -1);
  // Typing over a full selection replaces it, so the text becomes "0".
  PostMessageW(search, WM_CHAR, u'0', 1);
  ASSERT_TRUE(PumpUntil([&] { return f.eFind->Text() == u"0"; }));
  EXPECT_EQ(f.UserList().RowCount(), 1) << "Bob alone";
  ASSERT_TRUE(PumpUntil([&] { return f.UserCount == 1; })) << "the count follows";
}

// The lines of a hint, split at CR LF.
std::vector<std::u16string> HintLines(const std::u16string& hint) {
  // Splits at each CR LF. The last piece is always added, so an empty hint gives one empty line
  // and a trailing CR LF gives a final empty line. For example "a\r\nb" gives {"a","b"}.
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end; (end = hint.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
    lines.push_back(hint.substr(start, end - start));
  lines.push_back(hint.substr(start));
  return lines;
}

// The program's hint window while it shows a hint, else null.
skin::TzPngHintWindow* ShownTreeHint() {
  // Null when the application's hint window is not the skinned kind, has no handle yet or is
  // hidden.
  auto* hint = dynamic_cast<skin::TzPngHintWindow*>(plat::Application().HintWindow());
  return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()) ? hint : nullptr;
}

// Saves the screen under the main window and the hint as a BMP beside the
// test program.
void SaveRowHintScreenshot(HWND main, HWND hint) {
  // The capture covers the union of the two window rectangles, so a hint outside the main window
  // is still in the picture.
  RECT a{}, b{}, both{};
  GetWindowRect(main, &a);
  GetWindowRect(hint, &b);
  UnionRect(&both, &a, &b);
  plat::TBitmap shot;
  shot.SetPixelFormat(plat::pf24bit);
  shot.SetSize(both.right - both.left, both.bottom - both.top);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas().Handle(), 0, 0, shot.Width(), shot.Height(), screen, both.left, both.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::filesystem::path path(module);
  // Written beside the test program, named after what it shows.
  shot.SaveToFile((path.parent_path() / "console-row-hint.bmp").string());
}

// The mouse comes to rest over a user's row, in each of the columns that
// have a hint, with the real pointer: the hint window shows the user's nine
// lines. The window is active, with the focus in the search box or the list.
TEST_F(MainFormTest, TheRealMouseRestingOverARowShowsTheUsersNineLineHint) {
  TestMainForm& f = Create();
  f.Show();
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  // The hint needs the window to be active, so the test waits until it is, not just until it is
  // asked to be.
  SetForegroundWindow(f.Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == f.Handle(); }));
  // The first row must be Ann, whose details the expected lines hold.
  const lazytree::PLazyNode row = f.LTR->FirstNode();
  ASSERT_NE(row, nullptr);
  const TUserNodeData& user = *f.LTR->NodeData<TUserNodeData>(row);
  ASSERT_EQ(user.Login.Str(), "ann");
  // The nine lines in order. The balance uses the program's own formatting, and the last line uses
  // the logon time the row holds.
  const std::vector<std::u16string> expected = {
      u"GUID: " + std::u16string(roro::test::kAnnGuidW),
      u"Группа: VIP",
      u"Имя: Анна Петрова",
      u"Логин: ann",
      u"Баланс: " + plat::AnsiToWide(BalanceText(150.25)),
      u"_________________________",
      u"Статус: Online",
      u"IP адрес: 10.0.0.7",
      u"Время последней авторизации: " + plat::AnsiToWide(user.LogOn.Str()),
  };
  // The last expected line depends on this time. An empty one would let the check pass with a line
  // ending in a bare label.
  ASSERT_FALSE(user.LogOn.Str().empty());

  // One pass with the focus in the search box, one with it in the list.
  for (const bool listFocused : {false, true}) {
    if (listFocused) f.LTR->SetFocus();
    else f.eFind->SetFocus();
    // Walks the columns from group to login, which assumes their indexes are consecutive.
    for (int column = kColumnGroup; column <= kColumnLogin; ++column) {
      SCOPED_TRACE(::testing::Message() << "column " << column << (listFocused ? ", list focused" : ""));
      // From outside the window, so the list is entered anew.
      plat::test::MoveRealMouse({0, 0});
      // Waits up to 1000 ms for the old hint to go. The result is not checked.
      PumpUntil([] { return !ShownTreeHint(); }, 1000);
      const plat::TRect cell = f.LTR->DisplayRect(row, column, false);
      // Rests the real pointer 10 pixels into the cell, halfway down the row.
      plat::test::MoveRealMouse(f.LTR->ClientToScreen({cell.Left + 10, (cell.Top + cell.Bottom) / 2}));
      ASSERT_TRUE(PumpUntil([] { return ShownTreeHint() && !ShownTreeHint()->Text().empty(); }))
          << "no hint window over the row";
      EXPECT_EQ(HintLines(ShownTreeHint()->Text()), expected);
      // The hint must belong to the column under the pointer.
      EXPECT_EQ(f.LTR->HintData().Column, column);
      // The skinned hint: the "LngHint" picture around the nine lines.
      RECT r{};
      GetWindowRect(ShownTreeHint()->Handle(), &r);
      // Sets a lower size limit, so a hint drawn without the skin picture shows up as a failure.
      EXPECT_GE(r.right - r.left, 60);
      EXPECT_GT(r.bottom - r.top, 65);
      // Only one screenshot is saved: the last column with the list focused.
      if (listFocused && column == kColumnLogin) SaveRowHintScreenshot(f.Handle(), ShownTreeHint()->Handle());
    }
  }
  // Moves the pointer away and cancels the hint so the next test does not start with one showing.
  plat::test::MoveRealMouse({0, 0});
  plat::Application().CancelHint();
}

// Within the list the hint follows the mouse: to another row it shows that
// row's user, to the password column it goes.
TEST_F(MainFormTest, TheRowHintFollowsTheRealMouseFromRowToRowAndLeavesThePasswordColumn) {
  TestMainForm& f = Create();
  f.Show();
  ASSERT_TRUE(PumpUntil([&] { return f.StatusText == "Loaded"; }));
  SetForegroundWindow(f.Handle());
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == f.Handle(); }));
  const lazytree::PLazyNode ann = f.LTR->FirstNode();
  ASSERT_NE(ann, nullptr);
  // Bob is the row after Ann.
  const lazytree::PLazyNode bob = f.LTR->NextSiblingNode(ann);
  ASSERT_NE(bob, nullptr);
  auto restOver = [&](lazytree::PLazyNode row, int column) {
    const plat::TRect cell = f.LTR->DisplayRect(row, column, false);
    plat::test::MoveRealMouse(f.LTR->ClientToScreen({cell.Left + 10, (cell.Top + cell.Bottom) / 2}));
  };
  // Returns the hint's first line (the GUID line), or an empty string when no hint is shown.
  auto shownGuidLine = [] {
    skin::TzPngHintWindow* hint = ShownTreeHint();
    return hint ? HintLines(hint->Text()).front() : std::u16string();
  };
  plat::test::MoveRealMouse({0, 0});
  // Handles the pointer's move off the window before it comes to rest on a row.
  plat::test::PumpPending();

  restOver(ann, kColumnName);
  ASSERT_TRUE(PumpUntil([&] { return shownGuidLine() == u"GUID: " + std::u16string(roro::test::kAnnGuidW); }))
      << plat::WideToAnsi(shownGuidLine());
  restOver(bob, kColumnName);
  EXPECT_TRUE(PumpUntil([&] { return shownGuidLine() == u"GUID: {AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"; }))
      << plat::WideToAnsi(shownGuidLine());
  // The password column has no hint, so moving there must remove the one shown.
  restOver(bob, kColumnPassword);
  EXPECT_TRUE(PumpUntil([] { return !ShownTreeHint(); })) << plat::WideToAnsi(shownGuidLine());
  plat::test::MoveRealMouse({0, 0});
  plat::Application().CancelHint();
}

TEST_F(MainFormTest, TheFailureQuestionShowsTheMessageAndNoGoesOn) {
  TestMainForm& f = Create();
  // Two different codes, and both are answered No. Neither may end the program.
  for (const uint8_t code : {uint8_t{5}, uint8_t{100}}) {
    BoxAnswerer no(u"&No");
    f.ConnectionError(code, plat::Ansi(u8"Подключение к серверу: отказано"));
    EXPECT_EQ(no.answered, 1);
    // The message and the question come in one static control, joined by CR LF.
    EXPECT_EQ(no.texts, std::vector<std::u16string>{u"Подключение к серверу: отказано\r\nВыйти из программы?"});
    EXPECT_FALSE(plat::Application().Terminated()) << "code " << int(code);
  }
}

TEST_F(MainFormTest, AfterAFailedConnectionNoKeepsTheWindowAndTheFirstLoadAsksAgain) {
  // The start values are written first, then the password is replaced with a wrong one. OpenKey
  // uses false because the key now exists.
  WriteStartValues(true);
  // A wrong API password: authentication fails during creation.
  plat::TRegistry reg;
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey(kSettingsRegKey, false));
  reg.WriteString(kRegApiPassword, EncodePassword("wrong"));
  // Made before the window, because the box appears during construction and NewForm returns only
  // after it is answered.
  BoxAnswerer first(u"&No");
  form_ = plat::NewForm<TestMainForm>(nullptr);
  ASSERT_EQ(first.answered, 1);
  ASSERT_EQ(first.texts.size(), 1u);
  // `rfind(prefix, 0) == 0` is a starts-with test, so the server's reason after the prefix may be
  // anything.
  EXPECT_EQ(first.texts[0].rfind(u"Аутентификация на сервере: ", 0), 0u) << plat::WideToAnsi(first.texts[0]);
  EXPECT_FALSE(form_->Connection()->Connected);

  // A second answerer for the box the first load raises after Show, since the window has no server
  // object.
  BoxAnswerer second(u"&No");
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return second.answered == 1; }));
  EXPECT_EQ(second.texts,
            std::vector<std::u16string>{u"Ошибка обновления. Объек IRoroDuroAdmin не инициализирован!\r\nВыйти из программы?"});
  EXPECT_EQ(form_->UserList().RowCount(), 0);
  EXPECT_FALSE(plat::Application().Terminated());
}

TEST_F(MainFormTest, AFailureTheConnectionLetsThroughReachesTheProgramHandlerAndTheWindowStays) {
  std::vector<std::string> reported;
  // Rethrows the exception_ptr to read its text. Only std::exception values are recorded.
  plat::Application().OnException = [&](plat::TPersistent*, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reported.push_back(e.what());
    }
  };
  // Set before Create, so the very first CreateServer call throws.
  CountingConnections::failUncaught = true;
  TestMainForm* f = nullptr;
  EXPECT_NO_THROW(f = &Create());
  // Cleared at once because the handler captures `reported`, a local of this test, by reference.
  plat::Application().OnException = nullptr;
  EXPECT_EQ(reported, std::vector<std::string>{"not a COM failure"});
  ASSERT_NE(f->Connection(), nullptr);
  EXPECT_FALSE(f->Connection()->Connected);
  // An empty sessions path shows that the steps after connecting were skipped.
  EXPECT_EQ(f->Connection()->OldSessionsPath, "") << "the steps after connecting do not run";
  EXPECT_FALSE(plat::Application().Terminated());
}

// Terminating ends the one application of the process: these run in a
// process of their own.
// The parent holds nothing the child needs (the server's turn above all).
TEST(MainFormDeathTest, YesToTheFailureQuestionTerminates) {
  // The threadsafe style runs the child as a fresh process, so it builds its own StartEnvironment
  // and server turn.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 6 only if it answered one box and the application is terminated; any
  // other outcome exits with 1. The empty pattern accepts any stderr.
  EXPECT_EXIT(
      {
        StartEnvironment env;
        TestMainForm& f = *CreateWindowWithoutDialog();
        BoxAnswerer yes(u"&Yes");
        f.ConnectionError(104, "x");
        std::exit(yes.answered == 1 && plat::Application().Terminated() ? 6 : 1);
      },
      ::testing::ExitedWithCode(6), "");
}

// Exit must terminate without any question: no box may be seen, so `answered` stays 0.
TEST(MainFormDeathTest, ExitTerminatesWithoutAQuestion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // PumpPending handles the messages the Exit click leaves queued, so termination has happened
  // before the check.
  EXPECT_EXIT(
      {
        StartEnvironment env;
        TestMainForm& f = *CreateWindowWithoutDialog();
        BoxAnswerer any(u"&No");
        f.mExit->Click();
        plat::test::PumpPending();
        std::exit(any.answered == 0 && plat::Application().Terminated() ? 5 : 1);
      },
      ::testing::ExitedWithCode(5), "");
}

// NotAuth false brings up the connection dialog. The driver clicks Cancel on each settings dialog
// it sees, and Run returns after the program terminates.
TEST(MainFormDeathTest, CancelInTheConnectionDialogEndsWithoutAWindowOrTheServer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StartEnvironment env;
        WriteStartValues(false);
        int dialogs = 0;
        FormDriver driver([&](plat::TCustomForm* form) {
          // Other forms pass through without being touched; only the settings dialog is counted
          // and cancelled.
          if (auto* dialog = dynamic_cast<TSettings*>(form)) {
            ++dialogs;
            Click(dialog->btnCancel);
          }
        });
        auto* f = plat::Application().CreateForm<TestMainForm>();
        plat::Application().Run();
        const bool quiet = dialogs == 1 && plat::Application().Terminated() && !plat::Application().ShowMainForm() &&
                           !IsWindowVisible(f->Handle()) && f->Connection() == nullptr &&
                           CountingConnections::created == 0;
        std::exit(quiet ? 9 : 1);
      },
      ::testing::ExitedWithCode(9), "");
}

}  // namespace
}  // namespace console::test
