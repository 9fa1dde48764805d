// The About box: the program's name, its file version and its build time.
// Made once by the main window and kept; closing only hides it.
#pragma once

#include "skin/windows/xSkinProvider.h"
#include "console/AboutPicture_win.h"
#include "platform/win/Form.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xPanel.h"

namespace console {

// Make it with plat::NewForm<TAbout>(owner), which runs the creation step
// that fills in the texts; that step raises the version resource's errors
// (TVersionInfo) and the build stamp's conversion error. ShowModal shows it
// as often as wanted.
class TAbout : public plat::TForm {
 public:
  // Skins the whole window, title bar and borders included.
  skin::TxSkinProvider* xSkinProvider = nullptr;
  explicit TAbout(plat::TComponent* owner);
  const char* ClassName() const override { return "TAbout"; }

  skin::TxPanel* Panel1;
  AboutPicture* Image1;
  skin::TxLabel* Label1;  // "Quorvenda"
  skin::TxLabel* Label2;  // "Quorvenda v."
  skin::TxLabel* lbVersion;
  skin::TxPanel* Panel2;
  skin::TxLabel* lbBuild;
  skin::TxButton* btnClose;

 protected:
  // Sets the version and build texts, once, when the box is made.
  void DoCreate() override;
};

}  // namespace console
