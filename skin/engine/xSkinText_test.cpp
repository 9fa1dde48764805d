// Skinned text on small bitmaps: every picture is compared with the ink of
// the same text drawn plainly in black, so the font's shapes need not be
// known.
#include "skin/engine/xSkinText.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "platform/controls/CheckBox.h"
#include "platform/controls/Label.h"
#include "skin/engine/SkinDataFixture_test.h"

namespace skin::test {
namespace {

constexpr int kW = 48;
constexpr int kH = 32;
constexpr COLORREF kWhite = 0xFFFFFF;
// Leaves margins of 8, 4, 8 and 2 pixels to the bitmap's edges, so a copy moved one pixel either
// way still lands on the bitmap.
const plat::TRect kBox{8, 4, 40, 30};
constexpr const char16_t* kText = u"HI";
// Single line from the top left, so the plain and the skinned drawings place the text at the same
// spot.
constexpr UINT kFlags = DT_LEFT | DT_TOP | DT_SINGLELINE;

// A white 24-bit bitmap with a 20-pixel bold Arial font: the surface every test draws on.
struct Picture {
  Picture() {
    bitmap.SetPixelFormat(plat::pf24bit);
    bitmap.SetSize(kW, kH);
    // Fills the whole bitmap white, so any other colour was drawn by the code under test.
    PatBlt(bitmap.Canvas().Handle(), 0, 0, kW, kH, WHITENESS);
    plat::TFont& font = bitmap.Canvas().Font();
    font.SetName("Arial");
    // A negative height asks GDI for a character height of 20 pixels rather than a cell height.
    font.SetHeight(-20);
    font.SetStyle(plat::fsBold);
  }
  plat::TCanvas& Canvas() { return bitmap.Canvas(); }
  // Pixels off the bitmap read as white, so neighbour checks at the edge find no ink there.
  COLORREF At(int x, int y) { return x < 0 || y < 0 || x >= kW || y >= kH ? kWhite : GetPixel(Canvas().Handle(), x, y); }
  plat::TBitmap bitmap;
};

// Where the text puts ink when drawn plainly in black into kBox: full ink
// (black), light ink (an edge pixel lighter than middle grey, as smoothing
// leaves them) or none (white).
struct Ink {
  // When a font is given, the ink comes from that font; this matches controls whose own font
  // replaces the canvas's.
  explicit Ink(const plat::TFont* font = nullptr) {
    Picture plain;
    if (font) plain.Canvas().Font().Assign(font);
    plain.Canvas().Font().SetColor(0);
    // A clear brush paints no background, as the skinned routines also do, so only glyph pixels
    // change.
    plain.Canvas().Brush().SetStyle(plat::bsClear);
    plat::TRect r = kBox;
    plain.Canvas().TextRect(r, std::u16string_view(kText), kFlags);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const COLORREF c = plain.At(x, y);
        full[y][x] = c == 0;
        none[y][x] = c == kWhite;
        // All three channels must be above 0x80. White passes too, so Light holds where there is
        // no ink at all.
        light[y][x] = GetRValue(c) > 0x80 && GetGValue(c) > 0x80 && GetBValue(c) > 0x80;
      }
  }
  // Off the bitmap there is never full ink, while None and Light both hold there.
  bool Full(int x, int y) const { return Inside(x, y) && full[y][x]; }
  bool None(int x, int y) const { return !Inside(x, y) || none[y][x]; }
  bool Light(int x, int y) const { return !Inside(x, y) || light[y][x]; }
  static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH; }
  bool full[kH][kW]{};
  bool none[kH][kW]{};
  bool light[kH][kW]{};
};

// A pixel that is red, or red darkened by a smoothed edge of black text.
bool Reddish(COLORREF c) { return GetRValue(c) >= 0x60 && GetGValue(c) < 0x20 && GetBValue(c) < 0x20; }
// A pixel without any red cast: white, grey or black.
bool Neutral(COLORREF c) { return GetRValue(c) <= GetGValue(c) + 8 && GetRValue(c) <= GetBValue(c) + 8; }

