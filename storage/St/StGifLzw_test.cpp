/*
 * Tests the GIF LZW coder against its header's promises: it decodes data from a separate literal
 * writer, it round-trips at each bit depth through table resets, it frames output in sub-blocks of
 * at most 255 bytes, it shortens repeated data, and it reports truncated and corrupt input. The
 * tests also check that progress rises and that sub-blocks are joined up to a terminator or the
 * end.
 */
#include "storage/St/StGifLzw.h"

#include <gtest/gtest.h>

#include <random>

#include "storage/St/StGifTestFiles.h"

namespace storage::gif {
namespace {

// A fixed seed gives the same pixels, each below 2^bits, on every run.
std::vector<uint8_t> RandomPixels(size_t count, int bits, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(count);
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() & ((1u << bits) - 1));
  return pixels;
}

// Decodes a whole raster (code size byte and sub-blocks) into `count` pixels.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& raster, size_t count, LzwDecodeResult* result = nullptr) {
  // 0xEE marks pixels that the decoder never wrote.
  std::vector<uint8_t> pixels(count, 0xEE);
  // raster[0] is the minimum code size byte; the sub-blocks start after it.
  const auto data = JoinSubBlocks(std::span(raster).subspan(1));
  const LzwDecodeResult r = DecodeLzw(data, raster[0], pixels);
  if (result) *result = r;
  return pixels;
}

TEST(GifLzw, DecodesLiteralCodesFromAnIndependentWriter) {
  for (int bits : {2, 3, 5, 8}) {
    const auto pixels = RandomPixels(3000, bits, 7u + bits);
    LzwDecodeResult result;
    EXPECT_EQ(Decode(testing::LiteralRaster(pixels, bits), pixels.size(), &result), pixels) << bits;
    EXPECT_EQ(result.end, LzwEnd::Finished);
  }
}

TEST(GifLzw, RoundTripsEveryDepthThroughTableResets) {
  struct Case {
    const char* name;
    std::vector<uint8_t> pixels;
    int bits;
  };
  std::vector<uint8_t> runs;
  // Runs of 700 pixels that cycle through 0, 1 and 2.
  for (int i = 0; i < 200000; ++i) runs.push_back(static_cast<uint8_t>((i / 700) % 3));
  std::vector<uint8_t> ramp;
  // For example, i = 40 gives 280 mod 251, which is 29.
  for (int i = 0; i < 100000; ++i) ramp.push_back(static_cast<uint8_t>(i * 7 % 251));
  // The 1-bit cases check that the code size is raised to 2. The 300000 noise bytes fill the
  // 12-bit table many times, forcing repeated clear codes.
  const Case cases[] = {
      {"one pixel", {1}, 1},
      {"two-colour noise", RandomPixels(50000, 1, 1), 1},
      {"four-colour noise", RandomPixels(70000, 2, 2), 2},
      {"sixteen-colour noise", RandomPixels(90000, 4, 3), 4},
      {"byte noise (many clears)", RandomPixels(300000, 8, 4), 8},
      {"long runs", runs, 2},
      {"ramp", ramp, 8},
  };
  for (const Case& c : cases) {
    const auto raster = EncodeLzw(c.pixels, c.bits);
    EXPECT_EQ(raster[0], std::max(c.bits, 2)) << c.name;
    // One spare pixel: the decoder must stop at the end code, not run on.
    LzwDecodeResult result;
    auto decoded = Decode(raster, c.pixels.size() + 1, &result);
    EXPECT_EQ(result.end, LzwEnd::Finished) << c.name;
    EXPECT_EQ(result.pixelsWritten, c.pixels.size()) << c.name;
    // The spare last pixel must still hold the fill value.
    EXPECT_EQ(decoded.back(), 0xEE) << c.name;
    decoded.pop_back();
    EXPECT_EQ(decoded, c.pixels) << c.name;
  }
}

TEST(GifLzw, EncodedDataIsInSubBlocksOfAtMost255Bytes) {
  const auto raster = EncodeLzw(RandomPixels(20000, 8, 9), 8);
  size_t at = 1;
  size_t blocks = 0;
  // Each length byte is followed by that many bytes; at() throws if the walk runs past the end.
  while (raster.at(at) != 0) {
    EXPECT_LE(raster[at], 255);
    at += raster[at] + 1u;
    ++blocks;
  }
  EXPECT_GT(blocks, 10u);
  EXPECT_EQ(at + 1, raster.size());  // the terminator is the last byte
}

