// Section backgrounds, texture fills and whole faces, on small skins built
// here: a few sections, a master bitmap of a few pixels and its images.
#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/MaskTestPictures.h"
#include "skin/engine/SectionBackground.h"
#include "skin/engine/SectionItems.h"
#include "skin/engine/SectionTextures.h"
#include "skin/engine/xGradient.h"

namespace skin {
namespace {

using masktest::At;
using masktest::Coded;
using masktest::Filled;
using masktest::kKey;
using masktest::MaskOver;
using masktest::Painted;
using masktest::Put;

// kGrey is what each target starts as, so a pixel still at kGrey was not painted.
constexpr TColor kGrey = 0x404040;
constexpr TColor kParent = 0x102030;
constexpr TColor kFace = 0x00C080;

// A skin with one section "PANEL" of colour kFace and a 16 x 16 master.
struct TinySkin {
  SkinTables tables;
  SectionPaintSource source{&tables, nullptr};

  // The master is painted with Coded, so a pixel's value tells which master pixel it came from, as
  // in Coded(4, 4) for the block at (4, 4).
  TinySkin() {
    TxGeneralData panel;
    panel.SectionName = "PANEL";
    panel.Color = kFace;
    // The hot colour differs from kFace, so tests can tell which state was read.
    panel.HotColor = 0x0000FF;
    tables.Sections.push_back(panel);
    tables.MasterBitmap = Painted(16, 16, Coded);
  }
  TxGeneralData& Panel() { return tables.Sections[0]; }
  // The section name is set to "PANEL" so the name lookups find the image. The returned value is
  // the mask's index in tables.Masks.
  int AddImage(const char* property, TxMaskData mask) {
    mask.SectionName = "PANEL";
    mask.PropertyName = property;
    tables.Masks.push_back(mask);
    return static_cast<int>(tables.Masks.size()) - 1;
  }
  // Paints the whole bitmap. Both texture indexes are -1, so textures are found by name, and the
  // default custom colour kKey keeps the section's own look.
  void Paint(SkinPixels& bmp, const MaskBackdrop& backdrop, int state = 0, plat::TPoint offset = {},
             TColor custom = kKey) {
    PaintSectionBackground(source, 0, "PANEL", backdrop, state, plat::Rect(0, 0, bmp.width, bmp.height), offset,
                           MaskPixels::Of(bmp), -1, -1, custom);
  }
};

TEST(PaintSectionBackground, FullyTransparentShowsTheParentBlockOrTheFillColour) {
  // A fully transparent panel shows what lies behind. With a ready parent, the block at backdrop
  // (2, 1) plus offset (5, 6) lands at r's top-left. Pixel (3, 2) therefore reads the parent's (7
  // + 3, 7 + 2) = (10, 9).
  TinySkin skin;
  skin.Panel().Transparency = 100;
  SkinPixels parent = Painted(20, 20, Coded);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels bmp = Filled(4, 3, kGrey);
  skin.Paint(bmp, MaskBackdrop{&pv, 2, 1, kKey, true}, 0, plat::Point(5, 6));
  EXPECT_EQ(At(bmp, 0, 0), Coded(7, 7));
  EXPECT_EQ(At(bmp, 3, 2), Coded(10, 9));
  SkinPixels plain = Filled(4, 3, kGrey);
  // No picture and not ready, but a non-key fill colour: the result is that colour.
  skin.Paint(plain, MaskBackdrop{nullptr, 0, 0, 0x00AA00, false});
  EXPECT_EQ(At(plain, 2, 2), 0x00AA00u);
}

TEST(PaintSectionBackground, TransparencyFortyMixesColourOverParent) {
  // A = 40 * 255 div 100 = 102: (P * 102 + C * 153 + 127) shr 8 per channel.
  TinySkin skin;
  // Partial transparency with a ready backdrop takes the blend path. In the mix lambda, p is the
  // parent's channel and c is kFace's.
  skin.Panel().Transparency = 40;
  SkinPixels parent = Filled(8, 8, kParent);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels bmp = Filled(4, 4, kGrey);
  skin.Paint(bmp, masktest::ReadyBackdrop(pv, 0, 0));
  const auto mix = [](int p, int c) { return static_cast<TColor>((p * 102 + c * 153 + 127) >> 8); };
  const TColor expected = mix(0x30, 0x80) | (mix(0x20, 0xC0) << 8) | (mix(0x10, 0x00) << 16);
  EXPECT_EQ(At(bmp, 0, 0), expected);
  EXPECT_EQ(At(bmp, 3, 3), expected);
}

TEST(PaintSectionBackground, ImagePercentWithoutTextureLeavesTheColour) {
  // ImagePercent 30 with no PATTERN image: the uncovered rectangle is filled with kFace and then
  // tinted 30 percent towards kFace, which leaves kFace.
  TinySkin skin;
  skin.Panel().ImagePercent = 30;
  SkinPixels bmp = Filled(4, 4, kGrey);
  skin.Paint(bmp, MaskBackdrop{});
  EXPECT_EQ(At(bmp, 1, 1), kFace);
}

TEST(PaintSectionBackground, HotStateTakesTheHotValues) {
  TinySkin skin;
  SkinPixels bmp = Filled(4, 4, kGrey);
  // State 2 is nonzero, so it reads HotColor like any other hot state.
  skin.Paint(bmp, MaskBackdrop{}, 2);
  EXPECT_EQ(At(bmp, 0, 0), 0x0000FFu);
}

TEST(PaintSectionBackground, CustomColourIsAPlainFill) {
  TinySkin skin;
  // The custom colour replaces the whole look, so transparency 100 and the backdrop's fill colour
  // are not used.
  skin.Panel().Transparency = 100;
  SkinPixels bmp = Filled(4, 4, kGrey);
  skin.Paint(bmp, MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, 0, {}, 0x123456);
  EXPECT_EQ(At(bmp, 2, 2), 0x123456u);
}

TEST(PaintSectionBackground, TextureTiledByItsPatternKeyAndGradientBlendedOver) {
  // "PATTERN" is the 2 x 2 block at (4, 4) of the master, mode 0.
  TinySkin skin;
  // The 2 x 2 block tiles from r's top-left. Pixel (3, 2) maps to block column 3 mod 2 = 1 and row
  // 2 mod 2 = 0, so it reads master (5, 4).
  skin.AddImage("PATTERN", MaskOver(plat::Rect(4, 4, 6, 6), 1, 0, 0, 0, 0, 0));
  skin.Panel().ImagePercent = 100;
  SkinPixels bmp = Filled(5, 5, kGrey);
  skin.Paint(bmp, MaskBackdrop{});
  EXPECT_EQ(At(bmp, 0, 0), Coded(4, 4));
  EXPECT_EQ(At(bmp, 3, 2), Coded(5, 4));
  EXPECT_EQ(At(bmp, 4, 4), Coded(4, 4));
  // Image 60 % under a plain-colour gradient 40 %: the texture keeps
  // A = 60 * 255 div 100 = 153 of 255.
  skin.Panel().ImagePercent = 60;
  // The sum is 60 + 40 = 100, which gives neither a tint nor the closing fill. The black gradient
  // adds 0 to every channel, so only the texture's share 153 is left.
  skin.Panel().GradientPercent = 40;
  skin.Panel().GradientArray = ParseGradientData("0;0;100;0;0");  // black to black, top to bottom
  SkinPixels mixed = Filled(5, 5, kGrey);
  skin.Paint(mixed, MaskBackdrop{});
  const int red = (4 * 153 + 0 * 102 + 127) >> 8;
  const int blue = (7 * 153 + 127) >> 8;
  EXPECT_EQ(At(mixed, 0, 0), static_cast<TColor>(red | (red << 8) | (blue << 16)));
}

TEST(PaintSectionBackground, TintStaysInsideTheRectangle) {
  // A face of 1 <= ImagePercent + GradientPercent <= 99 tints r only; the
  // column right of r and the row below it keep what they had.
  TinySkin skin;
  // Only the gradient layer, at 50 percent, so the sum is 50 and r is tinted.
  skin.Panel().GradientPercent = 50;
  skin.Panel().GradientArray = ParseGradientData("0;0;100;0;0");
  SkinPixels bmp = Filled(6, 6, kGrey);
  PaintSectionBackground(skin.source, 0, "PANEL", MaskBackdrop{}, 0, plat::Rect(1, 1, 4, 4), {}, MaskPixels::Of(bmp),
                         -1, -1, kKey);
  EXPECT_EQ(At(bmp, 4, 2), kGrey);
  EXPECT_EQ(At(bmp, 2, 4), kGrey);
  EXPECT_EQ(At(bmp, 0, 0), kGrey);
  // Only (3, 3) is inside r = (1, 1, 4, 4). The others lie left of, right of or below it.
  EXPECT_NE(At(bmp, 3, 3), kGrey);
}

TEST(FillTexture, ModesAndTheirUncoveredParts) {
  // Texture 3 x 2 at (0, 0) over a 10 x 7 rectangle at (1, 1).
  TinySkin skin;
  const TxMaskData texture = MaskOver(plat::Rect(0, 0, 3, 2), 1, 0, 0, 0, 0, 0);
  struct Case {
    int mode;
    plat::TRect uncovered;
    plat::TPoint painted, untouched;
  };
  // Each case gives the rectangle FillTexture hands back, one pixel that must be painted, and one
  // that must stay kGrey. In mode 2, for example, the texture's two rows cover rows 1 and 2 of r,
  // so (1, 3, 11, 8) is left over.
  const Case cases[] = {
      {0, kAllCovered, {10, 7}, {0, 0}},
      {1, kAllCovered, {10, 7}, {11, 8}},
      {2, plat::Rect(1, 3, 11, 8), {10, 2}, {1, 3}},
      {3, plat::Rect(4, 1, 11, 8), {3, 7}, {4, 1}},
      {4, plat::Rect(1, 3, 11, 8), {10, 2}, {1, 3}},
      {5, plat::Rect(4, 1, 11, 8), {3, 7}, {4, 1}},
      {6, plat::Rect(1, 1, 11, 6), {1, 7}, {1, 5}},
      {7, plat::Rect(1, 1, 8, 8), {8, 1}, {7, 1}},
      {10, kAllCovered, {10, 6}, {1, 7}},  // whole rows of 2 down to row 6; row 7 left
      {8, plat::Rect(8, 1, 11, 8), {8, 1}, {7, 1}},
  };
  for (const Case& c : cases) {
    SkinPixels bmp = Filled(12, 10, kGrey);
    plat::TRect r = plat::Rect(1, 1, 11, 8);
    FillTexture(MaskPixels::Of(bmp), r, nullptr, texture, &skin.tables.MasterBitmap, c.mode);
    // FillTexture narrows r in place to the part it left unpainted.
    EXPECT_EQ(r, c.uncovered) << "mode " << c.mode;
    EXPECT_NE(At(bmp, c.painted.X, c.painted.Y), kGrey) << "mode " << c.mode;
    EXPECT_EQ(At(bmp, c.untouched.X, c.untouched.Y), kGrey) << "mode " << c.mode;
  }
}

TEST(FillTexture, StretchedStripsStayInsideALowRectangle) {
  // Modes 4 and 5 stretch the texture at its own height (width) along an
  // edge; a rectangle lower (narrower) than the texture keeps the rest of
  // the picture untouched.
  TinySkin skin;
  const TxMaskData texture = MaskOver(plat::Rect(0, 0, 3, 4), 1, 0, 0, 0, 0, 0);
  SkinPixels low = Filled(8, 6, kGrey);
  // r4 is 2 rows high, lower than the 4-row texture, so row 3 right below it must stay grey.
  plat::TRect r4 = plat::Rect(1, 1, 7, 3);
  FillTexture(MaskPixels::Of(low), r4, nullptr, texture, &skin.tables.MasterBitmap, 4);
  EXPECT_NE(At(low, 1, 2), kGrey);
  EXPECT_EQ(At(low, 1, 3), kGrey);
  SkinPixels narrow = Filled(8, 6, kGrey);
  // r5 is 2 columns wide, narrower than the 3-column texture, so column 3 must stay grey.
  plat::TRect r5 = plat::Rect(1, 1, 3, 5);
  FillTexture(MaskPixels::Of(narrow), r5, nullptr, texture, &skin.tables.MasterBitmap, 5);
  EXPECT_NE(At(narrow, 2, 1), kGrey);
  EXPECT_EQ(At(narrow, 3, 1), kGrey);
}

TEST(FillTexture, TiledModeRepeatsTheBlock) {
  TinySkin skin;
  // A 3 x 2 tile from master (2, 3). Pixel (7, 4) maps to 7 mod 3 = 1 and 4 mod 2 = 0, so it reads
  // master (3, 3).
  const TxMaskData texture = MaskOver(plat::Rect(2, 3, 5, 5), 1, 0, 0, 0, 0, 0);
  SkinPixels bmp = Filled(8, 5, kGrey);
  plat::TRect r = plat::Rect(0, 0, 8, 5);
  FillTexture(MaskPixels::Of(bmp), r, nullptr, texture, &skin.tables.MasterBitmap, 0);
  EXPECT_EQ(At(bmp, 0, 0), Coded(2, 3));
  EXPECT_EQ(At(bmp, 4, 1), Coded(3, 4));
  EXPECT_EQ(At(bmp, 7, 4), Coded(3, 3));
}

TEST(FillMaskedTexture, ModeTenFillsTheStripsFromTheBackdrop) {
  // A 2 x 2 masked tile (mask all black: the image shows) over 5 x 5: whole
  // tiles cover 4 x 4; the right column and the bottom row take the parent.
  TinySkin skin;
  SkinPixels& master = skin.tables.MasterBitmap;
  // Rows 2 and 3 of the master hold the mask half of the texture rectangle below; writing 0 makes
  // it black there.
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 2; ++x) Put(master, x, y, 0);
  const TxMaskData texture = MaskOver(plat::Rect(0, 0, 2, 4), 1, 1, 0, 0, 0, 0);
  SkinPixels parent = Filled(10, 10, kParent);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels bmp = Filled(5, 5, kGrey);
  plat::TRect r = plat::Rect(0, 0, 5, 5);
  // The parent is all kParent, so the backdrop's origin (1, 1) does not change what the strips
  // read.
  FillMaskedTexture(MaskPixels::Of(bmp), r, masktest::ReadyBackdrop(pv, 1, 1), texture, &master, 10);
  EXPECT_EQ(r, kAllCovered);
  EXPECT_EQ(At(bmp, 3, 3), Coded(1, 1));
  EXPECT_EQ(At(bmp, 4, 0), kParent);
  EXPECT_EQ(At(bmp, 0, 4), kParent);
  // Mode 0: the last column cut at the right, the strip below the last row
  // (y < Bottom - height) left as it was.
  SkinPixels zero = Filled(5, 5, kGrey);
  plat::TRect r0 = plat::Rect(0, 0, 5, 5);
  // An empty backdrop is enough in mode 0, because nothing is taken from behind.
  FillMaskedTexture(MaskPixels::Of(zero), r0, MaskBackdrop{}, texture, &master, 0);
  EXPECT_EQ(At(zero, 4, 0), Coded(0, 0));
  EXPECT_EQ(At(zero, 4, 3), Coded(0, 1));
  EXPECT_EQ(At(zero, 0, 4), kGrey);
  // Other modes draw nothing and hand r back.
  SkinPixels other = Filled(5, 5, kGrey);
  plat::TRect r2 = plat::Rect(0, 0, 5, 5);
  FillMaskedTexture(MaskPixels::Of(other), r2, MaskBackdrop{}, texture, &master, 2);
  EXPECT_EQ(r2, plat::Rect(0, 0, 5, 5));
  EXPECT_EQ(At(other, 0, 0), kGrey);
}

TEST(DrawControlFace, BorderWithStretchModeTwoOnlyWhenHot) {
  TinySkin skin;
  // The border's StretchMode has bit 2 set, so DrawControlFace skips it in state 0.
  const int border = skin.AddImage("BORDERSMASK", MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2, 2));
  const ControlFace face{0, "PANEL", border, -1, -1, kKey};
  SkinPixels normal = Filled(8, 8, kGrey);
  DrawControlFace(skin.source, face, MaskBackdrop{}, false, 0, plat::Rect(0, 0, 8, 8), {}, MaskPixels::Of(normal),
                  false);
  EXPECT_EQ(At(normal, 0, 0), kFace);
  SkinPixels hot = Filled(8, 8, kGrey);
  DrawControlFace(skin.source, face, MaskBackdrop{}, false, 1, plat::Rect(0, 0, 8, 8), {}, MaskPixels::Of(hot), false);
  // In the hot state the border is drawn, and its corner reads master (0, 0).
  EXPECT_EQ(At(hot, 0, 0), Coded(0, 0));
  EXPECT_EQ(At(hot, 4, 4), 0x0000FFu);  // the hot colour inside
}