// Over the pixels that pass `where`: how many, and how many of them fail
// `expect`.
struct Tally {
  int matches = 0;
  int wrong = 0;
};
// Unlike Count, the expectation is a colour predicate, for pixels whose exact shade depends on
// font smoothing.
Tally Check(Picture& picture, const std::function<bool(int, int)>& where, const std::function<bool(COLORREF)>& expect) {
  Tally tally;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!where(x, y)) continue;
      ++tally.matches;
      if (!expect(picture.At(x, y))) ++tally.wrong;
    }
  return tally;
}

// How many pixels pass `test`, and how many of them do not show `color`.
struct Census {
  int matches = 0;
  int wrong = 0;
};
// Exact colour match, used where a pixel is covered by only one draw of a pure colour.
Census Count(Picture& picture, const std::function<bool(int, int)>& test, COLORREF color) {
  Census census;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!test(x, y)) continue;
      ++census.matches;
      if (picture.At(x, y) != color) ++census.wrong;
    }
  return census;
}

// Counts over the whole bitmap; comparing the result with kW * kH tells whether anything was drawn
// at all.
int CountColor(Picture& picture, COLORREF color) {
  int count = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) count += picture.At(x, y) == color ? 1 : 0;
  return count;
}

// Adds sections to the fixture's skin tables; tests reach them by index, or by name through
// controls.
class SkinText : public SkinDataTest {
 protected:
  // A section added to the test skin; returns its index.
  int AddTextSection(const std::string& name, TColor fontColor, std::array<TColor, 4> contours,
                     TColor color = 0xFFFFFF) {
    TxGeneralData section;
    section.SectionName = name;
    section.Color = color;
    section.FontColor[0] = fontColor;
    for (int i = 0; i < 4; ++i) section.FontColor[i + 1] = contours[i];
    // Hot text is green, so a test can tell hot drawing from normal drawing.
    section.HotFontColor[0] = 0x00FF00;
    manager->Tables().Sections.push_back(section);
    // The index of the section just appended, which is the last in the table.
    return static_cast<int>(manager->Tables().Sections.size()) - 1;
  }
};

TEST_F(SkinText, LeftContourLiesOnePixelLeftOfTheInk) {
  // Only FontColor[1] is set, which is the left shift in kContourShifts.
  const int section = AddTextSection("LEFTY", 0x000000, {0x0000FF, -1, -1, -1});
  Ink ink;
  Picture picture;
  // With a null manager DrawSectionText uses DefaultManager(); the test expects it to find the
  // section added above.
  DrawSectionText(picture.Canvas(), kText, true, kBox, kFlags, section, false, nullptr);
  // Left of a stroke: red (under at most a light edge of the text).
  const Tally left = Check(picture, [&](int x, int y) { return ink.Light(x, y) && ink.Full(x + 1, y); }, Reddish);
  // ASSERT rather than EXPECT, so that too few such pixels stops the test instead of passing with
  // nothing checked.
  ASSERT_GT(left.matches, 10);
  EXPECT_EQ(left.wrong, 0);
  // The stroke itself: black, drawn over the copy.
  const Census stroke = Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x000000);
  EXPECT_EQ(stroke.wrong, 0);
  // Right of a stroke, with no ink to its right: no red at all.
  const Tally right = Check(
      picture, [&](int x, int y) { return ink.Full(x - 1, y) && !ink.Full(x, y) && ink.None(x + 1, y); }, Neutral);
  ASSERT_GT(right.matches, 10);
  EXPECT_EQ(right.wrong, 0);
}

TEST_F(SkinText, EachContourGoesItsOwnWay) {
  struct Case {
    std::array<TColor, 4> contours;
    int dx, dy;  // where the contour lies from the ink
  };
  for (const Case& c : {Case{{0x0000FF, -1, -1, -1}, -1, 0}, Case{{-1, 0x0000FF, -1, -1}, 0, -1},
                        Case{{-1, -1, 0x0000FF, -1}, 1, 0}, Case{{-1, -1, -1, 0x0000FF}, 0, 1}}) {
    // Names stay distinct across cases, e.g. "C-10" for dx -1 and dy 0.
    const int section = AddTextSection("C" + std::to_string(c.dx) + std::to_string(c.dy), 0, c.contours);
    Ink ink;
    Picture picture;
    DrawSectionText(picture.Canvas(), kText, true, kBox, kFlags, section, false, manager.get());
    const Tally there =
        Check(picture, [&](int x, int y) { return ink.Light(x, y) && ink.Full(x - c.dx, y - c.dy); }, Reddish);
    EXPECT_GT(there.matches, 5);
    EXPECT_EQ(there.wrong, 0) << c.dx << "," << c.dy;
    // The opposite side has no red.
    const Tally opposite = Check(
        picture,
        [&](int x, int y) {
          // The mirror of the check above: one step the other way from the ink, with nothing
          // beyond it.
          return ink.Full(x + c.dx, y + c.dy) && !ink.Full(x, y) && ink.None(x - c.dx, y - c.dy);
        },
        Neutral);
    EXPECT_GT(opposite.matches, 5);
    EXPECT_EQ(opposite.wrong, 0) << c.dx << "," << c.dy;
  }
}

TEST_F(SkinText, WithoutContoursTheTextIsDrawnOnceAsPlainText) {
  const int section = AddTextSection("PLAIN", 0x000000, {-1, -1, -1, -1});
  Ink ink;
  Picture picture;
  DrawSectionText(picture.Canvas(), kText, true, kBox, kFlags, section, false, nullptr);
  // One black draw over white gives the same pixels as the plain ink picture, so both checks are
  // exact.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (ink.Full(x, y)) {
        EXPECT_EQ(picture.At(x, y), COLORREF(0));
      }
      if (ink.None(x, y)) {
        EXPECT_EQ(picture.At(x, y), kWhite);
      }
    }
}

TEST_F(SkinText, HotTextTakesTheHotColours) {
  const int section = AddTextSection("HOTTEXT", 0x000000, {-1, -1, -1, -1});
  Ink ink;
  Picture picture;
  DrawSectionText(picture.Canvas(), kText, true, kBox, kFlags, section, true, nullptr);
  // The black section font colour gives way to HotFontColor[0], the green set in AddTextSection.
  EXPECT_EQ(Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x00FF00).wrong, 0);
}

TEST_F(SkinText, DisabledSectionTextMixesFontAndSectionColour) {
  // All four contours are red, so any red pixel would show a contour drawn for disabled text.
  const int section = AddTextSection("DIMMED", 0x000000, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}, 0xFFFFFF);
  Ink ink;
  Picture picture;
  DrawSectionText(picture.Canvas(), kText, false, kBox, kFlags, section, false, nullptr);
  // Round(0.6 x 255) = 153 in each channel, and no contour.
  const Census stroke = Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x999999);
  ASSERT_GT(stroke.matches, 10);
  EXPECT_EQ(stroke.wrong, 0);
  EXPECT_EQ(CountColor(picture, 0x0000FF), 0);
}

TEST_F(SkinText, SectionTextDrawsNothingWithoutAValidSectionAndClearsTheBrush) {
  Picture picture;
  picture.Canvas().Brush().SetColor(0x123456);
  // Index 999 lies beyond the table, so the call returns before the brush or the bitmap is
  // touched.
  DrawSectionText(picture.Canvas(), kText, true, kBox, kFlags, 999, false, nullptr);
  EXPECT_EQ(CountColor(picture, kWhite), kW * kH);
  EXPECT_EQ(picture.Canvas().Brush().Style(), plat::bsSolid) << "untouched without a section";
  // Empty text with a valid section: the brush is cleared before the empty text ends the call.
  DrawSectionText(picture.Canvas(), u"", true, kBox, kFlags, kPanel, false, nullptr);
  EXPECT_EQ(picture.Canvas().Brush().Style(), plat::bsClear);
  // Null text counts as empty and draws nothing.
  DrawSectionText(picture.Canvas(), nullptr, true, kBox, kFlags, kPanel, false, nullptr);
  EXPECT_EQ(CountColor(picture, kWhite), kW * kH);
}

