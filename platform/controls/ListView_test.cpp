// TListView with real windows under Wine: columns, captions and sub-items
// as LVM_GETCOLUMN and LVM_GETITEMTEXT read them, sorting through the window
// by OnCompare or a given comparison, column clicks, custom drawing, the
// selection, and header images.
#include "platform/controls/ListView.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

std::u16string CellText(HWND window, int row, int column) {
  // The buffer starts zeroed, so a failed request reads back as an empty string.
  wchar_t buffer[128] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 128;
  // A row inserted with callback text makes the window fetch the text from its owner at this
  // point, so this reads what the window would show, not a stored copy.
  SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
  return reinterpret_cast<const char16_t*>(buffer);
}

// The window's rows, each as its cells.
std::vector<std::vector<std::u16string>> WindowRows(HWND window, int columns) {
  std::vector<std::vector<std::u16string>> rows;
  const auto count = SendMessageW(window, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT r = 0; r < count; ++r) {
    rows.emplace_back();
    for (int c = 0; c < columns; ++c) rows.back().push_back(CellText(window, static_cast<int>(r), c));
  }
  return rows;
}

class ListViewTest : public WinTest {
 protected:
  TListView* MakeView() {
    // The view is created with form_ as its owner, in report style, read-only and with whole-row
    // selection, which several tests below check or change.
    form_ = MakeForm();
    form_->SetBounds(40, 40, 500, 300);
    view_ = new TListView(form_);
    view_->SetParent(form_);
    view_->SetBounds(10, 10, 460, 240);
    view_->SetViewStyle(vsReport);
    view_->SetReadOnly(true);
    view_->SetRowSelect(true);
    // The captions are Cyrillic, to exercise conversion between the ANSI code page and wide text.
    // The widths 120 + 90 + 90 total 300 pixels, which the hit-testing test relies on.
    const std::pair<std::u8string_view, int> columns[] = {{u8"Дата", 120}, {u8"Имя", 90}, {u8"Логин", 90}};
    for (const auto& [caption, width] : columns) {
      TListColumn* column = view_->Columns().Add();
      column->SetCaption(Ansi(caption));
      column->SetWidth(width);
    }
    return view_;
  }

  TListItem* AddRow(const std::string& caption, std::initializer_list<std::string> subItems) {
    // Add fires OnInsert before the caption and sub-items are set, so an OnInsert handler sees an
    // empty row.
    TListItem* item = view_->Items().Add();
    item->SetCaption(caption);
    // The sub-items fill columns 1, 2 and so on in order.
    for (const std::string& s : subItems) item->SubItems().Add(s);
    return item;
  }

  TForm* form_ = nullptr;
  TListView* view_ = nullptr;
};

TEST_F(ListViewTest, ColumnsReachTheWindowWithCaptionWidthAndAlignment) {
  TListView* view = MakeView();
  // Only column 2 is right-justified, so the loop expects left alignment for columns 0 and 1.
  view->Columns().Items(2)->SetAlignment(taRightJustify);
  const int widths[] = {120, 90, 90};
  for (int i = 0; i < 3; ++i) {
    wchar_t buffer[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = buffer;
    column.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(view->Handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(WideToAnsi(reinterpret_cast<const char16_t*>(buffer)), view->Columns().Items(i)->Caption());
    EXPECT_EQ(column.cx, widths[i]);
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT);
  }
  // The width is changed through the window itself, bypassing TListColumn, to check that Width
  // reads back what the window now has.
  SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, 1, 150);
  EXPECT_EQ(view->Columns().Items(1)->Width(), 150) << "a width the user dragged";
  // Switching to vsList and back makes the window anew, so the width of 150 must have been kept
  // from the old window before it went.
  view->SetViewStyle(vsList);
  view->SetViewStyle(vsReport);
  EXPECT_EQ(view->Columns().Items(1)->Width(), 150) << "kept through a new window";
}

