// TxCheckListBox: the skinned check list box as the console's group dialog
// drives it, a thin class over the plain check list box; the skin engine
// adds its skin data.
#pragma once

#include "platform/controls/CheckListBox.h"

namespace skin {

// Not derived from TxAlphaListBox: it offers the same Clear and
// GetItemCount, which is all the console asks of that side.
class TxCheckListBox : public plat::TCheckListBox {
 public:
  using plat::TCheckListBox::TCheckListBox;
  const char* ClassName() const override { return "TxCheckListBox"; }

  int GetItemCount();
  // True only for a checked item (a grayed one reads false); a negative
  // index reads false, an index past the end raises EListError.
  bool GetChecked(int index);
  // When the state differs, checks or unchecks the item and repaints its
  // check box; false leaves a grayed item as it is.
  void SetChecked(int index, bool checked);
};

}  // namespace skin
