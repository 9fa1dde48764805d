// Text drawing and shortening in a memory DC with a known font.
#include "tree/TreeText_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/TestSurface.h"

namespace lazytree {
namespace {

// Each test draws into a 200 by 120 surface with a 16-pixel Tahoma font, so expected positions
// come from measuring the same font in the same DC.
class TreeTextTest : public testing::Test {
 protected:
  // Non-antialiased glyphs on a transparent background mean every inked pixel belongs to the text
  // and nothing paints the background.
  TreeTextTest()
      : surface_(200, 120),
        font_(CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma")),
        selected_(surface_.dc(), font_.get()) {
    SetBkMode(dc(), TRANSPARENT);
    SetTextColor(dc(), RGB(0, 0, 0));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc(), &metrics);
    lineHeight_ = metrics.tmHeight;
  }

  HDC dc() const { return surface_.dc(); }
  // Widths measured directly in the test DC, giving the figures the results are compared with.
  int Extent(std::u16string_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // Pixels that text has inked inside the rectangle.
  int Ink(int left, int top, int right, int bottom) const {
    surface_.Flush();
    return surface_.CountOtherThan(plat::clWhite, left, top, right, bottom);
  }
  // Columns [first, last] that hold ink anywhere; {-1, -1} for none.
  std::pair<int, int> InkColumns() const {
    surface_.Flush();
    int first = -1;
    int last = -1;
    for (int x = 0; x < surface_.width(); ++x) {
      if (surface_.CountOtherThan(plat::clWhite, x, 0, x + 1, surface_.height()) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
  // The start bounds have right 15 and bottom 25, so a result still showing 15 proves the width
  // was left alone; -2 stands for the whole view because -1 is a meaningful length.
  RECT Measure(std::u16string_view text, UINT format, bool calcWidth = true, int length = -2) const {
    RECT bounds{10, 20, 15, 25};
    DrawTextFallback(dc(), text.data(), length == -2 ? static_cast<int>(text.size()) : length, calcWidth,
                     format | DT_CALCRECT, bounds);
    return bounds;
  }

  plat::test::TestSurface surface_;
  plat::UniqueHfont font_;
  plat::SelectGuard selected_;
  int lineHeight_ = 0;
};

TEST_F(TreeTextTest, MeasuringSplitsLinesAtEveryKindOfLineEnd) {
  ASSERT_GT(lineHeight_, 0);
  // Each case lists the lines the text should split into; the expected right side is the widest of
  // them, the bottom one line height per line.
  const struct {
    std::u16string text;
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"", {}},
      {u"abc", {u"abc"}},
      {u"ab\r\nWWWW\r\nc", {u"ab", u"WWWW", u"c"}},
      {u"ab\ncd", {u"ab", u"cd"}},
      {u"ab\rcd", {u"ab", u"cd"}},
      {u"ab\u2028cd", {u"ab", u"cd"}},
      {u"ab\u2028\ncd", {u"ab", u"cd"}},        // U+2028 LF is one line end
      {u"ab\n\rcd", {u"ab", u"", u"cd"}},       // LF CR is two
      {u"ab\r\rcd", {u"ab", u"", u"cd"}},
      {u"ab\r\n\r\ncd", {u"ab", u"", u"cd"}},
      {u"ab\u2028\u2028cd", {u"ab", u"", u"cd"}},
      {u"ab\r\n", {u"ab"}},                     // no empty line after a last line end
      {std::u16string(u"ab\0cd\nef", 8), {u"ab"}},  // a zero character ends the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "lines " << c.lines.size() << ", length " << c.text.size());
    int widest = 0;
    for (const auto& line : c.lines) widest = std::max(widest, Extent(line));
    // Format 0 means multi-line measuring.
    const RECT bounds = Measure(c.text, 0);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 10 + widest);
    // An empty text has no lines, so the bottom stays at 20.
    EXPECT_EQ(bounds.bottom, 20 + lineHeight_ * static_cast<int>(c.lines.size()));
  }
}

TEST_F(TreeTextTest, MeasuringASingleLineTakesTheWholeText) {
  const std::u16string text = u"ab\r\ncd";
  RECT bounds = Measure(text, DT_SINGLELINE);
  EXPECT_EQ(bounds.right, 10 + Extent(text));
  EXPECT_EQ(bounds.bottom, 20 + lineHeight_);
  // Even an empty text is one line high.
  bounds = Measure(u"", DT_SINGLELINE);
  EXPECT_EQ(bounds.right, 10);
  EXPECT_EQ(bounds.bottom, 20 + lineHeight_);
}

TEST_F(TreeTextTest, MeasuringKeepsTheWidthUnlessAskedAndHonoursTheLength) {
  // Without `calcWidth` the right side stays at its starting 15 while the bottom still grows by
  // two lines.
  RECT bounds = Measure(u"abc\r\ndefgh", 0, false);
  EXPECT_EQ(bounds.right, 15);
  EXPECT_EQ(bounds.bottom, 20 + 2 * lineHeight_);
  // A length of 3 stops before the CR, so only "abc" is measured.
  bounds = Measure(u"abc\r\ndefgh", 0, true, 3);
  EXPECT_EQ(bounds.right, 10 + Extent(u"abc"));
  EXPECT_EQ(bounds.bottom, 20 + lineHeight_);
  // A negative length runs to the terminating zero.
  bounds = Measure(u"abc\ndefgh", 0, true, -1);
  EXPECT_EQ(bounds.right, 10 + Extent(u"defgh"));
  EXPECT_EQ(bounds.bottom, 20 + 2 * lineHeight_);
}

TEST_F(TreeTextTest, DrawingPutsEachLineBelowThePrevious) {
  const int h = lineHeight_;
  // Three lines exactly fill the bounds, so every line has ink and nothing falls outside.
  RECT bounds{10, 5, 190, 5 + 3 * h};
  const std::u16string text = u"WW\r\nWW\u2028WW";
  DrawTextFallback(dc(), text.data(), static_cast<int>(text.size()), false, 0, bounds);
  EXPECT_EQ(bounds.bottom, 5 + 3 * h);  // only measuring changes the bounds
  for (int line = 0; line < 3; ++line) {
    EXPECT_GT(Ink(0, 5 + line * h, 200, 5 + (line + 1) * h), 0) << "line " << line;
  }
  EXPECT_EQ(Ink(0, 0, 200, 5), 0);
  EXPECT_EQ(Ink(0, 5 + 3 * h, 200, 120), 0);
  // Left aligned: the ink starts at the left side.
  EXPECT_GE(InkColumns().first, 10);
  EXPECT_LE(InkColumns().first, 12);
}

TEST_F(TreeTextTest, DrawingStopsOnceALineStartsBelowTheBounds) {
  const int h = lineHeight_;
  // The bounds end halfway through the second line: that line still starts inside and is drawn in
  // full within its own clip, and the third starts at 2h, at or below the bottom, so the loop
  // stops.
  RECT bounds{10, 0, 190, h + h / 2};
  const std::u16string text = u"WW\nWW\nWW";
  DrawTextFallback(dc(), text.data(), static_cast<int>(text.size()), false, 0, bounds);
  EXPECT_GT(Ink(0, 0, 200, h), 0);
  // The second line starts inside the bounds and is clipped to its own line.
  EXPECT_GT(Ink(0, h, 200, 2 * h), 0);
  EXPECT_EQ(Ink(0, 2 * h, 200, 120), 0);
}

TEST_F(TreeTextTest, AlignmentPlacesTheTextAndIsRestoredAfterwards) {
  // TA_BASELINE is set first so each case can check the alignment is put back.
  SetTextAlign(dc(), TA_BASELINE);
  const std::u16string text = u"WWW";
  const int width = Extent(text);
  const struct {
    UINT format;
    int expectedLeft;  // of the text box
  } cases[] = {
      {DT_SINGLELINE, 20},
      {DT_SINGLELINE | DT_RIGHT, 180 - width},
      {DT_SINGLELINE | DT_CENTER, 100 - width / 2},
      {DT_RIGHT, 180 - width},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    RECT white{0, 0, 200, 120};
    // The surface is whitened again so each case sees only its own ink.
    FillRect(dc(), &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT bounds{20, 10, 180, 10 + lineHeight_};
    DrawTextFallback(dc(), text.data(), 3, false, c.format, bounds);
    const auto [first, last] = InkColumns();
    EXPECT_GE(first, c.expectedLeft - 1);
    EXPECT_LE(last, c.expectedLeft + width + 1);
    // The ink must span more than half the text's width, so a case that drew little or nothing
    // fails.
    EXPECT_GT(last - first, width / 2);
    EXPECT_EQ(GetTextAlign(dc()), static_cast<UINT>(TA_BASELINE));
  }
}

TEST_F(TreeTextTest, VerticalCentringAppliesToASingleLine) {
  const int h = lineHeight_;
  RECT bounds{10, 0, 190, 100};
  DrawTextFallback(dc(), u"WW", 2, false, DT_SINGLELINE | DT_VCENTER, bounds);
  // The expected top follows the same halving the routine uses.
  const int top = (100 - h) / 2;
  EXPECT_GT(Ink(0, top, 200, top + h), 0);
  EXPECT_EQ(Ink(0, 0, 200, top), 0);
  EXPECT_EQ(Ink(0, top + h, 200, 120), 0);
}

TEST_F(TreeTextTest, ClippingToTheLineUnlessNoClip) {
  const std::u16string text = u"WWWWWWWW";
  // The bounds are two W wide, so without DT_NOCLIP the rest of the eight W must leave no ink to
  // the right.
  RECT bounds{10, 10, 10 + Extent(u"WW"), 10 + lineHeight_};
  RECT clipped = bounds;
  DrawTextFallback(dc(), text.data(), static_cast<int>(text.size()), false, DT_SINGLELINE, clipped);
  EXPECT_GT(Ink(bounds.left, 0, bounds.right, 120), 0);
  EXPECT_EQ(Ink(bounds.right, 0, 200, 120), 0);

  RECT unclipped = bounds;
  DrawTextFallback(dc(), text.data(), static_cast<int>(text.size()), false, DT_SINGLELINE | DT_NOCLIP, unclipped);
  EXPECT_GT(Ink(bounds.right, 0, 200, 120), 0);
}

TEST_F(TreeTextTest, ShortenWithEllipsisGivesUpWhenNothingFits) {
  const int ellipsis = Extent(u"...");
  ASSERT_GT(ellipsis, 0);
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"", 100, 0), u"");
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", 0, 0), u"");
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", -4, 0), u"");
  // The ellipsis must be narrower than the width.
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", ellipsis, 0), u"");
  // One pixel more than the ellipsis lets only the empty prefix fit, so the result is the bare
  // ellipsis.
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", ellipsis + 1, 0), u"...");
  // A given ellipsis width as wide as or wider than the width gives up before anything is
  // measured.
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", 50, 50), u"");
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", 50, 60), u"");
}

TEST_F(TreeTextTest, ShortenWithEllipsisAlwaysShortens) {
  // Even with ample room the last code unit goes, leaving "ab...".
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"abc", 1000, 0), u"ab...");
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"x", 1000, 0), u"...");
}

