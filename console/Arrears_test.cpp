// The debt-wallet window under Wine and Xvfb over a debt database written by
// the test: totals, the zero-debt filter, write-offs typed into the dialog,
// saving them (also when the file or a wallet has gone), the search after
// its delay, the status bar and closing with and without pending write-offs.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/Arrears.h"
#include "console/DialogDriver_win.h"
#include "console/DiscardMoney.h"
#include "console/Settings.h"
#include "platform/core/FormatSettings.h"
#include "platform/gdi/Bitmap.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"
#include "platform/win/Timer.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using lazytree::PLazyNode;
using plat::Ansi;
using plat::test::PumpPending;
using plat::test::PumpUntil;
using namespace console::test;

// Element names of Petr's and Olga's wallets in kDatabase, used to read their debts from the file
// and to check the pending write-offs.
constexpr char kPetr[] = "_6F9619FF-8B86-D011-B42D-00C04FC964FF";
constexpr char kOlga[] = "_0B3C1D2E-1111-2222-3333-444455556666";

// Petr owes 30 (one top-up), Anna nothing, Ivan -5 (a top-up of 10 and a
// history entry of -15), Olga 12.5.
const char8_t kDatabase[] =
    u8"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<Arrears>"
    u8"<_6F9619FF-8B86-D011-B42D-00C04FC964FF Arrears=\"30\" UserName=\"Пётр\" Login=\"petr\" Group=\"Зал\">"
    u8"<_010224101500 AdminID=\"Desk\" Arrears=\"30\" Date=\"01.02.2024 10:15:00\"/>"
    u8"</_6F9619FF-8B86-D011-B42D-00C04FC964FF>"
    u8"<_AAAAAAAA-0000-0000-0000-000000000001 Arrears=\"0\" UserName=\"Анна\" Login=\"anna\" Group=\"VIP\">"
    u8"<_020224101500 AdminID=\"Desk\" Arrears=\"20\" Date=\"02.02.2024 10:15:00\"/>"
    u8"</_AAAAAAAA-0000-0000-0000-000000000001>"
    u8"<_AAAAAAAA-0000-0000-0000-000000000002 Arrears=\"-5\" UserName=\"Иван\" Login=\"ivan\" Group=\"Зал\">"
    u8"<_030224101500 AdminID=\"Desk\" Arrears=\"10\" Date=\"03.02.2024 10:15:00\"/>"
    u8"<_040224101500 AdminID=\"Desk\" Arrears=\"-15\" Date=\"04.02.2024 10:15:00\"/>"
    u8"</_AAAAAAAA-0000-0000-0000-000000000002>"
    u8"<_0B3C1D2E-1111-2222-3333-444455556666 Arrears=\"12.5\" UserName=\"Ольга\" Login=\"olga\" Group=\"VIP\"/>"
    u8"</Arrears>";