TEST(GifLzw, RepeatedStringsCompress) {
  const std::vector<uint8_t> flat(100000, 3);
  // 100000 equal pixels must take under 2000 bytes.
  EXPECT_LT(EncodeLzw(flat, 8).size(), 2000u);
}

TEST(GifLzw, DataEndingEarlyKeepsWhatWasDecoded) {
  const auto pixels = RandomPixels(5000, 4, 11);
  auto raster = EncodeLzw(pixels, 4);
  const auto data = JoinSubBlocks(std::span(raster).subspan(1));
  // Half the joined data must give DataEnded, with the decoded pixels matching the start of the
  // input.
  const auto half = std::span(data).first(data.size() / 2);
  std::vector<uint8_t> out(pixels.size(), 0);
  const LzwDecodeResult result = DecodeLzw(half, 4, out);
  EXPECT_EQ(result.end, LzwEnd::DataEnded);
  ASSERT_GT(result.pixelsWritten, 1000u);
  ASSERT_LT(result.pixelsWritten, pixels.size());
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<ptrdiff_t>(result.pixelsWritten), pixels.begin()));
}

TEST(GifLzw, CodesThatNameNoStringAreCorrupt) {
  // Code size 2 (clear 4, end 5), 3-bit codes, low bits first.
  const auto pack = [](std::initializer_list<unsigned> codes) {
    std::vector<uint8_t> data;
    uint32_t bits = 0;
    int count = 0;
    for (unsigned c : codes) {
      bits |= c << count;
      count += 3;
      while (count >= 8) {
        data.push_back(static_cast<uint8_t>(bits));
        bits >>= 8;
        count -= 8;
      }
    }
    if (count) data.push_back(static_cast<uint8_t>(bits));
    return data;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    LzwEnd end;
    size_t written;
  };
  // Traces: 6 right after a clear is Corrupt with nothing written. After 1, the next free code is
  // 6, so 7 is Corrupt with 1 pixel written. Code 6 then repeats string 1 plus its first byte,
  // giving 3 pixels before the end code. With 2 then end, the trailing 1 is never read.
  const Case cases[] = {
      {"string code right after a clear", pack({4, 6}), LzwEnd::Corrupt, 0},
      {"code beyond the next free one", pack({4, 1, 7}), LzwEnd::Corrupt, 1},
      {"the next free code repeats the last string", pack({4, 1, 6, 5}), LzwEnd::Finished, 3},
      {"end code", pack({4, 2, 5, 1}), LzwEnd::Finished, 1},
  };
  for (const Case& c : cases) {
    // Eight output pixels are more than any case fills, so only the codes decide where decoding
    // stops.
    std::vector<uint8_t> out(8, 9);
    const LzwDecodeResult result = DecodeLzw(c.data, 2, out);
    EXPECT_EQ(result.end, c.end) << c.name;
    EXPECT_EQ(result.pixelsWritten, c.written) << c.name;
  }
}

TEST(GifLzw, ProgressRisesToAHundred) {
  std::vector<int> seen;
  const auto raster = EncodeLzw(RandomPixels(40000, 8, 5), 8, [&](int p) { seen.push_back(p); });
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
  seen.clear();
  std::vector<uint8_t> out(40000);
  const auto data = JoinSubBlocks(std::span(raster).subspan(1));
  DecodeLzw(data, 8, out, [&](int p) { seen.push_back(p); });
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Decoding reports the input position it has read, so it is only required to reach 99 or more.
  EXPECT_GE(seen.back(), 99);
}

TEST(GifLzw, JoinSubBlocksStopsAtTheTerminatorOrTheEnd) {
  // The zero length stops the join, so 5 and 'x' are ignored. In `cut`, a length of 9 with only
  // 'c' left keeps 'c'.
  const std::vector<uint8_t> blocks{2, 'a', 'b', 1, 'c', 0, 5, 'x'};
  const auto joined = JoinSubBlocks(blocks);
  EXPECT_EQ(std::string(joined.begin(), joined.end()), "abc");
  const std::vector<uint8_t> cut{2, 'a', 'b', 9, 'c'};
  const auto kept = JoinSubBlocks(cut);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "abc");
}

}  // namespace
}  // namespace storage::gif
