/*
 * Checks the image-value readers against fixed strings: how each value form is classified, the
 * fixed-place fields of border, glyph and texture values, the defaults and clamps of rectangle
 * lists, own-image values with and without written widths, and the old bitmap layout. A value that
 * cannot be read must give an empty optional rather than throw. Widths worked out by division are
 * checked against numbers worked by hand.
 */
#include "skin/engine/SkinImageValue.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

TEST(SkinImageValue, KindOfEachValueForm) {
  struct Case {
    const char* value;
    ImageValueKind kind;
  };
  // Each row pins one branch of ClassifyImageValue. "x.bmp#" shows that a "#" wins over ".BMP",
  // and "#" alone is the only value holding a "#" that is not a list.
  const Case cases[] = {
      {"", ImageValueKind::None},
      {"14604248", ImageValueKind::None},  // a colour is no image
      {"TRUE", ImageValueKind::None},
      {"#", ImageValueKind::None},
      {"!B.BMP!3!1!0", ImageValueKind::OwnImage},
      {"!NOEXT!3!1!0", ImageValueKind::OwnImage},  // then skipped for its name
      {"^0054^0080", ImageValueKind::MasterForm},
      {"@0039", ImageValueKind::MasterForm},
      {"~0078", ImageValueKind::MasterForm},
      {"button.bmp", ImageValueKind::OldBitmap},
      {"BACK.JPG", ImageValueKind::None},
      {"x.bmp#", ImageValueKind::RectangleList},
      {"# (1,2,3,4) (3,1)", ImageValueKind::RectangleList},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyImageValue(c.value), c.kind) << c.value;
}

TEST(SkinImageValue, BorderOfTheCarriedSkin) {
  // This value is exactly 48 characters long, so BorderWidth, the last single-character field, is
  // its final character.
  const auto m = ParseMasterFormValue("^0054^0080^0066^0092^0000^0000^0000^0000^2^1^1^0");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->R, plat::Rect(54, 80, 66, 92));
  EXPECT_EQ(m->ImageCount, 2);
  EXPECT_EQ(m->MaskType, 1);
  EXPECT_EQ(m->StretchMode, 1);
  EXPECT_EQ(m->BorderWidth, 0);
  EXPECT_EQ(m->ImgType, TzImgType::itisaBorder);
  // 12 x 12, two states, a mask half: the widths default to 2 and 2.
  EXPECT_EQ(m->WL, 2);
  EXPECT_EQ(m->WR, 2);
  EXPECT_EQ(m->WT, 2);
  EXPECT_EQ(m->WB, 2);
}

TEST(SkinImageValue, BorderWidthsAsWrittenOrFromBorderWidth) {
  // The written widths are nonzero, so they are kept even though BorderWidth is 7. The second
  // value shows 7 filling them only when all four are 0.
  auto m = ParseMasterFormValue("^0000^0000^0090^0060^0001^0002^0003^0004^3^1^5^7");
  ASSERT_TRUE(m);
  EXPECT_EQ((std::vector<int>{m->WL, m->WT, m->WR, m->WB}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m->StretchMode, 5);
  EXPECT_EQ(m->BorderWidth, 7);
  m = ParseMasterFormValue("^0000^0000^0090^0060^0000^0000^0000^0000^3^1^5^7");
  ASSERT_TRUE(m);
  EXPECT_EQ((std::vector<int>{m->WL, m->WT, m->WR, m->WB}), (std::vector<int>{7, 7, 7, 7}));
}

TEST(SkinImageValue, GlyphAndTexture) {
  auto g = ParseMasterFormValue("@0039@0000@0078@0026@3@1");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->R, plat::Rect(39, 0, 78, 26));
  EXPECT_EQ(g->ImageCount, 3);
  EXPECT_EQ(g->MaskType, 1);
  EXPECT_EQ(g->ImgType, TzImgType::itisaGlyph);
  // A glyph never reads a stretch mode, widths or border width, so they stay as the record starts.
  EXPECT_EQ(g->StretchMode, 0);
  EXPECT_EQ(g->WL + g->WT + g->WR + g->WB + g->BorderWidth, 0);

  // This value is 23 characters long, not past 24, so the optional mask type is never read.
  auto t = ParseMasterFormValue("~0078~0000~0156~0048~00");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->R, plat::Rect(78, 0, 156, 48));
  EXPECT_EQ(t->StretchMode, 0);
  EXPECT_EQ(t->MaskType, 0);
  EXPECT_EQ(t->ImageCount, 1);
  EXPECT_EQ(t->ImgType, TzImgType::itisaTexture);
  // At 26 characters the mask type at place 25 is read, and "12" fills both stretch-mode places.
  t = ParseMasterFormValue("~0078~0000~0156~0048~12~1");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->StretchMode, 12);
  EXPECT_EQ(t->MaskType, 1);
}

