// The skinned group box: its caption rectangle by layout and offset, its
// face against the program's own skin, its children's background and the
// plain box without a skin.
#include "skin/controls/xGroupBox.h"

#include <gtest/gtest.h>

#include "platform/controls/Edit.h"
#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xPanel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSkinData.h"
#include "skin/engine/xVclUtils.h"

namespace skin::test {
namespace {

using plat::Rect;

// Every case uses a caption 16 high and a bevel of 1. Too wide on the right: 60 - 100 - 14 = -54,
// clamped to 0, with the right cut to 60. Too wide centred: (60 - 100 - 10) / 2 = -25, also
// clamped to 0.
TEST(GroupCaptionRect, StandsOnTheTopEdgeByLayout) {
  struct Case {
    const char* what;
    int width, textWidth, yOffset;
    GroupCaptionLayout layout;
    bool skinned;
    plat::TRect expected;
  } cases[] = {
      {"left: 6 in, 8 wider than the text", 200, 50, 0, clTopLeft, true, Rect(6, 0, 64, 16)},
      {"right: ends 6 before the right edge", 200, 50, 0, clTopRight, true, Rect(136, 0, 194, 16)},
      {"centre: text plus 10 centred", 200, 50, 0, clTopCenter, true, Rect(70, 0, 128, 16)},
      {"wider than the box: cut, never left of 0", 60, 100, 0, clTopRight, true, Rect(0, 0, 60, 16)},
      {"centred and too wide", 60, 100, 0, clTopCenter, true, Rect(0, 0, 60, 16)},
      {"a positive offset makes it taller", 200, 50, 5, clTopLeft, true, Rect(6, 0, 64, 21)},
      {"a negative offset lifts its top", 200, 50, -4, clTopLeft, true, Rect(6, -4, 64, 12)},
      {"unskinned: no offset", 200, 50, 5, clTopLeft, false, Rect(6, 0, 64, 16)},
      {"narrower than two bevels: widens by one each side", 1, 0, 0, clTopRight, true, Rect(-1, 0, 2, 16)},
  };
  for (const Case& c : cases) {
    const plat::TRect r = GroupCaptionRect(c.width, c.textWidth, 16, c.yOffset, c.layout, false, c.skinned, 1);
    EXPECT_EQ(r, c.expected) << c.what;
  }
  // Right to left swaps the two sides.
  EXPECT_EQ(GroupCaptionRect(200, 50, 16, 0, clTopLeft, true, true, 1), Rect(136, 0, 194, 16));
  EXPECT_EQ(GroupCaptionRect(200, 50, 16, 0, clTopRight, true, true, 1), Rect(6, 0, 64, 16));
}

class TxGroupBoxTest : public OwnSkinTest {
 protected:
  // Bounds and caption are set before parenting, then AfterOwnerLoaded is called as Loaded would
  // call it.
  TxGroupBox* AddBox(plat::TWinControl* parent, plat::TRect bounds, const std::u16string& caption) {
    auto* box = new TxGroupBox(form.get());
    box->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    box->SetCaption(caption);
    box->SetParent(parent);
    box->SkinData()->AfterOwnerLoaded();
    return box;
  }
  const TxGeneralData& Section(const std::string& name) const {
    // at throws rather than reading outside the table when SectionIndexOf finds no section.
    return manager->Tables().Sections.at(manager->SectionIndexOf(name));
  }
};

TEST_F(TxGroupBoxTest, TakesTheGroupSectionAndCachesItsFace) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Сохранение файлов");
  Pump();
  ExpectEveryControlPainted();
  TxCommonData& data = *box->SkinData();
  EXPECT_EQ(data.SkinSection(), "GROUPBOX");
  ASSERT_TRUE(data.IsSkinned());
  ASSERT_NE(data.CacheBmp, nullptr);
  // The cache is as wide as the box, 240.
  EXPECT_EQ(data.CacheBmp->Width(), 240);
  // The caption's own rectangle starts 6 pixels in, 8 wider than the text.
  const plat::TRect caption = box->CaptionRect();
  EXPECT_EQ(caption.Left, 6);
  EXPECT_EQ(caption.Top, 0);
  EXPECT_EQ(caption.Height(), box->CaptionHeight());
  // Above the frame, beside the caption, the form shows through; the frame
  // starts at half the caption's height; the screen shows the cache.
  const plat::TColor formColour = plat::ColorToRGB(form->Color());
  EXPECT_EQ(CachePixel(data, 200, 1), formColour);
  EXPECT_NE(CachePixel(data, 200, caption.Height() / 2), formColour) << "no frame line at the top";
  EXPECT_NE(CachePixel(data, 0, 60), formColour) << "no frame line at the left";
  for (auto [x, y] : {std::pair{200, 1}, std::pair{0, 60}, std::pair{120, 60}, std::pair{200, caption.Height() / 2}})
    EXPECT_EQ(ScreenPixel(*box, x, y), CachePixel(data, x, y)) << x << "," << y;
  // The caption interrupts the frame's top edge.
  EXPECT_EQ(CachePixel(data, caption.Left + 1, caption.Height() / 2), formColour);
}

TEST_F(TxGroupBoxTest, EmptyCaptionKeepsTheFrameAtHalfTheCaptionHeight) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"");
  Pump();
  ExpectEveryControlPainted();
  const int half = box->CaptionHeight() / 2;
  const TxCommonData& data = *box->SkinData();
  const plat::TColor formColour = plat::ColorToRGB(form->Color());
  // With no caption, the frame still starts at half the caption height: the row above it shows the
  // form, the row at it does not.
  EXPECT_EQ(CachePixel(data, 10, half - 1), formColour);
  EXPECT_NE(CachePixel(data, 10, half), formColour);
}

