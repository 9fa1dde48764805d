// Picture and caption placement on a button face, case by case.
#include "skin/controls/GlyphCaptionLayout.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using plat::TPoint;
using plat::TRect;

constexpr TRect kFace{0, 0, 75, 25};
constexpr TPoint kGlyph{16, 16};
constexpr TPoint kText{40, 13};

TEST(GlyphCaptionLayout, Places) {
  const struct {
    const char* what;
    TRect client;
    TPoint glyph, text;
    GlyphPlace layout;
    CaptionAlignment alignment;
    int margin, spacing;
    uint32_t biDi;
    TPoint glyphPos;
    TRect textBounds;
  } cases[] = {
      {"left of a left caption: automatic margin 2", kFace, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Left, -1,
       4, 0, {2, 5}, {22, 6, 62, 19}},
      {"left of a right caption: margin 2 from the right", kFace, kGlyph, kText, GlyphPlace::Left,
       CaptionAlignment::Right, -1, 4, 0, {13, 5}, {33, 6, 73, 19}},
      {"the pair centred", kFace, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Center, -1, 4, 0, {7, 5},
       {27, 6, 67, 19}},
      {"free width in three equal parts", kFace, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Left, -1, -1, 0,
       {6, 5}, {28, 6, 68, 19}},
      {"given margin, spacing splits the rest", kFace, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Left, 4, -1,
       0, {4, 5}, {27, 6, 67, 19}},
      {"no caption: spacing 0, placed by margin", kFace, kGlyph, {0, 0}, GlyphPlace::Left, CaptionAlignment::Left, 5,
       6, 0, {5, 5}, {21, 13, 21, 13}},
      {"right to left puts the glyph right", kFace, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Left, -1, 4,
       kRightToLeftTextFlag, {46, 5}, {2, 6, 42, 19}},
      {"right of a right caption", kFace, kGlyph, kText, GlyphPlace::Right, CaptionAlignment::Right, 3, 2, 0,
       {56, 5}, {14, 6, 54, 19}},
      {"right of a centred caption", kFace, kGlyph, kText, GlyphPlace::Right, CaptionAlignment::Center, -1, 4, 0,
       {51, 5}, {7, 6, 47, 19}},
      {"above: the pair centred, margin ignored", {0, 0, 60, 50}, kGlyph, {30, 13}, GlyphPlace::Top,
       CaptionAlignment::Center, 7, 3, 0, {22, 9}, {15, 28, 45, 41}},
      {"below", {0, 0, 60, 50}, kGlyph, {30, 13}, GlyphPlace::Bottom, CaptionAlignment::Left, -1, 3, 0, {22, 25},
       {15, 9, 45, 22}},
      {"a face away from the origin", {10, 20, 85, 45}, kGlyph, kText, GlyphPlace::Left, CaptionAlignment::Left, -1,
       4, 0, {12, 25}, {32, 26, 72, 39}},
  };
  for (const auto& c : cases) {
    TPoint glyphPos{-99, -99};
    TRect textBounds{-99, -99, -99, -99};
    CalcGlyphCaptionLayout(c.client, c.glyph, c.text, c.layout, c.alignment, c.margin, c.spacing, glyphPos,
                           textBounds, c.biDi);
    EXPECT_EQ(glyphPos, c.glyphPos) << c.what << ": glyph at " << glyphPos.X << "," << glyphPos.Y;
    EXPECT_EQ(textBounds, c.textBounds) << c.what << ": caption at " << textBounds.Left << "," << textBounds.Top
                                        << "," << textBounds.Right << "," << textBounds.Bottom;
  }
}

}  // namespace
}  // namespace skin
