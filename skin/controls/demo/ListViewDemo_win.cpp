// The demo's list views: a report in the journal's manner (grid lines, whole
// rows selected, one row chosen) whose second column shows the skin's sort
// mark, with a narrow list below it.
#include "skin/controls/demo/ListViewDemo.h"

#include <commctrl.h>

#include <utility>

#include "skin/controls/xListView.h"

namespace skin::demo {

namespace {

// Header item `index` sorted downwards, once the header exists.
void MarkSortedWhenShown(TxListView& view, int index) {
  view.AddMessageHook(plat::HookOrder::After, [&view, index](plat::TMessage& message) {
    if (message.Msg != WM_PAINT || !view.HeaderWindow()) return false;
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(view.HeaderWindow(), HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
      return false;
    if (item.fmt & HDF_SORTDOWN) return false;
    item.fmt |= HDF_SORTDOWN;
    SendMessageW(view.HeaderWindow(), HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return false;
  });
}

}  // namespace

void BuildListViewDemo(plat::TComponent* owner, plat::TWinControl* area) {
  auto* report = new TxListView(owner);
  report->SetParent(area);
  report->SetBounds(0, 0, 290, 130);
  report->SetViewStyle(plat::vsReport);
  report->SetReadOnly(true);
  report->SetRowSelect(true);
  report->SetGridLines(true);
  report->SetHideSelection(false);
  const std::pair<const char*, int> columns[] = {{"Date", 90}, {"Name", 80}, {"Event", 110}};
  for (const auto& [caption, width] : columns) {
    plat::TListColumn* column = report->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
  }
  const char* rows[][3] = {{"01.02.2024", "Petr", "Password changed"},
                           {"02.02.2024", "Vera", "Balance +30.00"},
                           {"03.02.2024", "Zoya", "Balance +50.00"}};
  for (const auto& row : rows) {
    plat::TListItem* item = report->Items().Add();
    item->SetCaption(row[0]);
    item->SubItems().Add(row[1]);
    item->SubItems().Add(row[2]);
  }
  report->SetSelected(report->Items().Item(1));
  MarkSortedWhenShown(*report, 1);

  auto* list = new TxListView(owner);
  list->SetParent(area);
  list->SetBounds(0, 138, 290, 62);
  list->SetViewStyle(plat::vsList);
  for (const char* name : {"vera", "zoya", "petr", "ivan", "olga", "gleb"}) list->Items().Add()->SetCaption(name);
}

}  // namespace skin::demo
