#include "storage/St/StColorReduce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace storage {
namespace {

constexpr RgbColor kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kGrey{128, 128, 128}, kOrange{200, 100, 50}, kDark{10, 20, 30};

// 24-bit rows (blue, green, red), each padded to 32 bits as a DIB keeps them.
struct TestImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
  size_t stride = 0;

  TestImage(int w, int h, const std::vector<RgbColor>& colors) : width(w), height(h) {
    stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    bytes.assign(stride * static_cast<size_t>(h), 0xEE);  // padding that must be ignored
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const RgbColor c = colors[static_cast<size_t>(y * w + x)];
        uint8_t* p = &bytes[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
      }
  }
  Bgr24Pixels Pixels() const { return {bytes.data(), width, height, stride}; }
};

// Eight colours on 4 x 3 pixels: red four times, green twice, the rest once.
TestImage SmallImage() {
  return TestImage(4, 3,
                   {kRed, kGreen, kBlue, kWhite,  //
                    kBlack, kGrey, kOrange, kRed,  //
                    kRed, kDark, kGreen, kRed});
}

TEST(StColorReduce, EveryMappingGivesItsGoldenIndexesForTheSmallImage) {
  struct Case {
    TColorMapping mapping;
    std::vector<uint8_t> indexes;
    uint32_t colorsUsed;
  } cases[] = {
      // (77 R + 150 G + 29 B) >> 8
      {cmGrayscale, {76, 149, 28, 255, 0, 128, 124, 76, 76, 18, 149, 76}, 0},
      // 36 r + 6 g + b on the nearest of 0, 51, ... 255
      {cmFixed666, {180, 30, 5, 215, 0, 129, 157, 180, 180, 1, 30, 180}, 216},
      // 32 r7 + 4 g8 + b4
      {cmFixed784, {192, 28, 3, 223, 0, 114, 173, 192, 192, 4, 28, 192}, 224},
      // (row + column) mod 3 picks red, green or blue; a quarter of its value
      {cmChannelCycle, {63, 127, 191, 63, 64, 160, 50, 64, 128, 2, 127, 128}, 0},
      // boxes numbered in the order the splits made them
      {cmMedianCut, {1, 2, 7, 6, 0, 5, 4, 1, 1, 3, 2, 1}, 8},
      // by count, ties in the order of the colour table's slots
      {cmPopularity, {0, 1, 2, 4, 3, 7, 5, 0, 0, 6, 1, 0}, 0},
  };
  const TestImage image = SmallImage();
  for (const Case& c : cases) {
    const ReducedImage reduced = ReduceTo8Bit(image.Pixels(), c.mapping);
    EXPECT_EQ(reduced.indexes, c.indexes) << "mapping " << int(c.mapping);
    EXPECT_EQ(reduced.colorsUsed, c.colorsUsed) << "mapping " << int(c.mapping);
    EXPECT_EQ(reduced.width, 4);
    EXPECT_EQ(reduced.height, 3);
  }
}

TEST(StColorReduce, FixedPalettesHoldTheirLevelsRedOutermostAndGreyAfterwards) {
  const TestImage image = SmallImage();
  const ReducedImage six = ReduceTo8Bit(image.Pixels(), cmFixed666);
  EXPECT_EQ(six.palette[0], kBlack);
  EXPECT_EQ(six.palette[157], (RgbColor{204, 102, 51}));
  EXPECT_EQ(six.palette[129], (RgbColor{153, 153, 153}));
  EXPECT_EQ(six.palette[215], kWhite);
  for (size_t i = 216; i < 256; ++i) EXPECT_EQ(six.palette[i], kGrey) << i;

  const ReducedImage seven = ReduceTo8Bit(image.Pixels(), cmFixed784);
  EXPECT_EQ(seven.palette[173], (RgbColor{213, 109, 85}));
  EXPECT_EQ(seven.palette[114], (RgbColor{128, 146, 170}));
  EXPECT_EQ(seven.palette[223], kWhite);
  for (size_t i = 224; i < 256; ++i) EXPECT_EQ(seven.palette[i], kGrey) << i;

  const ReducedImage cycle = ReduceTo8Bit(image.Pixels(), cmChannelCycle);
  EXPECT_EQ(cycle.palette[50], (RgbColor{200, 0, 0}));
  EXPECT_EQ(cycle.palette[64 + 63], (RgbColor{0, 252, 0}));
  EXPECT_EQ(cycle.palette[160], (RgbColor{0, 0, 128}));
  for (size_t i = 192; i < 256; ++i) EXPECT_EQ(cycle.palette[i], kBlack) << i;

  const ReducedImage grey = ReduceTo8Bit(image.Pixels(), cmGrayscale);
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(grey.palette[i], (RgbColor{uint8_t(i), uint8_t(i), uint8_t(i)}));
}

