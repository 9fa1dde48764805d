// The frame of a skinned container: into its cache, with the band of a
// wider border of its own filled and copied to the window's DC.
#include "skin/engine/SkinBitmapTestSupport_win.h"
#include "skin/engine/xSkinBorder.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/Panel.h"
#include "skin/engine/MaskTestPictures.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"

namespace skin {
namespace {

using masktest::Coded;
using masktest::MaskOver;
using masktest::Painted;

// Background of each window bitmap, so any pixel written to the DC stands out.
constexpr TColor kGrey = 0x404040;
// Colour of the extraWidth band, different from grey and from master pixels.
constexpr TColor kBand = 0x0000FF;

using testsupport::Bitmap24;
using testsupport::PixelAt;

// A 30 x 20 panel whose section "FRAMED" has a border of widths 2, 3, 4, 1
// (section "PLAIN" has none).
class SkinBorderTest : public ::testing::Test {
 protected:
  // Section "FRAMED" gets index 0 and "PLAIN" index 1. The single border mask is attached to
  // "FRAMED" only.
  void SetUp() override {
    ASSERT_EQ(DefaultManager(), nullptr);
    manager = std::make_unique<TxSkinManager>(nullptr);
    SkinTables& tables = manager->Tables();
    for (const char* name : {"FRAMED", "PLAIN"}) {
      TxGeneralData section;
      section.SectionName = name;
      tables.Sections.push_back(section);
    }
    tables.MasterBitmap = Painted(16, 16, Coded);
    TxMaskData border = MaskOver(plat::Rect(0, 0, 10, 8), 1, 0, 2, 3, 4, 1);
    border.SectionName = "FRAMED";
    border.PropertyName = "BORDERSMASK";
    border.Manager = manager.get();
    tables.Masks.push_back(border);
    panel = std::make_unique<plat::TPanel>(nullptr);
    panel->SetBounds(0, 0, 30, 20);
    // The panel's bounds give the cache its 30 x 20 size.
    data = std::make_unique<TxCommonData>(panel.get(), true);
  }
  // Teardown runs in reverse of creation: the skin data goes before the panel it refers to, and
  // the manager goes last.
  void TearDown() override {
    data.reset();
    panel.reset();
    manager.reset();
  }
  std::unique_ptr<TxSkinManager> manager;
  std::unique_ptr<plat::TPanel> panel;
  std::unique_ptr<TxCommonData> data;
};

// With extraWidth 0 only the cache is drawn. The client area is (0 + 2, 0 + 3, 30 - 4, 20 - 1) =
// (2, 3, 26, 19).
TEST_F(SkinBorderTest, WithoutExtraWidthTheDcIsUntouchedAndClientIsInsideTheMask) {
  data->SetSkinSection("FRAMED");
  auto window = Bitmap24(30, 20, kGrey);
  plat::TRect client = plat::Rect(-1, -1, -1, -1);
  PaintSkinBorderFrom(window->Canvas().Handle(), plat::Rect(0, 0, 30, 20), 0, data.get(), 0, client, kBand,
                      TSkinBgInfo{});
  EXPECT_EQ(client, plat::Rect(2, 3, 26, 19));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(PixelAt(*window, x, y), kGrey) << x << "," << y;
  // The 10 x 8 mask area is stretched over 30 x 20, so the cache's corners hold the mask's corner
  // pixels: (0, 0) and, at the far corner, (9, 7).
  EXPECT_EQ(PixelAt(*data->CacheBmp, 0, 0), Coded(0, 0));
  EXPECT_EQ(PixelAt(*data->CacheBmp, 29, 19), Coded(9, 7));
}

// extraWidth 5 gives client (5, 5, 25, 15). In the cache the left band covers columns 2 to 4,
// between the frame width 2 and 5.
TEST_F(SkinBorderTest, ExtraWidthBandFilledInTheCacheAndCopiedToTheDc) {
  data->SetSkinSection("FRAMED");
  auto window = Bitmap24(30, 20, kGrey);
  plat::TRect client;
  PaintSkinBorderFrom(window->Canvas().Handle(), plat::Rect(0, 0, 30, 20), 5, data.get(), 0, client, kBand,
                      TSkinBgInfo{});
  EXPECT_EQ(client, plat::Rect(5, 5, 25, 15));
  EXPECT_EQ(PixelAt(*data->CacheBmp, 3, 10), kBand);  // left band: 5 - 2 columns inside the frame
  EXPECT_EQ(PixelAt(*window, 3, 10), kBand);
  // The strips are copied from the cache, so the frame reaches the DC along with the band.
  EXPECT_EQ(PixelAt(*window, 0, 0), Coded(0, 0));   // the frame too
  EXPECT_EQ(PixelAt(*window, 15, 10), kGrey);       // the client area is not copied
}

// "PLAIN" has no border mask, so client keeps its incoming value. A 3-pixel band is filled
// straight on the DC: column 2 is band, column 3 stays grey, and the bottom row 19 is band.
TEST_F(SkinBorderTest, WithoutABorderMaskOnlyTheBandIsFilledOnTheDc) {
  data->SetSkinSection("PLAIN");
  auto window = Bitmap24(30, 20, kGrey);
  plat::TRect client = plat::Rect(7, 7, 7, 7);
  PaintSkinBorderFrom(window->Canvas().Handle(), plat::Rect(0, 0, 30, 20), 3, data.get(), 0, client, kBand,
                      TSkinBgInfo{});
  EXPECT_EQ(client, plat::Rect(7, 7, 7, 7));
  EXPECT_EQ(PixelAt(*window, 2, 10), kBand);
  EXPECT_EQ(PixelAt(*window, 3, 10), kGrey);
  EXPECT_EQ(PixelAt(*window, 15, 19), kBand);
}

}  // namespace
}  // namespace skin
