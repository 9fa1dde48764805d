/*
 * Table-driven checks of the button wrapper arithmetic. Each test lists inputs beside the expected
 * glyph name, rectangle, point, width, section or stripped text, and loops over them with a
 * message naming the failing case.
 */
#include "skin/windows/ButtonWrapperLayout.h"

#include <gtest/gtest.h>

namespace skin {
namespace {

// Button styles as the system numbers them.
constexpr uint32_t kPush = 0, kCheck = 2, kAutoCheck = 3, kRadio = 4, kThreeState = 5, kAutoThreeState = 6,
                   kAutoRadio = 9, kLeftText = 0x20, kChild = 0x40000000;

TEST(CheckGlyphName, BoxAndRadioNamesByStyleAndState) {
  struct Case {
    uint32_t style;
    int state;
    const char* name;
  };
  // The 0x20 and 0x40000000 flags leave the low style bits alone, so they change no answer. A push
  // button (0) is not a check-box style and gets the radio names, and states 7 and -3 clamp to 2
  // and 0.
  const Case cases[] = {
      {kCheck, 0, "BOXUNCHECKED"},
      {kAutoCheck, 1, "BOXCHECKED"},
      {kThreeState, 2, "BOXGRAYED"},
      {kAutoThreeState, 1, "BOXCHECKED"},
      {kAutoCheck | kLeftText | kChild, 0, "BOXUNCHECKED"},
      {kRadio, 0, "RADIOUNCHECKED"},
      {kAutoRadio, 1, "RADIOCHECKED"},
      {kAutoRadio | kLeftText, 0, "RADIOUNCHECKED"},
      {kAutoRadio, 2, "BOXGRAYED"},
      {kRadio, 2, "BOXGRAYED"},
      {kPush, 1, "RADIOCHECKED"},
      {kAutoCheck, 7, "BOXGRAYED"},
      {kAutoRadio, -3, "RADIOUNCHECKED"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(CheckGlyphName(c.style, c.state), c.name) << "style " << c.style << " state " << c.state;
}

TEST(ButtonCaptionRect, CentredWithOneLeftAndTwoRightAndPushedMoves) {
  struct Case {
    int w, h, tw, th;
    bool pushed;
    plat::TRect r;
  };
  // First case traced: dx = (75 - 31) / 2 = 22 and dy = (23 - 13) / 2 = 5, giving {21, 5, 75 - 22
  // + 2, 23 - 5}. Zero-sized text gives a zero-height rectangle at row 10.
  const Case cases[] = {
      {75, 23, 31, 13, false, {21, 5, 55, 18}},
      {75, 23, 31, 13, true, {22, 6, 56, 19}},
      {10, 10, 30, 20, false, {-11, -5, 22, 15}},  // wider than the window: (10-30)/2 rounds toward zero
      {40, 20, 0, 0, false, {19, 10, 22, 10}},
  };
  for (const Case& c : cases) {
    const plat::TRect r = ButtonCaptionRect(c.w, c.h, c.tw, c.th, c.pushed);
    EXPECT_EQ(r, c.r) << c.w << "x" << c.h << " text " << c.tw << "x" << c.th;
  }
}

TEST(BitBtnGlyphOrigin, EachLayoutWithAndWithoutCaption) {
  struct Case {
    GlyphPlace layout;
    int tw, th;
    bool pushed;
    plat::TPoint p;
  };
  // A 100 x 40 button, a 16 x 16 glyph, spacing 4.
  const Case cases[] = {
      {GlyphPlace::Left, 40, 13, false, {20, 12}},
      {GlyphPlace::Left, 40, 13, true, {21, 13}},
      {GlyphPlace::Left, 0, 0, false, {42, 12}},  // no caption: no spacing
      {GlyphPlace::Right, 40, 13, false, {64, 12}},
      {GlyphPlace::Top, 40, 13, false, {43, 3}},
      {GlyphPlace::Bottom, 40, 13, false, {43, 21}},
  };
  for (const Case& c : cases) {
    // Top case: y = (40 - 16 - 13 - 4) / 2 = 3. Bottom mirrors it as 40 - 3 - 16 = 21, and Right
    // gives (100 + 4 + 40 - 16) / 2 = 64.
    const plat::TPoint p = BitBtnGlyphOrigin(c.layout, 100, 40, 16, 16, c.tw, c.th, 4, c.pushed);
    EXPECT_EQ(p.X, c.p.X) << static_cast<int>(c.layout) << " tw " << c.tw;
    EXPECT_EQ(p.Y, c.p.Y) << static_cast<int>(c.layout) << " tw " << c.tw;
  }
}

TEST(BitBtnMaxCaptionWidth, GlyphBesideTakesItsWidthAndTheSpacing) {
  // 100 minus two margins of 2 is 96; a side glyph takes its 16 plus the spacing of 4, leaving 76.
  EXPECT_EQ(BitBtnMaxCaptionWidth(GlyphPlace::Left, 100, 2, 4, 16, 16, true), 76);
  EXPECT_EQ(BitBtnMaxCaptionWidth(GlyphPlace::Right, 100, 2, 4, 16, 16, true), 76);
  EXPECT_EQ(BitBtnMaxCaptionWidth(GlyphPlace::Top, 100, 2, 4, 16, 16, true), 96);
  EXPECT_EQ(BitBtnMaxCaptionWidth(GlyphPlace::Left, 100, 2, 4, 16, 0, true), 96) << "a glyph without height";
  EXPECT_EQ(BitBtnMaxCaptionWidth(GlyphPlace::Left, 100, 2, 4, 16, 16, false), 0);
}

TEST(PanelSectionForBevels, OuterBevelDecidesThenInnerThenBorder) {
  using B = PanelBevel;
  struct Case {
    B outer, inner;
    bool single;
    const char* section;
  };
  // Lowered and Raised outer bevels ignore the border flag, while None and Space outer bevels
  // ignore the inner bevel and choose by the border flag alone.
  const Case cases[] = {
      {B::Lowered, B::Raised, false, "GROUPBOX"},  {B::Lowered, B::None, true, "PANEL_LOW"},
      {B::Lowered, B::Lowered, false, "PANEL_LOW"}, {B::Raised, B::Lowered, false, "GROUPBOX"},
      {B::Raised, B::None, true, "PANEL"},          {B::Raised, B::Raised, false, "PANEL"},
      {B::None, B::Raised, true, "PANEL_LOW"},      {B::None, B::Lowered, false, "CHECKBOX"},
      {B::Space, B::None, true, "PANEL_LOW"},       {B::Space, B::Raised, false, "CHECKBOX"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(PanelSectionForBevels(c.outer, c.inner, c.single), c.section)
        << static_cast<int>(c.outer) << "/" << static_cast<int>(c.inner) << " single " << c.single;
}

TEST(StripLinkTags, AnchorsGoEverythingElseStays) {
  struct Case {
    std::u16string_view in, out;
  };
  // "<abbr>" survives because a letter follows the a, and "<b>" and the lone "<" survive because
  // no a follows. An unclosed opening tag with attributes is kept whole.
  const Case cases[] = {
      {u"See <A>our page</A> now", u"See our page now"},
      {u"<a href=\"x\">one</a> and <A ID=2>two</A>", u"one and two"},
      {u"a < b and <b>bold</b>", u"a < b and <b>bold</b>"},
      {u"<abbr>kept</abbr>", u"<abbr>kept</abbr>"},
      {u"unclosed <a href=", u"unclosed <a href="},
      {u"<", u"<"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripLinkTags(c.in), c.out);
}

}  // namespace
}  // namespace skin