TEST_F(ListViewTest, CaptionsAndSubItemsAreWhatTheWindowShows) {
  TListView* view = MakeView();
  TListItem* first = AddRow("01.02.2024 10:00:00", {Ansi(u8"Иван"), "ivan"});
  // This row has one sub-item, so its third cell reads back as empty.
  AddRow("02.02.2024 11:00:00", {Ansi(u8"Пётр")});
  EXPECT_EQ(WindowRows(view->Handle(), 3), (std::vector<std::vector<std::u16string>>{
                                               {u"01.02.2024 10:00:00", u"Иван", u"ivan"},
                                               {u"02.02.2024 11:00:00", u"Пётр", u""},
                                           }));
  // Sub-item 1 is column 2 of the window; the caption change then covers column 0.
  first->SubItems().SetStrings(1, "IVAN");
  first->SetCaption("changed");
  EXPECT_EQ(CellText(view->Handle(), 0, 2), u"IVAN");
  EXPECT_EQ(CellText(view->Handle(), 0, 0), u"changed");
  // After the first row goes, the former second row is row 0 in the window.
  view->Items().Delete(0);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(CellText(view->Handle(), 0, 1), u"Пётр");
  view->Items().Clear();
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, RowsAddedBeforeTheWindowAppearWithIt) {
  TListView* view = MakeView();
  // Until here nothing has asked for the window, so the two rows and the selection below live only
  // in the items. The window must pick them up when Handle() makes it.
  ASSERT_FALSE(view->HandleAllocated());
  AddRow("a", {"1"});
  TListItem* second = AddRow("b", {"2"});
  second->SetSelected(true);
  EXPECT_EQ(WindowRows(view->Handle(), 2), (std::vector<std::vector<std::u16string>>{{u"a", u"1"}, {u"b", u"2"}}));
  EXPECT_EQ(view->Selected(), second);
  // Searching from -1 with LVNI_SELECTED returns the first selected row; 1 is the second row.
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
}

TEST_F(ListViewTest, OnInsertFollowsEveryAddedRow) {
  TListView* view = MakeView();
  std::vector<TListItem*> inserted;
  view->OnInsert = [&](TPersistent* sender, TListItem* item) {
    EXPECT_EQ(sender, view);
    // Each new row lands at the end, so its position equals the number of rows inserted before it.
    EXPECT_EQ(view->Items().IndexOf(item), static_cast<int>(inserted.size()));
    inserted.push_back(item);
  };
  TListItem* a = view->Items().Add();
  TListItem* b = view->Items().Add();
  EXPECT_EQ(inserted, (std::vector<TListItem*>{a, b}));
}

TEST_F(ListViewTest, RowsKnowTheirPositionThroughInsertsDeletesAndSorts) {
  TListView* view = MakeView();
  TListItems& items = view->Items();
  auto captions = [&] {
    std::string text;
    for (int i = 0; i < items.Count(); ++i) {
      EXPECT_EQ(items.Item(i)->Index(), i) << "row " << items.Item(i)->Caption();
      EXPECT_EQ(items.IndexOf(items.Item(i)), i);
      text += items.Item(i)->Caption();
    }
    return text;
  };
  // b, d, e, then a at 0 and c at 2, give a, b, c, d, e. Deleting at 1 removes b and deleting at 3
  // removes e, leaving a, c, d. The reversed comparison then sorts these to d, c, a.
  for (const char* caption : {"b", "d", "e"}) AddRow(caption, {});
  items.Insert(0)->SetCaption("a");
  items.Insert(2)->SetCaption("c");
  EXPECT_EQ(captions(), "abcde");
  items.Delete(1);
  items.Delete(3);
  EXPECT_EQ(captions(), "acd");
  view->CustomSort([](TListItem* a, TListItem* b, intptr_t) { return b->Caption().compare(a->Caption()); }, 0);
  EXPECT_EQ(captions(), "dca");
  EXPECT_EQ(CellText(view->Handle(), 0, 0), u"d");

  // An item of another list, or one no list holds, has no position here.
  TListView* other = new TListView(form_);
  other->SetParent(form_);
  TListItem* foreign = other->Items().Add();
  EXPECT_EQ(items.IndexOf(foreign), -1);
  // Built straight on the list but never put into it, so no slot holds it and its index_ stays -1.
  const TListItem loose(items);
  EXPECT_EQ(items.IndexOf(&loose), -1);
  EXPECT_EQ(loose.Index(), -1);
}