// A windowless control with skin data, the text's owner.
using SkinnedLabel = Skinned<plat::TLabel>;

TEST_F(SkinText, ControlTextUsesTheControlsFontAndSectionColours) {
  // Blue text (COLORREF is 0x00BBGGRR, so 0xFF0000 is blue) with only a right contour, in red.
  AddTextSection("CAPTION", 0xFF0000, {-1, -1, 0x0000FF, -1});
  auto* label = Add<SkinnedLabel>(51, "CAPTION");
  label->SetParentFont(false);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-20);
  label->Font().SetStyle(plat::fsBold);
  Ink ink(&label->Font());
  Picture picture;
  // The canvas font is made small, so drawing with it instead of the label's font would break the
  // match with the ink.
  picture.Canvas().Font().SetHeight(-8);
  DrawControlText(picture.Canvas(), kText, true, kBox, kFlags, &label->Data(), false);
  EXPECT_EQ(Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0xFF0000).wrong, 0);
  // Pixels with no ink whose left neighbour has full ink; the right copy puts red there.
  const Census right = Count(picture, [&](int x, int y) { return ink.None(x, y) && ink.Full(x - 1, y); }, 0x0000FF);
  EXPECT_GT(right.matches, 5);
  EXPECT_EQ(right.wrong, 0);
}

TEST_F(SkinText, ControlTextIsClippedToItsRectAndTheDcIsGivenBack) {
  AddTextSection("CAPTION", 0x000000, {-1, -1, -1, -1});
  auto* label = Add<SkinnedLabel>(51, "CAPTION");
  label->Font().SetHeight(-20);
  Picture picture;
  // Six pixels wide, narrower than the text, so the clip has something to cut.
  const plat::TRect narrow{8, 4, 14, 30};
  DrawControlText(picture.Canvas(), kText, true, narrow, kFlags, &label->Data(), false);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (x < narrow.Left || x >= narrow.Right || y < narrow.Top || y >= narrow.Bottom) {
        // ASSERT stops at the first stray pixel instead of reporting hundreds.
        ASSERT_EQ(picture.At(x, y), kWhite) << x << "," << y;
      }
  EXPECT_LT(CountColor(picture, kWhite), kW * kH) << "something inside";
  // The clip does not outlive the call.
  picture.Canvas().Brush().SetColor(0x00FF00);
  // Filling outside the old clip rectangle works only if the clip was removed on return.
  picture.Canvas().FillRect(plat::TRect{30, 0, 40, 10});
  EXPECT_EQ(picture.At(35, 5), COLORREF(0x00FF00));
}

TEST_F(SkinText, CustomFontKeepsTheFontColourAndDrawsNoContour) {
  AddTextSection("CAPTION", 0xFF0000, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF});
  auto* label = Add<SkinnedLabel>(51, "CAPTION");
  label->SetParentFont(false);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-20);
  label->Font().SetStyle(plat::fsBold);
  label->Font().SetColor(0x00AA00);
  // A custom font keeps the control's font colour, here green.
  label->Data().SetCustomFont(true);
  Ink ink(&label->Font());
  Picture picture;
  DrawControlText(picture.Canvas(), kText, true, kBox, kFlags, &label->Data(), false);
  EXPECT_EQ(Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x00AA00).wrong, 0);
  // No red: the section's contours are not drawn for a custom font.
  EXPECT_EQ(CountColor(picture, 0x0000FF), 0);
}