// The windows of this thread only: other tests share the display.
HWND ThreadWindow(const wchar_t* className) {
  // The callback lambda may not capture, so the class searched for and the window found travel
  // through LPARAM.
  struct Search {
    const wchar_t* className;
    HWND found;
  } search{className, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // The buffer ends with a zero, so a class name of 64 or more characters comes back cut at
        // 63.
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        // Returning TRUE goes on to the next window; the first visible window of the class ends
        // the enumeration with FALSE.
        if (std::wstring(name) != s->className || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Answers each message box of this thread with the button of `result`,
// keeping its texts.
class BoxAnswerer {
 public:
  // The timer fires every 10 ms through the thread's message loop, including the one a modal
  // message box runs, so it answers boxes that block the test's own calls.
  explicit BoxAnswerer(int result) : timer_(nullptr), result_(result) {
    timer_.SetInterval(10);
    timer_.OnTimer = [this](plat::TPersistent*) {
      const HWND box = ThreadWindow(L"TMessageForm");
      // last_ keeps a box from being read twice while the posted click has not yet closed it.
      if (!box || box == last_) return;
      last_ = box;
      wchar_t caption[128] = {};
      GetWindowTextW(box, caption, 128);
      captions.push_back(plat::WideToAnsi(reinterpret_cast<char16_t*>(caption)));
      // Each Static child with text adds one entry to texts and one to inks, so the two stay side
      // by side.
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {}, text[512] = {};
        GetClassNameW(child, cls, 32);
        GetWindowTextW(child, text, 512);
        if (std::wstring(cls) == L"Static" && text[0]) {
          texts.push_back(plat::WideToAnsi(reinterpret_cast<char16_t*>(text)));
          inks.push_back(plat::test::InkOfLabel(child));
        }
      }
      // The button is looked up as the dialog item whose id is the result, and the click is posted
      // so this handler returns before the box closes.
      PostMessageW(GetDlgItem(box, result_), BM_CLICK, 0, 0);
    };
  }
  std::vector<std::string> captions;
  std::vector<std::string> texts;
  std::vector<plat::test::LabelInk> inks;  // beside texts

 private:
  plat::TTimer timer_;
  int result_;
  HWND last_ = nullptr;
};

class ArrearsWindowTest : public plat::test::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // One folder per process; anything left there from an earlier run with the same id is removed
    // first.
    dir_ = fs::temp_directory_path() / ("qv-arrears-win-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The settings are saved whole and replaced by the defaults for the temporary folder; TearDown
    // puts the saved ones back.
    saved_ = Settings();
    Settings() = DefaultSettings(dir_.string() + "\\");
    auto& format = plat::GlobalFormatSettings();
    format.currencyString = Ansi(u8"руб.");
    format.currencyFormat = 3;
    format.currencyDecimals = 2;
    format.decimalSeparator = ',';
    format.thousandSeparator = ' ';
    // Image 4 of the main window's list marks the debtor count: lime here.
    mainImages_ = std::make_unique<plat::TImageList>(nullptr, 16, 16);
    plat::TBitmap swatch;
    swatch.SetSize(16, 16);
    swatch.Canvas().Brush().SetColor(plat::clLime);
    swatch.Canvas().FillRect(plat::Rect(0, 0, 16, 16));
    for (int i = 0; i < 5; ++i) mainImages_->Add(swatch, nullptr);
    // The database is on disk before any window opens and reads it.
    WriteDatabase(Ansi(kDatabase));
  }
  void TearDown() override {
    // The window goes before the image list it was handed; then the settings return and the folder
    // is removed, with errors ignored.
    window_.reset();
    mainImages_.reset();
    Settings() = saved_;
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    WinTest::TearDown();
  }

  std::string DatabaseFile() const { return Settings().DataDBArrears; }
  void WriteDatabase(const std::string& bytes) { std::ofstream(DatabaseFile(), std::ios::binary) << bytes; }
  // Reads the file again each time; -999 marks a wallet or debt attribute that is absent. The file
  // must exist.
  double FileDebt(const char* wallet) {
    auto document = LoadWalletFile(DatabaseFile());
    auto element = document->DocumentElement()->FindElement(wallet);
    return element ? element->AttrFloat("Arrears", -999) : -999;
  }

  // The filter's state is set before the form is made, since the window takes its pressed state
  // from it; pending messages are pumped so the window has loaded and painted before the test
  // looks.
  TClass_Arrears& Open(bool showZeroPressed) {
    Settings().ShowZeroArrears = showZeroPressed;
    window_.reset(plat::NewForm<TClass_Arrears>(nullptr, mainImages_.get()));
    window_->Show();
    PumpPending();
    return *window_;
  }

  // Only top-level rows are searched, so history rows never match; the user name is compared as
  // single-byte text, and null means no such wallet row is shown.
  PLazyNode Row(const std::u16string& userName) {
    for (PLazyNode node = window_->ARVST->FirstNode(); node; node = window_->ARVST->NextSiblingNode(node)) {
      if (window_->Record(node)->UserName == plat::WideToAnsi(userName)) return node;
    }
    return nullptr;
  }
  // Each top-level row as "column 0 | column 1", in tree order.
  std::vector<std::u16string> TopRows() {
    std::vector<std::u16string> texts;
    for (PLazyNode node = window_->ARVST->FirstNode(); node; node = window_->ARVST->NextSiblingNode(node)) {
      texts.push_back(window_->ARVST->GetNodeText(node, 0) + u" | " + window_->ARVST->GetNodeText(node, 1));
    }
    return texts;
  }
  // Calls the tree's image handler directly for the normal image of column 0; -1 stays if the
  // handler sets nothing.
  int ImageOf(PLazyNode node) {
    bool ghosted = false;
    int index = -1;
    window_->ARVST->OnGetImageIndex(window_->ARVST, node, lazytree::TLTImageKind::ikNormal, 0, ghosted, index);
    return index;
  }

  // Clicks the zero-debt filter with mouse messages on its parent, posted
  // together so that nothing comes between press and release.
  void ClickShowZero() {
    skin::TxSpeedButton& button = *window_->btnShowZero;
    // The button's position is in its parent's client area, so its middle is where the parent
    // receives the mouse.
    const int x = button.Left() + button.Width() / 2;
    const int y = button.Top() + button.Height() / 2;
    plat::test::PostMouse(*button.Parent(), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    plat::test::PostMouse(*button.Parent(), WM_LBUTTONUP, x, y);
    PumpPending();
  }

  // Focuses the wallet row and presses Enter on the tree; `typed` goes into
  // the write-off dialog, which Enter answers. Returns how many dialogs came.
  int WriteOff(const std::u16string& userName, const std::u16string& typed, std::u16string* caption = nullptr) {
    // The driver's callback sees each form that opens; only write-off dialogs are counted and
    // answered, so a count of 0 means Enter opened none.
    window_->ARVST->SetFocusedNode(Row(userName));
    int dialogs = 0;
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TClass_DiscardMoney*>(form);
      if (!dialog) return;
      ++dialogs;
      if (caption) *caption = dialog->Caption();
      TypeText(*dialog->edSummDrd, typed);
      PostKey(*dialog->edSummDrd, VK_RETURN);
    });
    // Enter is posted to the tree, and the pump runs it and the modal dialog it opens to the end.
    PostKey(*window_->ARVST, VK_RETURN);
    PumpPending();
    return dialogs;
  }

  fs::path dir_;
  ConsoleSettings saved_;
  plat::FormatSettingsGuard format_;
  std::unique_ptr<plat::TImageList> mainImages_;
  plat::ComponentPtr<TClass_Arrears> window_;
};

