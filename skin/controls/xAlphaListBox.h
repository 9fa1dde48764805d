// TxAlphaListBox: the skinned list box as the console's forms drive it, a
// thin class over the plain list box; the skin engine adds its skin data.
#pragma once

#include "platform/controls/ListBox.h"

namespace skin {

class TxAlphaListBox : public plat::TListBox {
 public:
  using plat::TListBox::TListBox;
  const char* ClassName() const override { return "TxAlphaListBox"; }

  // Clear (removing every item) comes from the plain list box.
  int GetItemCount();
};

}  // namespace skin
