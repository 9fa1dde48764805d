// The copies with transparency: key colour, mask half and alpha, their
// backdrop handling and their clipping.
#include "skin/engine/MaskCopy.h"

#include <gtest/gtest.h>

#include "skin/engine/MaskTestPictures.h"

namespace skin {
namespace {

using masktest::At;
using masktest::Filled;
using masktest::kKey;
using masktest::Painted;
using masktest::Put;

// Starting colour of every destination: a pixel still equal to it after a copy was not written.
constexpr TColor kGrey = 0x404040;
// Backdrop colour, distinct from the source and destination colours used with it, so a key pixel
// that took the backdrop can be told from one that was skipped or filled.
constexpr TColor kParent = 0x102030;

// 3 x 1 source: red, key, blue.
SkinPixels KeyedRow(int bits = 24) {
  // The bits argument builds the same row as a 32-bit picture for the alpha tests.
  SkinPixels p = Filled(3, 1, 0x0000FF, bits);
  Put(p, 1, 0, kKey);
  Put(p, 2, 0, 0xFF0000);
  return p;
}

TEST(CopyRectTransColor, KeyPixelsByTheBackdrop) {
  const SkinPixels src = KeyedRow();
  SkinPixels parent = Filled(8, 8, kParent);
  const MaskPixels parentView = MaskPixels::Of(parent);
  struct Case {
    const char* name;
    MaskBackdrop backdrop;
    bool updateTrans;
    TColor keyPixelOut;
  };
  // Each case copies the same 3-pixel row, and only the key pixel's outcome changes. The parent is
  // one colour, so the offset (2, 3) cannot alter the result here; the next test checks the
  // offset.
  const Case cases[] = {
      {"not ready: fill colour", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, false, 0x00AA00},
      {"not ready, update: fill colour", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, true, 0x00AA00},
      {"ready, no update: skipped", masktest::ReadyBackdrop(parentView, 0, 0), false, kGrey},
      {"ready, update: parent pixel", masktest::ReadyBackdrop(parentView, 2, 3), true, kParent},
  };
  for (const Case& c : cases) {
    SkinPixels dst = Filled(4, 4, kGrey);
    // The inclusive rectangle (0, 0)-(2, 0) is 3 x 1 and is placed at (1, 1): source columns 0..2
    // land on destination columns 1..3 of row 1, so destination column 0 must stay grey.
    CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 1, 1, plat::Rect(0, 0, 2, 0), kKey, c.backdrop,
                       c.updateTrans);
    EXPECT_EQ(At(dst, 1, 1), 0x0000FFu) << c.name;
    EXPECT_EQ(At(dst, 2, 1), c.keyPixelOut) << c.name;
    EXPECT_EQ(At(dst, 3, 1), 0xFF0000u) << c.name;
    EXPECT_EQ(At(dst, 0, 1), kGrey) << c.name;
  }
}

TEST(CopyRectTransColor, ParentPixelIsTheOneBehindAtTheOffset) {
  const SkinPixels src = KeyedRow();
  // Painted with Coded, the parent's pixel at (x, y) is Coded(x, y), so the expectation names
  // which backdrop pixel was read.
  SkinPixels parent = Painted(8, 8, masktest::Coded);
  const MaskPixels parentView = MaskPixels::Of(parent);
  SkinPixels dst = Filled(4, 4, kGrey);
  CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 1, 2, plat::Rect(0, 0, 2, 0), kKey,
                     masktest::ReadyBackdrop(parentView, 3, 4), true);
  // The key pixel lands at destination (2, 2); adding the backdrop offset (3, 4) gives parent
  // pixel (5, 6).
  EXPECT_EQ(At(dst, 2, 2), masktest::Coded(2 + 3, 2 + 4));
}

TEST(CopyRectTransColor, OntoTheBackdropItselfKeyPixelsAreSkipped) {
  const SkinPixels src = KeyedRow();
  SkinPixels dst = Filled(4, 4, kGrey);
  // The same view serves as destination and backdrop; with updateTrans the key pixel is left grey
  // instead of being copied from the picture onto itself.
  const MaskPixels view = MaskPixels::Of(dst);
  CopyRectTransColor(view, MaskPixels::Of(src), 0, 0, plat::Rect(0, 0, 2, 0), kKey, masktest::ReadyBackdrop(view, 1, 1),
                     true);
  EXPECT_EQ(At(dst, 1, 0), kGrey);
}