// "-2" shows that a negative amount is accepted; "1.10" with a dot is not a number under the comma
// separator and cancels with 0; Escape cancels but keeps the typed 3.
TEST_F(ArrearsWindowTest, TheWriteOffDialogReturnsTheAmountOrACancel) {
  const struct {
    std::u16string typed;
    UINT key;  // VK_RETURN answers OK, VK_ESCAPE Cancel
    int32_t modal;
    long double sum;
  } cases[] = {
      {u"1,10", VK_RETURN, 1, 1.10L}, {u"-2", VK_RETURN, 1, -2},  {u"1.10", VK_RETURN, 2, 0},
      {u"", VK_RETURN, 2, 0},         {u"3", VK_ESCAPE, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::WideToAnsi(c.typed));
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* dialog = dynamic_cast<TClass_DiscardMoney*>(form);
      // ASSERT leaves only the callback, so the typing below is skipped if another form came.
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->lSummDrd->Caption(), u"Списать");
      EXPECT_EQ(dialog->btnOK->Caption(), u"OK");
      EXPECT_EQ(dialog->btnCancel->Caption(), u"Отмена");
      EXPECT_EQ(dialog->ActiveControl(), dialog->edSummDrd);
      TypeText(*dialog->edSummDrd, c.typed);
      PostKey(*dialog->edSummDrd, c.key);
    });
    const TDiscardMoneyResult result = ShowDiscardDialog(nullptr, "Bob");
    EXPECT_EQ(result.ModalResult, c.modal);
    EXPECT_EQ(result.Sum, c.sum);
  }
}

