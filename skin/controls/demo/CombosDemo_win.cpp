// Places, inside an area of 290 x 200 pixels: a drop-down list, an
// owner-drawn box, a read-only and a disabled box, and two file-name edits
// (one with a file name, one disabled).
#include "skin/controls/demo/CombosDemo.h"

#include <string>

#include "skin/controls/xComboBox.h"
#include "skin/controls/xTooledit.h"

namespace {

skin::TxComboBox* AddCombo(plat::TComponent* owner, plat::TWinControl* area, plat::TComboBoxStyle style, int left,
                           int top) {
  auto* combo = new skin::TxComboBox(owner);
  combo->SetStyle(style);
  combo->SetParent(area);
  combo->SetBounds(left, top, 130, 22);
  for (const char* item : {"by name", "by login", "by date"}) combo->Items().Add(item);
  combo->SetItemIndex(0);
  return combo;
}

}  // namespace

namespace skin::demo {

void BuildCombosDemo(plat::TComponent* owner, plat::TWinControl* area) {
  AddCombo(owner, area, plat::csDropDownList, 10, 10);
  skin::TxComboBox* drawn = AddCombo(owner, area, plat::csOwnerDrawFixed, 150, 10);
  drawn->SetItemIndex(1);
  drawn->OnDrawItem = [drawn](plat::TWinControl*, int index, const plat::TRect& rect, plat::TOwnerDrawState) {
    plat::TCanvas& canvas = drawn->Canvas();
    canvas.FillRect(rect);
    if (index >= 0) canvas.TextOut(rect.Left + 4, rect.Top + 2, "> " + drawn->Items().Strings(index));
  };
  AddCombo(owner, area, plat::csDropDownList, 10, 45)->SetReadOnly(true);
  AddCombo(owner, area, plat::csDropDownList, 150, 45)->SetEnabled(false);

  auto* file = new skin::TxFilenameEdit(owner);
  file->SetParent(area);
  file->SetBounds(10, 90, 270, 22);
  file->SetFileName(u"C:\\Quorvenda\\Arrears.dba");
  auto* off = new skin::TxFilenameEdit(owner);
  off->SetParent(area);
  off->SetBounds(10, 125, 270, 22);
  off->SetFileName(u"C:\\Quorvenda\\Operations.dbl");
  off->SetEnabled(false);
}

}  // namespace skin::demo
