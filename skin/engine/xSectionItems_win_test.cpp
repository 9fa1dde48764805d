// Section faces on the platform's bitmaps and DCs: a control's face from
// its skin data, items by name, with a fallback or onto a DC, and the fill
// and frame routines.
#include "skin/engine/SkinBitmapTestSupport_win.h"
#include "skin/engine/xSectionItems.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/Panel.h"
#include "platform/gdi/Color.h"
#include "skin/engine/MaskTestPictures.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"

namespace skin {
namespace {

using masktest::Coded;
using masktest::MaskOver;
using masktest::Painted;

// Background of every test bitmap, so untouched pixels stand apart from kFace and from master
// pixels.
constexpr TColor kGrey = 0x404040;
const TSkinCacheInfo kNothingBehind{};  // not ready, no bitmap, fill colour 0
// Used as both the normal and the hot colour, so the face is the same in both states and only the
// border tells them apart.
constexpr TColor kFace = 0x00C080;

using testsupport::Bitmap24;
using testsupport::PixelAt;

// A manager (the default one while it lives) with section "PANEL" and a
// hot-only border "BORDERSMASK" of widths 2.
class SectionItemsTest : public ::testing::Test {
 protected:
  // The assert makes sure no other manager is alive, so the one created here becomes the default.
  // "PANEL" gets section index 0 and the fully transparent "CLEAR" gets index 1.
  void SetUp() override {
    ASSERT_EQ(DefaultManager(), nullptr);
    manager = std::make_unique<TxSkinManager>(nullptr);
    SkinTables& tables = manager->Tables();
    TxGeneralData panel;
    panel.SectionName = "PANEL";
    panel.Color = kFace;
    panel.HotColor = kFace;
    tables.Sections.push_back(panel);
    TxGeneralData clear;
    clear.SectionName = "CLEAR";
    clear.Transparency = 100;
    clear.HotTransparency = 100;
    tables.Sections.push_back(clear);
    // The master is painted with Coded, so a face pixel equal to Coded(x, y) shows it came from
    // the master through the mask.
    tables.MasterBitmap = Painted(16, 16, Coded);
    TxMaskData border = MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2, 2);
    border.SectionName = "PANEL";
    border.PropertyName = "BORDERSMASK";
    border.Manager = manager.get();
    // The only mask, so a section that finds it gets BorderMaskIndex 0.
    tables.Masks.push_back(border);
  }
  // Destroying the manager clears the default, which the next SetUp's assert relies on.
  void TearDown() override { manager.reset(); }
  std::unique_ptr<TxSkinManager> manager;
};

// With state 0 the corner is plain face. With state 1 the corner comes from master pixel (0, 0),
// while the centre (5, 5), inside the width-2 frame, stays kFace.
TEST_F(SectionItemsTest, ControlFaceBorderOnlyWhenHot) {
  plat::TPanel panel(nullptr);
  TxCommonData data(&panel, true);
  data.SetSkinSection("PANEL");
  ASSERT_EQ(data.SectionIndex, 0);
  ASSERT_EQ(data.BorderMaskIndex, 0);
  auto normal = Bitmap24(10, 10, kGrey);
  DrawControlItem(&data, kNothingBehind, false, 0, plat::Rect(0, 0, 10, 10), plat::Point(0, 0), normal.get(), false);
  EXPECT_EQ(PixelAt(*normal, 0, 0), kFace);
  auto hot = Bitmap24(10, 10, kGrey);
  DrawControlItem(&data, kNothingBehind, false, 1, plat::Rect(0, 0, 10, 10), plat::Point(0, 0), hot.get(), false);
  EXPECT_EQ(PixelAt(*hot, 0, 0), Coded(0, 0));
  EXPECT_EQ(PixelAt(*hot, 5, 5), kFace);
}

// The owner's colour 0x123456 replaces kFace in the centre, and the hot border still puts master
// pixel (0, 0) at the corner.
TEST_F(SectionItemsTest, CustomColourTakesTheOwnersColourAndKeepsTheBorder) {
  plat::TPanel panel(nullptr);
  panel.SetColor(0x123456);
  TxCommonData data(&panel, true);
  data.SetSkinSection("PANEL");
  data.SetCustomColor(true);
  auto bmp = Bitmap24(10, 10, kGrey);
  DrawControlItem(&data, kNothingBehind, false, 1, plat::Rect(0, 0, 10, 10), plat::Point(0, 0), bmp.get(), false);
  EXPECT_EQ(PixelAt(*bmp, 5, 5), 0x123456u);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), Coded(0, 0));
}

// "CLEAR" is transparent in every state, so the result is whatever the parent's answer provides.
TEST_F(SectionItemsTest, OverTheParentsAnswerAFullyTransparentFaceShowsTheParentsBlock) {
  plat::TPanel panel(nullptr);
  TxCommonData data(&panel, true);
  data.SetSkinSection("CLEAR");
  ASSERT_EQ(data.SectionIndex, 1);
  auto parent = Bitmap24(40, 40, kGrey);
  // The answer's offset (3, 2) plus the point (10, 20) maps bmp (0, 0) to parent (13, 22), the
  // pixel written here.
  TzFast24::Of(*parent).WritePixel(3 + 10, 2 + 20, 0x123456);
  TSkinBgInfo answer;
  answer.Kind = kBgBitmap;
  answer.Bitmap = parent.get();
  answer.OffsetX = 3;
  answer.OffsetY = 2;
  auto bmp = Bitmap24(6, 6, 0);
  DrawControlItemOverParentFrom(&data, answer, false, 0, plat::Rect(0, 0, 6, 6), plat::Point(10, 20), bmp.get(), true);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), 0x123456u);
  // bmp (1, 0) maps to parent (14, 22), which still has the grey fill.
  EXPECT_EQ(PixelAt(*bmp, 1, 0), kGrey);
  TSkinBgInfo colour;
  colour.Kind = kBgColor;
  colour.Color = 0x00FF00;
  // A colour answer has no bitmap, so the face takes its solid colour.
  DrawControlItemOverParentFrom(&data, colour, false, 0, plat::Rect(0, 0, 6, 6), plat::Point(10, 20), bmp.get(), true);
  EXPECT_EQ(PixelAt(*bmp, 2, 2), 0x00FF00u);
}

