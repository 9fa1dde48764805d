// The journal window under Wine and Xvfb: a journal written by the test into
// a temporary folder, opened as the operator opens it, searched with typed
// text, sorted by header clicks and probed by its painted pixels.
#include "console/LogForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "console/ArrearsLog.h"
#include "console/DialogDriver_win.h"
#include "console/Settings.h"
#include "platform/gdi/Bitmap.h"
#include "platform/text/CodePage.h"
#include "platform/win/HintWindow.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using namespace console::test;
using plat::Ansi;

// One journal entry as the fixture writes it: every text is UTF-8 here and goes to the file as
// Windows-1251, and `id` becomes the element's name, which the window shows in its last column.
struct Entry {
  const char8_t* date;
  const char8_t* name;
  const char8_t* login;
  const char8_t* log;
  const char* id;
};

// In file order. As text the dates would sort 1, 3, 4, 0, 2; in time they
// sort 1, 2, 4, 3, 0. By their bytes the "Log" texts sort 3, 4, 1, 0, 2:
// "Ё" (0xA8) comes before "Д" (0xC4) in Windows-1251, unlike the alphabet.
const Entry kEntries[] = {
    {u8"15.03.2024 10:00:00", u8"Пётр Сергеев", u8"petr", u8"Изменён пароль", "_150324100000"},
    {u8"01.02.2023 09:30:00", u8"Сидоров", u8"sid", u8"Добавлено на счёт 100,00 руб.", "_010223093000"},
    {u8"20.11.2023 18:45:10", u8"ИВАНОВА Анна", u8"anna", u8"Пароль сброшен в \"60817\"", "_201123184510"},
    {u8"05.03.2024 07:00:00", u8"Олег", u8"OLEG_K", u8"abc", "_050324070000"},
    {u8"12.01.2024 12:00:00", u8"Иванов Ёжик", u8"ezh", u8"Ёлка", "_120124120000"},
};

// Escapes only the three characters that matter inside a double-quoted attribute: kEntries[2]'s
// event, with its quoted number, is written with &quot;. It runs on the Windows-1251 bytes, whose
// Cyrillic letters all lie above 0x7F and so never match these ASCII characters.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"')
      out += "&quot;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// A test may pass its own array of Entry; without one the fixture's five rows are written.
template <class Entries = decltype(kEntries)>
void WriteTextJournal(const std::string& path, const Entries& entries = kEntries) {
  // Binary, so the newlines and Windows-1251 bytes reach the file unchanged.
  std::ofstream out(path, std::ios::binary);
  // The declaration names Windows-1251, so the store reads the converted bytes back as the same
  // letters.
  out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Log>\n";
  for (const Entry& e : entries) {
    // Dates and logins are not escaped: none of the fixture's hold a quote, ampersand or less-than
    // sign.
    out << '<' << e.id << " DateTime=\"" << Ansi(e.date) << "\" AdminID=\"Desk\" Group=\"" << Ansi(u8"Гости")
        << "\" Name=\"" << Escaped(Ansi(e.name)) << "\" Login=\"" << Ansi(e.login) << "\" Log=\""
        << Escaped(Ansi(e.log)) << "\"/>\n";
  }
  out << "</Log>\n";
}

HWND HeaderOf(plat::TListView& view) {
  // LVM_GETHEADER gives the list's header control, which owns the column captions and their
  // images.
  return reinterpret_cast<HWND>(SendMessageW(view.Handle(), LVM_GETHEADER, 0, 0));
}

