// The top-up dialog: the amount, the currency it is in, and whether the
// top-up is on credit.
#pragma once

#include <string>

#include "skin/windows/xSkinProvider.h"
#include "console/AddMoneyResult.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"

namespace console {

class TClass_AddMoney : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TClass_AddMoney(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_AddMoney"; }

  // The answer from the controls and the modal result as they are now.
  TAddMoneyResult Result() const;

  skin::TxEdit* edSumm;
  skin::TxLabel* xLabel1;  // the currency string
  skin::TxCheckBox* cbArrears;
  skin::TxButton* btnOK;
  skin::TxButton* btnCansel;
};

// Shows the dialog modally over owner with the user's name in its caption.
TAddMoneyResult ShowAddMoneyDialog(plat::TComponent* owner, const std::string& userName);

}  // namespace console
