// The skinned gauge under Wine with the program's own skin: its values and
// the range errors, progress writes that repaint only when the picture
// changes, its picture read back from the screen against the skin's own
// sections (both bars, the text in two colour sets, the pie), its look by
// state, and the plain gauge when the skin goes.
#include "skin/controls/xGauge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/GaugeGeometry.h"
#include "platform/gdi/Color.h"
#include "platform/win/Messages.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;

// Counts calls to Paint so a test can tell whether a write repainted the gauge; the count rises
// before the base paint runs.
class CountingGauge : public TxGauge {
 public:
  using TxGauge::TxGauge;
  // Counts every paint since the gauge was made, including those from first showing it, so tests
  // read a base value after Pump and compare against that.
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TxGauge::Paint();
  }
};

class TxGaugeTest : public test::OwnSkinTest {
 protected:
  // The default bounds are right and bottom edges, so the gauge is 120 wide and 15 high at (10,
  // 10) on the form, which owns and frees it.
  CountingGauge* AddGauge(TRect bounds = {10, 10, 130, 25}) {
    auto* gauge = new CountingGauge(form.get());
    gauge->SetParent(form.get());
    gauge->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    return gauge;
  }

  // A pixel of the named section's face drawn over a picture of the given
  // size, as the skin paints it.
  TColor SectionPixel(const std::string& section, int width, int height, int x, int y) {
    // A missing section fails the test here but lets it go on, so the message names the section
    // that is missing.
    const int index = manager->SectionIndexOf(section);
    EXPECT_GE(index, 0) << section;
    const std::unique_ptr<TBitmap> picture = NewBitmap24(width, height);
    // Draws the section in state 0 into a fresh 24-bit picture at the origin, so the pixel is what
    // the section gives at that size; the tests pass the fill's size, not the whole gauge's.
    DrawSectionItem(index, section, FillCacheInfo(picture.get(), 0, 0), true, 0, Rect(0, 0, width, height),
                    TPoint{0, 0}, picture.get(), manager.get(), -1, -1);
    return picture->Canvas().Pixels(x, y);
  }

  TColor FontColorOf(const std::string& section) {
    // Takes entry 0 of the section's FontColor table and converts it to RGB, so it compares with
    // pixels read from the screen.
    return ColorToRGB(manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf(section))].FontColor[0]);
  }


  // Lets the system put what was painted on the screen.
  static void Settle() { plat::pump::PumpFor(60); }

  // The row of the gauge as it is on the screen.
  std::vector<TColor> ScreenRow(TControl& control, int y) {
    std::vector<TColor> row;
    // One pixel for each column from 0 to Width() - 1 of row y.
    for (int x = 0; x < control.Width(); ++x) row.push_back(ScreenPixel(control, x, y));
    return row;
  }
};