TEST(CopyRectTransColor, A32BitBackdropCopiesNothingWhenUpdating) {
  const SkinPixels src = KeyedRow();
  SkinPixels parent = Filled(8, 8, kParent, 32);
  const MaskPixels parentView = MaskPixels::Of(parent);
  SkinPixels dst = Filled(4, 4, kGrey);
  CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 0, 0, plat::Rect(0, 0, 2, 0), kKey,
                     masktest::ReadyBackdrop(parentView, 0, 0), true);
  // Pixel 0 is not a key pixel, yet it stays grey: with updateTrans a 32-bit backdrop stops the
  // whole copy.
  EXPECT_EQ(At(dst, 0, 0), kGrey);
}

TEST(CopyRectTransColor, ThirtyTwoBitPixelsTakeTheFillColoursTopByteAsAlpha) {
  SkinPixels src = KeyedRow(32);
  // Source pixel 0 gets alpha 0x80, so the test can see that a non-key 32-bit pixel is written
  // with its own top byte.
  Put(src, 0, 0, 0x800000FF);
  SkinPixels dst = Filled(3, 1, 0, 32);
  CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 0, 0, plat::Rect(0, 0, 2, 0), kKey,
                     MaskBackdrop{nullptr, 0, 0, static_cast<TColor>(0x7F123456), false}, false);
  EXPECT_EQ(static_cast<uint32_t>(At(dst, 0, 0)), 0x800000FFu);
  EXPECT_EQ(static_cast<uint32_t>(At(dst, 1, 0)), 0x7F123456u);
}

TEST(CopyRectTransColor, A32BitSourceOverAReadyParentKeepsItsPixels) {
  // The source is read in its own format, not as 24-bit rows.
  SkinPixels src = Painted(3, 1, [](int x, int) { return x == 1 ? kKey : static_cast<TColor>(0x11 * (x + 1)); }, 32);
  SkinPixels parent = Filled(8, 8, kParent);
  const MaskPixels parentView = MaskPixels::Of(parent);
  SkinPixels dst = Filled(3, 2, kGrey);
  CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 0, 0, plat::Rect(0, 0, 2, 0), kKey,
                     masktest::ReadyBackdrop(parentView, 0, 0), true);
  // Columns 0 and 2 keep 0x11 and 0x33 as painted; the key column between them takes the 24-bit
  // parent's pixel.
  EXPECT_EQ(At(dst, 0, 0), 0x11u);
  EXPECT_EQ(At(dst, 1, 0), kParent);
  EXPECT_EQ(At(dst, 2, 0), 0x33u);
}

TEST(CopyRectTransColor, BackdropBoundsEndOrSkip) {
  // A key row over a parent 4 x 4: a row above the parent ends the row (the
  // later non-key pixel is not drawn either); a row below it skips only the
  // key pixels; a column beyond its right edge ends the row.
  SkinPixels src = Painted(4, 1, [](int x, int) { return x < 3 ? kKey : 0x0000FFu; });
  SkinPixels parent = Filled(4, 4, kParent);
  const MaskPixels parentView = MaskPixels::Of(parent);
  struct Case {
    int bx, by;
    TColor x0, x3;
  };
  const Case cases[] = {
      {0, -1, kGrey, kGrey},     // above: row ended at once
      {0, 5, kGrey, 0x0000FF},   // below: skipped
      {2, 0, kParent, kGrey},    // columns 2, 3 of the parent, then 4: ended
      {-1, 0, kGrey, 0x0000FF},  // column -1 skipped, never read
  };
  for (const Case& c : cases) {
    SkinPixels dst = Filled(4, 1, kGrey);
    // The 4 x 1 rectangle goes to (0, 0), so destination column x reads parent column x + bx of
    // row by. x0 shows what happened to the first key pixel, and x3 shows whether the row reached
    // its non-key pixel.
    CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 0, 0, plat::Rect(0, 0, 3, 0), kKey,
                       masktest::ReadyBackdrop(parentView, c.bx, c.by), true);
    EXPECT_EQ(At(dst, 0, 0), c.x0) << c.bx << "," << c.by;
    EXPECT_EQ(At(dst, 3, 0), c.x3) << c.bx << "," << c.by;
  }
}