// The image the header draws on a column; -1 for none.
int HeaderImage(plat::TListView& view, int column) {
  HDITEMW item{};
  // The format is asked for as well, because the index counts only when the format carries
  // HDF_IMAGE.
  item.mask = HDI_FORMAT | HDI_IMAGE;
  SendMessageW(HeaderOf(view), HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
  return (item.fmt & HDF_IMAGE) ? item.iImage : -1;
}

// The column-0 texts (the dates) in the list's current order, to compare with Dates after a sort.
std::vector<std::string> Captions(plat::TListView& view) {
  std::vector<std::string> texts;
  for (int i = 0; i < view.Items().Count(); ++i) texts.push_back(view.Items().Item(i)->Caption());
  return texts;
}

// The captions of the fixture's rows in the given order.
std::vector<std::string> Dates(std::initializer_list<int> order) {
  std::vector<std::string> texts;
  // Converted as LoadJournal's rows hold them, so the vectors compare byte for byte.
  for (const int i : order) texts.push_back(Ansi(kEntries[i].date));
  return texts;
}

int SelectedIndex(plat::TListView& view) {
  plat::TListItem* item = view.Selected();
  // -1 for no selection, the same value FindFirstItem gives when nothing is found.
  return item ? item->Index() : -1;
}

class LogFormTest : public plat::test::WinTest {
 protected:
  // Each test gets its own folder, named by the test and a random number, so leftovers from
  // another run cannot be read as this test's journal.
  void SetUp() override {
    WinTest::SetUp();
    dir_ = fs::temp_directory_path() /
           ("qv-logform-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    savedOpLog_ = Settings().OpLog;
    Settings().OpLog = (dir_ / "Log.dbl").string();
    // The sort state is one static shared by every opening of the window, so a direction left by
    // an earlier test would flip this test's first sort.
    LogSortState() = TLogSortState{};
  }
  void TearDown() override {
    Settings().OpLog = savedOpLog_;
    LogSortState() = TLogSortState{};
    // gtest streams the message only when the check fails, so front() is read only when the list
    // holds an error.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    WinTest::TearDown();
    // A folder that cannot be removed is ignored rather than thrown out of the teardown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  TClass_Logs* OpenWindow() {
    TClass_Logs* form = MakeForm<TClass_Logs>();
    // Showing runs FormShow, which loads the journal; pumping lets focus and selection settle
    // before the test reads them.
    form->Show();
    plat::test::PumpPending();
    // Count the header clicks the window has handled.
    auto handler = form->LogView->OnColumnClick;
    // The window's own handler runs first, so by the time the counter rises the sort and the
    // header arrow are done.
    form->LogView->OnColumnClick = [this, handler](plat::TPersistent* sender, plat::TListColumn* column) {
      handler(sender, column);
      ++columnClicks_;
    };
    return form;
  }

  // Move, press and release go together, so that nothing on the shared
  // display can come between them.
  void ClickHeader(TClass_Logs& form, int column) {
    HWND header = HeaderOf(*form.LogView);
    RECT r{};
    // The rectangle is in the header's client coordinates, the same ones the posted mouse messages
    // use.
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r)));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const int before = columnClicks_;
    PostMessageW(header, WM_MOUSEMOVE, 0, at);
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(header, WM_LBUTTONUP, 0, at);
    // Waits for the handled click rather than a fixed time; a failure here ends only this helper,
    // not the calling test.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return columnClicks_ > before; }));
  }

  void Type(TClass_Logs& form, const std::u16string& text) {
    // Pumping afterwards lets edFindChange run and select before the test checks.
    TypeText(*form.edFind, text);
    plat::test::PumpPending();
  }

  fs::path dir_;
  // Raised by the wrapped OnColumnClick, once per header click the window has handled.
  int columnClicks_ = 0;

 private:
  std::string savedOpLog_;
};