// Checks the defaults from the constructor and that the gauge answers SMC_ISSKINNED with 1 while
// the skin is active.
TEST_F(TxGaugeTest, StartsAtFortySevenOfAHundredWithItsOwnSection) {
  CountingGauge* gauge = AddGauge();
  EXPECT_EQ(gauge->MinValue(), 0);
  EXPECT_EQ(gauge->MaxValue(), 100);
  EXPECT_EQ(gauge->Progress(), 47);
  EXPECT_EQ(gauge->Kind(), gkHorizontalBar);
  EXPECT_EQ(gauge->SkinnedText(), u"47%");
  EXPECT_EQ(gauge->PercentText(), u"47%");
  EXPECT_STREQ(gauge->ClassName(), "TxGauge");
  EXPECT_EQ(gauge->SkinData()->SkinSection(), "GAUGE");
  EXPECT_TRUE(gauge->SkinData()->IsSkinned());
  EXPECT_EQ(gauge->Perform(SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  ExpectEveryControlPainted();
}

// Each case sets a range, puts progress at its top and then writes a limit past the other one. The
// message names the range the other limit leaves: with min 10, a maximum of 9 gives "between 10
// and 2147483647"; with max -3, a minimum of -2 gives "between -2147483648 and -3".
TEST_F(TxGaugeTest, AnOutOfRangeLimitIsRefusedNamingTheRangeTakenAndChangesNothing) {
  const struct {
    bool maximum;
    int min, max, value;
    const char* message;
  } cases[] = {
      {true, 0, 100, -1, "Value must be between 0 and 2147483647"},
      {true, 10, 100, 9, "Value must be between 10 and 2147483647"},
      {true, -5, 100, -100, "Value must be between -5 and 2147483647"},
      {false, 0, 100, 101, "Value must be between -2147483648 and 100"},
      {false, -10, -3, -2, "Value must be between -2147483648 and -3"},
  };
  for (const auto& c : cases) {
    CountingGauge* gauge = AddGauge();
    gauge->SetMinValue(c.min);
    gauge->SetMaxValue(c.max);
    // Progress sits at the maximum so that a refused write that still moved progress would show up
    // below.
    gauge->SetProgress(c.max);
    try {
      if (c.maximum)
        gauge->SetMaxValue(c.value);
      else
        gauge->SetMinValue(c.value);
      // Reached only when the write did not throw.
      ADD_FAILURE() << "accepted " << c.value;
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(gauge->MinValue(), c.min);
    EXPECT_EQ(gauge->MaxValue(), c.max);
    EXPECT_EQ(gauge->Progress(), c.max);
    // The edge the message names is taken.
    if (c.maximum) {
      // A maximum equal to the minimum is the edge the message allows; the range is then empty and
      // the shown percentage is 0.
      gauge->SetMaxValue(c.min);
      EXPECT_EQ(gauge->MaxValue(), c.min);
      EXPECT_EQ(gauge->PercentDone(), 0) << "an empty range shows 0%";
      EXPECT_EQ(gauge->SkinnedText(), u"0%");
    } else {
      // A minimum equal to the maximum is likewise taken.
      gauge->SetMinValue(c.max);
      EXPECT_EQ(gauge->MinValue(), c.max);
    }
  }
  ExpectEveryControlPainted();
}

// Before FormCreated the range check is skipped: a maximum of -1 under a minimum of 0 is taken and
// progress follows it down. After FormCreated the same kind of write throws.
TEST_F(TxGaugeTest, WhileItsFormLoadsAnyMaximumIsTaken) {
  auto* loading = new TForm(nullptr);
  auto* gauge = new TxGauge(loading);
  gauge->SetMaxValue(-1);
  EXPECT_EQ(gauge->MaxValue(), -1);
  EXPECT_EQ(gauge->Progress(), -1) << "progress follows the maximum down";
  loading->FormCreated();
  EXPECT_THROW(gauge->SetMaxValue(-2), EInvalidOperation);
  // The form here is not the fixture's, so the test frees it itself.
  FreeComponent(loading);
}

TEST_F(TxGaugeTest, LoweringTheMaximumLowersProgressAndRepaintsWithoutAChangeEvent) {
  CountingGauge* gauge = AddGauge();
  // Progress 80 lies above the new maximum of 50 set below.
  gauge->SetProgress(80);
  int changes = 0;
  gauge->OnChange = [&](TPersistent*) { ++changes; };
  // Pump first, so paints still pending from showing the gauge are not counted as the one from
  // SetMaxValue.
  Pump();
  const int before = gauge->paints;
  // Progress is clamped to the new maximum, with one synchronous paint and no OnChange.
  gauge->SetMaxValue(50);
  EXPECT_EQ(gauge->Progress(), 50);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(gauge->paints, before + 1);
  ExpectEveryControlPainted();
}

TEST_F(TxGaugeTest, ProgressRepaintsOnlyWhenTheShownPercentageChanges) {
  CountingGauge* gauge = AddGauge();
  // With a maximum of 1000, each step of 10 in progress is one percent, so progress 1 to 9 all
  // show 0%.
  gauge->SetMaxValue(1000);
  gauge->SetProgress(0);
  std::vector<std::pair<int, int>> changes;  // progress and paints seen by the event
  gauge->OnChange = [&](TPersistent*) { changes.emplace_back(gauge->Progress(), gauge->paints); };
  Pump();
  const int base = gauge->paints;

  // Each of these writes raises OnChange but none repaints, since the shown percentage stays at 0.
  for (int value = 1; value <= 9; ++value) gauge->SetProgress(value);
  EXPECT_EQ(gauge->paints, base) << "0% all along";
  // 10 of 1000 is 1%, so this write repaints within the call.
  gauge->SetProgress(10);
  EXPECT_EQ(gauge->paints, base + 1);
  // A second write of 10 raises no event. 5000 is clamped to 1000 (100%, a repaint). 1000 is then
  // the same value and does nothing. -3 is clamped to 0 (0%, a repaint). That gives base + 3
  // paints.
  gauge->SetProgress(10);
  gauge->SetProgress(5000);
  gauge->SetProgress(1000);
  gauge->SetProgress(-3);
  EXPECT_EQ(gauge->Progress(), 0);
  EXPECT_EQ(gauge->paints, base + 3);

  // Twelve events: nine for 1 to 9, then 10, 1000 and 0.
  ASSERT_EQ(changes.size(), 12u) << "every change raises the event, a write of the same value none";
  EXPECT_EQ(changes[8], std::make_pair(9, base));
  EXPECT_EQ(changes[9], std::make_pair(10, base + 1)) << "the event follows the repaint";
  EXPECT_EQ(changes[10], std::make_pair(1000, base + 2));
  EXPECT_EQ(changes[11], std::make_pair(0, base + 3));
  ExpectEveryControlPainted();
}

// Each case shows the order of the setters and both texts. With CalcPercents false the number is
// Progress (250), not 25%. A suffix changes only the skinned text. Progress 1 of 1000 shows 0 in
// both, and an empty suffix leaves the bare number.
TEST_F(TxGaugeTest, TheTextFollowsCalcPercentsAndSuffixWhenSkinnedOnly) {
  const struct {
    bool calcPercents;
    int max, progress;
    std::u16string suffix, skinned, plain;
  } cases[] = {
      {true, 100, 47, u"%", u"47%", u"47%"},
      {false, 1000, 250, u"%", u"250%", u"250%"},
      {true, 100, 47, u" шт.", u"47 шт.", u"47%"},
      {true, 0, 0, u"%", u"0%", u"0%"},
      {true, 1000, 1, u"", u"0", u"0%"},
  };
  for (const auto& c : cases) {
    CountingGauge* gauge = AddGauge();
    gauge->SetCalcPercents(c.calcPercents);
    gauge->SetMaxValue(c.max);
    gauge->SetProgress(c.progress);
    gauge->SetSuffix(c.suffix);
    EXPECT_EQ(gauge->SkinnedText(), c.skinned);
    EXPECT_EQ(gauge->PercentText(), c.plain);
  }
}

// Both bars against the skin's own progress and gauge sections: the filled
// part is the progress section's face, the rest the gauge's.
TEST_F(TxGaugeTest, TheBarsShowTheProgressSectionOverTheirShare) {
  // One 120x15 horizontal bar and one 20x100 vertical bar, with no text, so only the faces are
  // compared.
  CountingGauge* across = AddGauge(Rect(10, 10, 130, 25));
  across->SetShowText(false);
  CountingGauge* upright = AddGauge(Rect(150, 10, 170, 110));
  upright->SetKind(gkVerticalBar);
  upright->SetShowText(false);
  ExpectEveryControlPainted();

  // 47% of 120 is 56.4, truncated to 56 columns of fill.
  const int acrossFill = gauge::ScaleByPercent(47, 120);  // 56
  // Both columns inside the fill match the progress section drawn 56 wide, so the fill is the
  // section drawn at the fill's size. Column 100 lies past the fill and matches the gauge section
  // drawn at the full 120.
  EXPECT_EQ(ScreenPixel(*across, 10, 7), SectionPixel("PROGRESSH", acrossFill, 15, 10, 7));
  EXPECT_EQ(ScreenPixel(*across, acrossFill - 3, 7), SectionPixel("PROGRESSH", acrossFill, 15, acrossFill - 3, 7));
  EXPECT_EQ(ScreenPixel(*across, 100, 7), SectionPixel("GAUGE", 120, 15, 100, 7));

  // 47% of 100 rows fills rows 53 to 99 from the bottom up.
  const int uprightFill = gauge::ScaleByPercent(47, 100);  // 47, from row 53 down
  // Row 80 of the gauge is row 80 - 53 = 27 of the progress section drawn 20x47.
  EXPECT_EQ(ScreenPixel(*upright, 10, 80), SectionPixel("PROGRESSV", 20, uprightFill, 10, 80 - (100 - uprightFill)));
  EXPECT_EQ(ScreenPixel(*upright, 10, 20), SectionPixel("GAUGE", 20, 100, 10, 20));
  // Without this difference the comparisons above could not tell fill from background.
  EXPECT_NE(SectionPixel("PROGRESSH", 20, 20, 10, 10), SectionPixel("GAUGE", 20, 20, 10, 10))
      << "the skin tells the two parts apart";

  // Empty and full.
  across->SetProgress(0);
  // Each write is followed by a wait so the screen holds the new picture before it is read.
  Settle();
  // At 0 there is no fill, so column 10 shows the gauge face.
  EXPECT_EQ(ScreenPixel(*across, 10, 7), SectionPixel("GAUGE", 120, 15, 10, 7));
  across->SetProgress(100);
  Settle();
  // At 100 the fill is the full 120 columns, so the section is drawn 120 wide.
  EXPECT_EQ(ScreenPixel(*across, 100, 7), SectionPixel("PROGRESSH", 120, 15, 100, 7));
  // A progress section the skin lacks: no filled part, the rest paints.
  across->SetProgressSkin("NOSUCHPROGRESS");
  // An unknown section gives no fill at all, even at 100%; column 10 shows the gauge face.
  Settle();
  EXPECT_EQ(ScreenPixel(*across, 10, 7), SectionPixel("GAUGE", 120, 15, 10, 7));
  across->SetProgressSkin("PROGRESSV");
  Settle();
  // The vertical section is used on a horizontal bar because the name is looked up as written; at
  // 100% it is drawn 120x15.
  EXPECT_EQ(ScreenPixel(*across, 60, 7), SectionPixel("PROGRESSV", 120, 15, 60, 7)) << "named exactly";
  ExpectEveryControlPainted();
}

TEST_F(TxGaugeTest, TheTextShowsInTheGaugeColoursAndInTheProgressColoursOverTheFilledPart) {
  // A 160x25 gauge showing "500%" (Progress itself, 500 of 1000), so the fill ends at column 80,
  // under the text.
  CountingGauge* gauge = AddGauge(Rect(10, 10, 170, 35));
  gauge->SetCalcPercents(false);
  gauge->SetMaxValue(1000);
  gauge->SetProgress(500);  // "500%" across the middle, where the fill ends
  ExpectEveryControlPainted();
  const TColor overFill = FontColorOf("PROGRESSH");
  const TColor overGauge = FontColorOf("GAUGE");
  ASSERT_NE(overFill, overGauge);
  int filledInk = 0, emptyInk = 0, wrongInk = 0;
  // Rows 3 to 21 and columns 2 to 157 leave the frame out of the count.
  for (int y = 3; y < 22; ++y) {
    const std::vector<TColor> row = ScreenRow(*gauge, y);
    for (int x = 2; x < 158; ++x) {
      const bool filled = x < 80;
      // Ink in the colour meant for its side of the fill boundary counts; ink in the other side's
      // colour anywhere fails the test.
      if (row[static_cast<size_t>(x)] == (filled ? overFill : overGauge)) ++(filled ? filledInk : emptyInk);
      if (row[static_cast<size_t>(x)] == (filled ? overGauge : overFill)) ++wrongInk;
    }
  }
  // More than five pixels on each side shows that the text really crosses the fill's end.
  EXPECT_GT(filledInk, 5);
  EXPECT_GT(emptyInk, 5);
  EXPECT_EQ(wrongInk, 0);
}

TEST_F(TxGaugeTest, ThePieAndTheNeedleUseTheGaugeColours) {
  // A 61x61 pie at 25% fills the quarter clockwise from twelve o'clock in the fore colour and
  // leaves the rest in the back colour.
  CountingGauge* pie = AddGauge(Rect(10, 10, 71, 71));
  pie->SetKind(gkPie);
  pie->SetShowText(false);
  pie->SetForeColor(clRed);
  pie->SetBackColor(clYellow);
  pie->SetProgress(25);
  CountingGauge* needle = AddGauge(Rect(100, 10, 161, 71));
  needle->SetKind(gkNeedle);
  needle->SetShowText(false);
  needle->SetForeColor(clRed);
  needle->SetProgress(50);
  ExpectEveryControlPainted();
  EXPECT_EQ(ScreenPixel(*pie, 40, 20), clRed) << "the quarter from twelve to three o'clock";
  EXPECT_EQ(ScreenPixel(*pie, 20, 20), clYellow);
  EXPECT_EQ(ScreenPixel(*pie, 40, 40), clYellow);
  // The needle at 50% stands upright through the centre (30, 30).
  EXPECT_EQ(ScreenPixel(*needle, 30, 30), clRed) << "upright at 50%";
  // Away from the needle the gauge section's face, drawn at 61x61, shows, so the needle draws no
  // fill over it.
  EXPECT_EQ(ScreenPixel(*needle, 20, 40), SectionPixel("GAUGE", 61, 61, 20, 40)) << "only outlines over the face";
}

// States by real messages: the gauge has no hot look; disabled, its text
// takes the disabled colour.
TEST_F(TxGaugeTest, HoverLeavesTheLookAndDisablingChangesOnlyTheText) {
  // A snapshot of all 25 rows in the normal state is the reference for each later state.
  CountingGauge* gauge = AddGauge(Rect(10, 10, 170, 35));
  ExpectEveryControlPainted();
  std::vector<std::vector<TColor>> normal;
  for (int y = 0; y < 25; ++y) normal.push_back(ScreenRow(*gauge, y));
  auto changedPixels = [&] {
    int changed = 0;
    for (int y = 0; y < 25; ++y) {
      const std::vector<TColor> row = ScreenRow(*gauge, y);
      for (size_t x = 0; x < row.size(); ++x) changed += row[x] != normal[static_cast<size_t>(y)][x];
    }
    return changed;
  };
  const struct {
    const char* state;
    std::function<void()> enter;
    bool looksChanged;
  } states[] = {
      {"hovered", [&] { gauge->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(gauge)); }, false},
      {"left", [&] { gauge->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(gauge)); }, false},
      {"disabled", [&] { gauge->SetEnabled(false); }, true},
      {"enabled again", [&] { gauge->SetEnabled(true); }, false},
  };
  for (const auto& s : states) {
    s.enter();
    // Repaint and then wait, so a change in look reaches the screen before it is compared.
    gauge->Repaint();
    Settle();
    EXPECT_EQ(changedPixels() > 0, s.looksChanged) << s.state;
  }
  ExpectEveryControlPainted();
}

TEST_F(TxGaugeTest, WithoutTheSkinItIsThePlainGaugeAndComesBackWithIt) {
  CountingGauge* gauge = AddGauge(Rect(10, 10, 130, 25));
  gauge->SetShowText(false);
  gauge->SetForeColor(clRed);
  ExpectEveryControlPainted();
  // Deactivating the manager turns the gauge into the plain one: a black frame at column 0, the
  // fore colour in the fill and white beyond it.
  manager->SetActive(false);
  Settle();
  EXPECT_FALSE(gauge->SkinData()->IsSkinned());
  EXPECT_EQ(ScreenPixel(*gauge, 0, 7), clBlack) << "the plain frame";
  EXPECT_EQ(ScreenPixel(*gauge, 10, 7), clRed);
  EXPECT_EQ(ScreenPixel(*gauge, 100, 7), clWhite);
  manager->SetActive(true);
  Settle();
  // With the skin back, the default 47% fill is again the progress section drawn 56x15.
  EXPECT_EQ(ScreenPixel(*gauge, 10, 7), SectionPixel("PROGRESSH", 56, 15, 10, 7));
  ExpectEveryControlPainted();
}

TEST_F(TxGaugeTest, AGaugeWithoutWidthOrHeightPaintsNothing) {
  CountingGauge* gauge = AddGauge();
  ExpectEveryControlPainted();
  const std::unique_ptr<TBitmap> target = NewBitmap24(20, 20);
  // A width of 0 and a height of 0, each painted through WM_PAINT with the bitmap's DC in WParam.
  for (const TSize size : {TSize{0, 15}, TSize{120, 0}}) {
    // The bitmap is refilled with aqua each time, so paint left from an earlier pass cannot hide a
    // stroke from this one.
    target->Canvas().Brush().SetColor(clAqua);
    target->Canvas().FillRect(Rect(0, 0, 20, 20));
    gauge->SetBounds(10, 10, size.cx, size.cy);
    gauge->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target->Canvas().Handle()), 0);
    EXPECT_EQ(target->Canvas().Pixels(0, 0), clAqua) << size.cx << " x " << size.cy;
    EXPECT_EQ(target->Canvas().Pixels(5, 5), clAqua);
  }
  // The same message with the size restored does draw, so the untouched pixels above come from the
  // size alone.
  gauge->SetBounds(10, 10, 120, 15);
  gauge->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target->Canvas().Handle()), 0);
  EXPECT_NE(target->Canvas().Pixels(5, 5), clAqua) << "the same paint with a size draws";
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin
