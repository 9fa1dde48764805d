// Button pictures: which glyph cell shows for each state, transparency by
// the cell's bottom-left colour, the disabled and faded looks, and the
// painter that picks between a glyph and an image list.
#include "skin/controls/xThirdParty.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/IdentMaps.h"
#include "platform/win/CustomControl.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;

// Each glyph cell's bottom-left pixel is kKey, so every cell has exactly one pixel the painter
// must skip. kWhite is the background WhiteDest fills, so a skipped pixel reads back as kWhite.
constexpr TColor kKey = 0x00FF00;
constexpr TColor kWhite = 0xFFFFFF;
// Cells are kCell pixels square, so cell i of a strip spans x from i*8 to i*8+7.
constexpr int kCell = 8;
// One colour per cell: up, disabled, down, stay-down, hot.
constexpr TColor kCellColors[] = {0x790000 | 0x5100 | 0x29, 0x0000C0, 0x00C000 | 0x40, 0xC00000, 0x808000};

// A glyph of `cells` cells, each one colour with its bottom-left pixel the
// key colour.
std::unique_ptr<TBitmap> MakeGlyph(int cells) {
  // The strip is cells*kCell wide and one cell high; for example, 5 cells give a 40 x 8 bitmap.
  auto glyph = NewBitmap24(kCell * cells, kCell);
  TCanvas& canvas = glyph->Canvas();
  for (int i = 0; i < cells; ++i) {
    canvas.Brush().SetColor(kCellColors[i]);
    canvas.FillRect(Rect(i * kCell, 0, (i + 1) * kCell, kCell));
    // The key goes at (i*kCell, kCell-1), which is each cell's own bottom-left corner rather than
    // only the strip's, so whichever cell is chosen carries its transparent pixel.
    canvas.SetPixels(i * kCell, kCell - 1, kKey);
  }
  return glyph;
}

std::unique_ptr<TBitmap> WhiteDest() {
  auto dest = NewBitmap24(20, 20);
  dest->Canvas().Brush().SetColor(kWhite);
  dest->Canvas().FillRect(Rect(0, 0, 20, 20));
  return dest;
}

// Each row gives a cell count, enabled, state (0 normal, 1 hot, 2 pressed), down and the expected
// cell. Several rows test fallbacks: a hot button with 4 cells shows cell 0 because cell 4 is
// absent, a pressed down button with 3 cells shows cell 2 because stay-down (3) is absent, and a
// disabled button with 1 cell shows cell 0.
TEST(GlyphCells, TheCellOfEachState) {
  const struct {
    int cells;
    bool enabled;
    int state;
    bool down;
    int cell;
  } cases[] = {
      {5, true, 0, false, 0}, {5, true, 1, false, 4}, {4, true, 1, false, 0}, {5, true, 2, false, 2},
      {5, true, 2, true, 3},  {3, true, 2, true, 2},  {2, true, 2, false, 0}, {5, false, 1, false, 1},
      {2, false, 0, false, 1}, {1, false, 2, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphCellIndex(c.cells, c.enabled, c.state, c.down), c.cell)
        << c.cells << " cells, enabled " << c.enabled << ", state " << c.state << ", down " << c.down;
    // With one cell, the colour depends on blend and disabled kind, which SingleCellLooks covers;
    // here only the cell index is checked.
    if (c.cells == 1) continue;
    auto glyph = MakeGlyph(c.cells);
    auto dest = WhiteDest();
    // The rect's top-left (2,3) is where the cell lands. Pixel (5,5) is at offset (3,2) inside the
    // cell, so it reads the chosen cell's colour, unfaded because blend is 0.
    PaintButtonGlyphCell(*glyph, *dest, Rect(2, 3, 10, 11), c.cells, c.enabled, dgBlended, c.state, 0, c.down);
    EXPECT_EQ(dest->Canvas().Pixels(5, 5), kCellColors[c.cell]) << c.cells << " cells, state " << c.state;
    // The point (2, 3+7) receives the cell's bottom-left key pixel.
    EXPECT_EQ(dest->Canvas().Pixels(2, 3 + kCell - 1), kWhite) << "the bottom-left colour is transparent";
    EXPECT_EQ(dest->Canvas().Pixels(1, 3), kWhite) << "nothing left of the corner";
  }
}