TEST(StColorReduce, NearestLevelTablesTakeTheLowerLevelOnATie) {
  // 0..85: 42 is nearer 0, 43 nearer 85; 7 levels: 64 sits between 43 and 85
  // (21 from each) and goes down.
  EXPECT_EQ(NearestLevelTable(4)[42], 0);
  EXPECT_EQ(NearestLevelTable(4)[43], 1);
  EXPECT_EQ(NearestLevelTable(7)[64], 1);
  EXPECT_EQ(NearestLevelTable(7)[65], 2);
  EXPECT_EQ(NearestLevelTable(6)[25], 0);
  EXPECT_EQ(NearestLevelTable(6)[26], 1);
  EXPECT_EQ(NearestLevelTable(8)[255], 7);
  EXPECT_EQ(LevelValue(8, 3), 109);
}

TEST(StColorReduce, MedianCutPaletteIsTheMeanOfEachBoxsCellsWithNearBlackAsBlack) {
  const ReducedImage reduced = ReduceTo8Bit(SmallImage().Pixels(), cmMedianCut);
  const RgbColor expected[] = {kBlack,          {255, 15, 15},   {15, 255, 15},   {15, 31, 31},
                               {207, 111, 63},  {143, 143, 143}, {255, 255, 255}, {15, 15, 255}};
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(reduced.palette[k], expected[k]) << k;
  for (size_t k = 8; k < 256; ++k) EXPECT_EQ(reduced.palette[k], kBlack) << k;
}

TEST(StColorReduce, MedianCutOfOneColourIsOneBox) {
  const TestImage image(3, 2, std::vector<RgbColor>(6, RgbColor{100, 200, 40}));
  const ReducedImage reduced = ReduceTo8Bit(image.Pixels(), cmMedianCut);
  EXPECT_EQ(reduced.colorsUsed, 1u);
  EXPECT_EQ(reduced.palette[0], (RgbColor{111, 207, 47}));  // 16 x cell + 15
  EXPECT_EQ(reduced.indexes, std::vector<uint8_t>(6, 0));
}

TEST(StColorReduce, MedianCutKeepsToTwoHundredFiftySixBoxes) {
  // 4096 cells, one pixel each: splitting stops at 256 boxes, every one of
  // them holding pixels and its own mean colour.
  std::vector<RgbColor> colors;
  for (int i = 0; i < 4096; ++i)
    colors.push_back({uint8_t((i >> 8) * 16), uint8_t(((i >> 4) & 15) * 16), uint8_t((i & 15) * 16)});
  const TestImage image(64, 64, colors);
  const ReducedImage reduced = ReduceTo8Bit(image.Pixels(), cmMedianCut);
  EXPECT_EQ(reduced.colorsUsed, 256u);
  const std::set<uint8_t> used(reduced.indexes.begin(), reduced.indexes.end());
  EXPECT_EQ(used.size(), 256u);
  std::set<uint32_t> entries;
  for (const RgbColor& c : reduced.palette) entries.insert(uint32_t(c.red) << 16 | c.green << 8 | c.blue);
  EXPECT_EQ(entries.size(), 256u);
}

TEST(StColorReduce, PopularityPutsTenColoursInOrderOfFrequency) {
  std::vector<RgbColor> distinct;
  for (int i = 0; i < 10; ++i) distinct.push_back({uint8_t(20 * i), uint8_t(255 - 20 * i), uint8_t(7 * i)});
  std::vector<RgbColor> pixels;  // colour i appears i + 1 times, the rarest first
  for (int i = 0; i < 10; ++i)
    for (int n = 0; n <= i; ++n) pixels.push_back(distinct[static_cast<size_t>(i)]);
  const TestImage image(55, 1, pixels);
  const ReducedImage reduced = ReduceTo8Bit(image.Pixels(), cmPopularity);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reduced.palette[static_cast<size_t>(i)], distinct[static_cast<size_t>(9 - i)]);
  for (size_t i = 10; i < 256; ++i) EXPECT_EQ(reduced.palette[i], kGrey);
  for (size_t p = 0; p < pixels.size(); ++p) EXPECT_EQ(reduced.palette[reduced.indexes[p]], pixels[p]) << p;
}

