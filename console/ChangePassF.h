// The new-password dialog of the password change.
#pragma once

#include <cstdint>
#include <string>

#include "skin/windows/xSkinProvider.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xEdit.h"

namespace console {

struct TResultChangePassForm {
  std::string Pass;  // in the system code page
  int32_t ModalResult = 0;
};

class TClass_ChangePass : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TClass_ChangePass(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_ChangePass"; }

  TResultChangePassForm Result() const;

  skin::TxEdit* edPass;
  skin::TxButton* btnOK;
  skin::TxButton* btnCancel;
};

// Shows the dialog modally over owner with the user's name in its caption.
TResultChangePassForm ShowChangePassDialog(plat::TComponent* owner, const std::string& userName);

}  // namespace console