TEST(CopyRectTransColor, SourceRectangleOutsideTheSourceIsClipped) {
  const SkinPixels src = Painted(4, 4, masktest::Coded);
  SkinPixels dst = Filled(6, 6, kGrey);
  // Left -2: both rectangles move by 2; Right beyond the source is cut.
  CopyRectTransColor(MaskPixels::Of(dst), MaskPixels::Of(src), 0, 0, plat::Rect(-2, 2, 9, 9), kKey, MaskBackdrop{},
                     false);
  // Worked clip: the inclusive Left..Right of -2..9 is 12 wide. Moving both corners by 2 puts
  // source column 0 at destination column 2 and leaves 10, which both pictures cut to 4 (4 - 0 and
  // 6 - 2). Top 2..9 leaves 4 - 2 = 2 source rows, so only destination rows 0 and 1 are written.
  EXPECT_EQ(At(dst, 1, 0), kGrey);
  EXPECT_EQ(At(dst, 2, 0), masktest::Coded(0, 2));
  EXPECT_EQ(At(dst, 5, 1), masktest::Coded(3, 3));
  EXPECT_EQ(At(dst, 2, 2), kGrey);
}

TEST(CopyMaskSlice, MaskWeighsTheDestination) {
  // Image 100 above its mask; destination 200: m 0 shows the image, 128
  // gives ((200 - 100) * 128 + 100 * 256) shr 8 = 150, 255 gives 199.
  const uint8_t masks[] = {0, 128, 255};
  const int expected[] = {100, 150, 199};
  for (int i = 0; i < 3; ++i) {
    // Row 0 is the image and row 1 its mask, because maskRect's height of 2 puts the mask half one
    // row below.
    SkinPixels src = Filled(1, 2, 0x646464);
    const uint8_t m = masks[i];
    // The grey mask repeats m in all three bytes, so every channel is weighed alike and checking
    // the low byte is enough.
    Put(src, 0, 1, static_cast<TColor>(m | (m << 8) | (m << 16)));
    SkinPixels dst = Filled(1, 1, 0xC8C8C8);
    CopyMaskSlice(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst), MaskPixels::Of(src),
                  MaskBackdrop{}, false, plat::Rect(0, 0, 1, 2));
    EXPECT_EQ(At(dst, 0, 0) & 0xFF, static_cast<TColor>(expected[i])) << int(m);
  }
}

TEST(CopyMaskSlice, KeyPixelsByTheBackdrop) {
  // Image: key, then 100; mask all 0.
  SkinPixels src = Filled(2, 2, 0);
  Put(src, 0, 0, kKey);
  Put(src, 1, 0, 0x646464);
  // A 32-bit parent, which CopyMaskSlice accepts for key pixels, unlike CopyRectTransColor.
  SkinPixels parent = Filled(4, 4, kParent, 32);
  const MaskPixels parentView = MaskPixels::Of(parent);
  struct Case {
    const char* name;
    MaskBackdrop backdrop;
    bool updateTrans;
    TColor keyOut;
  };
  // The mask row is all 0, so a mixed pixel shows the image exactly. The key pixel reappears as
  // kKey in the first case, and column 1 is 0x646464 in every case.
  const Case cases[] = {
      {"ready, no update: mixed like any pixel", masktest::ReadyBackdrop(parentView, 0, 0), false, kKey},
      {"ready, update: 32-bit parent", masktest::ReadyBackdrop(parentView, 0, 0), true, kParent},
      {"not ready, update: fill", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, true, 0x00AA00},
      {"not ready, no update: skipped", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, false, kGrey},
  };
  for (const Case& c : cases) {
    SkinPixels dst = Filled(2, 1, kGrey);
    CopyMaskSlice(plat::Rect(0, 0, 2, 1), plat::Rect(0, 0, 2, 1), MaskPixels::Of(dst), MaskPixels::Of(src),
                  c.backdrop, c.updateTrans, plat::Rect(0, 0, 2, 2));
    EXPECT_EQ(At(dst, 0, 0), c.keyOut) << c.name;
    EXPECT_EQ(At(dst, 1, 0), 0x646464u) << c.name;
  }
}

