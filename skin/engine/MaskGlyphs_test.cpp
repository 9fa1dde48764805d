// Glyphs: state columns, cutting at the picture's left and top edges,
// normal and faint drawing with the key colour or a mask half.
#include "skin/engine/MaskGlyphs.h"

#include <gtest/gtest.h>

#include <memory>

#include "skin/engine/MaskTestPictures.h"

namespace skin {
namespace {

using masktest::At;
using masktest::Coded;
using masktest::Filled;
using masktest::kKey;
using masktest::MaskOver;
using masktest::Painted;
using masktest::Put;

// The fill of every destination picture, so a pixel that still reads kGrey was never written.
constexpr TColor kGrey = 0x404040;

TEST(DrawMaskGlyph, CutAtTheLeftEdge) {
  // A glyph at (-2, 0) shows its columns 2 and beyond at x = 0.
  const SkinPixels master = Painted(10, 4, Coded);
  // Two states in a 10 x 4 mask make 5-wide states; state 1 starts at column 5, hence the 5 +
  // offsets in Coded.
  const TxMaskData glyph = MaskOver(plat::Rect(0, 0, 10, 4), 2, 0, 0, 0, 0, 0);
  SkinPixels bmp = Filled(6, 6, kGrey);
  // Drawn at (-2, 1), glyph column c lands at x = c - 2 and glyph row r at y = r + 1, so bmp (2,
  // 4) holds column 4, row 3.
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(-2, 1), 1, kGlyphNormal, glyph, MaskBackdrop{}, &master);
  EXPECT_EQ(At(bmp, 0, 1), Coded(5 + 2, 0));
  EXPECT_EQ(At(bmp, 2, 4), Coded(5 + 4, 3));
  EXPECT_EQ(At(bmp, 3, 1), kGrey);  // five columns, two cut away
  // Row 0 lies above the glyph's first row.
  EXPECT_EQ(At(bmp, 0, 0), kGrey);
}

TEST(DrawMaskGlyph, CutAtTheTopEdgeAndStateClamped) {
  const SkinPixels master = Painted(10, 4, Coded);
  const TxMaskData glyph = MaskOver(plat::Rect(0, 0, 10, 4), 2, 0, 0, 0, 0, 0);
  SkinPixels bmp = Filled(6, 6, kGrey);
  // State 7 of two is clamped to the last state, which starts at column 5. At y = -3 only the
  // glyph's last row (row 3 of 4) shows, at y = 0.
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, -3), 7, kGlyphNormal, glyph, MaskBackdrop{}, &master);
  EXPECT_EQ(At(bmp, 0, 0), Coded(5, 3));
  // Row 1 would be glyph row 4, past the 4-row state.
  EXPECT_EQ(At(bmp, 0, 1), kGrey);
}

TEST(DrawMaskGlyph, KeyColourPixelsTakeTheBackdropWhenNormal) {
  SkinPixels master = Filled(2, 2, 0x0000FF);
  Put(master, 0, 0, kKey);
  const TxMaskData glyph = MaskOver(plat::Rect(0, 0, 2, 2), 1, 0, 0, 0, 0, 0);
  SkinPixels parent = Filled(4, 4, 0x00AA00);
  const MaskPixels pv = MaskPixels::Of(parent);
  SkinPixels bmp = Filled(4, 4, kGrey);
  // The key pixel at master (0, 0) lands at bmp (1, 1) and shows the green backdrop picture
  // instead; the blue pixel beside it is copied.
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(1, 1), 0, kGlyphNormal, glyph, masktest::ReadyBackdrop(pv, 0, 0),
                &master);
  EXPECT_EQ(At(bmp, 1, 1), 0x00AA00u);
  EXPECT_EQ(At(bmp, 2, 1), 0x0000FFu);
}

TEST(DrawMaskGlyph, FaintKeyColourGlyphLetsHalfTheDestinationThrough) {
  // Round(s - 0.5 * (s - d)): 100 over 200 gives 150; key pixels skipped.
  SkinPixels master = Filled(2, 2, 0x646464);
  Put(master, 0, 0, kKey);
  const TxMaskData glyph = MaskOver(plat::Rect(0, 0, 2, 2), 1, 0, 0, 0, 0, 0);
  SkinPixels bmp = Filled(4, 4, 0xC8C8C8);
  // 0x64 is 100 and 0xC8 is 200 per channel, so the expected 0x96 is 150 on all three.
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, 0), 0, kGlyphFaint, glyph, MaskBackdrop{}, &master);
  EXPECT_EQ(At(bmp, 0, 0), 0xC8C8C8u);
  EXPECT_EQ(At(bmp, 1, 0), 0x969696u);
  EXPECT_EQ(At(bmp, 1, 1), 0x969696u);
}

