// The full settings dialog: files, the API connection, the settings
// password, the operator's permissions, the journal, the pop-up and the
// currency.
#pragma once

#include "skin/windows/xSkinProvider.h"
#include "console/SettingsStore.h"
#include "platform/controls/GroupBox.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xGroupBox.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xPageControl.h"
#include "skin/controls/xTooledit.h"

namespace console {

class TClass_Settings : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  // Reads the current settings into the controls; a stored file name the
  // file-name edit rejects raises "Invalid file name".
  explicit TClass_Settings(plat::TComponent* owner);
  const char* ClassName() const override { return "TClass_Settings"; }

  // What the controls hold now, with the form's modal result.
  SettingsChoice Choice() const;
  bool PassEdited() const { return passEdited_; }

  skin::TxPageControl* pages;
  skin::TxTabSheet* btsettings;
  skin::TxTabSheet* tbPermission;
  skin::TxTabSheet* tAdditional;

  skin::TxLabel* xLabel1;
  skin::TxFilenameEdit* fDataDBArrears;
  skin::TxFilenameEdit* fOpLog;
  skin::TxEdit* edServerName;
  skin::TxEdit* edPass;
  skin::TxCheckBox* cbNotAuth;
  skin::TxEdit* edPassSettings;

  skin::TxCheckBox* cbAddMoney;
  skin::TxCheckBox* cbShowPass;
  skin::TxCheckBox* cbChangePass;
  skin::TxCheckBox* cbRestartSession;
  skin::TxCheckBox* cbColumnSettings;

  skin::TxCheckBox* AddToJournal;
  skin::TxGroupBox* gbPopup;
  skin::TxCheckBox* cbPopup;
  skin::TxMemo* memPopupMess;
  skin::TxEdit* edCountChars;
  skin::TxEdit* edCURRf;

  skin::TxButton* btnOK;
  skin::TxButton* btnCancel;

 private:
  void BuildSettingsTab();
  void BuildPermissionTab();
  void BuildAdditionalTab();
  void Fill();
  // Every control inside the pop-up group follows cbPopup.
  void UpdatePopupGroup();
  void UpdateCharCount();

  bool passEdited_ = false;
};

// Shows the settings dialog; on OK saves its choice (INI, registry and
// settings) and returns OK only when saving got through: a registry failure
// raises after the dialog has closed instead of reporting success.
int ShowSettingsDialog();

// The settings menu item: the password prompt when a settings password is
// set (a wrong password or Cancel ends silently), then the settings dialog.
// True when the dialog was confirmed and its values saved; the caller then
// applies the pop-up settings, updates the menu and repaints.
bool OpenSettingsBehindPassword();

}  // namespace console
