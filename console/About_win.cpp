// The About box.
#include "console/About.h"

#include "console/SettingsFormKit_win.h"
#include "console/VersionInfo.h"
#include "platform/win/WinApi.h"

namespace console {

using kit::Place;

TAbout::TAbout(plat::TComponent* owner) : plat::TForm(owner) {
  xSkinProvider = new skin::TxSkinProvider(this);
  SetCaption(u"About");
  SetKeyPreview(true);
  SetPosition(plat::poOwnerFormCenter);
  SetBorderStyle(plat::bsSingle);
  SetBorderIcons(plat::biSystemMenu);
  SetBounds(0, 0, 340, 150);

  Panel2 = Place<skin::TxPanel>(this, this, 0, 0, 0, 40);
  Panel2->SetAlign(plat::alBottom);
  lbBuild = Place<skin::TxLabel>(this, Panel2, 10, 13, 200, 15);
  btnClose = Place<skin::TxButton>(this, Panel2, 250, 8, 75, 25, u"Close");
  btnClose->OnClick = [this](plat::TPersistent*) { Close(); };

  Panel1 = Place<skin::TxPanel>(this, this, 0, 0, 0, 0);
  Panel1->SetAlign(plat::alClient);
  Image1 = Place<AboutPicture>(this, Panel1, 14, 14, 32, 32);
  Label1 = Place<skin::TxLabel>(this, Panel1, 60, 14, 100, 20, u"Quorvenda");
  Label1->Font().SetStyle(plat::fsBold);
  Label2 = Place<skin::TxLabel>(this, Panel1, 60, 38, 100, 15, u"Quorvenda v.");
  lbVersion = Place<skin::TxLabel>(this, Panel1, 130, 38, 100, 15);

  // Key preview: the form sees Escape before whichever control has the focus.
  OnKeyDown = [this](plat::TPersistent*, uint16_t& key, plat::TShiftState) {
    if (key != VK_ESCAPE) return;
    key = 0;
    Close();
  };
}

void TAbout::DoCreate() {
  // A component of the box for as long as it is needed, so an exception
  // from it frees it with the box.
  auto* versionInfo = new TVersionInfo(this);
  lbBuild->SetCaption(versionInfo->BuildText());
  lbVersion->SetCaption(versionInfo->FileVersionText());
  plat::FreeComponent(versionInfo);
  // The version follows its label, whatever width the font gave that.
  lbVersion->SetLeft(Label2->Left() + Label2->Width());
  plat::TForm::DoCreate();
}

}  // namespace console
