// The plain gauge under Wine: the percentage and its text, and the picture
// read back from the window: frame, filled and empty parts of both bars, and
// a text drawn in the inverse of what lies beneath it.
#include <gtest/gtest.h>

#include "platform/controls/Gauge.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using GaugeTest = WinTest;

// Each gauge is 120 by 30 at (10, 10), red on white. The tests below also expect a black one-pixel
// frame until the border style is set to bsNone.
TGauge* MakeGauge(TForm* form) {
  auto* gauge = new TGauge(form);
  gauge->SetParent(form);
  gauge->SetBounds(10, 10, 120, 30);
  gauge->SetForeColor(clRed);
  gauge->SetBackColor(clWhite);
  return gauge;
}

TEST_F(GaugeTest, ThePercentageIsTruncatedAndEmptyRangesShowZero) {
  const struct {
    int min, max, progress;
    int percent;
    std::u16string text;
  } cases[] = {
      {0, 100, 47, 47, u"47%"},   {0, 0, 0, 0, u"0%"},       {0, 1000, 1, 0, u"0%"},
      {0, 1000, 999, 99, u"99%"}, {0, 3, 2, 66, u"66%"},     {-50, 50, 0, 50, u"50%"},
      {0, 7, 7, 100, u"100%"},    {10, 20, 5, 0, u"0%"},     {0, 2147483647, 2147483647, 100, u"100%"},
  };
  TForm* form = MakeForm();
  for (const auto& c : cases) {
    // A new gauge for each row starts from the constructor's range. The maximum is set before the
    // minimum, so each new minimum is checked against the row's maximum and not the old one.
    TGauge* gauge = MakeGauge(form);
    gauge->SetMaxValue(c.max);
    gauge->SetMinValue(c.min);
    gauge->SetProgress(c.progress);
    EXPECT_EQ(gauge->PercentDone(), c.percent) << c.min << ".." << c.max << " at " << c.progress;
    EXPECT_EQ(gauge->PercentText(), c.text);
  }
}

TEST_F(GaugeTest, TheBarsFillTheirShareInsideTheFrame) {
  TForm* form = MakeForm();
  TGauge* gauge = MakeGauge(form);
  gauge->SetShowText(false);
  gauge->SetProgress(50);
  form->Show();
  // Turns coordinates inside the gauge into the form's client coordinates, so the checks below
  // read the gauge's own pixels.
  auto at = [&](int x, int y) { return ClientPixel(*form, gauge->Left() + x, gauge->Top() + y); };
  // Inside the one-pixel frame 118 pixels across, 59 of them filled.
  EXPECT_EQ(at(0, 15), clBlack);
  EXPECT_EQ(at(119, 15), clBlack);
  EXPECT_EQ(at(60, 0), clBlack);
  EXPECT_EQ(at(1, 15), clRed);
  EXPECT_EQ(at(59, 15), clRed);
  EXPECT_EQ(at(60, 15), clWhite);
  EXPECT_EQ(at(118, 15), clWhite);

  // The vertical fill is 25% of 28 = 7 rows, counted up from the inner bottom at row 29: rows 22
  // to 28.
  gauge->SetKind(gkVerticalBar);
  gauge->SetProgress(25);
  // 28 pixels high inside the frame, the lowest 7 filled.
  EXPECT_EQ(at(60, 28), clRed);
  EXPECT_EQ(at(60, 22), clRed);
  EXPECT_EQ(at(60, 21), clWhite);

  // Without a frame the area is the whole control. The text kind only fills it with the back
  // colour, so even the former frame pixels turn white.
  gauge->SetBorderStyle(bsNone);
  gauge->SetKind(gkText);
  EXPECT_EQ(at(0, 0), clWhite);
  EXPECT_EQ(at(60, 29), clWhite) << "the text kind shows no bar";
}