// One row is selected at a time: selecting a row takes the selection from
// the row that had it, without a message that walks every row of the window.
TEST_F(ListViewTest, TheRowUnderAPointIsFoundInEveryColumnAndNoneBelowTheRows) {
  // Runs once with whole-row selection and once without, since hit-testing must find the row in
  // every column either way.
  for (const bool rowSelect : {true, false}) {
    SCOPED_TRACE(rowSelect ? "whole-row selection" : "caption selection");
    TListView* view = MakeView();
    view->SetRowSelect(rowSelect);
    // MakeView has not asked for the window, so there is nothing to hit-test yet.
    EXPECT_EQ(view->GetItemAt(5, 5), nullptr) << "no window yet";
    TListItem* first = AddRow("first", {"a", "b"});
    TListItem* second = AddRow("second", {"c", "d"});
    form_->Show();
    // Lets the shown form finish its pending messages, so the rows have their layout before
    // DisplayRect is read.
    PumpPending();
    const TRect r1 = first->DisplayRect(), r2 = second->DisplayRect();
    // The offsets 5, 150 and 250 fall inside columns 0, 1 and 2 of the 120, 90 and 90 pixel
    // columns.
    for (const int x : {r1.Left + 5, r1.Left + 150, r1.Left + 250}) {
      EXPECT_EQ(view->GetItemAt(x, (r1.Top + r1.Bottom) / 2), first) << "x " << x;
      EXPECT_EQ(view->GetItemAt(x, (r2.Top + r2.Bottom) / 2), second) << "x " << x;
    }
    EXPECT_EQ(view->GetItemAt(r1.Left + 5, r2.Bottom + 20), nullptr);
    // 400 pixels in lies past the 300 pixels that the three columns span.
    EXPECT_EQ(view->GetItemAt(r1.Left + 400, (r1.Top + r1.Bottom) / 2), nullptr) << "right of the last column";
  }
}

TEST_F(ListViewTest, SelectingARowMovesTheSelectionWithoutVisitingEveryRow) {
  TListView* view = MakeView();
  std::vector<TListItem*> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(AddRow(std::to_string(i), {}));
  int everyRow = 0;
  // Counts any LVM_SETITEMSTATE sent with index -1, which addresses every row at once.
  view->AddMessageHook(HookOrder::Before, [&](TMessage& message) {
    if (message.Msg == LVM_SETITEMSTATE && message.WParam == static_cast<WPARAM>(-1)) ++everyRow;
    return false;
  });
  // Row 3 is selected twice in a row; the second time must still leave exactly one selected row.
  for (TListItem* row : {rows[1], rows[3], rows[3], rows[0]}) {
    view->SetSelected(row);
    EXPECT_EQ(view->Selected(), row);
    EXPECT_TRUE(row->Selected());
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  }
  EXPECT_EQ(everyRow, 0);
  view->SetSelected(nullptr);
  EXPECT_EQ(view->Selected(), nullptr);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, AnUpdateBracketHoldsTheDrawingUntilTheOutermostEnds) {
  TListView* view = MakeView();
  AddRow("a", {"1"});
  form_->Show();
  PumpPending();
  RECT invalid{};
  // The window must have nothing left to paint before the bracket, so an update region found later
  // can only come from EndUpdate.
  ASSERT_FALSE(GetUpdateRect(view->Handle(), &invalid, FALSE)) << "painted before the bracket";
  int redraws = 0;
  view->AddMessageHook(HookOrder::Before, [&](TMessage& message) {
    if (message.Msg == LVM_REDRAWITEMS) ++redraws;
    return false;
  });

  view->Items().BeginUpdate();
  {
    // The guard nests a second bracket, making the count 2; leaving its scope brings the count
    // back to 1, so drawing stays off.
    const TListItems::UpdateGuard inner(view->Items());
    view->Items().Item(0)->SetCaption("changed");
    AddRow("b", {"2"});
    view->SetSelected(view->Items().Item(1));
  }
  EXPECT_TRUE(view->Items().Updating());
  EXPECT_FALSE(GetUpdateRect(view->Handle(), &invalid, FALSE)) << "nothing drawn while a bracket is open";
  // SetCaption inside the bracket reaches Update, which returns early, so no row redraw is sent.
  EXPECT_EQ(redraws, 0);
  view->Items().EndUpdate();
  EXPECT_FALSE(view->Items().Updating());
  EXPECT_TRUE(GetUpdateRect(view->Handle(), &invalid, FALSE)) << "drawn anew when the bracket ends";
  EXPECT_EQ(WindowRows(view->Handle(), 2),
            (std::vector<std::vector<std::u16string>>{{u"changed", u"1"}, {u"b", u"2"}}));
  EXPECT_EQ(view->Selected(), view->Items().Item(1));

  view->Items().Item(0)->SetCaption("again");
  // Outside a bracket, exactly one LVM_REDRAWITEMS is sent, for the changed row.
  EXPECT_EQ(redraws, 1) << "outside a bracket a change redraws its row";
}

