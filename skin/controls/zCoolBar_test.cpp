// The skinned cool bar with the program's own skin: its cached background,
// the band headers with their grips, its background answers and the plain
// bar without a skin.
#include "skin/controls/zCoolBar.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xPanel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSkinData.h"
#include "skin/engine/xVclUtils.h"

namespace skin::test {
namespace {

using plat::Rect;

// Each test builds its bar through MakeBar on the fixture's form and checks it against the
// program's own skin.
class TxCoolBarTest : public OwnSkinTest {
 protected:
  // A bar at the top of the form with one band holding a panel.
  void MakeBar(bool fixedSize = false, bool twoBands = false) {
    // The bar takes the form both as owner and as parent.
    bar = new TxCoolBar(form.get());
    bar->SetParent(form.get());
    panel = new TxPanel(form.get());
    panel->SetBounds(0, 0, 300, 40);
    panel->SetBevelOuter(plat::bvNone);
    // The band's minimum height of 40 matches the panel's height. A fixed-size band is how the
    // fixture gets a band without a grip.
    band = bar->Bands().Add();
    band->SetMinHeight(40);
    band->SetFixedSize(fixedSize);
    band->SetControl(panel);
    // The second band stays on the first band's row (no break). The grip test needs that layout,
    // because with a lone band the bar puts the control at the band's edge and leaves no room for
    // the header.
    if (twoBands) {
      second = new TxPanel(form.get());
      second->SetBounds(0, 0, 100, 40);
      plat::TCoolBand* next = bar->Bands().Add();
      next->SetMinHeight(40);
      next->SetBreak(false);
      next->SetControl(second);
      second->SkinData()->AfterOwnerLoaded();
    }
    // The skin data of the bar and panel is finished only once every band and control is in place.
    // The grip section is resolved after that, and Pump lets the pending layout and paint messages
    // run before any check.
    bar->SkinData()->AfterOwnerLoaded();
    panel->SkinData()->AfterOwnerLoaded();
    bar->ResolveGripSkin();
    Pump();
  }

