// The gauge's arithmetic as tables: percentages at the edges of the 32-bit
// range, the share of a length, the filled part of both bars, and the points
// of the pie and the needle at the quarters.
#include "platform/controls/GaugeGeometry.h"

#include <gtest/gtest.h>

#include <climits>

namespace plat::gauge {
namespace {

TEST(GaugeGeometryTest, PercentOfTruncatesAndAnEmptyRangeIsZero) {
  const struct {
    double min, max, progress;
    int percent;
  } cases[] = {
      {0, 100, 47, 47},
      {0, 0, 0, 0},
      {5, 5, 5, 0},
      {0, 1000, 1, 0},
      {0, 1000, 9, 0},
      {0, 1000, 10, 1},
      {0, 1000, 999, 99},
      {0, 3, 2, 66},
      {-50, 50, 0, 50},
      {0, INT_MAX, INT_MAX, 100},
      {INT_MIN, INT_MAX, INT_MIN, 0},
      {INT_MIN, INT_MAX, 0, 50},
      {INT_MIN, INT_MAX, -1, 49},
      {INT_MIN, INT_MAX, INT_MAX, 100},
      {-INT_MAX, 0, -1, 99},
  };
  // The fields are double, so both subtractions happen in floating point and the INT_MIN..INT_MAX
  // rows cannot overflow before PercentOf sees them.
  for (const auto& c : cases)
    EXPECT_EQ(PercentOf(c.progress - c.min, c.max - c.min), c.percent) << c.min << ".." << c.max << " at " << c.progress;
}

// Truncation cases: 47% of 120 is 56.4, which gives 56, and 50% of 119 is 59.5, which gives 59.
TEST(GaugeGeometryTest, ScaleByPercentMultipliesByTheHundredthAndTruncates) {
  const struct {
    int percent, length, part;
  } cases[] = {
      {0, 120, 0}, {1, 120, 1}, {47, 120, 56}, {50, 119, 59}, {100, 120, 120}, {100, 0, 0},
      // 29 * 0.01 lies just below 0.29: a hundred pixels give 28.
      {29, 100, 28}, {33, 100, 33},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleByPercent(c.percent, c.length), c.part) << c.percent << "% of " << c.length;
}

// A vertical fill ends at controlHeight and rises by its share of r's height: 47% of 100 is 47, so
// Top is 100 − 47 = 53. 1% of a 50-pixel width is 0.5 and 3% of 30 is 0.9; both truncate to 0,
// which gives an empty rectangle.
TEST(GaugeGeometryTest, TheFilledPartOfBothBars) {
  const struct {
    bool vertical;
    TRect r;
    int controlHeight, percent;
    TRect fill;
  } cases[] = {
      {false, {0, 0, 120, 15}, 15, 0, {}},
      {false, {0, 0, 120, 15}, 15, 1, {0, 0, 1, 15}},
      {false, {0, 0, 120, 15}, 15, 47, {0, 0, 56, 15}},
      {false, {0, 0, 120, 15}, 15, 100, {0, 0, 120, 15}},
      {false, {0, 0, 50, 15}, 15, 1, {}},
      {true, {0, 0, 20, 100}, 100, 0, {}},
      {true, {0, 0, 20, 100}, 100, 1, {0, 99, 20, 100}},
      {true, {0, 0, 20, 100}, 100, 47, {0, 53, 20, 100}},
      {true, {0, 0, 20, 100}, 100, 100, {0, 0, 20, 100}},
      {true, {0, 0, 20, 30}, 30, 3, {}},
  };
  for (const auto& c : cases) {
    const TRect fill = SkinnedBarFill(c.r, c.controlHeight, c.percent, c.vertical);
    // Where the expected fill is empty, only the emptiness is compared, not the coordinates.
    EXPECT_EQ(fill.IsEmpty(), c.fill.IsEmpty()) << (c.vertical ? "vertical " : "horizontal ") << c.percent << "%";
    if (!c.fill.IsEmpty()) {
      EXPECT_EQ(fill.Left, c.fill.Left);
      EXPECT_EQ(fill.Top, c.fill.Top) << (c.vertical ? "vertical " : "horizontal ") << c.percent << "%";
      EXPECT_EQ(fill.Right, c.fill.Right) << (c.vertical ? "vertical " : "horizontal ") << c.percent << "%";
      EXPECT_EQ(fill.Bottom, c.fill.Bottom);
    }
  }
}

// With half axes 50 and 20, the table's points lie on x = 50 + 50·sin(3.6°·p), y = 20 −
// 20·cos(3.6°·p). For 12% the angle is 43.2°, so x = 84.2 and y = 5.4, rounded to (84, 5).
TEST(GaugeGeometryTest, ThePieStartsAtTheTopAndTurnsRightwardsByQuarters) {
  const struct {
    int percent;
    TPoint start;
  } cases[] = {{0, {50, 0}}, {25, {100, 20}}, {50, {50, 40}}, {75, {0, 20}}, {100, {50, 0}}, {12, {84, 5}}};
  for (const auto& c : cases) EXPECT_EQ(PieStart(50, 20, c.percent), c.start) << c.percent << "%";
}

// The tips lie on an ellipse with half axes 60 and 29 around (60, 29), measured from the left end.
// At 25% the angle is 45°: x = 60 − 42.4 = 17.6 and y = 29 − 20.5 = 8.5, which the table expects
// as (18, 8).
TEST(GaugeGeometryTest, TheNeedleSweepsFromLeftOverTheTopToRight) {
  const struct {
    int percent;
    TPoint tip;
  } cases[] = {{0, {0, 29}}, {50, {60, 0}}, {100, {120, 29}}, {25, {18, 8}}};
  for (const auto& c : cases) EXPECT_EQ(NeedleTip(60, 29, c.percent), c.tip) << c.percent << "%";
}

}  // namespace
}  // namespace plat::gauge
