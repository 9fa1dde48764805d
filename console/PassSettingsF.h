// The settings password prompt shown before the settings dialog when a
// settings password is set.
#pragma once

#include "skin/windows/xSkinProvider.h"
#include "console/Settings.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xEdit.h"

namespace console {

class TClass_PassSett : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TClass_PassSett(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_PassSett"; }

  // The typed password in the system code page, with the modal result.
  TResultPassForm Result() const;

  skin::TxEdit* edPass;
  skin::TxButton* btnOK;
  skin::TxButton* btnCancel;
};

TResultPassForm ShowSettingsPasswordDialog();

}  // namespace console
