#include "skin/engine/xGradient.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"

namespace skin {
namespace {

TEST(xGradientTest, ParseGradientDataReadsGroupsOfFive) {
  const TxGradArray stops = ParseGradientData("15132390;13027014;100;0;0;13027014;13027014;0;0;0");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].Color1, 15132390);
  EXPECT_EQ(stops[0].Color2, 13027014);
  EXPECT_EQ(stops[0].Percent, 100);
  EXPECT_EQ(stops[0].Mode, 0);
  EXPECT_EQ(stops[1].Color1, 13027014);
  EXPECT_EQ(stops[1].Percent, 0);
}

TEST(xGradientTest, ParseGradientDataEdgeCases) {
  const struct {
    const char* text;
    size_t count;
    int firstPercent;
    int firstMode;
  } cases[] = {
      {"N/A", 0, 0, 0},
      {"", 0, 0, 0},
      {" ", 0, 0, 0},
      {"1;2;250;1;0", 1, 100, 1},        // Percent above 100 is 100
      {"1;2;-1;0;0", 1, 255, 0},         // kept in 8 bits
      {"1;2;3;2;0;4;5;6;7", 1, 3, 2},    // an incomplete group is left out
      {"1;;2;;30;;0;;9", 1, 30, 0},      // empty words do not count
      {"1;2;3;4", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TxGradArray stops = ParseGradientData(c.text);
    ASSERT_EQ(stops.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(stops[0].Percent, c.firstPercent);
      EXPECT_EQ(stops[0].Mode, c.firstMode);
    }
  }
}

TEST(xGradientTest, ParseGradientDataRaisesOnAWordThatIsNotANumber) {
  EXPECT_THROW(ParseGradientData("1;2;x;0;0"), plat::EConvertError);
  EXPECT_THROW(ParseGradientData("N/A;1;2;3;4"), plat::EConvertError);
  EXPECT_NO_THROW(ParseGradientData("1;2;3;0;junk"));  // the fifth word is read past
}

TEST(xGradientTest, ColorToBGRBytes) {
  uint8_t bytes[3] = {};
  ColorToBGRBytes(0x123456, bytes);
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x56);
}

}  // namespace
}  // namespace skin