TEST_F(ListViewTest, SortingByOnCompareReordersTheWindowAndTheItemsAlike) {
  TListView* view = MakeView();
  AddRow("b", {"2"});
  AddRow("c", {"3"});
  AddRow("a", {"1"});
  std::vector<intptr_t> dataSeen;
  // Descending by the first sub-item.
  view->OnCompare = [&](TPersistent* sender, TListItem* item1, TListItem* item2, intptr_t data, int& compare) {
    EXPECT_EQ(sender, view);
    dataSeen.push_back(data);
    // Comparing item2 against item1 reverses the order. Sub-items 3, 2, 1 put the captions in the
    // order c, b, a.
    compare = item2->SubItems().Strings(0).compare(item1->SubItems().Strings(0));
  };
  // A null comparison falls back to OnCompare, and 42 must reach every call as its data.
  view->CustomSort(nullptr, 42);
  EXPECT_EQ(WindowRows(view->Handle(), 1), (std::vector<std::vector<std::u16string>>{{u"c"}, {u"b"}, {u"a"}}));
  const char* order[] = {"c", "b", "a"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->Items().Item(i)->Caption(), order[i]);
  ASSERT_FALSE(dataSeen.empty());
  EXPECT_TRUE(std::all_of(dataSeen.begin(), dataSeen.end(), [](intptr_t d) { return d == 42; }));

  // A comparison of its own, with its own parameter, wins over OnCompare.
  view->CustomSort([](TListItem* a, TListItem* b, intptr_t ascending) {
    const int compared = a->Caption().compare(b->Caption());
    // With 1 as the parameter the comparison is unchanged, so the order is ascending and a comes
    // first.
    return ascending ? compared : -compared;
  }, 1);
  EXPECT_EQ(view->Items().Item(0)->Caption(), "a");
  EXPECT_EQ(CellText(view->Handle(), 0, 0), u"a");
}

TEST_F(ListViewTest, AlphaSortWithoutOnCompareOrdersCaptionsIgnoringCase) {
  TListView* view = MakeView();
  for (const char* caption : {"beta", "Gamma", "alpha"}) AddRow(caption, {});
  view->AlphaSort();
  // Gamma comes last because case is ignored; a plain byte order would put it first, since ASCII
  // capitals sort before lowercase letters.
  EXPECT_EQ(WindowRows(view->Handle(), 1),
            (std::vector<std::vector<std::u16string>>{{u"alpha"}, {u"beta"}, {u"Gamma"}}));
}

TEST_F(ListViewTest, AFailingComparisonComesOutOfTheSortAndLeavesEveryRow) {
  TListView* view = MakeView();
  for (const char* caption : {"3", "1", "x", "2"}) AddRow(caption, {});
  const TLVCompare byNumber = [](TListItem* a, TListItem* b, intptr_t) {
    // std::stoi throws std::invalid_argument for the caption x, so any comparison that touches
    // that row fails.
    return std::stoi(a->Caption()) - std::stoi(b->Caption());
  };
  EXPECT_THROW(view->CustomSort(byNumber, 0), std::invalid_argument);
  ASSERT_EQ(view->Items().Count(), 4);
  // Whatever order the sort left behind, each window row must show the caption of the item at the
  // same position, so the items and the window still agree.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(WideToAnsi(CellText(view->Handle(), i, 0)), view->Items().Item(i)->Caption()) << i;
}

