// The session restart dialog: stops the sessions of every user of the
// checked groups, and later starts them again with or without the balance
// each user had. While a stopped-sessions record exists it offers only the
// start.
#pragma once

#include <string>

#include "skin/windows/xSkinProvider.h"
#include "console/TIConnections.h"
#include "platform/win/Form.h"
#include "skin/controls/xBitBtn.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xCheckListBox.h"

namespace console {

class TClass_RestartSession : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  // The connection outlives the dialog; the dialog takes its group events
  // when created and gives them back when destroyed.
  TClass_RestartSession(plat::TComponent* owner, TTIConnections& connection);
  ~TClass_RestartSession() override;
  const char* ClassName() const override { return "TClass_RestartSession"; }

  skin::TxCheckListBox* clbGroup;
  skin::TxBitBtn* btnStart;
  skin::TxBitBtn* btnStop;
  skin::TxCheckBox* cbTransferRemain;
  // Whether some group of the list is checked.
  bool AnyGroupChecked = false;

 private:
  void FormCreate(plat::TPersistent* sender);
  void GroupsBegin(TTIConnections* sender);
  void GroupAdded(TTIConnections* sender, const std::string& name);
  void GroupsEnd(TTIConnections* sender);
  void clbGroupClickCheck(plat::TPersistent* sender);
  void btnStopClick(plat::TPersistent* sender);
  void btnStartClick(plat::TPersistent* sender);

  // Lists the groups again: the recorded ones (start state) or the server's.
  void LoadGroups();
  bool SomeGroupChecked();

  TTIConnections& connection_;
};

// Shows the dialog modally over owner and frees it.
void ShowRestartSessionDialog(plat::TComponent* owner, TTIConnections& connection);

}  // namespace console