TEST(GlyphCells, SingleCellLooks) {
  // Up colour (41, 81, 121): gray 81; over white.
  const TColor up = kCellColors[0];
  // The expected values follow from the up colour over white. At 40% fade, red 41 becomes
  // 41*0.6+255*0.4, about 127, and likewise green 151 and blue 175. Grayed and blended gives
  // (81+255)/2 = 168 in each channel, and grayed alone gives the gray 81.
  const struct {
    const char* what;
    bool enabled;
    TxDisabledGlyphKind kind;
    int state, blend;
    TColor expected;
  } cases[] = {
      {"enabled, opaque", true, dgBlended, 0, 0, up},
      {"enabled, 40 % faded: keeps 0.4 of white", true, dgBlended, 0, 40, 0xAF977F},
      {"hot ignores the fade", true, dgBlended, 1, 40, up},
      {"disabled, grayed and blended: gray at half strength", false, dgGrayed | dgBlended, 0, 0, 0xA8A8A8},
      {"disabled, grayed only", false, dgGrayed, 0, 0, 0x515151},
      {"disabled, blended only", false, dgBlended, 0, 0, MixColors(up, kWhite, 0.5)},
  };
  for (const auto& c : cases) {
    auto glyph = MakeGlyph(1);
    auto dest = WhiteDest();
    // One cell and down false, so the cell is always 0; only enabled, kind, state and blend vary.
    PaintButtonGlyphCell(*glyph, *dest, Rect(0, 0, 8, 8), 1, c.enabled, c.kind, c.state, c.blend, false);
    EXPECT_EQ(dest->Canvas().Pixels(4, 4), c.expected) << c.what;
    // The point (0,7) is where the cell's key pixel lands.
    EXPECT_EQ(dest->Canvas().Pixels(0, kCell - 1), kWhite) << c.what << ": the key colour stays transparent";
  }
}

// A windowless button that shows a picture through the glyph painter.
class PictureButton : public TGraphicControl, public SkinDataOwner, public GlyphButton {
 public:
  explicit PictureButton(TComponent* owner) : TGraphicControl(owner), data_(std::make_unique<TxCommonData>(this, true)) {
    data_->ControlKind = 92;
  }
  TxCommonData* SkinData() const override { return data_.get(); }
  TxCommonData& Data() { return *data_; }
  // Returns a copy of `info` with SkinData filled in, so a test sets the picture fields on `info`
  // and the painter sees them at the next PaintButtonGlyph.
  ButtonGlyphInfo GlyphPaintInfo() override {
    info.SkinData = data_.get();
    return info;
  }
  ButtonGlyphInfo info;

 private:
  std::unique_ptr<TxCommonData> data_;
};

class ButtonGlyphTest : public test::OwnSkinTest {
 protected:
  // Gives the button a SPEEDBUTTON skin, builds its cache, paints the cache white and marks it
  // valid, so the pixels read afterwards are either white or the picture.
  void SetUp() override {
    OwnSkinTest::SetUp();
    button = new PictureButton(form.get());
    button->SetBounds(10, 10, 40, 30);
    button->SetParent(form.get());
    button->Data().SetSkinSection("SPEEDBUTTON");
    button->Data().AfterOwnerLoaded();
    button->Data().EnsureCache();
    button->Data().CacheBmp->Canvas().Brush().SetColor(kWhite);
    button->Data().CacheBmp->Canvas().FillRect(Rect(0, 0, 40, 30));
    button->Data().CacheInvalid = false;
    // The picture's corner is (4,5), and the rect is one 8 x 8 cell.
    button->info.GlyphRect = Rect(4, 5, 12, 13);
  }
  void TearDown() override {
    ExpectEveryControlPainted();
    OwnSkinTest::TearDown();
  }
  TColor Cache(int x, int y) { return CachePixel(button->Data(), x, y); }
  PictureButton* button = nullptr;
};

