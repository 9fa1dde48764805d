// TxCheckListBox: the check and count operations the console calls.
#include "skin/controls/xCheckListBox.h"

namespace skin {

int TxCheckListBox::GetItemCount() { return Items().Count(); }

bool TxCheckListBox::GetChecked(int index) { return Checked(index); }

void TxCheckListBox::SetChecked(int index, bool checked) { TCheckListBox::SetChecked(index, checked); }

}  // namespace skin
