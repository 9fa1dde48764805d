/*
 * Checks the SkinMath helpers on worked values: ties rounding to the even neighbour, rounding that
 * ignores the floating-point mode, clamping to 0..255 for both integer and double values, and the
 * add-127-then-shift-by-8 step that ends a blend.
 */
#include "skin/engine/SkinMath.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <utility>

namespace skin {
namespace {

TEST(SkinMathTest, RoundHalfEvenTiesGoToTheEvenNeighbour) {
  // Negative ties also go to the even neighbour (-2.5 gives -2). The pair 126.5 and 127.5 shows
  // ties near the top of the byte range rounding in opposite directions.
  const std::pair<double, int64_t> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},
                                              {-1.5, -2}, {-2.5, -2}, {2.49, 2},  {2.51, 3},  {127.5, 128},
                                              {126.5, 126}, {-7.0, -7}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(SkinMathTest, RoundHalfEvenDoesNotDependOnTheRoundingMode) {
  // The mode is saved here and restored at the end, so later tests run under the usual mode. A
  // failed EXPECT does not stop the test, so the restore still runs.
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(RoundHalfEven(2.2), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  std::fesetround(FE_DOWNWARD);
  EXPECT_EQ(RoundHalfEven(2.7), 3);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  std::fesetround(saved);
}

TEST(SkinMathTest, LimitToByteRangeTestsTheTopFirst) {
  EXPECT_EQ(LimitToByteRange(int64_t{-5}), 0);
  EXPECT_EQ(LimitToByteRange(int64_t{0}), 0);
  EXPECT_EQ(LimitToByteRange(int64_t{255}), 255);
  EXPECT_EQ(LimitToByteRange(int64_t{425}), 255);
  EXPECT_EQ(LimitToByteRange(-0.5), 0.0);
  EXPECT_EQ(LimitToByteRange(255.5), 255.0);
  EXPECT_EQ(LimitToByteRange(12.25), 12.25);
}

TEST(SkinMathTest, Shr8RoundedEndsAnIntegerBlend) {
  EXPECT_EQ(Shr8Rounded(0), 0);
  EXPECT_EQ(Shr8Rounded(128), 0);   // 255 >> 8
  EXPECT_EQ(Shr8Rounded(129), 1);   // 256 >> 8
  EXPECT_EQ(Shr8Rounded(255 * 256), 255);
}

}  // namespace
}  // namespace skin