TEST(DrawMaskGlyph, MaskHalfNormalAndFaint) {
  // Image 100 over its mask 28: normal ((200 - 100) * 28 + 25600) shr 8 =
  // 110; faint with 128: ((100 * 128) + 25600) shr 8 = 150.
  SkinPixels master = Filled(1, 2, 0x646464);
  Put(master, 0, 1, 0x1C1C1C);
  // Mask type 1 over a 1 x 2 rect: row 0 is the image (100 per channel) and row 1 is its mask half
  // (0x1C = 28).
  const TxMaskData glyph = MaskOver(plat::Rect(0, 0, 1, 2), 1, 1, 0, 0, 0, 0);
  // Mode 2 is drawn like kGlyphFaint, since only 1 counts as normal.
  for (const auto& [mode, expected] : {std::pair{kGlyphNormal, 0x6E6E6Eu}, std::pair{kGlyphFaint, 0x969696u},
                                       std::pair{2, 0x969696u}}) {
    SkinPixels bmp = Filled(2, 2, 0xC8C8C8);
    DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, 0), 0, mode, glyph, MaskBackdrop{}, &master);
    EXPECT_EQ(At(bmp, 0, 0), expected) << mode;
    EXPECT_EQ(At(bmp, 0, 1), 0xC8C8C8u) << mode;  // the mask row is not drawn
  }
}

TEST(DrawMaskGlyph, OwnImageSkipsKeyColourAndNeedsNoMaster) {
  TxMaskData glyph = MaskOver(plat::Rect(0, 0, 2, 1), 1, 0, 0, 0, 0, 0);
  SkinPixels image = Filled(2, 1, 0x0000FF);
  Put(image, 1, 0, kKey);
  // The own image takes the master's place, so nullptr is passed below. Its key pixel at (1, 0) is
  // skipped, which leaves bmp (2, 1) grey.
  glyph.Image = std::make_shared<SkinPixels>(image);
  SkinPixels bmp = Filled(3, 3, kGrey);
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(1, 1), 0, kGlyphNormal, glyph, MaskBackdrop{}, nullptr);
  EXPECT_EQ(At(bmp, 1, 1), 0x0000FFu);
  EXPECT_EQ(At(bmp, 2, 1), kGrey);
}

TEST(DrawMaskGlyph, NoStatesOrNoSourceDrawNothing) {
  const SkinPixels master = Filled(2, 2, 0x0000FF);
  SkinPixels bmp = Filled(3, 3, kGrey);
  // The first call has a mask with 0 states; the second has no own image and no master.
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, 0), 0, kGlyphNormal, MaskOver(plat::Rect(0, 0, 2, 2), 0, 0, 0, 0, 0, 0),
                MaskBackdrop{}, &master);
  DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, 0), 0, kGlyphNormal, MaskOver(plat::Rect(0, 0, 2, 2), 1, 0, 0, 0, 0, 0),
                MaskBackdrop{}, nullptr);
  EXPECT_EQ(At(bmp, 0, 0), kGrey);
}

TEST(DrawMaskGlyph, GlyphRectangleOutsideTheMasterIsClipped) {
  const SkinPixels master = Filled(4, 4, 0x0000FF);
  for (int maskType = 0; maskType <= 1; ++maskType) {
    // The rect reaches far past the 4 x 4 master. For both mask types the copy is cut to the
    // master, so bmp (20, 20) is never written.
    const TxMaskData glyph = MaskOver(plat::Rect(2, 2, 30, 30), 1, maskType, 0, 0, 0, 0);
    SkinPixels bmp = Filled(40, 40, kGrey);
    DrawMaskGlyph(MaskPixels::Of(bmp), plat::Point(0, 0), 0, kGlyphNormal, glyph, MaskBackdrop{}, &master);
    EXPECT_EQ(At(bmp, 20, 20), kGrey) << maskType;
  }
}

}  // namespace
}  // namespace skin