// Blue, green, red and alpha of a pixel of a 32-bit bitmap, as $AARRGGBB.
uint32_t Pixel32(plat::TBitmap& bitmap, int x, int y) {
  // A 32-bit scan line holds blue, green, red and alpha in that order; alpha is widened before the
  // shift by 24, since the byte would otherwise be shifted as a signed int.
  const auto* p = static_cast<const uint8_t*>(bitmap.ScanLine(y)) + x * 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The filter's two pictures come from the program's PNG resources with
// their alpha; on the button only the picture's own pixels change the face.
TEST_F(ArrearsWindowTest, TheZeroFilterPicturesKeepTheirAlphaOnTheButton) {
  TClass_Arrears& w = Open(false);
  skin::TxAlphaImageList& list = *w.xAlphaImageList1;
  EXPECT_EQ(list.Count(), 2);
  // Items are the list's image sources; none remain once the images are built.
  EXPECT_EQ(list.Items().Count(), 0) << "the files are dropped once the images are built";
  EXPECT_EQ(list.Width(), 38);
  EXPECT_EQ(list.DrawingStyle(), plat::dsTransparent);
  const struct {
    int index;
    uint32_t coin;  // the coin's middle, $AARRGGBB
  } pictures[] = {{0, 0xFF28A046}, {1, 0xFFC82828}};
  plat::TBitmap picture;
  for (const auto& p : pictures) {
    // The pixels are checked in the 32-bit copy of each image, where alpha is kept.
    ASSERT_TRUE(list.ImageToBitmap32(p.index, &picture));
    EXPECT_EQ(Pixel32(picture, 0, 0) >> 24, 0u) << "transparent corner";
    EXPECT_EQ(Pixel32(picture, 19, 10), 0xFFD2D6E8) << "the funnel";
    EXPECT_EQ(Pixel32(picture, 27, 27), p.coin) << p.index;
  }
  // The loop left image 1 in picture; image 0 is reloaded because it is what the unpressed button
  // shows.
  ASSERT_TRUE(list.ImageToBitmap32(0, &picture));

  // The button's face with and without its picture, read from the screen.
  skin::TxSpeedButton& button = *w.btnShowZero;
  ASSERT_EQ(button.ImageIndex(), 0);
  // Repaints the button and reads its rectangle off the parent's screen DC, row by row, so index y
  // * width + x is the pixel at (x, y).
  auto grab = [&] {
    button.Repaint();
    PumpPending();
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(button.Parent()->Handle());
    for (int y = 0; y < button.Height(); ++y)
      for (int x = 0; x < button.Width(); ++x) pixels.push_back(GetPixel(dc, button.Left() + x, button.Top() + y));
    ReleaseDC(button.Parent()->Handle(), dc);
    return pixels;
  };
  const std::vector<COLORREF> shown = grab();
  // Without an image the face is bare; the index is set back to 0 afterwards.
  button.SetImageIndex(-1);
  const std::vector<COLORREF> bare = grab();
  button.SetImageIndex(0);

  // The picture lies at one place on the button: there each of its opaque
  // pixels shows in its own colour (the skin's alpha blend may keep one step
  // less of it), and no pixel outside its visible ones differs from the bare
  // face.
  const int width = button.Width();
  // Colours match when red, green and blue each differ by at most 1, the step an alpha blend may
  // lose.
  auto sameColour = [](COLORREF a, COLORREF b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  // At offset (dx, dy) every fully opaque pixel of the 38-pixel picture must show in its colour,
  // and every pixel that differs from the bare face must lie under a picture pixel whose alpha is
  // not zero.
  auto liesAt = [&](int dx, int dy) {
    for (int y = 0; y < 38; ++y) {
      for (int x = 0; x < 38; ++x) {
        const uint32_t pixel = Pixel32(picture, x, y);
        // The picture's $AARRGGBB becomes a COLORREF, whose byte order is the reverse, for
        // comparison with the screen.
        const COLORREF colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        if (pixel >> 24 == 255 && !sameColour(shown[(y + dy) * width + x + dx], colour)) return false;
      }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      const int x = static_cast<int>(i) % width - dx;
      const int y = static_cast<int>(i) / width - dy;
      const bool visible = x >= 0 && y >= 0 && x < 38 && y < 38 && Pixel32(picture, x, y) >> 24 != 0;
      if (shown[i] != bare[i] && !visible) return false;
    }
    return true;
  };
  int places = 0;
  // Every offset where the picture fits wholly on the button is tried; exactly one must pass.
  for (int dy = 0; dy + 38 <= button.Height(); ++dy)
    for (int dx = 0; dx + 38 <= width; ++dx) places += liesAt(dx, dy) ? 1 : 0;
  EXPECT_EQ(places, 1) << "the picture is not cleanly on the button";
}

TEST_F(ArrearsWindowTest, TheZeroFilterHidesSettledWalletsAndTheTotalsFollowIt) {
  // With the filter pressed, Anna's 0 and Ivan's -5 are hidden, leaving 30 + 12.5 = 42.5 owed by
  // two debtors; the pressed button shows image 1.
  TClass_Arrears& w = Open(true);
  EXPECT_EQ(w.Caption(), u"Долговые кошельки");
  EXPECT_TRUE(w.btnShowZero->Down());
  EXPECT_EQ(w.btnShowZero->ImageIndex(), 1);
  EXPECT_EQ(w.btnShowZero->Hint(), u"Отображать все записи");
  EXPECT_EQ(TopRows(), (std::vector<std::u16string>{u"Пётр (petr) | 30,00 руб.", u"Ольга (olga) | 12,50 руб."}));
  EXPECT_EQ(w.TotalDebt(), 42.5L);
  EXPECT_EQ(w.DebtorCount(), 2);
  EXPECT_EQ(w.StatusText(0), Ansi(u8"Общая сумма долг") + "a: " + Ansi(u8"42,50 руб."));
  EXPECT_EQ(w.StatusText(1), Ansi(u8"Количество должников: 2"));

  // Released, the filter shows every wallet: the total becomes 30 + 0 - 5 + 12.5 = 37.5, but the
  // debtor count stays 2 because only debts above zero count.
  ClickShowZero();
  EXPECT_FALSE(w.btnShowZero->Down());
  EXPECT_EQ(w.btnShowZero->ImageIndex(), 0);
  EXPECT_EQ(w.btnShowZero->Hint(), u"Отображать только долги");
  EXPECT_EQ(TopRows(), (std::vector<std::u16string>{u"Пётр (petr) | 30,00 руб.", u"Анна (anna) | 0,00 руб.",
                                                    u"Иван (ivan) | -5,00 руб.", u"Ольга (olga) | 12,50 руб."}));
  EXPECT_EQ(w.TotalDebt(), 37.5L) << "the settled wallet adds 0, the negative one lowers the total";
  EXPECT_EQ(w.DebtorCount(), 2);
  EXPECT_EQ(ImageOf(Row(u"Пётр")), kRowWallet);
  EXPECT_EQ(ImageOf(Row(u"Анна")), kRowSettled);
  EXPECT_EQ(ImageOf(Row(u"Иван")), kRowSettled);

  // Ivan's history: a top-up above zero, and one that is not.
  const PLazyNode ivan = Row(u"Иван");
  // Ivan's history: 10 is a history row with its date and operator; -15 is settled and its first
  // column reads None (None).
  const PLazyNode topUp = w.ARVST->FirstChildNode(ivan);
  const PLazyNode negative = w.ARVST->NextSiblingNode(topUp);
  EXPECT_EQ(w.ARVST->GetNodeText(topUp, 0), u"03.02.2024 10:15:00 (Desk)");
  EXPECT_EQ(ImageOf(topUp), kRowHistory);
  EXPECT_EQ(w.ARVST->GetNodeText(negative, 0), u"None (None)");
  EXPECT_EQ(w.ARVST->GetNodeText(negative, 1), u"-15,00 руб.");
  EXPECT_EQ(ImageOf(negative), kRowSettled);
}

// Reloading the rows deletes and adds them inside one update bracket of the
// tree; no row may cost a system call of its own there (a timer stopped
// that was never set), so more wallets make no more timer calls.
TEST_F(ArrearsWindowTest, ReloadingMoreWalletsStopsNoMoreTimers) {
  // Writes `wallets` wallets with debts i % 3, so one in three is hidden when the window opens
  // pressed; the counter counts the stop-timer calls on the tree's window during the reload that
  // shows them all.
  auto timerKillsReloading = [&](int wallets) {
    std::string database = "<Arrears>";
    for (int i = 0; i < wallets; ++i) {
      const std::string name = "_W" + std::to_string(i);
      database += "<" + name + " Arrears=\"" + std::to_string(i % 3) + "\" UserName=\"u" + std::to_string(i) +
                  "\"><_010224101500 Arrears=\"1\"/></" + name + ">";
    }
    // No XML declaration here; the file still has the root element the loader needs.
    WriteDatabase(database + "</Arrears>");
    TClass_Arrears& w = Open(true);
    const plat::test::KillTimerCounter counter(w.ARVST->Handle());
    EXPECT_TRUE(counter.Installed());
    ClickShowZero();
    EXPECT_EQ(w.ARVST->RootNodeCount(), static_cast<uint32_t>(wallets));
    return counter.Calls();
  };
  const int three = timerKillsReloading(3);
  const int thirty = timerKillsReloading(30);
  // 3 and 30 wallets must cost the same number of calls, so no call is made per row.
  EXPECT_EQ(thirty, three);
}

TEST_F(ArrearsWindowTest, TheStatusBarDrawsItsImagesAndTextsInItsPanels) {
  TClass_Arrears& w = Open(true);
  w.sbArr->Invalidate();
  PumpPending();
  RECT first{}, second{};
  // SB_GETRECT gives each panel's rectangle in the status bar's client coordinates.
  SendMessageW(w.sbArr->Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(w.sbArr->Handle(), SB_GETRECT, 1, reinterpret_cast<LPARAM>(&second));
  // Panel 1: the main window's image 4 at (left + 1, top + 2).
  EXPECT_EQ(plat::test::ClientPixel(*w.sbArr, second.left + 1 + 8, second.top + 2 + 8), plat::ColorToRGB(plat::clLime));
  // Both texts are drawn in their colour from left + 21 on.
  const auto textPixels = [&](const RECT& r) {
    int count = 0;
    // A 60 by 7 band from left + 21 is scanned, and only pixels exactly in the text colour count;
    // more than 10 shows that text was drawn in each panel.
    for (int x = r.left + 21; x < r.left + 81; ++x) {
      for (int y = r.top + 5; y < r.top + 12; ++y) {
        count += plat::test::ClientPixel(*w.sbArr, x, y) == plat::RgbColor(66, 69, 82);
      }
    }
    return count;
  };
  EXPECT_GT(textPixels(first), 10);
  EXPECT_GT(textPixels(second), 10);
  // Panel 0's image is the tree's total-debt symbol, not the main window's.
  EXPECT_NE(plat::test::ClientPixel(*w.sbArr, first.left + 1 + 8, first.top + 2 + 8), plat::ColorToRGB(plat::clLime));
}

TEST_F(ArrearsWindowTest, WriteOffsRoundToCentsAndWaitToBeSaved) {
  TClass_Arrears& w = Open(true);
  std::u16string caption;
  // Petr's 30 less 1.10 is 28.90, scaled 289000 in four decimal places; the write-off enables
  // saving, and the discard button stays on while he still owes.
  EXPECT_EQ(WriteOff(u"Пётр", u"1,10", &caption), 1);
  EXPECT_EQ(caption, u"Списание с кошелька [Пётр]");
  const PLazyNode petr = Row(u"Пётр");
  EXPECT_EQ(w.Record(petr)->Arrears.scaled, 289000) << "30.00 - 1.10";
  EXPECT_EQ(w.ARVST->GetNodeText(petr, 1), u"28,90 руб.");
  EXPECT_TRUE(w.btnSaveDB->Enabled());
  EXPECT_TRUE(w.btnDiscard->Enabled());

  // A second write-off from 28.90 gives 28.90 - 0.25 = 28.65; each is kept apart in pending order,
  // 1.10 as 11000 and 0.25 as 2500.
  EXPECT_EQ(WriteOff(u"Пётр", u"0,25"), 1);
  ASSERT_EQ(w.PendingDiscards().size(), 2u);
  EXPECT_EQ(w.PendingDiscards()[0].Name, kPetr);
  EXPECT_EQ(plat::Currency::FromDouble(w.PendingDiscards()[0].Sum).scaled, 11000);
  EXPECT_EQ(plat::Currency::FromDouble(w.PendingDiscards()[1].Sum).scaled, 2500);
  EXPECT_EQ(w.Record(petr)->Arrears.scaled, 286500);
  EXPECT_EQ(w.TotalDebt(), 42.5L) << "the totals wait for the next load";

  // Not a number: the dialog cancels and nothing changes.
  EXPECT_EQ(WriteOff(u"Пётр", u"много"), 1);
  EXPECT_EQ(w.PendingDiscards().size(), 2u);
  EXPECT_EQ(w.Record(petr)->Arrears.scaled, 286500);
  EXPECT_DOUBLE_EQ(FileDebt(kPetr), 30) << "nothing is written before saving";
}

TEST_F(ArrearsWindowTest, WritingOffTheWholeDebtSettlesTheWalletAndEnterThenDoesNothing) {
  TClass_Arrears& w = Open(true);
  // 12.5 - 12.5 leaves 0: the row becomes settled, the discard button goes off, and Enter on it
  // opens no dialog, so pending keeps one write-off.
  EXPECT_EQ(WriteOff(u"Ольга", u"12,5"), 1);
  const PLazyNode olga = Row(u"Ольга");
  EXPECT_EQ(w.Record(olga)->Kind, kRowSettled);
  EXPECT_EQ(ImageOf(olga), kRowSettled);
  EXPECT_FALSE(w.btnDiscard->Enabled());
  EXPECT_EQ(WriteOff(u"Ольга", u"1"), 0) << "a settled wallet takes no write-off";
  EXPECT_EQ(w.PendingDiscards().size(), 1u);
}

TEST_F(ArrearsWindowTest, EnterOnAHistoryRowOrASettledWalletOpensNoDialog) {
  // Unpressed, so Anna and Ivan are shown; a history row, a zero debt and a negative one all leave
  // the discard button off and Enter without a dialog, while Petr's row enables it.
  TClass_Arrears& w = Open(false);
  const PLazyNode petr = Row(u"Пётр");
  w.ARVST->SetNodeExpanded(petr, true);
  const PLazyNode history = w.ARVST->FirstChildNode(petr);
  for (const PLazyNode node : {history, Row(u"Анна"), Row(u"Иван")}) {
    w.ARVST->SetFocusedNode(node);
    EXPECT_FALSE(w.btnDiscard->Enabled());
    int dialogs = 0;
    FormDriver driver([&](plat::TCustomForm* form) {
      if (auto* dialog = dynamic_cast<TClass_DiscardMoney*>(form)) {
        ++dialogs;
        PostKey(*dialog->edSummDrd, VK_ESCAPE);
      }
    });
    PostKey(*w.ARVST, VK_RETURN);
    PumpPending();
    EXPECT_EQ(dialogs, 0);
  }
  w.ARVST->SetFocusedNode(petr);
  EXPECT_TRUE(w.btnDiscard->Enabled());
  EXPECT_TRUE(w.PendingDiscards().empty());
}

TEST_F(ArrearsWindowTest, SavingAppliesEveryWriteOffInOrderToTheFileAsItIsNow) {
  TClass_Arrears& w = Open(true);
  WriteOff(u"Пётр", u"1,10");
  WriteOff(u"Пётр", u"0,25");
  // Another console tops Petr up by 10 meanwhile.
  std::string later = Ansi(kDatabase);
  // The first Arrears="30" is Petr's wallet, ahead of his history entry; 12 is the length of that
  // attribute text.
  later.replace(later.find("Arrears=\"30\""), 12, "Arrears=\"40\"");
  WriteDatabase(later);
  // The save uses the file as it is now: 40 - 1.10 - 0.25 = 38.65; pending empties, and the
  // reloaded tree's total is 38.65 + 12.5 = 51.15 with the filter pressed.
  Click(w.btnSaveDB);
  PumpPending();
  EXPECT_DOUBLE_EQ(FileDebt(kPetr), 38.65);
  EXPECT_TRUE(w.PendingDiscards().empty());
  EXPECT_FALSE(w.btnSaveDB->Enabled());
  EXPECT_EQ(w.ARVST->GetNodeText(Row(u"Пётр"), 1), u"38,65 руб.") << "the tree is read again";
  EXPECT_EQ(w.StatusText(0), Ansi(u8"Общая сумма долг") + "a: " + Ansi(u8"51,15 руб."));
}

TEST_F(ArrearsWindowTest, AMissingFileIsReportedAndTheWriteOffsStayPending) {
  TClass_Arrears& w = Open(true);
  WriteOff(u"Пётр", u"1,10");
  fs::remove(DatabaseFile());
  {
    // With the file gone the box names it; waiting until its text is captured keeps the test from
    // looking before the modal box has run.
    BoxAnswerer ok(IDOK);
    Click(w.btnSaveDB);
    ASSERT_TRUE(PumpUntil([&] { return !ok.texts.empty(); }));
    PumpPending();
    EXPECT_EQ(ok.texts.back(), Ansi(u8"Файл базы данных с долгами \"") + DatabaseFile() +
                                   Ansi(u8"\" не найден. Списания не сохранены: они остаются в списке несохранённых."));
  }
  // Nothing is created, the write-off stays pending with saving enabled, and the row keeps 28,90.
  EXPECT_FALSE(fs::exists(DatabaseFile()));
  EXPECT_EQ(w.PendingDiscards().size(), 1u);
  EXPECT_TRUE(w.btnSaveDB->Enabled());
  EXPECT_EQ(w.ARVST->GetNodeText(Row(u"Пётр"), 1), u"28,90 руб.");

  // Once the file is back the same write-off is saved.
  WriteDatabase(Ansi(kDatabase));
  Click(w.btnSaveDB);
  PumpPending();
  EXPECT_DOUBLE_EQ(FileDebt(kPetr), 28.9);
  EXPECT_TRUE(w.PendingDiscards().empty());
  EXPECT_FALSE(w.btnSaveDB->Enabled());
}

TEST_F(ArrearsWindowTest, AWriteOffForAWalletNoLongerInTheFileIsReportedAndKept) {
  TClass_Arrears& w = Open(true);
  WriteOff(u"Пётр", u"5");
  WriteOff(u"Ольга", u"2,5");
  std::string without = Ansi(kDatabase);
  // Olga's element is self-closing, so erasing up to and including the first "/>" after it removes
  // just her wallet.
  const size_t from = without.find("<_0B3C1D2E");
  without.erase(from, without.find("/>", from) + 2 - from);
  WriteDatabase(without);
  {
    BoxAnswerer ok(IDOK);
    Click(w.btnSaveDB);
    ASSERT_TRUE(PumpUntil([&] { return !ok.texts.empty(); }));
    PumpPending();
    EXPECT_EQ(ok.texts.back(), Ansi(u8"В базе данных нет кошельков для списаний: Ольга (2,50 руб.). "
                                    u8"Эти списания не сохранены: они остаются в списке несохранённых."));
  }
  // Petr's 5 is saved (30 - 5 = 25) while Olga's 2.5 alone stays pending, with saving still
  // enabled.
  EXPECT_DOUBLE_EQ(FileDebt(kPetr), 25);
  ASSERT_EQ(w.PendingDiscards().size(), 1u);
  EXPECT_EQ(w.PendingDiscards()[0].Name, kOlga);
  EXPECT_TRUE(w.btnSaveDB->Enabled());
}

TEST_F(ArrearsWindowTest, AnUnreadableFileFailsTheSaveAndLosesNothing) {
  TClass_Arrears& w = Open(true);
  WriteOff(u"Пётр", u"5");
  // The root is never closed, so reading the file fails.
  WriteDatabase("<Arrears><_1 Arrears=\"3\"");
  Click(w.btnSaveDB);
  PumpPending();
  EXPECT_EQ(errors_.size(), 1u) << "the read error reaches the program's exception handling";
  // Cleared because this one error is what the test expects.
  errors_.clear();
  EXPECT_EQ(w.PendingDiscards().size(), 1u);
  EXPECT_TRUE(w.btnSaveDB->Enabled());
}

TEST_F(ArrearsWindowTest, ClosingWithPendingWriteOffsAsksAndOnlyYesCloses) {
  TClass_Arrears& w = Open(true);
  // One pending write-off makes closing ask; No keeps the window open.
  WriteOff(u"Пётр", u"1");
  {
    BoxAnswerer no(IDNO);
    w.Close();
    PumpPending();
    ASSERT_EQ(no.texts.size(), 1u);
    EXPECT_EQ(no.captions[0], "Warning");
    EXPECT_EQ(no.texts[0], Ansi(u8"База данных не сохранена! Вы действительно желаете закрыть окно без созранения "
                                u8"базы данных?"));
    // All of it shows, the question mark that ends it included.
    EXPECT_LT(no.inks[0].whole.last, no.inks[0].label.cx);
    EXPECT_EQ(no.inks[0].shown.last, no.inks[0].whole.last);
  }
  EXPECT_TRUE(w.Visible()) << "No keeps the window";
  {
    // Yes closes it, after asking once more.
    BoxAnswerer yes(IDYES);
    w.Close();
    PumpPending();
    EXPECT_EQ(yes.texts.size(), 1u);
  }
  EXPECT_FALSE(w.Visible());
}

TEST_F(ArrearsWindowTest, ClosingWithoutPendingWriteOffsAsksNothingAndStoresTheFilter) {
  for (const bool pressed : {true, false}) {
    // For each filter state the window is shown through ShowArrearsWindow and closed by a posted
    // WM_CLOSE; with nothing pending no box appears, and the state is kept in the settings and
    // written to the ini file.
    Settings().ShowZeroArrears = pressed;
    BoxAnswerer anyBox(IDYES);
    int shown = 0;
    FormDriver driver([&](plat::TCustomForm* form) {
      auto* w = dynamic_cast<TClass_Arrears*>(form);
      if (!w) return;
      ++shown;
      EXPECT_EQ(w->btnShowZero->Down(), pressed);
      PostMessageW(w->Handle(), WM_CLOSE, 0, 0);
    });
    ShowArrearsWindow(nullptr, mainImages_.get());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(anyBox.texts.empty());
    EXPECT_EQ(Settings().ShowZeroArrears, pressed);
    const std::string ini = Settings().ExeDir + kIniFileName;
    // The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(GetPrivateProfileIntA(kViewSection, "ShowZeroArrears", -1, ini.c_str()), pressed ? 1 : 0);
  }
  // A click on the filter is what the next close stores.
  TClass_Arrears& w = Open(true);
  // Opened pressed, one click releases the filter, so the close stores 0.
  ClickShowZero();
  w.Close();
  PumpPending();
  EXPECT_EQ(GetPrivateProfileIntA(kViewSection, "ShowZeroArrears", -1, (Settings().ExeDir + kIniFileName).c_str()), 0);
}

TEST_F(ArrearsWindowTest, TheSearchSelectsAndExpandsMatchingWalletsAfterItsDelay) {
  TClass_Arrears& w = Open(false);
  // The search has run once its delay timer is disabled again.
  const auto searched = [&] { return !w.DelayFind->Enabled(); };

  // Upper and lower case through the Cyrillic case tables, Ё included.
  w.eFind->SetText(u"пЁТ");
  EXPECT_TRUE(w.DelayFind->Enabled());
  // Typing only starts the 1500 ms delay; the wait allows up to 4000 ms.
  EXPECT_EQ(w.DelayFind->Interval(), 1500u);
  ASSERT_TRUE(PumpUntil(searched, 4000));
  const PLazyNode petr = Row(u"Пётр");
  EXPECT_EQ(w.ARVST->FocusedNode(), petr);
  EXPECT_TRUE(w.ARVST->IsNodeSelected(petr));
  EXPECT_TRUE(w.ARVST->IsNodeExpanded(petr));

  // "ан" is in Анна and in Иван: both expand, the last one ends focused and
  // alone selected.
  w.eFind->SetText(u"АН");
  ASSERT_TRUE(PumpUntil(searched, 4000));
  const PLazyNode anna = Row(u"Анна");
  const PLazyNode ivan = Row(u"Иван");
  // Both matches expand, but the search ends focused on the later one, and only it stays selected.
  EXPECT_EQ(w.ARVST->FocusedNode(), ivan);
  EXPECT_EQ(w.ARVST->SelectionCount(), 1);
  EXPECT_TRUE(w.ARVST->IsNodeSelected(ivan));
  EXPECT_TRUE(w.ARVST->IsNodeExpanded(anna));
  EXPECT_TRUE(w.ARVST->IsNodeExpanded(ivan));

  // No match: everything stays as it was.
  w.eFind->SetText(u"zzz");
  ASSERT_TRUE(PumpUntil(searched, 4000));
  EXPECT_EQ(w.ARVST->FocusedNode(), ivan);
  EXPECT_TRUE(w.ARVST->IsNodeSelected(ivan));
  EXPECT_TRUE(w.ARVST->IsNodeExpanded(anna));

  // Activating the edit with the mouse deselects every row.
  SendMessageW(w.eFind->Handle(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(w.Handle()),
               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(w.ARVST->SelectionCount(), 0);

  // An empty search collapses every wallet.
  w.ARVST->SetNodeSelected(petr, true);
  w.eFind->SetText(u"");
  ASSERT_TRUE(PumpUntil(searched, 4000));
  EXPECT_EQ(w.ARVST->SelectionCount(), 0);
  for (const PLazyNode node : {petr, anna, ivan}) EXPECT_FALSE(w.ARVST->IsNodeExpanded(node));
}

}  // namespace
}  // namespace console