TEST(DrawControlFace, CustomColourStillDrawsBorderAndCornerImages) {
  TinySkin skin;
  const int border = skin.AddImage("BORDERSMASK", MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 1, 1, 1, 1));
  // A 2 x 2 corner image, anchored at the bottom-right of the 10 x 10 rectangle.
  skin.AddImage("IMGBTMRIGHT", MaskOver(plat::Rect(10, 10, 12, 12), 1, 0, 0, 0, 0, 0));
  skin.Panel().Transparency = 100;
  const ControlFace face{0, "PANEL", border, -1, -1, 0x123456};
  SkinPixels bmp = Filled(10, 10, kGrey);
  DrawControlFace(skin.source, face, MaskBackdrop{}, false, 0, plat::Rect(0, 0, 10, 10), {}, MaskPixels::Of(bmp),
                  false);
  // The custom colour fills the centre even with Transparency 100.
  EXPECT_EQ(At(bmp, 4, 4), 0x123456u);
  EXPECT_EQ(At(bmp, 0, 0), Coded(0, 0));
  EXPECT_EQ(At(bmp, 8, 8), Coded(10, 10));  // the corner image at (Right - 2, Bottom - 2)
}

TEST(DrawControlFace, NothingWhenTheRectangleLeavesTheBitmap) {
  TinySkin skin;
  const ControlFace face{0, "PANEL", -1, -1, -1, kKey};
  // Each rectangle leaves the bitmap: right 9 > 8, left -1 < 0, bottom 9 > 8. FitsIn refuses all
  // three, so nothing is drawn.
  for (const plat::TRect& r : {plat::Rect(0, 0, 9, 8), plat::Rect(-1, 0, 4, 4), plat::Rect(0, 0, 8, 9)}) {
    SkinPixels bmp = Filled(8, 8, kGrey);
    DrawControlFace(skin.source, face, MaskBackdrop{}, false, 0, r, {}, MaskPixels::Of(bmp), false);
    EXPECT_EQ(At(bmp, 1, 1), kGrey);
  }
  SkinPixels bmp = Filled(8, 8, kGrey);
  // Section index 5 does not exist in a skin of one section.
  DrawControlFace(skin.source, ControlFace{5, "NONE"}, MaskBackdrop{}, false, 0, plat::Rect(0, 0, 8, 8), {},
                  MaskPixels::Of(bmp), false);
  EXPECT_EQ(At(bmp, 1, 1), kGrey);
}