TEST_F(LogFormTest, OpensModallyWithTheJournalInFileOrderAndItsLastRowSelected) {
  WriteTextJournal(Settings().OpLog);
  std::vector<std::string> captions, ids, names;
  // -2 tells a value never read apart from -1, which means no selection.
  int selected = -2, filtr = -1;
  std::vector<std::string> filtrItems;
  std::u16string caption;
  bool findFocused = false;
  LONG_PTR style = 0;
  LRESULT exStyle = 0;
  std::vector<std::pair<std::string, int>> columns;
  // The state is read when the operator closes the window, after it has
  // been shown and has settled.
  FormDriver driver([&](plat::TCustomForm* form) {
    auto* logs = dynamic_cast<TClass_Logs*>(form);
    ASSERT_NE(logs, nullptr);
    // Read in OnClose because ShowLogWindow frees the form once ShowModal returns.
    logs->OnClose = [&, logs](plat::TPersistent*, plat::TCloseAction&) {
      caption = logs->Caption();
      captions = Captions(*logs->LogView);
      for (int i = 0; i < logs->LogView->Items().Count(); ++i) {
        // Sub-item n is list column n + 1: 5 is the hidden ID column and 2 the name.
        ids.push_back(logs->LogView->Items().Item(i)->SubItems().Strings(5));
        names.push_back(logs->LogView->Items().Item(i)->SubItems().Strings(2));
      }
      selected = SelectedIndex(*logs->LogView);
      filtr = logs->cbFiltr->ItemIndex();
      for (int i = 0; i < logs->cbFiltr->Items().Count(); ++i) filtrItems.push_back(logs->cbFiltr->Items().Strings(i));
      // LoadJournal focuses the list when it selects the last row; FormShow then moves the focus
      // to the search, and this checks which one won.
      findFocused = GetFocus() == logs->edFind->Handle();
      style = GetWindowLongPtrW(logs->LogView->Handle(), GWL_STYLE);
      exStyle = SendMessageW(logs->LogView->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
      for (int i = 0; i < logs->LogView->Columns().Count(); ++i) {
        plat::TListColumn* column = logs->LogView->Columns().Items(i);
        columns.emplace_back(column->Caption(), column->Width());
      }
    };
    // Posted rather than sent, so the modal loop handles it only after the shown window has
    // settled.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
  });
  ShowLogWindow(nullptr);

  EXPECT_EQ(driver.Count(), 1);
  EXPECT_EQ(caption, u"Лог операций");
  EXPECT_EQ(captions, Dates({0, 1, 2, 3, 4}));
  EXPECT_EQ(ids, (std::vector<std::string>{"_150324100000", "_010223093000", "_201123184510", "_050324070000",
                                           "_120124120000"}));
  EXPECT_EQ(names[2], Ansi(u8"ИВАНОВА Анна"));
  EXPECT_EQ(selected, 4) << "the newest entry, the file's last";
  EXPECT_TRUE(findFocused);
  // kFiltrByName, the choice the constructor sets.
  EXPECT_EQ(filtr, 1);
  EXPECT_EQ(filtrItems, (std::vector<std::string>{Ansi(u8"дате"), Ansi(u8"имени"), Ansi(u8"логину")}));
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_FALSE(style & LVS_EDITLABELS) << "read-only";
  EXPECT_TRUE(exStyle & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(exStyle & LVS_EX_GRIDLINES);
  // The captions and widths of kColumns, ID included at its single pixel.
  const std::vector<std::pair<std::string, int>> expected = {
      {Ansi(u8"Дата"), 120}, {Ansi(u8"Админ ID"), 100}, {Ansi(u8"Группа"), 110}, {Ansi(u8"Имя"), 90},
      {Ansi(u8"Логин"), 90}, {Ansi(u8"Событие"), 195}, {"ID", 1}};
  EXPECT_EQ(columns, expected);
}

TEST_F(LogFormTest, TheWritersBinaryJournalShowsTheSameWay) {
  TRecordTarget target;
  target.OpLog = Settings().OpLog;
  target.AdminID = "Desk";
  int reading = 0;
  // The day moves on every second reading of the clock: with two readings per record, as the
  // expected captions assume, the records fall on 1 and 2 May.
  target.Now = [&] { return plat::EncodeDateTime({2024, 5, 1 + reading++ / 2, 9, 0, 0, 0}); };
  WriteUserRecord(kRecordJournal, {"_A", "G", "Anna", "anna", 0, TUserParam::kPasswordChanged}, target);
  WriteUserRecord(kRecordJournal, {"_B", "G", "Boris", "boris", 0, TUserParam::kPasswordChanged}, target);
  TClass_Logs* form = OpenWindow();
  EXPECT_EQ(Captions(*form->LogView), (std::vector<std::string>{"01.05.2024 09:00:00", "02.05.2024 09:00:00"}));
  EXPECT_EQ(form->LogView->Items().Item(1)->SubItems().Strings(2), "Boris");
  EXPECT_EQ(SelectedIndex(*form->LogView), 1);
}

// Each added row selects itself; the rows must not each make the list walk
// every row it already holds, nor ask for a redraw of their own.
TEST_F(LogFormTest, ALongJournalIsListedWithoutAWalkOverEveryRowOrARedrawPerRow) {
  constexpr int kRows = 60;
  {
    // A bare journal: no declaration and only a date and a name, which becomes sub-item 2.
    std::ofstream out(Settings().OpLog, std::ios::binary);
    out << "<Log>";
    for (int i = 0; i < kRows; ++i) out << "<_" << i << " DateTime=\"01.01.2024 00:00:00\" Name=\"n" << i << "\"/>";
    out << "</Log>";
  }
  TClass_Logs* form = MakeForm<TClass_Logs>();
  int wholeListDeselections = 0, rowRedraws = 0;
  form->LogView->AddMessageHook(plat::HookOrder::Before, [&](plat::TMessage& message) {
    // wParam -1 makes LVM_SETITEMSTATE act on every row, which is what deselecting the whole list
    // costs.
    if (message.Msg == LVM_SETITEMSTATE && message.WParam == static_cast<WPARAM>(-1)) ++wholeListDeselections;
    if (message.Msg == LVM_REDRAWITEMS) ++rowRedraws;
    // Returning false lets the list handle the message as usual.
    return false;
  });
  form->Show();
  plat::test::PumpPending();

  ASSERT_EQ(form->LogView->Items().Count(), kRows);
  EXPECT_EQ(form->LogView->Items().Item(kRows - 1)->SubItems().Strings(2), "n59");
  EXPECT_EQ(SelectedIndex(*form->LogView), kRows - 1);
  // Although each insert could select, exactly one row ends selected.
  EXPECT_EQ(SendMessageW(form->LogView->Handle(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(GetFocus(), form->edFind->Handle());
  EXPECT_EQ(wholeListDeselections, 0);
  EXPECT_EQ(rowRedraws, 0);
}

TEST_F(LogFormTest, AMissingJournalGivesAnEmptyList) {
  // With no rows LoadJournal never calls LogViewInsert, so nothing is selected, and a search finds
  // nothing to select.
  TClass_Logs* form = OpenWindow();
  EXPECT_EQ(form->LogView->Items().Count(), 0);
  EXPECT_EQ(form->LogView->Selected(), nullptr);
  Type(*form, u"x");
  EXPECT_EQ(form->LogView->Selected(), nullptr);
}

TEST_F(LogFormTest, AJournalThatIsNoXmlEndsTheOpeningWithTheStoresError) {
  // The element is never closed, so the journal is not well-formed XML.
  std::ofstream(Settings().OpLog, std::ios::binary) << "<Log><_1 DateTime=\"x\"></Log>";
  // The store's error passes out through FormShow, ShowModal and ShowLogWindow.
  EXPECT_ANY_THROW(ShowLogWindow(nullptr));
  EXPECT_EQ(plat::Screen().ActiveForm(), nullptr) << "no window is left open";
}

TEST_F(LogFormTest, HeaderClicksAlternateTheDirectionWhicheverColumnIsClicked) {
  WriteTextJournal(Settings().OpLog);
  TClass_Logs* form = OpenWindow();
  plat::TListView& view = *form->LogView;
  // The header image of each of the seven columns: 0 ascending, 1 descending, -1 none.
  auto images = [&] {
    std::vector<int> shown;
    for (int c = 0; c < 7; ++c) shown.push_back(HeaderImage(view, c));
    return shown;
  };

  ClickHeader(*form, 5);  // first click: descending, by the bytes of "Событие"
  EXPECT_EQ(Captions(view), Dates({2, 0, 1, 4, 3}));
  EXPECT_EQ(images(), (std::vector<int>{-1, -1, -1, -1, -1, 1, -1}));

  ClickHeader(*form, 0);  // another column, next direction: ascending by time
  EXPECT_EQ(Captions(view), Dates({1, 2, 4, 3, 0}));
  EXPECT_EQ(images(), (std::vector<int>{0, -1, -1, -1, -1, -1, -1}));

  ClickHeader(*form, 0);
  EXPECT_EQ(Captions(view), Dates({0, 3, 4, 2, 1})) << "descending by time, not by text";
  EXPECT_EQ(images(), (std::vector<int>{1, -1, -1, -1, -1, -1, -1}));

  ClickHeader(*form, 5);
  EXPECT_EQ(Captions(view), Dates({3, 4, 1, 0, 2})) << "ascending by bytes: Latin, Ё, Д, И, П";
  // SubItem holds the clicked column less one: column 5 is stored as 4.
  EXPECT_EQ(LogSortState().SubItem, 4);
}

TEST_F(LogFormTest, TheDirectionCarriesOverToTheNextOpening) {
  WriteTextJournal(Settings().OpLog);
  TClass_Logs* first = OpenWindow();
  ClickHeader(*first, 4);
  EXPECT_TRUE(LogSortState().Descending);
  // The sort state outlives the window; the list does not.
  first->Close();

  TClass_Logs* second = OpenWindow();
  EXPECT_EQ(Captions(*second->LogView), Dates({0, 1, 2, 3, 4})) << "each opening loads the file as it is";
  // The toggle goes on from the first window's descending state, so this window's first click
  // sorts ascending.
  ClickHeader(*second, 4);
  EXPECT_FALSE(LogSortState().Descending);
  // Logins by bytes: "OLEG_K" (capitals first), "anna", "ezh", "petr", "sid".
  EXPECT_EQ(Captions(*second->LogView), Dates({3, 2, 4, 0, 1}));
  EXPECT_EQ(HeaderImage(*second->LogView, 4), 0);
}

TEST_F(LogFormTest, ADateTextThatIsNoDateSortsBeforeEveryDateAscending) {
  std::ofstream(Settings().OpLog, std::ios::binary)
      << "<Log><_3 DateTime=\"02.01.2024 00:00:00\"/><_1/><_2 DateTime=\"31.12.2023 23:59:59\"/>"
      << "<_4 DateTime=\"2024-01-01 10:00\"/></Log>";
  TClass_Logs* form = OpenWindow();
  // A fresh state's first click is descending: the real dates come first, newest first, and the
  // empty caption ends the list.
  ClickHeader(*form, 0);
  EXPECT_EQ(Captions(*form->LogView),
            (std::vector<std::string>{"02.01.2024 00:00:00", "31.12.2023 23:59:59", "2024-01-01 10:00", ""}));
  ClickHeader(*form, 0);
  EXPECT_EQ(Captions(*form->LogView),
            (std::vector<std::string>{"", "2024-01-01 10:00", "31.12.2023 23:59:59", "02.01.2024 00:00:00"}));
  EXPECT_TRUE(errors_.empty()) << "the sort goes through";
}

TEST_F(LogFormTest, SearchingByNameInSmallLettersFindsTheFirstNameInCapitals) {
  WriteTextJournal(Settings().OpLog);
  TClass_Logs* form = OpenWindow();
  plat::TListView& view = *form->LogView;
  // The default choice searches names; the typed text is narrowed to the system code page before
  // it is compared.
  Type(*form, u"иванов");
  EXPECT_EQ(SelectedIndex(view), 2) << "\"ИВАНОВА Анна\" comes before \"Иванов Ёжик\"";
  // Typing appends, so the search is now for "ивановz".
  Type(*form, u"z");
  EXPECT_EQ(SelectedIndex(view), -1) << "a text found nowhere selects nothing";

  // The operator selects the whole text and deletes it.
  SendMessageW(form->edFind->Handle(), EM_SETSEL, 0, -1);
  // Backspace over the selected text leaves the field empty, and edFindChange then deselects
  // without searching.
  Type(*form, u"\b");
  EXPECT_TRUE(form->edFind->Text().empty());
  // "ё" finds "Ё", so letter case is ignored for that letter too.
  Type(*form, u"ёж");
  EXPECT_EQ(SelectedIndex(view), 4);
  SendMessageW(form->edFind->Handle(), EM_SETSEL, 0, -1);
  Type(*form, u"\b");
  EXPECT_EQ(SelectedIndex(view), -1) << "clearing the search deselects";
}

TEST_F(LogFormTest, TheSearchLooksInTheColumnChosenWithTheKeyboard) {
  WriteTextJournal(Settings().OpLog);
  TClass_Logs* form = OpenWindow();
  plat::TListView& view = *form->LogView;
  form->cbFiltr->SetFocus();
  // In a drop-down list, down arrow moves the choice from 1 (имени) to 2 (логину) and fires
  // OnSelect, which focuses the search.
  PostKey(*form->cbFiltr, VK_DOWN);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return form->cbFiltr->ItemIndex() == 2; }));
  EXPECT_TRUE(plat::test::PumpUntil([&] { return GetFocus() == form->edFind->Handle(); })) << "the choice focuses the search";
  // "oleg" finds "OLEG_K" in the login column.
  Type(*form, u"oleg");
  EXPECT_EQ(SelectedIndex(view), 3) << "by login";
  Type(*form, u"x");
  EXPECT_EQ(SelectedIndex(view), -1) << "\"olegx\" is no login";

  form->cbFiltr->SetFocus();
  PostKey(*form->cbFiltr, VK_HOME);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return form->cbFiltr->ItemIndex() == 0; }));
  SendMessageW(form->edFind->Handle(), EM_SETSEL, 0, -1);
  // Row 1 (01.02.2023) and row 2 (20.11.2023) both contain 2023; the scan stops at the first in
  // list order.
  Type(*form, u"2023");
  EXPECT_EQ(SelectedIndex(view), 1) << "by date, the first 2023 row in list order";
}

