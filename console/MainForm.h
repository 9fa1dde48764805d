// TRoroDuroDeviDerudaForm: the console's main window. It builds the user
// list, the tool strip, the status bar and the menus, connects to the server
// at creation, loads the users half a second after it is first shown, and
// turns every server failure into the question whether to quit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/About.h"
#include "console/TIConnections.h"
#include "console/UserList_win.h"
#include "console/UserOperations.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Form.h"
#include "platform/win/Menus.h"
#include "platform/win/Timer.h"
#include "skin/controls/xComboBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xGauge.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xPanel.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xStatusBar.h"
#include "skin/controls/zCoolBar.h"
#include "skin/controls/zAlphaHints.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/xSkinProvider.h"
#include "storage/St/StAppXmlStorage.h"
#include "storage/St/StFormStorage.h"
#include "tree/StringTree.h"

namespace console {

class TRoroDuroDeviDerudaForm : public plat::TForm {
 public:
  explicit TRoroDuroDeviDerudaForm(plat::TComponent* owner);
  ~TRoroDuroDeviDerudaForm() override;
  const char* ClassName() const override { return "TRoroDuroDeviDerudaForm"; }

  // ---- Components ----
  skin::TxSkinManager* xSkinManager = nullptr;
  skin::TxSkinProvider* xSkinProvider = nullptr;
  // Every hint of the program, in the "LngHint" template.
  skin::TxAlphaHints* xAlphaHints = nullptr;
  lazytree::TLazyStringTree* LTR;
  skin::TxCoolBar* xCoolBar;
  skin::TxPanel* xPanel1;
  skin::TxSpeedButton* sbtnShowOnlyOnline;
  skin::TxLabel* xLabel1;  // "Фильтр по:"
  skin::TxComboBox* cbPFind;
  skin::TxEdit* eFind;
  skin::TxStatusBar* StatusBar_ns;
  skin::TxGauge* xGauge;
  plat::TImageList* ImageList;
  plat::TImageList* ilCombo;
  plat::TImageList* ilUsersActive;
  plat::TTimer* PauseAtUpd;
  plat::TTimer* PausAftUpd;
  // Placement, the two view choices and the column layout in "Position.xml".
  storage::TStAppXMLFileStorage* AppXMLFileStorage;
  storage::TStFormStorage* FormStorage;

  plat::TMainMenu* MainMenu;
  plat::TMenuItem* Data1;
  plat::TMenuItem* mUpdate;
  plat::TMenuItem* mSettings;
  plat::TMenuItem* mArrears;
  plat::TMenuItem* mOperations;
  plat::TMenuItem* mExit;
  plat::TMenuItem* View1;
  plat::TMenuItem* mShowHidePass;
  plat::TMenuItem* mRulezzz;
  plat::TMenuItem* mRestartSession;
  plat::TMenuItem* N1;
  plat::TMenuItem* mAbout;

  plat::TPopupMenu* PopupMenu;
  plat::TMenuItem* CopyToClipboard;
  plat::TMenuItem* mCopyAllClpBrd;
  plat::TMenuItem* N7;
  plat::TMenuItem* mAddMoney;
  plat::TMenuItem* mChangePass;
  plat::TMenuItem* mResetPass;

  plat::TPopupMenu* LTRHederPopupMenu;
  plat::TMenuItem* pmGroup;
  plat::TMenuItem* pmName;
  plat::TMenuItem* pmLogin;
  plat::TMenuItem* pmPaasword;
  plat::TMenuItem* pmBalance;
  plat::TMenuItem* pmIP;

  // ---- State ----
  TAbout* AboutBox = nullptr;  // made on first use, kept for the run
  std::string StatusText;  // the second status panel, system code page
  int32_t UserCount = 0;
  // Null before the creation handler made it and after the window is gone.
  TTIConnections* Connection() const { return connection_.get(); }
  TUserList& UserList() { return *userList_; }

  // ---- Handlers ----
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void UpdateMenuPermissions();
  void ApplyPopupSettings();
  void RefreshStatusBar();
  // What panel 0 or 1 of the status bar shows.
  std::string StatusPanelText(int panel) const;
  void ConnectionError(uint8_t code, const std::string& msg);
  void UsersBeginUpdate();
  void UserDataReceived(const TParamData& data);
  void UsersEndUpdate();
  void mUpdateClick();
  void mSettingsClick();
  void mExitClick();
  void mShowHidePassClick();
  void CopyToClipboardClick();
  void mCopyAllClpBrdClick();
  void mAddMoneyClick();
  void mChangePassClick();
  void mResetPassClick();
  void eFindChange();
  void eFindKeyDown(uint16_t key);
  void sbtnShowOnlyOnlineClick();
  void mArrearsClick();
  void mOperationsClick();
  void mRestartSessionClick();
  void mAboutClick();
  void FormStorageRestorePlacement();
  void FormStorageSavePlacement();

 protected:
  // The connection the creation handler makes.
  virtual std::unique_ptr<TTIConnections> NewConnection();
  // The folder the settings file lives in, with its separator.
  virtual std::string ProgramFolder() const;

 private:
  // The skin manager with the console's stored settings; made while the
  // window is being built, so the skin loads then and is announced when
  // the window has loaded.
  void BuildSkinManager();
  void BuildSkinProvider();
  void BuildHints();
  void BuildToolStrip();
  void BuildStatusBar();
  void BuildMenus();
  void BuildImages();
  void BuildFormStorage();
  void DrawStatusPanel(plat::TStatusPanel* panel, const plat::TRect& rect);
  void DrawFilterItem(int index, const plat::TRect& rect, plat::TOwnerDrawState state);
  plat::TMenuItem* AddItem(plat::TMenuItem* parent, const char16_t* caption, plat::TShortCut shortCut,
                           void (TRoroDuroDeviDerudaForm::*handler)());
  TUserOperations Operations();

  std::unique_ptr<TUserList> userList_;
  std::unique_ptr<TTIConnections> connection_;
};

}  // namespace console