TEST(DrawSectionItem, CornerImagesBeforeTheBorder) {
  // The corner image and the border cover the same pixel: the border,
  // drawn last here, wins.
  TinySkin skin;
  skin.AddImage("BORDERSMASK", MaskOver(plat::Rect(0, 0, 6, 6), 1, 0, 2, 2, 2, 2));
  skin.AddImage("IMGTOPLEFT", MaskOver(plat::Rect(10, 10, 12, 12), 1, 0, 0, 0, 0, 0));
  SkinPixels bmp = Filled(8, 8, kGrey);
  // DrawSectionItem draws the corners and then the border, so (0, 0) shows the border's Coded(0,
  // 0).
  DrawSectionItem(skin.source, 0, "PANEL", MaskBackdrop{}, false, 0, plat::Rect(0, 0, 8, 8), {}, MaskPixels::Of(bmp),
                  -1, -1);
  EXPECT_EQ(At(bmp, 0, 0), Coded(0, 0));
  SkinPixels face = Filled(8, 8, kGrey);
  // Mask index 0 is the border. DrawControlFace draws it before the corners, so the corner image
  // wins at (0, 0).
  const ControlFace control{0, "PANEL", 0, -1, -1, kKey};
  DrawControlFace(skin.source, control, MaskBackdrop{}, false, 0, plat::Rect(0, 0, 8, 8), {}, MaskPixels::Of(face),
                  false);
  EXPECT_EQ(At(face, 0, 0), Coded(10, 10));
}

TEST(PaintSectionBackgroundByIndexes, FullyTransparentWithoutAReadyParentDrawsItsLayers) {
  TinySkin skin;
  skin.Panel().Transparency = 100;
  SkinPixels bmp = Filled(4, 4, kGrey);
  // Not ready with transparency 100: the layers are drawn with sum 0, and the closing fill takes
  // the backdrop's fill colour.
  PaintSectionBackgroundByIndexes(skin.source, 0, -1, -1, "PANEL", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, 0,
                                  plat::Rect(0, 0, 4, 4), {}, MaskPixels::Of(bmp));
  EXPECT_EQ(At(bmp, 1, 1), 0x00AA00u);  // S = 0, not ready, Transparency 100: the fill colour
  SkinPixels parent = Filled(8, 8, kParent);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels over = Filled(4, 4, kGrey);
  // A ready parent that is not bmp: the block is copied into r.
  PaintSectionBackgroundByIndexes(skin.source, 0, -1, -1, "PANEL", masktest::ReadyBackdrop(pv, 0, 0), 0,
                                  plat::Rect(0, 0, 4, 4), {}, MaskPixels::Of(over));
  EXPECT_EQ(At(over, 1, 1), kParent);
}

}  // namespace
}  // namespace skin
