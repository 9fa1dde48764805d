#include "skin/engine/PngFilters.h"

#include <gtest/gtest.h>

#include <vector>

namespace skin {
namespace {

TEST(PngFilters, PaethPicksTheNearestNeighbourPreferringLeftThenAbove) {
  struct Case {
    uint8_t a, b, c, expected;
  } cases[] = {
      {10, 20, 10, 20},   // p = 20: above is exact
      {20, 10, 10, 20},   // p = 20: left is exact
      {10, 10, 10, 10},   // ties go to the left
      {0, 255, 255, 0},   // p = 0: left
      {255, 0, 255, 0},   // p = 0: above
      {100, 50, 200, 50}, // p = -50: pa 150, pb 100, pc 250
      {50, 100, 75, 75},  // p = 75: pa 25, pb 25, pc 0: upper-left
      {3, 7, 5, 5},       // p = 5: pa 2, pb 2, pc 0
      {7, 3, 1, 7},       // p = 9: pa 2, pb 6, pc 8
  };
  for (const Case& c : cases) EXPECT_EQ(PaethPick(c.a, c.b, c.c), c.expected) << int(c.a) << "," << int(c.b) << "," << int(c.c);
}

TEST(PngFilters, EachFilterTypeUndoesItsPrediction) {
  // Two-byte pixels; the previous row (behind its type byte) is 10 20 30 40 50 60.
  const std::vector<uint8_t> previous{0, 10, 20, 30, 40, 50, 60};
  struct Case {
    uint8_t type;
    std::vector<uint8_t> filtered, expected;
  } cases[] = {
      {0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {1, {1, 2, 3, 4, 5, 6}, {1, 2, 4, 6, 9, 12}},
      {2, {1, 2, 3, 4, 5, 6}, {11, 22, 33, 44, 55, 66}},
      // Average: x + (left + above) div 2
      {3, {1, 2, 3, 4, 5, 6}, {1 + 5, 2 + 10, 3 + (6 + 30) / 2, 4 + (12 + 40) / 2, 5 + (21 + 50) / 2, 6 + (30 + 60) / 2}},
      // Paeth: first pixel takes above (left and upper-left are 0).
      {4, {1, 2, 3, 4, 5, 6}, {11, 22, 33, 44, 55, 66}},
      // Sums wrap at 256.
      {2, {250, 250, 250, 250, 250, 250}, {4, 14, 24, 34, 44, 54}},
      // Unknown filter types leave the bytes as they are.
      {5, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {255, {9, 8, 7, 6, 5, 4}, {9, 8, 7, 6, 5, 4}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row{c.type};
    row.insert(row.end(), c.filtered.begin(), c.filtered.end());
    UnfilterRow(row.data(), previous.data(), row.size(), 2);
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 1, row.end()), c.expected) << "filter " << int(c.type);
  }
}

TEST(PngFilters, PaethReadsLeftAboveAndUpperLeftOfThePixelDistance) {
  // One-byte pixels, the row above is 75 100.
  const std::vector<uint8_t> previous{0, 75, 100};
  std::vector<uint8_t> row{4, 50, 1};
  UnfilterRow(row.data(), previous.data(), row.size(), 1);
  // First pixel: left and upper-left are 0, so above (75) is nearest.
  EXPECT_EQ(row[1], 50 + 75);
  // Second: left 125, above 100, upper-left 75: p = 150, pa 25, pb 50, pc 75.
  EXPECT_EQ(row[2], 1 + 125);
}

}  // namespace
}  // namespace skin
