// The journal window: its controls, loading the journal, the search, the
// sort by column and the drawing of its rows.
#include "console/LogForm.h"

#include <array>

#include "console/JournalRows.h"
#include "console/Settings.h"
#include "console/SettingsFormKit_win.h"
#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Bitmap.h"

namespace console {

using kit::Place;

namespace {

struct TColumnDef {
  const char8_t* caption;
  int width;
};

// The order fixes the column numbers that kFiltrColumns, CellText and the sort use: column n shows
// sub-item n - 1.
constexpr std::array<TColumnDef, 7> kColumns = {{
    {u8"Дата", 120},
    {u8"Админ ID", 100},
    {u8"Группа", 110},
    {u8"Имя", 90},
    {u8"Логин", 90},
    {u8"Событие", 195},
    {u8"ID", 1},  // the entry's element name, kept out of sight
}};

// The list column each search choice looks in.
constexpr std::array<int, 3> kFiltrColumns = {0, 3, 4};

std::string SubItemText(plat::TListItem* item, int subItem) {
  plat::TStrings& texts = item->SubItems();
  // A row with fewer sub-items, or an index of -1, gives an empty text instead of reading past the
  // list.
  return subItem >= 0 && subItem < texts.Count() ? texts.Strings(subItem) : std::string();
}

// A 16 x 16 arrow on the mask colour: pointing up for ascending, down for
// descending.
void DrawArrow(plat::TBitmap& bitmap, bool down) {
  constexpr plat::TColor kArrow = plat::RgbColor(64, 64, 72);
  bitmap.SetPixelFormat(plat::pf24bit);
  bitmap.SetSize(16, 16);
  plat::TCanvas& canvas = bitmap.Canvas();
  // Fuchsia is the mask colour passed to AddMasked, so the background turns transparent in the
  // header.
  canvas.Brush().SetColor(plat::clFuchsia);
  canvas.FillRect({0, 0, 16, 16});
  canvas.Brush().SetColor(kArrow);
  canvas.Pen().SetColor(kArrow);
  // A base of 9 pixels keeps the point on one pixel column.
  const std::array<plat::TPoint, 3> up = {{{3, 10}, {11, 10}, {7, 6}}};
  const std::array<plat::TPoint, 3> dn = {{{3, 6}, {11, 6}, {7, 10}}};
  canvas.Polygon(down ? dn : up);
}

}  // namespace

TLogSortState& LogSortState() {
  // Made on first use and kept until the process ends, so every window opened in the run shares
  // it.
  static TLogSortState state;
  return state;
}

TClass_Logs::TClass_Logs(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"Лог операций");
  SetPosition(plat::poOwnerFormCenter);
  SetBounds(0, 0, 760, 480);

  // Place creates each control with this form as owner and the given parent and bounds.
  pnFind = Place<skin::TxPanel>(this, this, 0, 0, 760, 36);
  pnFind->SetAlign(plat::alTop);
  pnFind->SetBevelOuter(plat::bvNone);
  lbFiltr = Place<skin::TxLabel>(this, pnFind, 8, 11, 70, 15, u"Искать по");
  cbFiltr = Place<skin::TxComboBox>(this, pnFind, 80, 7, 100, 21);
  cbFiltr->SetStyle(plat::csDropDownList);
  for (const char8_t* item : {u8"дате", u8"имени", u8"логину"}) cbFiltr->Items().Add(plat::Ansi(item));
  // The search starts on names.
  cbFiltr->SetItemIndex(kFiltrByName);
  lbFiltr->SetFocusControl(cbFiltr);
  edFind = Place<skin::TxEdit>(this, pnFind, 188, 7, 220, 21);

  // The images exist before the list is given them as its small images, which the header draws the
  // sort arrows from.
  ColumSort = new plat::TImageList(this);
  BuildSortImages();

  LogView = Place<skin::TxListView>(this, this, 0, 36, 760, 400);
  LogView->SetAlign(plat::alClient);
  LogView->SetViewStyle(plat::vsReport);
  LogView->SetReadOnly(true);
  LogView->SetRowSelect(true);
  LogView->SetGridLines(true);
  LogView->SetSmallImages(ColumSort);
  for (const TColumnDef& def : kColumns) {
    plat::TListColumn* column = LogView->Columns().Add();
    column->SetCaption(plat::Ansi(def.caption));
    column->SetWidth(def.width);
  }
  // The ID column stays one pixel wide, however it is resized.
  LogView->Columns().Items(6)->SetMaxWidth(1);