// The list view's client area rendered once, to read many pixels of it.
class Snapshot {
 public:
  explicit Snapshot(plat::TWinControl& control) {
    // 24 bits per pixel, so read pixels compare as exact RGB values.
    bitmap_.SetPixelFormat(plat::pf24bit);
    bitmap_.SetSize(control.ClientWidth(), control.ClientHeight());
    // WM_PRINTCLIENT makes the list paint its client area into the bitmap's device context, custom
    // drawing included.
    SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(bitmap_.Canvas().Handle()),
                 PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
  }
  plat::TColor At(int x, int y) { return bitmap_.Canvas().Pixels(x, y); }
  void SaveToFile(const std::string& path) { bitmap_.SaveToFile(path); }
  // Whether any pixel of the rectangle has the colour.
  bool Holds(const plat::TRect& r, plat::TColor color) {
    // The rectangle is half-open: Right and Bottom are left out. Each pixel is read on its own, so
    // only small rectangles are probed.
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (At(x, y) == color) return true;
    return false;
  }

 private:
  plat::TBitmap bitmap_;
};

TEST_F(LogFormTest, RowsArePaintedOnTheirOwnBrushAndTheSelectedRowInTheHighlight) {
  WriteTextJournal(Settings().OpLog);
  TClass_Logs* form = OpenWindow();
  plat::TListView& view = *form->LogView;
  // The last row, selected by LogViewInsert once loading is done.
  ASSERT_EQ(SelectedIndex(view), 4);
  const plat::TColor row = plat::ColorToRGB(TClass_Logs::kRowColor);
  // clHighlight is a system colour, so it is resolved to RGB before pixels are compared.
  const plat::TColor highlight = plat::ColorToRGB(plat::clHighlight);
  const plat::TColor black = plat::RgbColor(0, 0, 0), white = plat::RgbColor(255, 255, 255);
  const plat::TRect plain = view.Items().Item(0)->DisplayRect(), chosen = view.Items().Item(4)->DisplayRect();
  const int mid = (plain.Top + plain.Bottom) / 2, chosenMid = (chosen.Top + chosen.Bottom) / 2;
  Snapshot shot(view);

  EXPECT_EQ(shot.At(plain.Left + 1, mid), row) << "left of the caption's 3 pixels";
  EXPECT_EQ(shot.At(chosen.Left + 1, chosenMid), highlight);
  // Column 1 starts at 120; its text starts 6 pixels in.
  EXPECT_EQ(shot.At(plain.Left + 123, mid), row);
  // x 123 lies between column 1's edge at 120 and its text at 126, where only the brush shows.
  EXPECT_EQ(shot.At(chosen.Left + 123, chosenMid), highlight);
  // The texts: dark on the row brush, white on the highlight.
  const plat::TRect plainCaption{plain.Left + 3, plain.Top, plain.Left + 118, plain.Bottom};
  const plat::TRect chosenCaption{chosen.Left + 3, chosen.Top, chosen.Left + 118, chosen.Bottom};
  EXPECT_TRUE(shot.Holds(plainCaption, black));
  EXPECT_TRUE(shot.Holds(chosenCaption, white));
  // The row's top and bottom pixel rows are left out, as grid lines may fall there.
  EXPECT_FALSE(shot.Holds({plain.Left, plain.Top + 1, plain.Left + 3, plain.Bottom - 1}, black))
      << "the caption starts 3 pixels in";
  // x 121 to 125 starts after the grid line at 120 and ends before the text at 120 + 6.
  EXPECT_FALSE(shot.Holds({plain.Left + 121, plain.Top + 1, plain.Left + 126, plain.Bottom - 1}, black))
      << "a cell's text starts 6 pixels in";
  // Column 1 spans 120 to 220, so "Desk" must be drawn between 126 and 218.
  EXPECT_TRUE(shot.Holds({plain.Left + 126, plain.Top, plain.Left + 218, plain.Bottom}, black))
      << "\"Desk\" in column 1";
}

