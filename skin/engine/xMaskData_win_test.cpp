// Masks and glyphs on the platform's DIB sections (bottom-up rows), with a
// skin manager's master bitmap as their source, and a button region shaped
// by its key-colour corners.
#include "skin/engine/SkinBitmapTestSupport_win.h"
#include "skin/engine/xMaskData.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/Panel.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/engine/MaskTestPictures.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin {
namespace {

using masktest::Coded;
using masktest::kKey;
using masktest::MaskOver;
using masktest::Painted;
using masktest::Put;

constexpr TColor kGrey = 0x404040;
const TSkinCacheInfo kNothingBehind{};  // not ready, no bitmap, fill colour 0

using testsupport::Bitmap24;
using testsupport::PixelAt;

class MaskDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = std::make_unique<TxSkinManager>(nullptr);
    manager->Tables().MasterBitmap = Painted(20, 20, Coded);
  }
  TxMaskData Mask(const plat::TRect& r, int count, int type, int w, int stretch = 0) {
    TxMaskData m = MaskOver(r, count, type, w, w, w, w, stretch);
    m.Manager = manager.get();
    return m;
  }
  std::unique_ptr<TxSkinManager> manager;
};

TEST_F(MaskDataTest, SlicesOnABottomUpBitmapWithWidthsFiveAndFiveIntoSeven) {
  const TxMaskData mask = Mask(plat::Rect(0, 0, 20, 20), 1, 0, 5);
  auto bmp = Bitmap24(7, 12, kGrey);
  DrawMaskSlices(bmp.get(), plat::Rect(0, 0, 7, 12), false, kNothingBehind, mask, 0, false);
  EXPECT_EQ(PixelAt(*bmp, 3, 0), Coded(3, 0));
  EXPECT_EQ(PixelAt(*bmp, 4, 0), Coded(17, 0));
  EXPECT_EQ(PixelAt(*bmp, 6, 11), Coded(19, 19));
}

TEST_F(MaskDataTest, NothingWithoutAManager) {
  TxMaskData mask = Mask(plat::Rect(0, 0, 20, 20), 1, 0, 5);
  mask.Manager = nullptr;
  auto bmp = Bitmap24(8, 8, kGrey);
  DrawMaskSlices(bmp.get(), plat::Rect(0, 0, 8, 8), false, kNothingBehind, mask, 0, false);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), kGrey);
}

TEST_F(MaskDataTest, CornerKeyPixelsFromTheParentBitmap) {
  Put(manager->Tables().MasterBitmap, 0, 0, kKey);
  const TxMaskData mask = Mask(plat::Rect(0, 0, 6, 6), 1, 0, 2);
  auto parent = Bitmap24(30, 30, 0x00AA00);
  TzFast24::Of(*parent).WritePixel(4, 5, 0x123456);
  TSkinCacheInfo behind;
  behind.Bmp = parent.get();
  behind.X = 4;
  behind.Y = 5;
  behind.Ready = true;
  auto bmp = Bitmap24(8, 8, kGrey);
  DrawMaskSlices(bmp.get(), plat::Rect(0, 0, 8, 8), false, behind, mask, 0, true);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), 0x123456u);
}

TEST_F(MaskDataTest, GlyphCutAtTheLeftEdge) {
  const TxMaskData glyph = Mask(plat::Rect(0, 0, 10, 4), 2, 0, 0);
  auto bmp = Bitmap24(6, 6, kGrey);
  DrawMaskGlyph(bmp.get(), plat::Point(-2, 0), 0, 1, glyph, kNothingBehind);
  EXPECT_EQ(PixelAt(*bmp, 0, 0), Coded(2, 0));
  EXPECT_EQ(PixelAt(*bmp, 2, 3), Coded(4, 3));
}