  // The journal is read on each showing, not at construction, so a read error passes out of Show
  // or ShowModal.
  OnShow = [this](plat::TPersistent*) { FormShow(); };
  cbFiltr->OnSelect = [this](plat::TPersistent*) { cbFiltrSelect(); };
  edFind->OnChange = [this](plat::TPersistent*) { edFindChange(); };
  LogView->OnInsert = [this](plat::TPersistent*, plat::TListItem*) { LogViewInsert(); };
  LogView->OnColumnClick = [this](plat::TPersistent*, plat::TListColumn* column) {
    LogViewColumnClick(column->Index());
  };
  LogView->OnCustomDrawItem = [this](plat::TListView*, plat::TListItem* item, plat::TCustomDrawState state,
                                     bool& defaultDraw) { LogViewCustomDrawItem(item, state, defaultDraw); };
  LogView->SetShowHint(true);
  LogView->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& message) {
    if (message.Msg != plat::CM_HINTSHOW) return false;
    // Result 0 lets the hint show, 1 suppresses it; returning true keeps the message from the
    // list's own handling.
    message.Result = LogViewHintShow(*reinterpret_cast<plat::THintInfo*>(message.LParam)) ? 0 : 1;
    return true;
  });
}

void TClass_Logs::BuildSortImages() {
  // Ascending is added first, so the image indexes are 0 ascending and 1 descending, as
  // SetSortImage assumes.
  for (const bool down : {false, true}) {
    plat::TBitmap arrow;
    DrawArrow(arrow, down);
    ColumSort->AddMasked(arrow, plat::clFuchsia);
  }
}

void TClass_Logs::LoadJournal() {
  // The file is read before the list is touched, so a failing read leaves the list as it was.
  const std::vector<TJournalRow> rows = ReadJournal(Settings().OpLog);
  plat::TListItems& items = LogView->Items();
  {
    // Drawn once, when every row is in.
    const plat::TListItems::UpdateGuard update(items);
    items.Clear();
    for (const TJournalRow& row : rows) {
      plat::TListItem* item = items.Add();
      item->SetCaption(row.DateTime);
      for (const std::string& text : row.SubItems) item->SubItems().Add(text);
    }
  }
  // This runs only after the guard has ended, since LogViewInsert returns at once while the list
  // is updating; it is skipped with no rows, since it selects the row at Count() - 1.
  if (items.Count() > 0) LogViewInsert();
}

int TClass_Logs::FindFirstItem(const std::string& text, int column) {
  plat::TListItems& items = LogView->Items();
  // Rows are scanned in display order, so after a sort the first match is the first one shown.
  for (int i = 0; i < items.Count(); ++i) {
    plat::TListItem* item = items.Item(i);
    const std::string cell = CellText(item, column);
    if (JournalCellContains(cell, text)) return i;
  }
  return -1;
}

void TClass_Logs::SetSortImage(int column) {
  // Reads the direction the click has just set, so it must run after the toggle.
  const int image = LogSortState().Descending ? 1 : 0;
  plat::TListColumns& columns = LogView->Columns();
  for (int i = 0; i < columns.Count(); ++i) columns.Items(i)->SetImageIndex(i == column ? image : -1);
}

void TClass_Logs::FormShow() {
  LoadJournal();
  // The search takes the focus that LogViewInsert gave the list while loading.
  edFind->SetFocus();
  if (plat::TListItem* selected = LogView->Selected()) selected->MakeVisible(true);
}

void TClass_Logs::cbFiltrSelect() { edFind->SetFocus(); }

void TClass_Logs::edFindChange() {
  const std::u16string text = edFind->Text();
  // An empty search deselects without scanning the rows.
  if (text.empty()) {
    LogView->SetSelected(nullptr);
    return;
  }
  const int choice = cbFiltr->ItemIndex();
  // A choice out of range, such as -1, falls back to the date column.
  const int column = choice >= 0 && choice < static_cast<int>(kFiltrColumns.size()) ? kFiltrColumns[choice] : 0;
  const int found = FindFirstItem(kit::Narrow(text), column);
  LogView->SetSelected(found >= 0 ? LogView->Items().Item(found) : nullptr);
  if (plat::TListItem* selected = LogView->Selected()) selected->MakeVisible(true);
}

void TClass_Logs::LogViewColumnClick(int column) {
  TLogSortState& state = LogSortState();
  // One toggle serves every column: a click on a new column keeps turning the shared direction
  // instead of starting again ascending.
  state.SubItem = column - 1;
  state.Descending = !state.Descending;
  SetSortImage(column);
  if (column == 0) {
    LogView->CustomSort(
        [](plat::TListItem* a, plat::TListItem* b, intptr_t descending) {
          // The direction reaches the date comparer through the sort's third argument.
          return CompareJournalDates(a->Caption(), b->Caption(), descending != 0);
        },
        state.Descending ? 1 : 0);
  } else {
    LogView->CustomSort(
        [](plat::TListItem* a, plat::TListItem* b, intptr_t) {
          // The text comparer reads the sub-item and direction from the shared state at each
          // comparison, so both are set before CustomSort runs.
          const TLogSortState& now = LogSortState();
          return CompareJournalTexts(SubItemText(a, now.SubItem), SubItemText(b, now.SubItem), now.Descending);
        },
        0);
  }
}