// The hint the list gives at a client point; empty when it gives none.
std::u16string HintAt(plat::TListView& view, plat::TPoint point, plat::TRect* cursorRect = nullptr) {
  plat::THintInfo info;
  info.HintControl = &view;
  info.CursorPos = point;
  info.CursorRect = view.ClientRect();
  // The window's message hook answers CM_HINTSHOW with 1 when it gives no hint and with 0 when it
  // does.
  if (view.Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0) return {};
  if (cursorRect) *cursorRect = info.CursorRect;
  return info.HintStr;
}

// A name too long for its 90-pixel column ends in an ellipsis in the row and
// shows whole in the hint over its cell, found by the real mouse; a text
// that fits gives no hint.
TEST_F(LogFormTest, ATextCutShortByItsColumnShowsWholeInTheHintOverItsCell) {
  // The long name cannot fit the 90-pixel name column; "Олег" can.
  const Entry entries[] = {
      {u8"15.03.2024 10:00:00", u8"Констанция Вольдемаровна Преображенская", u8"konst", u8"Изменён пароль", "_1"},
      {u8"16.03.2024 10:00:00", u8"Олег", u8"oleg", u8"abc", "_2"},
  };
  WriteTextJournal(Settings().OpLog, entries);
  TClass_Logs* form = OpenWindow();
  plat::TListView& view = *form->LogView;
  ASSERT_EQ(view.Items().Count(), 2);
  const plat::TRect longRow = view.Items().Item(0)->DisplayRect(), shortRow = view.Items().Item(1)->DisplayRect();
  // "Имя" is column 3: 120 + 100 + 110 pixels from the row's left edge.
  const int nameLeft = longRow.Left + 330;
  const plat::TPoint overLongName{nameLeft + 20, (longRow.Top + longRow.Bottom) / 2};
  plat::TRect cell;
  EXPECT_EQ(HintAt(view, overLongName, &cell), u"Констанция Вольдемаровна Преображенская");
  EXPECT_EQ(cell, (plat::TRect{nameLeft, longRow.Top, nameLeft + 90, longRow.Bottom})) << "asked again past the cell";
  EXPECT_EQ(HintAt(view, {nameLeft + 20, (shortRow.Top + shortRow.Bottom) / 2}), u"") << "\"Олег\" fits";
  EXPECT_EQ(HintAt(view, {longRow.Left + 10, overLongName.Y}), u"") << "the date fits";
  // GetItemAt finds no row there, so no hint is given.
  EXPECT_EQ(HintAt(view, {nameLeft + 20, shortRow.Bottom + 40}), u"") << "below the rows";

  // The cut text ends in an ellipsis: three dots just left of the cell's end,
  // where the whole name would have had letters running on.
  Snapshot shot(view);
  // Kept beside the test program: the list as the operator sees it.
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  shot.SaveToFile((fs::path(program).parent_path() / "journal-cut-name.bmp").string());
  int darkColumns = 0;
  // Pixel columns 60 to 89 of the name cell are scanned for black.
  for (int x = nameLeft + 60; x < nameLeft + 90; ++x)
    if (shot.Holds({x, longRow.Top, x + 1, longRow.Bottom}, plat::RgbColor(0, 0, 0))) ++darkColumns;
  EXPECT_GT(darkColumns, 0) << "text reaches the cell's end";
  // The ellipsis box ends kInkSlack (2) pixels short of the cell, so the last two pixel columns
  // stay free of letters.
  EXPECT_FALSE(shot.Holds({nameLeft + 88, longRow.Top + 1, nameLeft + 90, longRow.Bottom - 1}, plat::RgbColor(0, 0, 0)))
      << "no letter is cut at the grid line";

  // With the real mouse: the application's hint window shows the name.
  SetForegroundWindow(form->Handle());
  plat::test::PumpUntil([&] { return GetActiveWindow() == form->Handle(); });
  plat::test::MoveRealMouse({0, 0});
  plat::test::PumpPending();
  plat::test::MoveRealMouse(view.ClientToScreen(overLongName));
  auto shownHint = [] {
    plat::THintWindow* hint = plat::Application().HintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()) ? hint->Text() : std::u16string();
  };
  EXPECT_TRUE(plat::test::PumpUntil([&] { return shownHint() == u"Констанция Вольдемаровна Преображенская"; }))
      << plat::WideToAnsi(shownHint());
  // The mouse is moved away and the hint cancelled, so no hint is left over on the shared display.
  plat::test::MoveRealMouse({0, 0});
  plat::Application().CancelHint();
}