TEST_F(ListViewTest, ClickingAColumnHeaderNamesTheColumn) {
  TListView* view = MakeView();
  AddRow("a", {});
  std::vector<int> clicked;
  view->OnColumnClick = [&](TPersistent* sender, TListColumn* column) {
    EXPECT_EQ(sender, view);
    clicked.push_back(column->Index());
  };
  form_->Show();
  PumpPending();
  HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT r{};
  ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
  // The click lands in the middle of header item 2, the third column.
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(header, WM_LBUTTONUP, 0, at);
  // The clicks are posted, not sent, so the test pumps messages until the handler has run.
  ASSERT_TRUE(PumpUntil([&] { return !clicked.empty(); }));
  EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(ListViewTest, CustomDrawingReplacesTheSystemsRowDrawing) {
  TListView* view = MakeView();
  TListItem* first = AddRow("first", {"1"});
  TListItem* second = AddRow("second", {"2"});
  std::vector<TListItem*> rows;
  view->OnCustomDrawItem = [&](TListView* sender, TListItem* item, TCustomDrawState, bool& defaultDraw) {
    EXPECT_EQ(sender, view);
    rows.push_back(item);
    sender->Canvas().Brush().SetColor(item == first ? clRed : clBlue);
    sender->Canvas().FillRect(item->DisplayRect());
    // Clearing defaultDraw keeps the system from drawing over the red or blue fill.
    defaultDraw = false;
  };
  form_->Show();
  // Waits until both rows have been offered to the handler, so both fills are on screen before the
  // pixels are read.
  ASSERT_TRUE(PumpUntil([&] {
    return std::count(rows.begin(), rows.end(), first) > 0 && std::count(rows.begin(), rows.end(), second) > 0;
  }));
  const TRect r1 = first->DisplayRect(), r2 = second->DisplayRect();
  // x = Left + 40 lies in the first column and Left + 200 in a later one, so the handler's fill
  // must cover the whole row.
  EXPECT_EQ(ClientPixel(*view, r1.Left + 40, (r1.Top + r1.Bottom) / 2), ColorToRGB(clRed));
  EXPECT_EQ(ClientPixel(*view, r2.Left + 200, (r2.Top + r2.Bottom) / 2), ColorToRGB(clBlue));
}

TEST_F(ListViewTest, CellsAreOfferedToOnCustomDrawSubItemWithTheirColumn) {
  TListView* view = MakeView();
  TListItem* row = AddRow("row", {"a", "b"});
  std::vector<int> cells;
  TCustomDrawState selectedState = 0;
  view->OnCustomDrawSubItem = [&](TListView*, TListItem* item, int subItem, TCustomDrawState state, bool&) {
    EXPECT_EQ(item, row);
    cells.push_back(subItem);
    // Only the state from the latest call is kept, and the row is selected before the form shows,
    // so it must carry cdsSelected.
    selectedState = state & cdsSelected;
  };
  row->SetSelected(true);
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return std::count(cells.begin(), cells.end(), 2) > 0; }));
  // Sub-item 0 is the caption's column and 1 and 2 are the sub-items, so every cell of the row is
  // offered.
  for (int column : {0, 1, 2}) EXPECT_GT(std::count(cells.begin(), cells.end(), column), 0) << column;
  EXPECT_EQ(selectedState, cdsSelected);
}

TEST_F(ListViewTest, TheSelectionAndFocusSurviveANewWindow) {
  TListView* view = MakeView();
  AddRow("a", {});
  TListItem* b = AddRow("b", {});
  AddRow("c", {});
  view->SetSelected(b);
  b->SetFocused(true);
  EXPECT_EQ(view->Selected(), b);
  EXPECT_TRUE(b->Selected());
  // The test treats this style change as one that makes the window anew; the selection and focus
  // of b must come through it.
  view->SetHideSelection(false);
  EXPECT_EQ(view->Selected(), b);
  EXPECT_EQ(view->ItemFocused(), b);
  // HideSelection set to false shows as LVS_SHOWSELALWAYS on the window.
  EXPECT_TRUE(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_SHOWSELALWAYS);
  view->SetSelected(nullptr);
  EXPECT_EQ(view->Selected(), nullptr);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, RowSelectAndGridLinesAreExtendedStyles) {
  TListView* view = MakeView();
  view->SetGridLines(true);
  const auto styles = SendMessageW(view->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  // Whole-row selection was turned on by MakeView, so only grid lines were added here.
  EXPECT_TRUE(styles & LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(styles & LVS_EX_GRIDLINES);
  view->SetRowSelect(false);
  EXPECT_FALSE(SendMessageW(view->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
  // MakeView made the view read-only, so in-place label editing must not be in the window's style.
  EXPECT_FALSE(GetWindowLongPtrW(view->Handle(), GWL_STYLE) & LVS_EDITLABELS) << "read-only";
}

TEST_F(ListViewTest, ColorAndFontColorAreTheWindowsColoursAndSurviveANewWindow) {
  TListView* view = MakeView();
  view->SetColor(RgbColor(10, 20, 30));
  view->Font().SetColor(RgbColor(200, 210, 220));
  const auto expectColours = [&](const char* when) {
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETBKCOLOR, 0, 0), RGB(10, 20, 30)) << when;
    // The text background follows Color as well, so text cells do not show a different colour from
    // the rest of the window.
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETTEXTBKCOLOR, 0, 0), RGB(10, 20, 30)) << when;
    EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETTEXTCOLOR, 0, 0), RGB(200, 210, 220)) << when;
  };
  expectColours("set on a live window");
  // Making the window anew must apply Color and Font.Color again.
  view->SetViewStyle(vsList);
  expectColours("after the window was made anew");
}