// "NOSUCH" is not found, so "PANEL" (index 0) is painted. When neither name exists the result is
// negative and the bitmap is not touched.
TEST_F(SectionItemsTest, FallbackSectionIsPaintedAndItsIndexReturned) {
  auto bmp = Bitmap24(6, 6, kGrey);
  EXPECT_EQ(DrawSectionItemWithFallback(bmp.get(), "NOSUCH", "PANEL", 0, nullptr, plat::Rect(0, 0, 6, 6), 0, nullptr),
            0);
  EXPECT_EQ(PixelAt(*bmp, 3, 3), kFace);
  auto untouched = Bitmap24(6, 6, kGrey);
  EXPECT_LT(DrawSectionItemWithFallback(untouched.get(), "NOSUCH", "NONE", 0, nullptr, plat::Rect(0, 0, 6, 6), 0,
                                        nullptr),
            0);
  EXPECT_EQ(PixelAt(*untouched, 3, 3), kGrey);
}

// The rectangle (3, 4, 8, 9) excludes its right and bottom edges: (7, 8) is painted, while (8, 8)
// and (2, 4) keep the grey.
TEST_F(SectionItemsTest, ItemOnADcLandsAtTheRectangle) {
  auto target = Bitmap24(12, 12, kGrey);
  DrawSectionItemOnDC(0, "PANEL", kNothingBehind, false, 0, plat::Rect(3, 4, 8, 9), plat::Point(0, 0),
                      target->Canvas().Handle(), nullptr);
  EXPECT_EQ(PixelAt(*target, 3, 4), kFace);
  EXPECT_EQ(PixelAt(*target, 7, 8), kFace);
  EXPECT_EQ(PixelAt(*target, 8, 8), kGrey);
  EXPECT_EQ(PixelAt(*target, 2, 4), kGrey);
}

// Two frames on (0, 0, 10, 10): outer lines at 0 and 9, inner lines at 1 and 8. r comes back as
// (2, 2, 8, 8) with count 0, and (10, 10), outside r, is untouched.
TEST(SkinFrames, BevelFrameTwiceShrinksTheRectangle) {
  auto bmp = Bitmap24(12, 12, kGrey);
  plat::TRect r = plat::Rect(0, 0, 10, 10);
  int count = 2;
  DrawBevelFrame(bmp->Canvas().Handle(), r, 0xFFFFFF, 0x000080, count);
  EXPECT_EQ(r, plat::Rect(2, 2, 8, 8));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(*bmp, 9, 9), 0x000080u);
  EXPECT_EQ(PixelAt(*bmp, 1, 1), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(*bmp, 8, 8), 0x000080u);
  EXPECT_EQ(PixelAt(*bmp, 2, 2), kGrey);
  EXPECT_EQ(PixelAt(*bmp, 10, 10), kGrey);
}

// Widths left 1, top 2, right 3, bottom 4 on a 10 x 10 rectangle. This gives rows 0 to 1 on top,
// column 0 on the left, columns 7 to 9 on the right and rows 6 to 9 at the bottom.
TEST(SkinFrames, BorderStripsAndSolidFill) {
  auto bmp = Bitmap24(10, 10, kGrey);
  FillBorderSolid(bmp->Canvas().Handle(), plat::Rect(0, 0, 10, 10), 1, 2, 3, 4, 0x0000FF);
  EXPECT_EQ(PixelAt(*bmp, 5, 1), 0x0000FFu);   // top, 2 rows
  EXPECT_EQ(PixelAt(*bmp, 5, 2), kGrey);
  EXPECT_EQ(PixelAt(*bmp, 0, 5), 0x0000FFu);   // left, 1 column
  EXPECT_EQ(PixelAt(*bmp, 1, 5), kGrey);
  EXPECT_EQ(PixelAt(*bmp, 7, 5), 0x0000FFu);   // right, 3 columns
  EXPECT_EQ(PixelAt(*bmp, 5, 6), 0x0000FFu);   // bottom, 4 rows
  // A 1 x 1 rectangle fills only pixel (4, 4).
  FillRectSolid(bmp->Canvas().Handle(), plat::Rect(4, 4, 5, 5), plat::clWhite);
  EXPECT_EQ(PixelAt(*bmp, 4, 4), 0xFFFFFFu);
}

// On (2, 2, 8, 8) the dots fall at x = 2, 5, 8. (3, 2) is skipped, (4, 1) is the white pixel
// up-left of the dot at (5, 2), and the right edge x = 8 gets a dot at y = 5.
TEST(SkinFrames, DottedFocusFrame) {
  auto bmp = Bitmap24(12, 12, kGrey);
  DrawDottedFocusRect(bmp->Canvas(), plat::Rect(2, 2, 8, 8));
  EXPECT_EQ(PixelAt(*bmp, 2, 2), 0u);
  EXPECT_EQ(PixelAt(*bmp, 5, 2), 0u);
  EXPECT_EQ(PixelAt(*bmp, 3, 2), kGrey);
  EXPECT_EQ(PixelAt(*bmp, 4, 1), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(*bmp, 8, 5), 0u);
}

}  // namespace
}  // namespace skin
