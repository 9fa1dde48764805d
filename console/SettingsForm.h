// The connection dialog shown at start-up: the server's name and the API
// password, with the choice to keep the password and to mask passwords.
#pragma once

#include "skin/windows/xSkinProvider.h"
#include "console/SettingsStore.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xEdit.h"

namespace console {

class TSettings : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  // Reads the current settings into the controls.
  explicit TSettings(plat::TComponent* owner);
  const char* ClassName() const override { return "TSettings"; }

  // What the controls hold now, with the form's modal result.
  ConnectionChoice Choice() const;
  bool PassEdited() const { return passEdited_; }

  skin::TxEdit* edServerName;
  skin::TxEdit* edPass;
  skin::TxCheckBox* cbSavePass;
  skin::TxCheckBox* cbHidePass;
  skin::TxButton* btnOK;
  skin::TxButton* btnCancel;

 private:
  bool passEdited_ = false;
};

// Shows the connection dialog; on OK saves its choice (INI, registry and
// settings). Registry failures raise after the dialog has closed.
int ShowConnectionDialog();

}  // namespace console