TEST_F(MaskDataTest, RegionLosesExactlyTheKeyCornerPixels) {
  // A 3-state button face whose outer corner pixels are the key colour.
  SkinPixels& master = manager->Tables().MasterBitmap;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 5}, std::pair{5, 5}}) Put(master, x, y, kKey);
  Put(master, 2, 0, kKey);  // a key pixel of the top side: sides never cut the region
  const TxMaskData mask = Mask(plat::Rect(0, 0, 6, 6), 1, 0, 2);
  auto bmp = Bitmap24(12, 9, kGrey);
  const plat::UniqueHrgn region(CreateRectRgn(0, 0, 12, 9));
  DrawMaskWithRegion(bmp.get(), region.get(), false, 0, mask);
  int missing = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x)
      if (!PtInRegion(region.get(), x, y)) ++missing;
  EXPECT_EQ(missing, 4);
  EXPECT_FALSE(PtInRegion(region.get(), 0, 0));
  EXPECT_FALSE(PtInRegion(region.get(), 11, 0));
  EXPECT_FALSE(PtInRegion(region.get(), 0, 8));
  EXPECT_FALSE(PtInRegion(region.get(), 11, 8));
  EXPECT_TRUE(PtInRegion(region.get(), 2, 0));
}

TEST_F(MaskDataTest, CacheCornersTakeTheParentsPixelsAtTheControlsPlace) {
  // The top-left corner pixel of the border is the key colour; the control
  // lies at (7, 5) in its parent, whose answer has its client origin at
  // (2, 1) of the parent's bitmap.
  Put(manager->Tables().MasterBitmap, 0, 0, kKey);
  TxMaskData border = Mask(plat::Rect(0, 0, 6, 6), 1, 0, 2);
  manager->Tables().Masks.push_back(border);
  plat::TPanel panel(nullptr);
  panel.SetBounds(7, 5, 10, 8);
  TxCommonData data(&panel, true);
  data.SetSkinManager(manager.get());
  data.BorderMaskIndex = 0;
  data.CacheBmp->SetSize(10, 8);
  auto parent = Bitmap24(40, 40, 0x00AA00);
  TzFast24::Of(*parent).WritePixel(2 + 7, 1 + 5, 0x123456);
  TSkinBgInfo answer;
  answer.Kind = kBgBitmap;
  answer.Bitmap = parent.get();
  answer.OffsetX = 2;
  answer.OffsetY = 1;
  FillCacheCornerSetFrom(&data, 0, kCornerTopLeft, answer);
  EXPECT_EQ(PixelAt(*data.CacheBmp, 0, 0), 0x123456u);
  // A colour answer paints the colour there.
  TSkinBgInfo colour;
  colour.Kind = kBgColor;
  colour.Color = 0x0000FF;
  FillCacheCornerSetFrom(&data, 0, kAllCorners, colour);
  EXPECT_EQ(PixelAt(*data.CacheBmp, 0, 0), 0x0000FFu);
  data.SetSkinManager(nullptr);
}

TEST_F(MaskDataTest, CacheCornersAskTheOwnersParent) {
  // A plain parent answers with its colour; a control without a parent
  // keeps its corners as they were.
  Put(manager->Tables().MasterBitmap, 0, 0, kKey);
  manager->Tables().Masks.push_back(Mask(plat::Rect(0, 0, 6, 6), 1, 0, 2));
  plat::TPanel parent(nullptr);
  parent.SetColor(0x0000FF);
  plat::TPanel panel(nullptr);
  panel.SetBounds(7, 5, 10, 8);
  TxCommonData data(&panel, true);
  data.SetSkinManager(manager.get());
  data.BorderMaskIndex = 0;
  data.CacheBmp->SetSize(10, 8);
  TzFast24::Of(*data.CacheBmp).WritePixel(0, 0, kGrey);
  FillCacheCorners(&data, 0);
  EXPECT_EQ(PixelAt(*data.CacheBmp, 0, 0), static_cast<uint32_t>(kGrey));
  panel.SetParent(&parent);
  FillCacheCorners(&data, 0);
  EXPECT_EQ(PixelAt(*data.CacheBmp, 0, 0), 0x0000FFu);
  panel.SetParent(nullptr);
  data.SetSkinManager(nullptr);
}

TEST_F(MaskDataTest, MaskPixelsOfOtherFormatsIsEmpty) {
  plat::TBitmap bmp;
  bmp.SetPixelFormat(plat::pf8bit);
  bmp.SetSize(4, 4);
  EXPECT_FALSE(MaskPixelsOf(&bmp).Valid());
  EXPECT_FALSE(MaskPixelsOf(nullptr).Valid());
}

}  // namespace
}  // namespace skin