TEST_F(LogFormTest, TheIdColumnCannotBeWidened) {
  TClass_Logs* form = OpenWindow();
  plat::TListColumn* id = form->LogView->Columns().Items(6);
  EXPECT_EQ(id->MaxWidth(), 1);
  EXPECT_EQ(id->Width(), 1);
  // Even a width set by message straight to the control stays at the column's maximum of 1.
  SendMessageW(form->LogView->Handle(), LVM_SETCOLUMNWIDTH, 6, 80);
  EXPECT_EQ(id->Width(), 1);
}

TEST_F(LogFormTest, TheSortImagesAreTwoDifferentArrows) {
  TClass_Logs* form = OpenWindow();
  // Two images, in the order BuildSortImages adds them.
  ASSERT_EQ(form->ColumSort->Count(), 2);
  plat::TBitmap up, down;
  ASSERT_TRUE(form->ColumSort->GetBitmap(0, up));
  ASSERT_TRUE(form->ColumSort->GetBitmap(1, down));
  // The top of the up arrow is its point, the top of the down arrow its base.
  auto inked = [](plat::TBitmap& b, int y) {
    int n = 0;
    // The pixel at 0,0 is background, so each differing pixel in row y is ink.
    for (int x = 0; x < 16; ++x) n += b.Canvas().Pixels(x, y) != b.Canvas().Pixels(0, 0);
    return n;
  };
  // DrawArrow's up arrow has its point at (7, 6) and its 9-pixel base on row 10; the down arrow is
  // the same shape flipped.
  EXPECT_EQ(inked(up, 6), 1);
  EXPECT_GT(inked(up, 10), 5);
  EXPECT_GT(inked(down, 6), 5);
  EXPECT_EQ(inked(down, 10), 1);
}

}  // namespace
}  // namespace console