TEST_F(TxGroupBoxTest, CaptionOffsetMovesTheClientAreaAndTheFrame) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Группа");
  auto* edit = new plat::TEdit(form.get());
  edit->SetParent(box);
  edit->SetAlign(plat::alTop);
  Pump();
  // Values before the offset, to compare after it.
  const int top = box->ClientRect().Top;
  const int editTop = edit->Top();
  const int height = box->CaptionRect().Height();
  box->SetCaptionYOffset(6);
  // An offset of 6 moves the client top, the alTop edit and the caption's bottom down by 6.
  EXPECT_EQ(box->ClientRect().Top, top + 6);
  EXPECT_EQ(edit->Top(), editTop + 6);
  EXPECT_EQ(box->CaptionRect().Height(), height + 6);
  box->SetCaptionYOffset(-3);
  Pump();
  ExpectEveryControlPainted();
  // A negative offset puts the frame's top at 0.
  EXPECT_NE(CachePixel(*box->SkinData(), 200, 0), plat::ColorToRGB(form->Color()));
}

TEST_F(TxGroupBoxTest, CaptionBeginningWithSpacesIsMeasuredWithThem) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Группа");
  Pump();
  const int plain = box->CaptionRect().Width();
  box->SetCaption(u"   Группа");
  Pump();
  ExpectEveryControlPainted();
  // Leading spaces widen the measured caption.
  EXPECT_GT(box->CaptionRect().Width(), plain);
}

TEST_F(TxGroupBoxTest, CaptionSkinGivesChildrenTheWholeFace) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Группа");
  // The lowercase name works because DrawCaption uppercases it.
  box->SetCaptionSkin("extraline");
  auto* child = new TxPanel(form.get());
  child->SetBounds(10, 30, 100, 30);
  child->SkinData()->SetSkinSection("CHECKBOX");
  child->SetParent(box);
  child->SkinData()->AfterOwnerLoaded();
  Pump();
  ExpectEveryControlPainted();
  TSkinBgInfo info;
  // With a caption skin, GETBG hands out the box's whole cache at offset 0.
  SendSkinCmdToWnd(box->Handle(), SMC_GETBG, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.Kind, kBgBitmap);
  EXPECT_EQ(info.Bitmap, box->SkinData()->CacheBmp.get());
  EXPECT_EQ(info.OffsetX, 0);
  EXPECT_EQ(info.OffsetY, 0);
  // The clear child continues the box's face.
  EXPECT_EQ(CachePixel(*child->SkinData(), 50, 15), CachePixel(*box->SkinData(), 60, 45));
}

TEST_F(TxGroupBoxTest, AnswersByStateAndRepaintsOnChanges) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Группа");
  Pump();
  HWND wnd = box->Handle();
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISPAINTDEFERRED, 0), 0);
  // WM_ERASEBKGND is answered 1 without erasing.
  EXPECT_EQ(SendMessageW(wnd, WM_ERASEBKGND, 0, 0), 1);
  box->SetCaption(u"Другая группа");
  // A new caption leaves the cache invalid, so a paint reports itself deferred until Pump paints.
  EXPECT_TRUE(box->SkinData()->CacheInvalid);
  EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISPAINTDEFERRED, 0), 1);
  Pump();
  ExpectEveryControlPainted();
  box->SetEnabled(false);
  Pump();
  ExpectEveryControlPainted();
  box->SetBounds(10, 10, 300, 150);
  Pump();
  ExpectEveryControlPainted();
  // After the resize the cache takes the new width, 300.
  EXPECT_EQ(box->SkinData()->CacheBmp->Width(), 300);
  // WM_PRINT paints the face into any DC.
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(300, 150);
  SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
  EXPECT_EQ(picture.Canvas().Pixels(0, 80), CachePixel(*box->SkinData(), 0, 80));
}

TEST_F(TxGroupBoxTest, PlainBoxWithoutTheSkin) {
  TxGroupBox* box = AddBox(form.get(), Rect(10, 10, 250, 130), u"Группа");
  Pump();
  manager->SetActive(false);
  Pump();
  EXPECT_FALSE(box->SkinData()->IsSkinned());
  // The plain box fills itself with its colour inside the frame.
  EXPECT_EQ(ScreenPixel(*box, 120, 60), plat::ColorToRGB(box->Color()));
}

}  // namespace
}  // namespace skin::test