TEST_F(SkinText, DisabledControlTextMixesWithTheGlobalColour) {
  TxGeneralData global;
  global.SectionName = "GLOBALINFO";
  global.Color = 0xFFFFFF;
  manager->Tables().Sections.push_back(global);
  // Registers the section as the skin's global-info section, whose white colour the disabled mix
  // uses.
  manager->Tables().FixedIndexes.GlobalInfo = static_cast<int16_t>(manager->Tables().Sections.size() - 1);
  // The section's own colour (black) must not take part.
  AddTextSection("CAPTION", 0x000000, {0x0000FF, -1, -1, -1}, 0x000000);
  auto* label = Add<SkinnedLabel>(51, "CAPTION");
  label->SetParentFont(false);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-20);
  label->Font().SetStyle(plat::fsBold);
  Ink ink(&label->Font());
  Picture picture;
  DrawControlText(picture.Canvas(), kText, false, kBox, kFlags, &label->Data(), false);
  // A black font mixed with the white global colour gives 0x999999, the same as for section text.
  EXPECT_EQ(Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x999999).wrong, 0);
  EXPECT_EQ(CountColor(picture, 0x0000FF), 0);
}

TEST_F(SkinText, ControlTextWithASectionIndexTheSkinLacksUsesTheFontColour) {
  auto* label = Add<SkinnedLabel>(51, "");
  label->SetParentFont(false);
  label->Font().SetName("Arial");
  label->Font().SetHeight(-20);
  label->Font().SetStyle(plat::fsBold);
  label->Font().SetColor(0x0000AA);
  Ink ink(&label->Font());
  // -1 and an index beyond the table both mean no section.
  for (const int index : {-1, 999}) {
    for (const bool enabled : {true, false}) {
      label->Data().SectionIndex = index;
      Picture picture;
      DrawControlText(picture.Canvas(), kText, enabled, kBox, kFlags, &label->Data(), false);
      // Enabled or not, the text keeps the label's own font colour.
      EXPECT_EQ(Count(picture, [&](int x, int y) { return ink.Full(x, y); }, 0x0000AA).wrong, 0)
          << index << " " << enabled;
    }
  }
}

TEST_F(SkinText, OnlyAHotWebButtonIsUnderlined) {
  struct Case {
    const char* section;
    bool hot;
    bool underlined;
  };
  TxGeneralData web;
  web.SectionName = "WEBBUTTON";
  manager->Tables().Sections.push_back(web);
  TxGeneralData button;
  button.SectionName = "BUTTON";
  manager->Tables().Sections.push_back(button);
  // A hot web button, a cold web button and a hot plain button; only the first is underlined.
  for (const Case& c : {Case{"WEBBUTTON", true, true}, Case{"WEBBUTTON", false, false}, Case{"BUTTON", true, false}}) {
    auto* label = Add<SkinnedLabel>(51, c.section);
    Picture picture;
    DrawControlText(picture.Canvas(), kText, true, kBox, kFlags, &label->Data(), c.hot);
    // The canvas's font is read after the call, because the underline is put on the canvas's copy
    // of the control's font.
    EXPECT_EQ((picture.Canvas().Font().Style() & plat::fsUnderline) != 0, c.underlined) << c.section << " " << c.hot;
    EXPECT_EQ(label->Font().Style() & plat::fsUnderline, 0) << "the control's own font is left alone";
  }
}

TEST_F(SkinText, SeeThroughCheckBoxTakesItsParentsFontColours) {
  // The parent section draws blue and the check box's own section draws red, so the colour shows
  // whose section was used.
  manager->Tables().Sections[kFonty].FontColor[0] = 0xFF0000;
  manager->Tables().Sections[kSeeThrough].FontColor[0] = 0x0000FF;
  auto* fonty = Add<SkinnedPanel>(51, "FONTY", nullptr, {0, 0, 300, 200});
  using SkinnedCheckBox = Skinned<plat::TCheckBox>;
  auto* box = Add<SkinnedCheckBox>(32, "SEETHROUGH", fonty);
  box->Font().SetName("Arial");
  box->Font().SetHeight(-20);
  box->Font().SetStyle(plat::fsBold);
  // Set after the font fields, so the font becomes the parent's; the ink is built from it
  // afterwards.
  box->SetParentFont(true);
  // ParentFont takes the parent's font; the picture's ink follows it.
  Ink parentInk(&box->Font());
  Picture picture;
  DrawControlText(picture.Canvas(), kText, true, kBox, kFlags, &box->Data(), false);
  // Blue, the parent's colour, not the box's own red.
  EXPECT_EQ(Count(picture, [&](int x, int y) { return parentInk.Full(x, y); }, 0xFF0000).wrong, 0);

  // Without ParentFont its own section's colours hold.
  box->SetParentFont(false);
  // The font is set again after ParentFont is turned off, so the ink matches the font actually
  // used.
  box->Font().SetName("Arial");
  box->Font().SetHeight(-20);
  box->Font().SetStyle(plat::fsBold);
  Ink ownInk(&box->Font());
  Picture own;
  DrawControlText(own.Canvas(), kText, true, kBox, kFlags, &box->Data(), false);
  // Red, the box's own section colour.
  EXPECT_EQ(Count(own, [&](int x, int y) { return ownInk.Full(x, y); }, 0x0000FF).wrong, 0);
}