// Values the skins cannot have meant: each gives no image, and nothing is
// raised, so the load goes on with the next key.
TEST(SkinImageValue, UnreadableValuesGiveNoImage) {
  // "@...@3" is 23 characters long, so its mask type at place 24 lies past the end. "^" alone
  // fails on its very first corner.
  const char* bad[] = {
      "^0054^0080^0066^0092^0000^0000^0000^0000^0^1^1^0",  // count 0 with widths to work out
      "^0054^0080^0066^0092^0000^0000^0000^0000^2^1^1",    // BorderWidth missing
      "^0054^00X0^0066^0092^0000^0000^0000^0000^2^1^1^0",  // not a number
      "^0054",                                             // far too short
      "^",
      "@0039@0000@0078@0026@3",  // mask type missing
      "@0039@0000@0078@0026@x@1",
      "~0078~0000~0156~0048",    // stretch mode missing
      "~0078~0000~0156~0048~00~x",
  };
  for (const char* value : bad) EXPECT_FALSE(ParseMasterFormValue(value)) << value;
}

TEST(SkinImageValue, ACountOfZeroIsKeptWhenNoWidthMustBeWorkedOut) {
  // BorderWidth 3 fills the zero widths first, so count 0 never reaches a divisor.
  const auto m = ParseMasterFormValue("^0000^0000^0012^0012^0000^0000^0000^0000^0^0^0^3");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->ImageCount, 0);
  EXPECT_EQ(m->WL, 3);
}

TEST(SkinImageValue, RectangleList) {
  struct Case {
    const char* value;
    TRect r;
    int count, maskType, border, stretch;
  };
  // The first row takes the defaults of border 0 and stretch 1, the second the clamps of count and
  // mask type, and the third shows that word 1 can hold any text around its "#".
  const Case cases[] = {
      {"# (0,0,90,60) (3,1)", {0, 0, 90, 60}, 3, 1, 0, 1},
      {"#(0,0,90,60)(0,-2,4,0)", {0, 0, 90, 60}, 1, 0, 4, 0},
      {"X#Y (10,20,30,40) (2,0,0,6)", {10, 20, 30, 40}, 2, 0, 0, 6},
  };
  for (const Case& c : cases) {
    const auto m = ParseRectangleListValue(c.value);
    ASSERT_TRUE(m) << c.value;
    EXPECT_EQ(m->R, c.r) << c.value;
    EXPECT_EQ(m->ImageCount, c.count) << c.value;
    EXPECT_EQ(m->MaskType, c.maskType) << c.value;
    EXPECT_EQ(m->BorderWidth, c.border) << c.value;
    EXPECT_EQ(m->StretchMode, c.stretch) << c.value;
    EXPECT_EQ(m->ImgType, TzImgType::itisaBorder);
  }
  // Widths: 90 / (3 x 3) and 60 / (2 x 3).
  const auto m = ParseRectangleListValue("# (0,0,90,60) (3,1)");
  EXPECT_EQ((std::vector<int>{m->WL, m->WT, m->WR, m->WB}), (std::vector<int>{10, 10, 10, 10}));
  // Corners as far apart as 32 bits allow: the widths are worked out in 64 bits.
  const auto wide = ParseRectangleListValue("# (-2147483648,-2147483648,2147483647,2147483647) (1,0)");
  ASSERT_TRUE(wide);
  // Right minus Left is 2^32 - 1, divided by count 1 times 3. The quotient is then cut to 16 bits,
  // so the expected value goes through the same cast.
  EXPECT_EQ(wide->WL, static_cast<int16_t>(((int64_t{1} << 32) - 1) / 3));
  // In order these fail on a missing corner, missing counts, a missing mask type, a corner that is
  // not a number, a border that is not a number, and spaces that split the rectangle word.
  for (const char* bad : {"# (0,0,90) (3,1)", "# (0,0,90,60)", "# (0,0,90,60) (3)", "# (0,0,9x,60) (3,1)",
                          "# (0,0,90,60) (3,1,z)", "# (0, 0, 90, 60) (3,1)"}) {
    EXPECT_FALSE(ParseRectangleListValue(bad)) << bad;
  }
}