TEST(CopyMaskSlice, AnUnreadableBackdropLeavesTheSliceUndrawn) {
  SkinPixels src = Filled(2, 2, 0);
  Put(src, 1, 0, 0x646464);
  SkinPixels parent = Filled(1, 1, kParent);  // under 2 x 2: cannot be bound
  const MaskPixels parentView = MaskPixels::Of(parent);
  SkinPixels dst = Filled(2, 1, kGrey);
  CopyMaskSlice(plat::Rect(0, 0, 2, 1), plat::Rect(0, 0, 2, 1), MaskPixels::Of(dst), MaskPixels::Of(src),
                masktest::ReadyBackdrop(parentView, 0, 0), true, plat::Rect(0, 0, 2, 2));
  // Column 1 is an ordinary pixel, yet it stays grey: the whole slice is skipped, not only its key
  // pixel.
  EXPECT_EQ(At(dst, 1, 0), kGrey);
}

TEST(CopyMaskSlice, MaskRowsBeyondThePictureAreNotRead) {
  // A mask rectangle taller than the picture: its mask half would lie below
  // the last row; those rows are left alone.
  SkinPixels src = Filled(2, 3, 0x646464);
  // A maskRect height of 4 gives a half height of 2: image row j takes its mask from row j + 2,
  // which exists only for row 0 of this 3-row picture.
  SkinPixels dst = Filled(2, 3, kGrey);
  CopyMaskSlice(plat::Rect(0, 0, 2, 3), plat::Rect(0, 0, 2, 3), MaskPixels::Of(dst), MaskPixels::Of(src),
                MaskBackdrop{}, false, plat::Rect(0, 0, 2, 4));
  // Row 0 mixed through mask row 2: ((64 - 100) * 100 + 100 * 256) shr 8 = 85.
  EXPECT_EQ(At(dst, 0, 0), 0x555555u);
  EXPECT_EQ(At(dst, 0, 1), kGrey);          // its mask row 3 does not exist
}

TEST(DrawMaskedTile, KeyPixelsByTheBackdrop) {
  SkinPixels master = Filled(2, 2, 0);
  Put(master, 0, 0, kKey);
  Put(master, 1, 0, 0x646464);
  SkinPixels parent24 = Filled(4, 4, kParent);
  SkinPixels parent32 = Filled(4, 4, kParent, 32);
  const MaskPixels p24 = MaskPixels::Of(parent24);
  const MaskPixels p32 = MaskPixels::Of(parent32);
  struct Case {
    const char* name;
    MaskBackdrop backdrop;
    TColor keyOut;
  };
  // MaskBackdrop is built here from a view, two offsets, a fill colour and readiness. A 24-bit
  // parent gives its pixel even though a fill colour is set; a 32-bit parent gives its pixel only
  // when the fill colour is the key colour.
  const Case cases[] = {
      {"24-bit parent", MaskBackdrop{&p24, 0, 0, 0x00AA00, true}, kParent},
      {"32-bit parent, fill is key", MaskBackdrop{&p32, 0, 0, kKey, true}, kParent},
      {"32-bit parent, fill colour", MaskBackdrop{&p32, 0, 0, 0x00AA00, true}, 0x00AA00},
      {"not ready: fill", MaskBackdrop{nullptr, 0, 0, 0x00AA00, false}, 0x00AA00},
      {"not ready, fill is key: left", MaskBackdrop{nullptr, 0, 0, kKey, false}, kGrey},
  };
  for (const Case& c : cases) {
    SkinPixels dst = Filled(2, 1, kGrey);
    DrawMaskedTile(plat::Rect(0, 0, 2, 1), plat::Rect(0, 0, 2, 1), MaskPixels::Of(dst), MaskPixels::Of(master),
                   c.backdrop, plat::Rect(0, 0, 2, 2));
    EXPECT_EQ(At(dst, 0, 0), c.keyOut) << c.name;
    // Column 1 has mask 0, so it shows 0x646464 whatever the backdrop.
    EXPECT_EQ(At(dst, 1, 0), 0x646464u) << c.name;
  }
}