TEST_F(ListViewTest, AColumnShowsAHeaderImageOfTheSmallImages) {
  TListView* view = MakeView();
  auto* images = new TImageList(form_);
  view->SetSmallImages(images);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(view->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0)),
            images->Handle());
  auto headerImage = [&](int index) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_IMAGE;
    SendMessageW(view->Handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
    return (column.fmt & LVCFMT_IMAGE) ? column.iImage : -1;
  };
  // What the header itself will draw.
  HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
  auto drawnImage = [&](int index) {
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return (item.fmt & HDF_IMAGE) ? item.iImage : -1;
  };
  for (int c : {0, 1, 2}) EXPECT_EQ(drawnImage(c), -1) << "no column starts with an image";
  view->Columns().Items(1)->SetImageIndex(1);
  EXPECT_EQ(headerImage(1), 1);
  EXPECT_EQ(drawnImage(1), 1);
  EXPECT_EQ(headerImage(0), -1);
  EXPECT_EQ(drawnImage(0), -1);
  EXPECT_EQ(drawnImage(2), -1);
  view->Columns().Items(0)->SetImageIndex(0);
  // Column 0 is checked separately, through the header as well.
  EXPECT_EQ(drawnImage(0), 0) << "the first column too";
  view->Columns().Items(1)->SetImageIndex(-1);
  EXPECT_EQ(headerImage(1), -1);
  EXPECT_EQ(drawnImage(1), -1);

  // Freeing the image list must clear SmallImages and remove the small image list from the window.
  FreeComponent(images);
  EXPECT_EQ(view->SmallImages(), nullptr);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
}

TEST_F(ListViewTest, ColumnsAddedToALiveWindowTakeTheirWidths) {
  TListView* view = MakeView();
  ASSERT_NE(view->Handle(), nullptr);  // the window exists before the column comes
  // It becomes column 3, after the three from MakeView.
  TListColumn* added = view->Columns().Add();
  added->SetCaption("ID");
  added->SetWidth(7);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, 3, 0), 7);
  view->Columns().Items(0)->SetWidth(33);
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 33);
  added->SetCaption("Id");
  // A caption change must not reset the width to the default of 50.
  EXPECT_EQ(added->Width(), 7) << "other changes keep the width";
}

TEST_F(ListViewTest, AColumnNeverGrowsPastItsMaxWidth) {
  TListView* view = MakeView();
  TListColumn* capped = view->Columns().Items(1);
  // Setting a limit of 1 cuts the current width of 90 down to 1.
  capped->SetMaxWidth(1);
  EXPECT_EQ(capped->Width(), 1) << "cut when the limit is set";
  capped->SetWidth(40);
  EXPECT_EQ(capped->Width(), 1) << "and when a width is set";
  // A width set through the window itself is refused as well, and the column stays at 1.
  SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, 1, 60);
  EXPECT_EQ(capped->Width(), 1) << "the window itself is refused";
  SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, 1, 0);
  EXPECT_EQ(capped->Width(), 0) << "narrower is allowed";
  SendMessageW(view->Handle(), LVM_SETCOLUMNWIDTH, 2, 140);
  EXPECT_EQ(view->Columns().Items(2)->Width(), 140) << "the other columns are free";

  // The user drags the capped column's right edge (and the first column's,
  // which has no limit) to the right.
  capped->SetWidth(1);
  form_->Show();
  PumpPending();
  HWND header = reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0));
  auto dragRightEdge = [&](int column) {
    RECT r{};
    ASSERT_TRUE(SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&r)));
    const int y = (r.top + r.bottom) / 2;
    // The press lands just inside the right edge, where the header takes it as the start of a
    // resize rather than a click.
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right - 1, y));
    PostMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 20, y));
    PostMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right + 50, y));
    PostMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(r.right + 50, y));
    PumpPending();
  };
  dragRightEdge(0);
  // Column 0 started at 120 and has no limit, so it must have grown with the drag.
  EXPECT_GT(view->Columns().Items(0)->Width(), 120) << "the drag itself works";
  dragRightEdge(1);
  // The same drag must leave the capped column at 1 or narrower.
  EXPECT_LE(capped->Width(), 1);
}

}  // namespace
}  // namespace plat::test
