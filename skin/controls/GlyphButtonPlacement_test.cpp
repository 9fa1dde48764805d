// The placement of a glyph button's picture and caption, from worked
// examples: centred, margin-bound and right-hand blocks, the vertical
// layouts, the drop-down part, the caption's own shift and the truncating
// divisions of a crowded button.
#include "skin/controls/GlyphButtonPlacement.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

using plat::TRect;

// A 100 x 30 button with a 16 x 16 glyph and a caption of 40 x 13.
GlyphButtonFace WideFace(GlyphSide layout, BlockAlign alignment, int margin = -1) {
  GlyphButtonFace f;
  f.width = 100;
  f.height = 30;
  f.glyphWidth = 16;
  f.glyphHeight = 16;
  f.textSize = {40, 13};
  f.hasCaption = true;
  f.margin = margin;
  f.layout = layout;
  f.alignment = alignment;
  return f;
}

TEST(GlyphButtonPlacement, MarginOffsetIsMarginPlusThreeOrNone) {
  EXPECT_EQ(GlyphMarginOffset(-1), 0);
  EXPECT_EQ(GlyphMarginOffset(0), 3);
  EXPECT_EQ(GlyphMarginOffset(2), 5);
}

TEST(GlyphButtonPlacement, HorizontalLayoutsPlaceGlyphAndCaption) {
  struct Case {
    GlyphSide layout;
    BlockAlign alignment;
    int margin;
    TRect glyph;
    TRect caption;
  };
  const Case cases[] = {
      // Centred: glyph 20..36, 4 pixels, caption 40..80 (the rectangle is
      // widened by 1 on the left and 2 on the right).
      {GlyphSide::Left, BlockAlign::Center, -1, {20, 7, 36, 23}, {39, 8, 82, 22}},
      // Margin 2 puts the glyph at 5, but the caption counts the property
      // itself: 16 + 2 + 4.
      {GlyphSide::Left, BlockAlign::Left, 2, {5, 7, 21, 23}, {21, 8, 67, 22}},
      {GlyphSide::Left, BlockAlign::Right, 2, {35, 7, 51, 23}, {54, 8, 97, 22}},
      {GlyphSide::Right, BlockAlign::Right, 2, {79, 7, 95, 23}, {34, 8, 77, 22}},
      {GlyphSide::Right, BlockAlign::Left, 2, {45, 7, 61, 23}, {4, 8, 47, 22}},
      {GlyphSide::Right, BlockAlign::Center, -1, {64, 7, 80, 23}, {19, 8, 62, 22}},
  };
  for (const Case& c : cases) {
    const GlyphButtonFace f = WideFace(c.layout, c.alignment, c.margin);
    SCOPED_TRACE(testing::Message() << "layout " << int(c.layout) << " alignment " << int(c.alignment));
    EXPECT_EQ(GlyphButtonPictureRect(f), c.glyph);
    EXPECT_EQ(SpeedButtonCaptionRect(f), c.caption);
  }
}

TEST(GlyphButtonPlacement, VerticalLayoutsCentreThePair) {
  GlyphButtonFace f = WideFace(GlyphSide::Top, BlockAlign::Center);
  f.width = 60;
  f.height = 60;
  f.textSize = {30, 13};
  // dy = (60 - 16 - 4 - 13) div 2 = 13.
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{23, 13, 39, 29}));
  EXPECT_EQ(SpeedButtonCaptionRect(f), (TRect{14, 33, 47, 47}));
  f.layout = GlyphSide::Bottom;
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{23, 31, 39, 47}));
  EXPECT_EQ(SpeedButtonCaptionRect(f), (TRect{14, 13, 47, 27}));
}

TEST(GlyphButtonPlacement, ACaptionlessGlyphIsCentredBesideTheArrow) {
  GlyphButtonFace f;
  f.width = 26;
  f.height = 26;
  f.glyphWidth = 16;
  f.glyphHeight = 16;
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{5, 5, 21, 21}));
  f.pressed = true;
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{6, 6, 22, 22}));
  // A drop-down button of 44 + 16 centres the glyph in its left 44.
  f.pressed = false;
  f.width = 60;
  f.height = 22;
  f.arrowWidth = 16;
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{14, 3, 30, 19}));
}

TEST(GlyphButtonPlacement, TextOffsetMovesOnlyTheCaption) {
  GlyphButtonFace f = WideFace(GlyphSide::Left, BlockAlign::Center);
  f.textOffset = 5;
  EXPECT_EQ(SpeedButtonCaptionRect(f), (TRect{44, 8, 87, 22}));
  EXPECT_EQ(GlyphButtonPictureRect(f), (TRect{20, 7, 36, 23}));
  f.pressed = true;
  EXPECT_EQ(SpeedButtonCaptionRect(f), (TRect{45, 9, 88, 23}));
}

TEST(GlyphButtonPlacement, AHiddenCaptionStillTakesRoomButNoSpacing) {
  GlyphButtonFace f = WideFace(GlyphSide::Left, BlockAlign::Center);
  f.showCaption = false;
  // dx = (100 - 16 - 0 - 40) div 2 = 22.
  EXPECT_EQ(GlyphButtonPictureRect(f).Left, 22);
}

TEST(GlyphButtonPlacement, DivisionsTruncateTowardZero) {
  GlyphButtonFace f = WideFace(GlyphSide::Left, BlockAlign::Center);
  f.width = 20;
  f.textSize = {41, 13};
  // (20 - 16 - 4 - 41) div 2 = -20, not -21.
  EXPECT_EQ(GlyphButtonPictureRect(f).Left, -20);
}

TEST(GlyphButtonPlacement, TextWidthLimit) {
  GlyphButtonFace f = WideFace(GlyphSide::Top, BlockAlign::Center, 2);
  f.arrowWidth = 16;
  EXPECT_EQ(SpeedButtonTextWidthLimit(f), 100 - 16 - 4 - 20);
  f.glyphWidth = 0;
  EXPECT_EQ(SpeedButtonTextWidthLimit(f), 100 - 16 - 4);
  f.hasCaption = false;
  EXPECT_EQ(SpeedButtonTextWidthLimit(f), 0);
  f.hasCaption = true;
  f.showCaption = false;
  EXPECT_EQ(SpeedButtonTextWidthLimit(f), 0);
}

}  // namespace
}  // namespace skin