TEST(CopyMaskedBitmapRect, AlphaImageAndMaskHalfImage) {
  // 32-bit: src 200 with alpha 128 over 100 gives ((200 - 100) * 128 + 100 * 256) shr 8 = 150.
  SkinPixels alpha = Filled(1, 1, static_cast<TColor>(0x80C8C8C8), 32);
  SkinPixels dst = Filled(1, 1, 0x646464);
  CopyMaskedBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst), MaskPixels::Of(alpha),
                       MaskBackdrop{}, false);
  EXPECT_EQ(At(dst, 0, 0), 0x969696u);
  // 24-bit: the mask is half the picture's height below.
  SkinPixels halves = Filled(1, 2, 0x646464);
  // Mask byte 0x80 = 128 one row below the image: ((200 - 100) * 128 + 100 * 256) shr 8 = 150, the
  // same 0x96 as the alpha case.
  Put(halves, 0, 1, 0x808080);
  SkinPixels dst2 = Filled(1, 1, 0xC8C8C8);
  CopyMaskedBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst2), MaskPixels::Of(halves),
                       MaskBackdrop{}, false);
  EXPECT_EQ(At(dst2, 0, 0), 0x969696u);
}

TEST(CopyMaskedBitmapRect, KeyPixelsOverAReadyBackdrop) {
  // Row 0 holds the key pixel, row 1 its mask of 0.
  SkinPixels src = Filled(1, 2, 0);
  Put(src, 0, 0, kKey);
  SkinPixels parent = Filled(2, 2, kParent);
  const MaskPixels pv = MaskPixels::Of(parent);
  // Three destinations for the three backdrop cases, so each result is checked separately.
  SkinPixels a = Filled(1, 1, kGrey), b = Filled(1, 1, kGrey), c = Filled(1, 1, kGrey);
  CopyMaskedBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(a), MaskPixels::Of(src),
                       masktest::ReadyBackdrop(pv, 0, 0), true);
  CopyMaskedBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(b), MaskPixels::Of(src),
                       masktest::ReadyBackdrop(pv, 0, 0), false);
  CopyMaskedBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(c), MaskPixels::Of(src),
                       MaskBackdrop{}, false);
  EXPECT_EQ(At(a, 0, 0), kParent);
  // With a ready backdrop and no updateTrans, the key pixel is skipped and grey remains.
  EXPECT_EQ(At(b, 0, 0), kGrey);
  EXPECT_EQ(At(c, 0, 0), kKey);  // without a ready backdrop the key pixel is mixed (mask 0: shown)
}

TEST(CopyAlphaBitmapRect, BlendPercentAndTint) {
  // Alpha 200, BlendPercent 50: a' = 50 * 200 div 100 = 100;
  // ((200 - 100) * 100 + 100 * 256) shr 8 = 139.
  SkinPixels src = Filled(1, 1, static_cast<TColor>(0xC8C8C8C8), 32);
  SkinPixels dst = Filled(1, 1, 0x646464);
  CopyAlphaBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst), MaskPixels::Of(src),
                      MaskBackdrop{}, false, kNoTintColor, 50);
  EXPECT_EQ(At(dst, 0, 0), 0x8B8B8Bu);
  // Tint: grey (30 + 60 + 90) div 3 = 60; red 60 * 255 / 255 = 60, green
  // Round(60 * 128 / 255) = Round(30.117) = 30, blue 0. Alpha 255 over
  // black: 60 * 255 shr 8 = 59 and 30 * 255 shr 8 = 29.
  SkinPixels tinted = Filled(1, 1, static_cast<TColor>(0xFF5A3C1E), 32);  // red 30, green 60, blue 90
  SkinPixels dst2 = Filled(1, 1, 0);
  CopyAlphaBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst2), MaskPixels::Of(tinted),
                      MaskBackdrop{}, false, 0x0080FF, 0);
  EXPECT_EQ(At(dst2, 0, 0), 0x001D3Bu);
  // White pixels keep their colour under a tint (255 * 255 shr 8 = 254).
  SkinPixels white = Filled(1, 1, static_cast<TColor>(0xFFFFFFFF), 32);
  SkinPixels dst3 = Filled(1, 1, 0);
  CopyAlphaBitmapRect(plat::Rect(0, 0, 1, 1), plat::Rect(0, 0, 1, 1), MaskPixels::Of(dst3), MaskPixels::Of(white),
                      MaskBackdrop{}, false, 0x0080FF, 0);
  EXPECT_EQ(At(dst3, 0, 0), 0xFEFEFEu);
}

