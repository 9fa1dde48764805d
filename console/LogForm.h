// The journal window: the operations journal as a read-only list that the
// operator searches by date, name or login and sorts by any column.
#pragma once

#include <string>
#include <vector>

#include "skin/windows/xSkinProvider.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "skin/controls/xComboBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xListView.h"
#include "skin/controls/xPanel.h"

namespace console {

// The last sort, kept for the rest of the run and shared by every opening of
// the window: each click on a column header turns the direction round.
struct TLogSortState {
  bool Descending = false;
  int SubItem = -1;  // the sorted column less one: -1 is the date
};
TLogSortState& LogSortState();

class TClass_Logs : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TClass_Logs(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_Logs"; }

  // The rows of the journal file named by the settings, in file order; none
  // when there is no file. The XML store's error passes on.
  void LoadJournal();
  // The first row, in list order, whose caption (column 0) or sub-item
  // column - 1 contains `text` (system code page) in any letter case; -1
  // when none.
  int FindFirstItem(const std::string& text, int column);
  // Column `column` shows the current direction's arrow, the others none.
  void SetSortImage(int column);

  skin::TxPanel* pnFind;
  skin::TxLabel* lbFiltr;
  skin::TxComboBox* cbFiltr;  // "дате", "имени", "логину"
  skin::TxEdit* edFind;
  skin::TxListView* LogView;
  plat::TImageList* ColumSort;  // 0 ascending, 1 descending

  static constexpr int kFiltrByDate = 0;
  static constexpr int kFiltrByName = 1;
  static constexpr int kFiltrByLogin = 2;
  static constexpr plat::TColor kRowColor = plat::RgbColor(242, 242, 245);

 private:
  void BuildSortImages();
  static std::string CellText(plat::TListItem* item, int column);
  // The cells of a row in column order, from the row's bounds.
  std::vector<plat::TRect> CellRects(const plat::TRect& row);
  static int TextLeft(const plat::TRect& cell, int column);
  // Room kept at a cell's right end: the last letter's ink may reach a
  // little past its measured width.
  static constexpr int kInkSlack = 2;
  static bool TextFits(plat::TCanvas& canvas, const std::string& text, const plat::TRect& cell, int column);
  void FormShow();
  void cbFiltrSelect();
  void edFindChange();
  void LogViewColumnClick(int column);
  void LogViewCustomDrawItem(plat::TListItem* item, plat::TCustomDrawState state, bool& defaultDraw);
  // A cell whose text is cut short shows it whole in the hint; the others
  // show none (false).
  bool LogViewHintShow(plat::THintInfo& info);
  void LogViewInsert();
};

// Opens the journal window modally over `owner` and frees it when closed.
void ShowLogWindow(plat::TComponent* owner);

}  // namespace console