// The last code unit always goes; when it ends a surrogate pair, the first
// half goes with it.
TEST_F(TreeTextTest, ShortenWithEllipsisNeverSplitsASurrogatePair) {
  // The emoji is two code units: the search keeps three, and the high surrogate then at the end is
  // dropped, leaving "ab".
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"ab\U0001F600", 1000, 0), u"ab...");
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"\U0001F600", 1000, 0), u"...");
  // Here the last unit dropped is "b", and the pair before it stays whole.
  EXPECT_EQ(ShortenWithEllipsis(dc(), u"a\U0001F600b", 1000, 0), u"a\U0001F600...");
}

// The result keeps the longest prefix that fits with the ellipsis, found here
// by trying every length.
TEST_F(TreeTextTest, ShortenWithEllipsisKeepsTheLongestPrefixThatFits) {
  const std::u16string text = u"Shortened cell text, WWiill";
  for (const int given : {0, 3, 25}) {
    // Given widths 3 and 25 differ from the measured one, so the test shows the routine uses the
    // width it is given.
    const int ellipsis = given ? given : Extent(u"...");
    for (int width = ellipsis + 1; width <= Extent(text) + ellipsis + 5; width += 3) {
      size_t expected = 0;
      // Stopping at `n` below the size matches the rule that the whole text is never kept.
      for (size_t n = 0; n < text.size(); ++n) {
        if (Extent(std::u16string_view(text).substr(0, n)) + ellipsis <= width) expected = n;
      }
      SCOPED_TRACE(testing::Message() << "width " << width << ", ellipsis " << given);
      EXPECT_EQ(ShortenWithEllipsis(dc(), text, width, given), text.substr(0, expected) + u"...");
    }
  }
}

}  // namespace
}  // namespace lazytree