TEST(SkinImageValue, OwnImage) {
  auto v = ParseOwnImageValue("!BUTTONHUGE.BMP!3!1!0");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->file, "BUTTONHUGE.BMP");
  EXPECT_FALSE(v->isPng);
  EXPECT_FALSE(v->hasWidths);
  // No widths are written: 90/(3 x 3) = 10 and 60/((1 + 1) x 3) = 10.
  auto m = OwnImageRecord(*v, 90, 60);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->R, plat::Rect(0, 0, 90, 60));
  EXPECT_EQ(m->StretchMode, 4);
  EXPECT_EQ((std::vector<int>{m->WL, m->WT, m->WR, m->WB}), (std::vector<int>{10, 10, 10, 10}));

  // Imgtype 3 is the highest accepted. The four extra words are taken as widths with no division.
  v = ParseOwnImageValue("!GLOW.PNG!1!0!3!4!5!6!7");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->isPng);
  EXPECT_EQ(v->imgType, TzImgType::itisaGlow);
  m = OwnImageRecord(*v, 90, 60);
  ASSERT_TRUE(m);
  EXPECT_EQ((std::vector<int>{m->WL, m->WT, m->WR, m->WB}), (std::vector<int>{4, 5, 6, 7}));

  // Count 0 (or mask type -1) when the widths must be worked out: no image.
  v = ParseOwnImageValue("!B.BMP!0!1!0");
  ASSERT_TRUE(v);
  EXPECT_FALSE(OwnImageRecord(*v, 90, 60));
  v = ParseOwnImageValue("!B.BMP!3!-1!0");
  ASSERT_TRUE(v);
  EXPECT_FALSE(OwnImageRecord(*v, 90, 60));
  // With the widths written, nothing is divided.
  v = ParseOwnImageValue("!B.BMP!0!1!0!1!1!1!1");
  ASSERT_TRUE(v);
  EXPECT_TRUE(OwnImageRecord(*v, 90, 60));

  // In order these fail on a lower-case extension, an unknown extension, a missing imgtype, a mask
  // type that is not a number, imgtype 4, only two widths, and a width that is not a number.
  for (const char* bad : {"!B.bmp!3!1!0", "!B.GIF!3!1!0", "!B.BMP!3!1", "!B.BMP!3!x!0", "!B.BMP!3!1!4",
                          "!B.BMP!3!1!0!1!2", "!B.BMP!3!1!0!1!2!3!z"}) {
    EXPECT_FALSE(ParseOwnImageValue(bad)) << bad;
  }
}

TEST(SkinImageValue, OldBitmapRecord) {
  const TxMaskData m = OldBitmapRecord(90, 60);
  EXPECT_EQ(m.ImageCount, 3);
  EXPECT_EQ(m.MaskType, 1);
  EXPECT_EQ(m.R, plat::Rect(0, 0, 90, 60));
  EXPECT_EQ((std::vector<int>{m.WL, m.WT, m.WR, m.WB}), (std::vector<int>{10, 10, 10, 10}));
}

}  // namespace
}  // namespace skin