// Cache(6,7) lies at offset (2,2) inside the glyph rect. Hovered moves the button to the hot
// state, so cell 4 replaces cell 0.
TEST_F(ButtonGlyphTest, AGlyphShowsItsHotCellWhileTheButtonIsHovered) {
  auto glyph = MakeGlyph(5);
  button->info.Glyph = glyph.get();
  button->info.NumGlyphs = 5;
  PaintButtonGlyph(button, nullptr);
  EXPECT_EQ(Cache(6, 7), kCellColors[0]);
  button->Data().Hovered = true;
  PaintButtonGlyph(button, nullptr);
  EXPECT_EQ(Cache(6, 7), kCellColors[4]);
  // The point (3,7) is one pixel left of the rect.
  EXPECT_EQ(Cache(3, 7), kWhite) << "drawn from the glyph rectangle's corner";
}

TEST_F(ButtonGlyphTest, APlainImageListImageIsDrawnOverItsKeyAndGrayedWhenNotHot) {
  TImageList list(nullptr, 8, 8);
  auto image = NewBitmap24(8, 8);
  image->Canvas().Brush().SetColor(0x2060A0);
  image->Canvas().FillRect(Rect(0, 0, 8, 8));
  list.AddMasked(*image, clDefault);
  image->Canvas().Brush().SetColor(0x103050);
  image->Canvas().FillRect(Rect(0, 0, 8, 8));
  image->Canvas().SetPixels(0, 0, 0x0000FF);  // the top-left colour: transparent
  list.AddMasked(*image, clDefault);
  ASSERT_EQ(ImageListCount(&list), 2);
  EXPECT_EQ(ImageListCount(nullptr), 0);

  // Image 1's transparent top-left comes back as kSkinKeyColor because the list has no background
  // colour, while its opaque pixels keep their own colour.
  TColor key = 0;
  auto rendered = ImageListBitmap(list, 1, key);
  EXPECT_EQ(key, kSkinKeyColor) << "a list without a background colour";
  EXPECT_EQ(rendered->Canvas().Pixels(0, 0), kSkinKeyColor);
  EXPECT_EQ(rendered->Canvas().Pixels(3, 3), 0x103050);

  button->info.Images = &list;
  button->info.ImageIndex = 1;
  PaintButtonGlyph(button, nullptr);
  // The point (7,8) is at offset (3,3) inside the rect at (4,5). The image's top-left lands on
  // (4,5) and leaves it white.
  EXPECT_EQ(Cache(7, 8), 0x103050);
  EXPECT_EQ(Cache(4, 5), kWhite) << "the transparent corner";

  button->info.Grayed = true;
  PaintButtonGlyph(button, nullptr);
  // The grayed look averages the three channels: (0x50+0x30+0x10)/3 = 0x30, written to red, green
  // and blue alike.
  const TColor gray = (0x50 + 0x30 + 0x10) / 3;
  EXPECT_EQ(Cache(7, 8), gray | gray << 8 | gray << 16);

  button->info.ImageIndex = 2;  // outside the list: nothing
  // Resets the probe pixel, so any drawing at index 2 would show.
  button->Data().CacheBmp->Canvas().SetPixels(7, 8, kWhite);
  PaintButtonGlyph(button, nullptr);
  EXPECT_EQ(Cache(7, 8), kWhite);
}

// A TCustomControl is not a GlyphButton, and a null control is passed as well; the button's cache
// must stay white after both calls.
TEST_F(ButtonGlyphTest, AControlThatIsNoPictureButtonIsIgnored) {
  TCustomControl other(nullptr);
  PaintButtonGlyph(&other, nullptr);  // must neither crash nor draw
  PaintButtonGlyph(nullptr, nullptr);
  EXPECT_EQ(Cache(7, 8), kWhite);
}

}  // namespace
}  // namespace skin