TEST(StColorReduce, PopularityCoarsensBlueThenRedWhenColoursOverflowTheTable) {
  // 41 reds x 50 greens x 2 blues: 4100 colours, still 2050 with blue's low
  // bit gone, 1050 once red's goes too; green keeps every bit.
  std::vector<RgbColor> pixels;
  for (int r = 0; r < 41; ++r)
    for (int g = 0; g < 50; ++g)
      for (int b = 0; b < 2; ++b) pixels.push_back({uint8_t(r), uint8_t(100 + g), uint8_t(b)});
  const TestImage image(100, 41, pixels);
  const ReducedImage reduced = ReduceTo8Bit(image.Pixels(), cmPopularity);
  bool oddGreen = false;
  for (const RgbColor& c : reduced.palette) {
    EXPECT_EQ(c.red & 1, 0);
    EXPECT_EQ(c.blue, 0);
    oddGreen = oddGreen || (c.green & 1) != 0;
  }
  EXPECT_TRUE(oddGreen);
  // Each masked colour covers four pixels (two reds x two blues) except
  // those of red 40, which has no partner: 1000 colours outcount them.
  for (const RgbColor& c : reduced.palette) EXPECT_LT(c.red, 40);
  // Every entry is used, and a pixel whose colour missed the palette gets
  // the nearest entry.
  const std::set<uint8_t> used(reduced.indexes.begin(), reduced.indexes.end());
  EXPECT_EQ(used.size(), 256u);
  const auto distance = [](RgbColor a, RgbColor b) {
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) +
           (a.blue - b.blue) * (a.blue - b.blue);
  };
  const RgbColor lastMasked{40, 149, 0};
  int nearest = 1 << 30;
  for (const RgbColor& c : reduced.palette) nearest = std::min(nearest, distance(c, lastMasked));
  EXPECT_EQ(distance(reduced.palette[reduced.indexes.back()], lastMasked), nearest);
}

TEST(StColorReduce, EmptyImageGivesNoIndexes) {
  const Bgr24Pixels none{nullptr, 0, 0, 0};
  for (TColorMapping m : {cmPopularity, cmMedianCut, cmFixed784, cmFixed666, cmChannelCycle, cmGrayscale}) {
    const ReducedImage reduced = ReduceTo8Bit(none, m);
    EXPECT_TRUE(reduced.indexes.empty());
  }
  EXPECT_EQ(ReduceTo8Bit(none, cmMedianCut).colorsUsed, 0u);
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

TEST(StColorReduce, BmpFileHasHeadersFullPaletteAndPaddedBottomUpRows) {
  // 5 x 2 greys: rows padded from 5 to 8 bytes.
  const TestImage image(5, 2, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},
                               {9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}, {5, 5, 5}});
  const std::vector<uint8_t> file = BuildBmpFile(ReduceTo8Bit(image.Pixels(), cmGrayscale));
  ASSERT_EQ(file.size(), 14u + 40 + 1024 + 16);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(U32(file, 2), file.size());
  EXPECT_EQ(U32(file, 6), 0u);
  EXPECT_EQ(U32(file, 10), 14u + 40 + 1024);
  EXPECT_EQ(U32(file, 14), 40u);
  EXPECT_EQ(U32(file, 18), 5u);
  EXPECT_EQ(U32(file, 22), 2u);
  EXPECT_EQ(file[26] | file[27] << 8, 1);   // planes
  EXPECT_EQ(file[28] | file[29] << 8, 8);   // bits
  EXPECT_EQ(U32(file, 30), 0u);             // uncompressed
  EXPECT_EQ(U32(file, 34), 16u);            // image size
  EXPECT_EQ(U32(file, 46), 0u);             // colours used: all
  // Entry 200 of the grey palette: blue, green, red, 0.
  EXPECT_EQ(U32(file, 54 + 4 * 200), 0x00C8C8C8u);
  const std::vector<uint8_t> rows(file.begin() + 1078, file.end());
  EXPECT_EQ(rows, (std::vector<uint8_t>{0, 1, 2, 3, 4, 0, 0, 0, 9, 8, 7, 6, 5, 0, 0, 0}));
}

TEST(StColorReduce, BmpFileOfOneBitHasTwoEntriesAndColoursUsedAsGiven) {
  const RgbColor palette[] = {kBlack, kWhite};
  const std::vector<uint8_t> rows = {0x80, 0, 0, 0};
  const std::vector<uint8_t> file = BuildBmpFile(1, 1, 1, 2, palette, rows);
  ASSERT_EQ(file.size(), 14u + 40 + 8 + 4);
  EXPECT_EQ(U32(file, 10), 62u);
  EXPECT_EQ(U32(file, 46), 2u);
  EXPECT_EQ(U32(file, 58), 0x00FFFFFFu);
}

}  // namespace
}  // namespace storage
