// TxAlphaListBox: the item count as the console reads it.
#include "skin/controls/xAlphaListBox.h"

namespace skin {

int TxAlphaListBox::GetItemCount() { return Items().Count(); }

}  // namespace skin