TEST_F(SkinText, ShortenTextToWidthOnACanvas) {
  Picture picture;
  plat::TCanvas& canvas = picture.Canvas();
  // Prefilled to show that the result is replaced, not appended to.
  std::u16string result = u"old";
  // No room at all gives an empty result.
  ShortenTextToWidth(canvas, u"Сервер", 0, result);
  EXPECT_EQ(result, u"");
  const int full = canvas.TextWidth(std::u16string_view(u"Сервер"));
  ShortenTextToWidth(canvas, u"Сервер", full, result);
  EXPECT_EQ(result, u"Сервер");
  // One pixel short of the full width: a shorter prefix plus "..." that still fits.
  ShortenTextToWidth(canvas, u"Сервер", full - 1, result);
  ASSERT_GE(result.size(), 4u);
  EXPECT_EQ(result.substr(result.size() - 3), u"...");
  EXPECT_LE(canvas.TextWidth(std::u16string_view(result)), full - 1);
  // One pixel cannot hold even "...", so the result is empty.
  ShortenTextToWidth(canvas, u"Сервер", 1, result);
  EXPECT_EQ(result, u"");
}

TEST_F(SkinText, MeasuringRoutinesAgreeWithTheCanvas) {
  Picture picture;
  plat::TCanvas& canvas = picture.Canvas();
  const std::u16string_view text = u"API пароль";
  // The canvas's own measure is the reference for all the routines below.
  const plat::TSize extent = canvas.TextExtent(text);
  ASSERT_GT(extent.cx, 0);
  EXPECT_EQ(CanvasTextWidth(canvas, text), extent.cx);
  EXPECT_EQ(CanvasTextHeight(canvas, text), extent.cy);
  plat::TSize size;
  CanvasTextExtent(canvas, text, size);
  EXPECT_EQ(size, extent);
  plat::TSize screen;
  // Measured on the screen DC with the same font handle, it matches the bitmap's measure.
  GetTextSizeForFont(canvas.Font().Handle(), text, screen);
  EXPECT_EQ(screen, extent);

  plat::TRect r{0, 0, kW, kH};
  // DrawTextW returns the height of the drawn text, and one line of "I" is as high as one line of
  // the longer text.
  EXPECT_EQ(DrawTextStr(canvas.Handle(), u"I", r, DT_LEFT | DT_TOP | DT_SINGLELINE), extent.cy);
  plat::TRect calc{0, 0, 0, 0};
  // DT_CALCRECT only measures; starting from Left 0, the width lands in Right.
  DrawTextPChar(canvas, text.data(), 0, calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.Right, extent.cx);
}

TEST_F(SkinText, GetTextSizeForFontWithoutAFontIsZero) {
  // Nothing to measure with: (0, 0), not the size in the screen's own font.
  plat::TSize none{1, 1};
  GetTextSizeForFont(nullptr, u"API", none);
  EXPECT_EQ(none, plat::TSize{});
  // A valid GDI handle of the wrong type must be refused, just like a null one.
  HBRUSH notAFont = CreateSolidBrush(0);
  none = plat::TSize{1, 1};
  GetTextSizeForFont(reinterpret_cast<HFONT>(notAFont), u"API", none);
  EXPECT_EQ(none, plat::TSize{});
  DeleteObject(notAFont);
}

}  // namespace
}  // namespace skin::test