  // Null until MakeBar sets them; second stays null for a single-band bar.
  TxCoolBar* bar = nullptr;
  TxPanel* panel = nullptr;
  TxPanel* second = nullptr;
  plat::TCoolBand* band = nullptr;
};

TEST_F(TxCoolBarTest, PaintsTheToolbarSectionAndAGripInFrontOfTheBand) {
  MakeBar(false, true);
  ExpectEveryControlPainted();
  TxCommonData& data = *bar->SkinData();
  EXPECT_EQ(data.SkinSection(), "TOOLBAR");
  ASSERT_TRUE(data.IsSkinned());
  EXPECT_EQ(bar->GripSectionName(), "GRIPH");
  ASSERT_NE(data.CacheBmp, nullptr);
  EXPECT_EQ(data.CacheBmp->Width(), bar->Width());
  // The header is only the grip, right before the panel.
  EXPECT_EQ(bar->BandHeaderWidth(*band), TxCoolBar::kGripWidth);
  // With no caption or picture the header is exactly kGripWidth wide, so its right edge meets the
  // panel's left edge and its height is the band's.
  const plat::TRect header = bar->BandHeaderRect(*band);
  EXPECT_EQ(header.Right, panel->Left());
  EXPECT_EQ(header.Height(), bar->BandHeight(*band));
  // Where the bar's window left the room, the grip is painted.
  ASSERT_EQ(bar->VisibleHeaderRect(*band), header) << "no room left for the grip";
  // The toolbar's gradient is in the cache and on the screen away from the
  // band; the grip has the grip section's colour.
  const int right = bar->Width() - 3;
  // The column three pixels in from the bar's right is compared only when it lies right of the
  // panel, so the panel's own face is never sampled.
  if (right > panel->Left() + panel->Width()) {
    EXPECT_EQ(ScreenPixel(*bar, right, bar->Height() / 2), CachePixel(data, right, bar->Height() / 2));
  }
  // The sample is three pixels into the grip at its vertical middle. The section colour goes
  // through ColorToRGB because it may be a system colour.
  const plat::TColor grip = ScreenPixel(*bar, header.Left + 3, header.Top + header.Height() / 2);
  const TxGeneralData& gripSection = manager->Tables().Sections.at(bar->GripSectionIndex());
  EXPECT_EQ(grip, plat::ColorToRGB(gripSection.Color));
}

TEST_F(TxCoolBarTest, FixedSizeBandHasNoGrip) {
  MakeBar(true);
  ExpectEveryControlPainted();
  EXPECT_EQ(bar->GripWidth(*band), 0);
  EXPECT_EQ(bar->BandHeaderWidth(*band), 0);
}

TEST_F(TxCoolBarTest, NoHeaderWhereTheBarLeftNoRoomForIt) {
  // A single band's control starts at the band's edge: its grip would lie
  // outside the band and is not painted there.
  MakeBar();
  ExpectEveryControlPainted();
  EXPECT_EQ(bar->BandHeaderRect(*band).Right, panel->Left());
  EXPECT_TRUE(bar->VisibleHeaderRect(*band).IsEmpty());
}

TEST_F(TxCoolBarTest, CaptionAndPictureWidenTheHeader) {
  MakeBar();
  bar->SetShowText(true);
  band->SetText(u"Поиск");
  Pump();
  // With the caption shown, the header is wider than grip plus 4, and a picture adds 2 more. With
  // the caption hidden and the picture kept, it is grip plus 8, that is 17 pixels.
  const int withText = bar->BandHeaderWidth(*band);
  EXPECT_GT(withText, TxCoolBar::kGripWidth + 4);
  band->SetImageIndex(0);
  EXPECT_EQ(bar->BandHeaderWidth(*band), withText + 2);
  bar->SetShowText(false);
  EXPECT_EQ(bar->BandHeaderWidth(*band), TxCoolBar::kGripWidth + 8);
  ExpectEveryControlPainted();
}

TEST_F(TxCoolBarTest, GripsFallBackToTheVerticalProgressSection) {
  const int griph = manager->SectionIndexOf("GRIPH");
  ASSERT_GE(griph, 0);
  // Renaming GRIPH makes the grip lookup miss it, so ResolveGripSkin inside MakeBar falls back to
  // PROGRESSV.
  manager->Tables().Sections[griph].SectionName = "NOGRIP";
  MakeBar(false, true);
  EXPECT_EQ(bar->GripSectionName(), "PROGRESSV");
  EXPECT_EQ(bar->GripSectionIndex(), manager->SectionIndexOf("PROGRESSV"));
  ExpectEveryControlPainted();
  // The grip shows the progress section's darker face.
  const plat::TRect header = bar->BandHeaderRect(*band);
  const plat::TColor grip = ScreenPixel(*bar, header.Left + 3, header.Top + header.Height() / 2);
  // A channel sum under 540 means an average under 180 per channel.
  EXPECT_LT(GetRValue(grip) + GetGValue(grip) + GetBValue(grip), 3 * 180);
  // Only non-fatal checks come after the rename, so this restore always runs and later tests see
  // GRIPH again.
  manager->Tables().Sections[griph].SectionName = "GRIPH";
}

TEST_F(TxCoolBarTest, AnswersBackgroundQuestionsWithItsClientOffset) {
  MakeBar();
  ExpectEveryControlPainted();
  HWND wnd = bar->Handle();
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISPAINTDEFERRED, 0), 0);
  RECT client{};
  ClientRectInWindow(wnd, client);
  TSkinBgInfo info;
  SendSkinCmdToWnd(wnd, SMC_GETBG, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.Kind, kBgBitmap) << "the toolbar's gradient is a picture";
  EXPECT_EQ(info.Bitmap, bar->SkinData()->CacheBmp.get());
  TSkinBgInfo offset;
  // Preset to 99 so the test can tell that the command wrote the offset, which must equal the
  // client area's offset inside the window.
  offset.OffsetX = 99;
  SendSkinCmdToWnd(wnd, SMC_GETOFFSETBG, reinterpret_cast<LPARAM>(&offset));
  EXPECT_EQ(offset.OffsetX, client.left);
  EXPECT_EQ(offset.OffsetY, client.top);
  // A nonzero answer to WM_ERASEBKGND tells the system the background is erased.
  EXPECT_EQ(SendMessageW(wnd, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(TxCoolBarTest, ResizingAndResumingRebuildTheCache) {
  MakeBar();
  form->SetWidth(600);
  Pump();
  ExpectEveryControlPainted();
  EXPECT_EQ(bar->SkinData()->CacheBmp->Width(), bar->Width());
  // Forcing PaintDeferred gives the resume command a deferred paint to carry out.
  bar->SkinData()->PaintDeferred = true;
  SendSkinCmdToWnd(bar->Handle(), SMC_RESUMEDEFERREDPAINT, 0);
  ExpectEveryControlPainted();
}

TEST_F(TxCoolBarTest, PrintPaintsTheBarAndItsBandControl) {
  MakeBar();
  panel->SkinData()->SetSkinSection("EXTRALINE");
  Pump();
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(bar->Width(), bar->Height());
  // PRF_CLIENT prints only the client area. The pixel at (50, 20) of the panel's cache must appear
  // at that point of the panel's position in the picture.
  SendMessageW(bar->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
  EXPECT_EQ(picture.Canvas().Pixels(panel->Left() + 50, panel->Top() + 20),
            CachePixel(*panel->SkinData(), 50, 20));
  ExpectEveryControlPainted();
}

TEST_F(TxCoolBarTest, SkinRemovedGivesThePlainBarBack) {
  MakeBar();
  // Turning the skin off resets the grip section to -1; turning it on again resolves GRIPH anew.
  manager->SetActive(false);
  Pump();
  EXPECT_FALSE(bar->SkinData()->IsSkinned());
  EXPECT_EQ(bar->GripSectionIndex(), -1);
  manager->SetActive(true);
  Pump();
  EXPECT_TRUE(bar->SkinData()->IsSkinned());
  EXPECT_EQ(bar->GripSectionName(), "GRIPH");
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin::test
