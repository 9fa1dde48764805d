// The write-off dialog: the amount to take off a debt wallet.
#pragma once

#include <string>

#include "skin/windows/xSkinProvider.h"
#include "console/ArrearsWallets.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"

namespace console {

class TClass_DiscardMoney : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TClass_DiscardMoney(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_DiscardMoney"; }

  // The answer from the amount and the modal result as they are now.
  TDiscardMoneyResult Result() const;

  skin::TxEdit* edSummDrd;
  skin::TxLabel* lSummDrd;
  skin::TxButton* btnOK;
  skin::TxButton* btnCancel;
};

// Shows the dialog modally over owner with the user's name in its caption;
// an amount that is not a decimal number gives Cancel.
TDiscardMoneyResult ShowDiscardDialog(plat::TComponent* owner, const std::string& userName);

}  // namespace console