TEST_F(GaugeTest, TheTextShowsInTheInverseOfTheColoursBeneath) {
  TForm* form = MakeForm();
  TGauge* gauge = MakeGauge(form);
  gauge->SetShowText(false);
  gauge->SetProgress(50);
  form->Show();
  auto row = [&](int y) {
    std::vector<TColor> pixels;
    for (int x = 1; x < 119; ++x) pixels.push_back(ClientPixel(*form, gauge->Left() + x, gauge->Top() + y));
    return pixels;
  };
  // The rows without text are captured first, so each pixel can be compared with what lay beneath
  // the text.
  std::vector<std::vector<TColor>> plain;
  for (int y = 8; y < 22; ++y) plain.push_back(row(y));
  gauge->SetShowText(true);
  // Changed pixels are counted by the colour they covered, to show that the text crosses both the
  // filled part and the empty part.
  int overRed = 0, overWhite = 0;
  for (int y = 8; y < 22; ++y) {
    const std::vector<TColor> texted = row(y);
    for (size_t x = 0; x < texted.size(); ++x) {
      const TColor before = plain[static_cast<size_t>(y - 8)][x];
      if (texted[x] == before) continue;
      // Only pixels the text changed get here, and each must be the XOR inverse of the pixel
      // beneath it. Red becomes cyan and white becomes black.
      EXPECT_EQ(texted[x], before ^ 0xFFFFFF) << "at " << x + 1 << ", " << y;
      (before == clRed ? overRed : overWhite)++;
    }
  }
  // "50%" sits in the middle, across the edge of the filled part.
  EXPECT_GT(overRed, 3);
  EXPECT_GT(overWhite, 3);
}

// In a 61-pixel square with a frame, the ellipse is bounded by (1, 1, 60, 60). 25% starts the
// slice at PieStart(30, 30, 25) and ends it at (30, 0), covering the upper right quarter.
TEST_F(GaugeTest, ThePieFillsItsShareClockwiseFromTheTopAndTheNeedlePointsAtIt) {
  TForm* form = MakeForm();
  form->SetColor(clAqua);
  TGauge* gauge = MakeGauge(form);
  gauge->SetBounds(10, 10, 61, 61);
  gauge->SetShowText(false);
  gauge->SetKind(gkPie);
  gauge->SetColor(clYellow);
  gauge->SetProgress(25);
  form->Show();
  auto at = [&](int x, int y) { return ClientPixel(*form, gauge->Left() + x, gauge->Top() + y); };
  EXPECT_EQ(at(40, 20), clRed) << "the quarter from twelve to three o'clock";
  EXPECT_EQ(at(20, 20), clWhite);
  EXPECT_EQ(at(40, 40), clWhite);
  // The corners outside the ellipse show the control's Color (yellow), not the back colour.
  EXPECT_EQ(at(2, 2), clYellow) << "outside the ellipse";

  // For the needle, mx is Width() / 2 = 30 and the pivot is on row 59. At 50% the tip is straight
  // above, so column 30 is red and the rest of the half ellipse stays white.
  gauge->SetKind(gkNeedle);
  gauge->SetProgress(50);
  // The needle stands upright from the middle of the base line.
  EXPECT_EQ(at(30, 40), clRed);
  EXPECT_EQ(at(20, 40), clWhite);
}

// The second write of 47 changes nothing and fires no event. 500 is pulled down to the maximum,
// 100, which the gauge already has. That leaves two changes.
TEST_F(GaugeTest, WritingTheProgressItHasIsNoChange) {
  TForm* form = MakeForm();
  TGauge* gauge = MakeGauge(form);
  int changes = 0;
  gauge->OnChange = [&](TPersistent*) { ++changes; };
  gauge->SetProgress(47);
  gauge->SetProgress(47);
  gauge->SetProgress(100);
  gauge->SetProgress(500);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(gauge->Progress(), 100);
}

// The zero-width gauge returns from Paint at once, so the form's aqua shows at its position. In
// the 2-by-2 gauge the frame leaves an empty area, so only the black starting picture is copied.
TEST_F(GaugeTest, ANarrowGaugeOrOneWithoutSizePaintsWithoutFailing) {
  TForm* form = MakeForm();
  form->SetColor(clAqua);
  TGauge* gauge = MakeGauge(form);
  gauge->SetBounds(10, 10, 0, 30);
  auto* thin = MakeGauge(form);
  thin->SetBounds(20, 10, 2, 2);
  thin->SetProgress(100);
  form->Show();
  EXPECT_EQ(ClientPixel(*form, 10, 15), clAqua);
  EXPECT_EQ(ClientPixel(*form, 20, 10), clBlack);
  // Painting these sizes must leave the fixture's errors_ empty.
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace plat::test
