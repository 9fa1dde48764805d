// The About box under Wine and Xvfb: its texts from this test program's
// version resource and build stamp, closing by Escape and by its button, and
// staying alive, hidden, between showings.
#include "console/About.h"

#include <gtest/gtest.h>

#include <string>

#include "console/DialogDriver_win.h"
#include "console/VersionInfo.h"
#include "platform/win/TestSupport_win.h"

namespace console {
namespace {

using namespace console::test;

class AboutTest : public plat::test::WinTest {
 protected:
  // The main window the box belongs to, shown; the active form goes back to
  // it whenever the box closes.
  plat::TForm* ShownOwner() {
    plat::TForm* owner = MakeForm();
    owner->SetBounds(100, 80, 640, 480);
    owner->Show();
    return owner;
  }
};

TEST_F(AboutTest, CreationFillsInTheVersionAndTheBuildStamp) {
  TAbout* about = MakeForm<TAbout>();
  EXPECT_EQ(about->Caption(), u"About");
  EXPECT_EQ(about->Label1->Caption(), u"Quorvenda");
  EXPECT_EQ(about->Label2->Caption(), u"Quorvenda v.");
  EXPECT_EQ(about->lbVersion->Caption(), u"7.8.9.10");
  // The resource directory's stamp the build wrote, not the file's time.
  EXPECT_EQ(about->lbBuild->Caption(), u"Build: Sat Apr 05 06:07:08 2003");
  EXPECT_EQ(about->btnClose->Caption(), u"Close");
  EXPECT_GE(about->lbVersion->Left(), about->Label2->Left() + about->Label2->Width());
  EXPECT_TRUE(about->KeyPreview());
  EXPECT_EQ(about->Position(), plat::poOwnerFormCenter);
  EXPECT_EQ(about->BorderStyle(), plat::bsSingle);
  EXPECT_EQ(about->BorderIcons(), plat::biSystemMenu);
  EXPECT_EQ(about->Image1->Width(), 32);
  EXPECT_EQ(about->Image1->Height(), 32);
  // The version reader was the box's only while the texts were made.
  for (int i = 0; i < about->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TVersionInfo*>(about->Components(i)), nullptr) << "still owned at " << i;
}

enum class CloseBy { kEscape, kButton };

TEST_F(AboutTest, EscapeAndCloseHideTheBoxCentredOnItsOwner) {
  plat::TForm* owner = ShownOwner();
  TAbout* about = plat::NewForm<TAbout>(owner);
  bool destroyed = false;
  about->OnDestroy = [&](plat::TPersistent*) { destroyed = true; };
  for (const CloseBy by : {CloseBy::kEscape, CloseBy::kButton, CloseBy::kEscape}) {
    SCOPED_TRACE(by == CloseBy::kEscape ? "Escape" : "Close");
    int shown = 0;
    FormDriver driver([&](plat::TCustomForm* form) {
      if (form != about) return;
      ++shown;
      EXPECT_EQ(about->Left(), owner->Left() + (owner->Width() - about->Width()) / 2);
      EXPECT_EQ(about->Top(), owner->Top() + (owner->Height() - about->Height()) / 2);
      // Escape reaches the focused button; the form sees it first.
      if (by == CloseBy::kEscape)
        PostKey(*about->btnClose, VK_ESCAPE);
      else
        ClickWithMouse(*about->btnClose);
    });
    EXPECT_EQ(about->ShowModal(), plat::mrCancel);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(about->Visible());
    EXPECT_FALSE(destroyed);
    ASSERT_TRUE(plat::Screen().IsForm(about));
    EXPECT_TRUE(IsWindow(about->Handle()));
  }
}

TEST_F(AboutTest, ShowingAgainKeepsTheTextsMadeAtCreation) {
  TAbout* about = plat::NewForm<TAbout>(ShownOwner());
  int shown = 0;
  FormDriver driver([&](plat::TCustomForm* form) {
    if (form != about) return;
    ++shown;
    PostKey(*about->btnClose, VK_ESCAPE);
  });
  about->ShowModal();
  // Texts changed between showings stay: showing does not make them again.
  about->lbBuild->SetCaption(u"kept");
  about->lbVersion->SetCaption(u"kept too");
  const int components = about->ComponentCount();
  about->ShowModal();
  EXPECT_EQ(about->lbBuild->Caption(), u"kept");
  EXPECT_EQ(about->lbVersion->Caption(), u"kept too");
  EXPECT_EQ(about->ComponentCount(), components);
  EXPECT_EQ(shown, 2);
}

TEST_F(AboutTest, ThePicturePaintsTheEmblem) {
  TAbout* about = MakeForm<TAbout>();
  about->Show();
  plat::test::PumpPending();
  const int left = about->Image1->Left(), top = about->Image1->Top();
  EXPECT_EQ(plat::test::ClientPixel(*about->Panel1, left + 16, top + 15), AboutPicture::kBackground);
  EXPECT_EQ(plat::test::ClientPixel(*about->Panel1, left + 8, top + 15), AboutPicture::kMark);
  about->Close();
}

}  // namespace
}  // namespace console