TEST(StretchBlock, AveragesWhenShrinkingRepeatsWhenEnlarging) {
  // Source values 0, 20, 40 and 60 sit in the low byte only, so channel averages equal plain
  // averages.
  const SkinPixels src = Painted(4, 1, [](int x, int) { return static_cast<TColor>(x * 20); });
  SkinPixels half = Filled(2, 1, 0);
  StretchBlock(MaskPixels::Of(half), plat::Rect(0, 0, 2, 1), MaskPixels::Of(src), plat::Rect(0, 0, 4, 1));
  EXPECT_EQ(At(half, 0, 0), 10u);  // (0 + 20) / 2
  EXPECT_EQ(At(half, 1, 0), 50u);  // (40 + 60) / 2
  SkinPixels twice = Filled(8, 1, 0);
  // Each source column covers two target columns: targets 2 and 3 come from column 1 (20), and
  // target 7 from column 3 (60).
  StretchBlock(MaskPixels::Of(twice), plat::Rect(0, 0, 8, 1), MaskPixels::Of(src), plat::Rect(0, 0, 4, 1));
  EXPECT_EQ(At(twice, 2, 0), 20u);
  EXPECT_EQ(At(twice, 3, 0), 20u);
  EXPECT_EQ(At(twice, 7, 0), 60u);
}

TEST(StretchBlock, CarriesAlphaBetweenThirtyTwoBitPictures) {
  // Alpha 0x20, then 0xFF, both with colour 0, so the top byte alone shows what was carried.
  const SkinPixels src = Painted(
      2, 1, [](int x, int) { return static_cast<TColor>(x == 0 ? 0x20000000u : 0xFF000000u); }, 32);
  SkinPixels wide = Filled(4, 1, 0, 32);
  StretchBlock(MaskPixels::Of(wide), plat::Rect(0, 0, 4, 1), MaskPixels::Of(src), plat::Rect(0, 0, 2, 1));
  // At double width, target 0 lies over source 0 and target 3 over source 1.
  EXPECT_EQ(static_cast<uint32_t>(At(wide, 0, 0)) >> 24, 0x20u);
  EXPECT_EQ(static_cast<uint32_t>(At(wide, 3, 0)) >> 24, 0xFFu);
  // Into 24 bits only the colour goes.
  SkinPixels narrow = Filled(1, 1, 0);
  StretchBlock(MaskPixels::Of(narrow), plat::Rect(0, 0, 1, 1), MaskPixels::Of(src), plat::Rect(0, 0, 2, 1));
  EXPECT_EQ(At(narrow, 0, 0), 0u);
}

TEST(ClipCopy, NegativeCornersMoveBothRectangles) {
  // dstX -3 moves both corners by 3: dstX 0, srcX 5 + 3 = 8, and width 10 - 3 = 7, which both
  // pictures (20 and 20 - 8 = 12) allow.
  const CopySpan a = ClipCopy(-3, 0, 5, 5, 10, 2, 20, 20, 20, 20);
  EXPECT_EQ(a.dstX, 0);
  EXPECT_EQ(a.srcX, 8);
  EXPECT_EQ(a.width, 7);
  // srcY -4 moves both corners by 4: srcY 0, dstY 2 + 4 = 6, and height 6 - 4 = 2.
  const CopySpan b = ClipCopy(2, 2, 0, -4, 3, 6, 20, 20, 20, 20);
  EXPECT_EQ(b.dstY, 6);
  EXPECT_EQ(b.srcY, 0);
  EXPECT_EQ(b.height, 2);
  // The destination has 20 - 15 = 5 columns left, the 8-wide source has 8 and the copy asks for
  // 10, so the width is 5.
  const CopySpan c = ClipCopy(15, 0, 0, 0, 10, 1, 20, 20, 8, 20);
  EXPECT_EQ(c.width, 5);  // the smaller of what is left of each picture
}

}  // namespace
}  // namespace skin