std::string TClass_Logs::CellText(plat::TListItem* item, int column) {
  // Column 0 is the caption; column 3 reads sub-item 2.
  return column == 0 ? item->Caption() : SubItemText(item, column - 1);
}

std::vector<plat::TRect> TClass_Logs::CellRects(const plat::TRect& row) {
  // Cells are measured from the row's left edge, which moves with the
  // horizontal scroll.
  std::vector<plat::TRect> cells;
  plat::TListColumns& columns = LogView->Columns();
  int left = row.Left;
  for (int c = 0; c < columns.Count(); ++c) {
    // The widths are read each time, so a resized column moves every cell after it.
    const int width = columns.Items(c)->Width();
    cells.push_back({left, row.Top, left + width, row.Bottom});
    left += width;
  }
  return cells;
}

int TClass_Logs::TextLeft(const plat::TRect& cell, int column) {
  constexpr int kCaptionOffset = 3;
  constexpr int kCellOffset = 6;
  // A caption starts 3 pixels into its cell and every other text 6 pixels in; the tests' pixel
  // probes assume these offsets.
  return cell.Left + (column == 0 ? kCaptionOffset : kCellOffset);
}

bool TClass_Logs::TextFits(plat::TCanvas& canvas, const std::string& text, const plat::TRect& cell, int column) {
  // In the 90-pixel name column a text fits when 6 + its width + 2 <= 90, that is, when it is at
  // most 82 pixels wide.
  return TextLeft(cell, column) + canvas.TextWidth(text) + kInkSlack <= cell.Right;
}

void TClass_Logs::LogViewCustomDrawItem(plat::TListItem* item, plat::TCustomDrawState state, bool& defaultDraw) {
  plat::TCanvas& canvas = LogView->Canvas();
  const bool selected = (state & plat::cdsSelected) != 0;
  // The whole row is filled, so a selected row shows the highlight across every column.
  canvas.Brush().SetColor(selected ? plat::clHighlight : kRowColor);
  if (selected) canvas.Font().SetColor(plat::clWhite);
  const plat::TRect row = item->DisplayRect(plat::drBounds);
  canvas.FillRect(row);
  // "Wy" measures a full height, from tall letters to descenders, to centre the text in the row.
  const int textTop = row.Top + (row.Bottom - row.Top - canvas.TextHeight(std::string_view("Wy"))) / 2;

  // Each text is clipped to its own cell; one cut short ends in an ellipsis
  // and shows whole in the hint.
  const std::vector<plat::TRect> cells = CellRects(row);
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    const plat::TRect& cell = cells[c];
    const std::string text = CellText(item, c);
    if (TextFits(canvas, text, cell, c)) {
      canvas.TextRect(cell, TextLeft(cell, c), textTop, text);
    } else {
      plat::TRect box{TextLeft(cell, c), textTop, cell.Right - kInkSlack, cell.Bottom};
      // DT_NOPREFIX keeps an ampersand in a journal text from being drawn as an accelerator mark.
      canvas.TextRect(box, text, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  // The list draws nothing over the rows painted here.
  defaultDraw = false;
}

bool TClass_Logs::LogViewHintShow(plat::THintInfo& info) {
  plat::TListItem* item = LogView->GetItemAt(info.CursorPos.X, info.CursorPos.Y);
  // No hint is given off the rows, for instance below the last one.
  if (!item) return false;
  const std::vector<plat::TRect> cells = CellRects(item->DisplayRect(plat::drBounds));
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (!cells[c].Contains(info.CursorPos)) continue;
    const std::string text = CellText(item, c);
    // Measured on a scratch bitmap set to the list's font, since no paint is in progress when the
    // hint is asked for.
    plat::TBitmap measure;
    measure.Canvas().SetFont(LogView->Font());
    if (TextFits(measure.Canvas(), text, cells[c], c)) return false;
    info.HintStr = plat::AnsiToWide(text);
    // Moving out of this cell makes the list ask again, so each cell gives its own hint.
    info.CursorRect = cells[c];  // another cell asks again
    return true;
  }
  return false;
}

void TClass_Logs::LogViewInsert() {
  // Each row of a batch would focus the list and take the selection from the
  // row before it, system calls that grow with the journal: the batch does
  // it once, for its last row, when it is complete.
  if (LogView->Items().Updating()) return;
  LogView->SetFocus();
  plat::TListItems& items = LogView->Items();
  // Precondition: at least one row, which LoadJournal checks before it calls this.
  LogView->SetSelected(items.Item(items.Count() - 1));
}

void ShowLogWindow(plat::TComponent* owner) {
  // The pointer frees the form when ShowModal returns, and also when it throws.
  plat::ComponentPtr<TClass_Logs> form(plat::NewForm<TClass_Logs>(owner));
  form->ShowModal();
}

}  // namespace console
