/*
 * Checks the PNG reader against files made by the test encoder. The tests cover every colour type
 * and depth, all five filters, Adam7, split IDATs, transparency, gamma, background, header info
 * and progress events. A wide set of damaged files must fail with exact messages. Most tests build
 * a TestImage from a sample function, encode and load it, and compare each pixel with
 * ExpectedColor through ExpectPixels. Partial loads are checked for the size and rows they keep,
 * and the last tests cover the CRC helper, ClearWhitePixels and the 32-bit conversion.
 */
#include "skin/engine/zPNG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"
#include "skin/engine/PngChunkReader.h"
#include "skin/engine/PngTestEncoder.h"

namespace skin {
namespace {

using namespace pngtest;
using plat::RgbColor;
using plat::TColor;

// Loads from the start of an in-memory copy with no progress handler; errors pass to the caller.
PngPicture Load(const Bytes& file) {
  plat::TMemoryStream stream(file);
  PngPicture picture;
  LoadPng(stream, picture);
  return picture;
}

// A reproducible spread of sample values.
uint32_t Noise(uint32_t x, uint32_t y, int c) {
  // Large odd multipliers and shift-xors make neighbouring pixels and channels differ.
  uint32_t v = x * 73856093u ^ y * 19349663u ^ static_cast<uint32_t>(c + 1) * 83492791u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  return v ^ (v >> 15);
}

// The palette the tests give indexed images: entry i is (i, 255 - i, i * 7).
Bytes TestPaletteData(int entries) {
  Bytes data;
  for (int i = 0; i < entries; ++i) {
    data.push_back(static_cast<uint8_t>(i));
    data.push_back(static_cast<uint8_t>(255 - i));
    data.push_back(static_cast<uint8_t>(i * 7));
  }
  return data;
}

// 16-bit samples truncate: 0x8080 gives 32896 * 255 / 65535 = 128 exactly, and 0x7FFF gives 127.
uint8_t To8(uint16_t sample, int depth) { return depth == 16 ? static_cast<uint8_t>(sample * 255u / 65535u) : static_cast<uint8_t>(sample); }

// The grey level a grey sample shows through the grey ramp.
uint8_t GreyLevel(uint16_t sample, int depth) {
  // Small depths index a 16- or 2-entry grey ramp: at depth 2, sample 1 gives 1 * 5 * 17 = 85; at
  // depth 4, 15 * 17 = 255.
  switch (depth) {
    case 1: return static_cast<uint8_t>(sample * 255);
    case 2: return static_cast<uint8_t>(sample * 5 * 17);
    case 4: return static_cast<uint8_t>(sample * 17);
    default: return To8(sample, depth);
  }
}

// The colour pixel (x, y) of a test image must show.
TColor ExpectedColor(const TestImage& image, uint32_t x, uint32_t y) {
  // Grey with alpha is expected to look like plain grey, since its alpha is dropped.
  switch (image.colourType) {
    case 0:
    case 4: {
      const uint8_t level = GreyLevel(image.At(x, y, 0), image.depth);
      return RgbColor(level, level, level);
    }
    case 3: {
      const int i = image.At(x, y, 0);
      return RgbColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7));
    }
    default:
      return RgbColor(To8(image.At(x, y, 0), image.depth), To8(image.At(x, y, 1), image.depth),
                      To8(image.At(x, y, 2), image.depth));
  }
}

// Checks three views of each pixel: PixelColor, the BGR bytes of ToPixels32, and the alpha byte,
// which is the sample for RGBA and 0 otherwise. Only the first three wrong pixels are named, so a
// broken format does not flood the log.
void ExpectPixels(const PngPicture& picture, const TestImage& image, const std::string& what) {
  ASSERT_EQ(picture.Width, static_cast<int>(image.width)) << what;
  ASSERT_EQ(picture.Height, static_cast<int>(image.height)) << what;
  const SkinPixels pixels = picture.ToPixels32();
  int wrong = 0;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const TColor expected = ExpectedColor(image, x, y);
      const uint8_t expectedAlpha = image.colourType == 6 ? To8(image.At(x, y, 3), image.depth) : 0;
      const uint8_t* p = pixels.Row(static_cast<int>(y)) + x * 4;
      if (picture.PixelColor(static_cast<int>(x), static_cast<int>(y)) != expected || p[3] != expectedAlpha ||
          RgbColor(p[2], p[1], p[0]) != expected) {
        if (++wrong <= 3) ADD_FAILURE() << what << ": pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

struct Format {
  int colourType, depth, pixelBits;
};
// Each entry gives colour type, depth, and the bits per pixel the bitmap must get. 2- and 4-bit
// grey or indexed images both become 4 bits, and 16-bit samples become 8 bits each.
const Format kFormats[] = {
    {0, 1, 1}, {0, 2, 4}, {0, 4, 4}, {0, 8, 8}, {0, 16, 8}, {2, 8, 24}, {2, 16, 24}, {3, 1, 1},
    {3, 2, 4}, {3, 4, 4}, {3, 8, 8},  {4, 8, 8}, {4, 16, 8}, {6, 8, 32}, {6, 16, 32},
};

std::string Name(const Format& f) { return "type " + std::to_string(f.colourType) + " depth " + std::to_string(f.depth); }

TestImage NoiseImage(const Format& f, uint32_t width, uint32_t height) {
  return TestImage::Make(width, height, f.depth, f.colourType, Noise);
}

EncodeOptions OptionsFor(const Format& f) {
  EncodeOptions options;
  // Indexed images get one palette entry for every index the depth can hold, e.g. 16 entries at
  // depth 4.
  if (f.colourType == 3) options.beforeData.push_back(Chunk("PLTE", TestPaletteData(1 << f.depth)));
  return options;
}

TEST(PngReader, EveryColourTypeAndDepthDecodesToItsBitmapFormat) {
  for (const Format& f : kFormats) {
    // 13 x 7 makes rows whose pixels do not fill whole bytes at small depths.
    const TestImage image = NoiseImage(f, 13, 7);
    const PngPicture picture = Load(EncodePng(image, OptionsFor(f)));
    EXPECT_EQ(picture.PixelBits, f.pixelBits) << Name(f);
    ExpectPixels(picture, image, Name(f));
    // Without tRNS nothing is transparent.
    EXPECT_EQ(picture.TransparentColor, kNoImageColor) << Name(f);
  }
}

TEST(PngReader, RgbaKeepsStraightAlphaAndSixteenBitSamplesTruncate) {
  const TestImage rgba8 = TestImage::Make(2, 1, 8, 6, [](uint32_t x, uint32_t, int c) {
    return x == 0 ? std::vector<uint32_t>{200, 100, 50, 128}[c] : std::vector<uint32_t>{255, 255, 255, 0}[c];
  });
  PngPicture picture = Load(EncodePng(rgba8));
  ASSERT_EQ(picture.PixelBits, 32);
  // Pixels are stored blue, green, red, alpha: (200, 100, 50, 128) becomes 50, 100, 200, 128.
  EXPECT_EQ(std::vector<uint8_t>(picture.Row(0), picture.Row(0) + 8), (std::vector<uint8_t>{50, 100, 200, 128, 255, 255, 255, 0}));

  // 0x01FF gives 1 (511 x 255 / 65535 = 1.99), 0x7FFF gives 127.
  const TestImage rgba16 = TestImage::Make(1, 1, 16, 6, [](uint32_t, uint32_t, int c) {
    return std::vector<uint32_t>{0x01FF, 0xFFFF, 0x8080, 0x7FFF}[c];
  });
  picture = Load(EncodePng(rgba16));
  // R 0x01FF gives 1, G 0xFFFF 255, B 0x8080 128 and A 0x7FFF 127, stored in the order B, G, R, A.
  EXPECT_EQ(std::vector<uint8_t>(picture.Row(0), picture.Row(0) + 4), (std::vector<uint8_t>{128, 255, 1, 127}));
}

TEST(PngReader, GreyWithAlphaBecomesAnEightBitGreyPaletteImageWithoutAlpha) {
  const TestImage image = TestImage::Make(3, 1, 8, 4, [](uint32_t x, uint32_t, int c) { return c == 0 ? x * 100 : 17; });
  const PngPicture picture = Load(EncodePng(image));
  ASSERT_EQ(picture.PixelBits, 8);
  ASSERT_EQ(picture.Palette.size(), 256u);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(picture.Palette[i], RgbColor(i, i, i)) << i;
  // Grey samples 0, 100 and 200 become those indices. The alpha sample 17 is gone, and ToPixels32
  // gives alpha 0.
  EXPECT_EQ(std::vector<uint8_t>(picture.Row(0), picture.Row(0) + 3), (std::vector<uint8_t>{0, 100, 200}));
  const SkinPixels pixels = picture.ToPixels32();
  for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels.Row(0)[x * 4 + 3], 0);
}

TEST(PngReader, TwoBitIndexedStoresFiveTimesTheIndexAndItsPaletteMapsBack) {
  const TestImage image = TestImage::Make(4, 1, 2, 3, [](uint32_t x, uint32_t, int) { return x; });
  EncodeOptions options;
  options.beforeData.push_back(Chunk("PLTE", TestPaletteData(4)));
  const PngPicture picture = Load(EncodePng(image, options));
  ASSERT_EQ(picture.PixelBits, 4);
  // Indices 0 to 3 are stored as 0, 5, 10 and 15 in 4-bit pixels, high nibble first: 0x05 and
  // 0xAF.
  EXPECT_EQ(picture.Row(0)[0], 0x05);
  EXPECT_EQ(picture.Row(0)[1], 0xAF);
  ASSERT_EQ(picture.Palette.size(), 16u);
  // The palette is spread over 16 entries, so entry 5v holds file entry v.
  for (int v = 0; v < 4; ++v) EXPECT_EQ(picture.Palette[5 * v], RgbColor(v, 255 - v, v * 7)) << v;
}

TEST(PngReader, IndicesBeyondTheirPaletteShowBlack) {
  const TestImage image = TestImage::Make(3, 1, 8, 3, [](uint32_t x, uint32_t, int) { return x == 2 ? 200 : x; });
  EncodeOptions options;
  options.beforeData.push_back(Chunk("PLTE", TestPaletteData(2)));
  PngPicture picture = Load(EncodePng(image, options));
  // Entry 1 of TestPaletteData is (1, 254, 7). Index 200 has no entry in a two-entry palette.
  EXPECT_EQ(picture.PixelColor(1, 0), RgbColor(1, 254, 7));
  EXPECT_EQ(picture.PixelColor(2, 0), RgbColor(0, 0, 0));
  // Without any PLTE every index shows black.
  picture = Load(EncodePng(image));
  EXPECT_TRUE(picture.Palette.empty());
  EXPECT_EQ(picture.PixelColor(1, 0), RgbColor(0, 0, 0));
}

TEST(PngReader, EachFilterTypeOnEveryRowGivesTheSamePixels) {
  // One format for each filter distance tested: 4, 6, 1 (2-bit grey), 4 and 1 bytes.
  const Format formats[] = {{6, 8, 32}, {2, 16, 24}, {0, 2, 4}, {4, 16, 8}, {3, 8, 8}};
  for (const Format& f : formats) {
    const TestImage image = NoiseImage(f, 11, 6);
    for (int filter = 0; filter <= 4; ++filter) {
      EncodeOptions options = OptionsFor(f);
      options.filterOf = [filter](int, uint32_t) { return filter; };
      ExpectPixels(Load(EncodePng(image, options)), image, Name(f) + " filter " + std::to_string(filter));
    }
  }
}

TEST(PngReader, PaethOnChosenRowsBetweenOtherFilters) {
  // A smooth image, where Paeth often picks the upper-left neighbour.
  const TestImage image = TestImage::Make(16, 9, 8, 2, [](uint32_t x, uint32_t y, int c) { return x * 9 + y * 13 + c * 40; });
  EncodeOptions options;
  // Rows 1, 4 and 7 use Paeth; the other rows use None, Sub, Up or Average by row % 4.
  options.filterOf = [](int, uint32_t row) { return row % 3 == 1 ? 4 : static_cast<int>(row % 4); };
  ExpectPixels(Load(EncodePng(image, options)), image, "Paeth rows");
}

TEST(PngReader, InterlacedImagesMatchTheirNonInterlacedTwins) {
  // Sizes under 8 leave some Adam7 passes empty; 1 x 1 uses only the first pass.
  const std::pair<uint32_t, uint32_t> sizes[] = {{1, 1}, {2, 3}, {5, 1}, {8, 8}, {9, 9}, {17, 5}, {33, 31}};
  for (const Format& f : kFormats) {
    for (const auto& [w, h] : sizes) {
      const TestImage image = NoiseImage(f, w, h);
      EncodeOptions options = OptionsFor(f);
      // Filters vary with pass and row, so the first row of each pass, with its zero previous row,
      // meets several filters.
      options.filterOf = [](int pass, uint32_t row) { return (pass + 2 + static_cast<int>(row)) % 5; };
      const PngPicture plain = Load(EncodePng(image, options));
      options.interlaced = true;
      const PngPicture interlaced = Load(EncodePng(image, options));
      const std::string what = Name(f) + " " + std::to_string(w) + "x" + std::to_string(h);
      EXPECT_TRUE(interlaced.Header.IsInterlaced) << what;
      // The bits must match and not just the colours: passes must place each pixel correctly
      // inside packed rows.
      EXPECT_EQ(interlaced.Bits, plain.Bits) << what;
      ExpectPixels(interlaced, image, what);
    }
  }
}

TEST(PngReader, ManyIdatChunksWithEmptyOnesLoadLikeOne) {
  const TestImage image = NoiseImage({6, 8, 32}, 20, 10);
  const PngPicture single = Load(EncodePng(image));
  EncodeOptions options;
  // 17 pieces with empty IDATs between them, which NextImageData steps over.
  options.idatPieces = 17;
  options.emptyIdats = true;
  const PngPicture split = Load(EncodePng(image, options));
  EXPECT_EQ(split.Bits, single.Bits);
  ExpectPixels(split, image, "split");
}

TEST(PngReader, TransparencyOfGreyAndRgbImagesIsTheColourThatPixelsShow) {
  struct Case {
    const char* what;
    int colourType, depth;
    Bytes trns;
    TColor expected;
  } cases[] = {
      {"grey 8", 0, 8, Be16({77}), RgbColor(77, 77, 77)},
      {"grey 16", 0, 16, Be16({0x01FF}), RgbColor(1, 1, 1)},
      // Small depths show their levels through the grey ramp.
      {"grey 1", 0, 1, Be16({1}), RgbColor(255, 255, 255)},
      {"grey 2", 0, 2, Be16({1}), RgbColor(85, 85, 85)},
      {"grey 4", 0, 4, Be16({15}), RgbColor(255, 255, 255)},
      {"grey 8 level no pixel can have", 0, 8, Be16({300}), kNoImageColor},
      {"rgb 8", 2, 8, Be16({10, 20, 30}), RgbColor(10, 20, 30)},
      {"rgb 16", 2, 16, Be16({0xFFFF, 0x8080, 0x01FF}), RgbColor(255, 128, 1)},
      {"palette", 3, 8, Bytes{0, 128, 255}, kNoImageColor},
      {"grey with alpha", 4, 8, Be16({5}), kNoImageColor},
      {"rgba", 6, 8, Be16({1, 2, 3}), kNoImageColor},
      // Too short to hold a sample: nothing is read past the chunk.
      {"grey, one byte", 0, 8, Bytes{7}, kNoImageColor},
      {"rgb, four bytes", 2, 8, Bytes{0, 1, 0, 2}, kNoImageColor},
  };
  for (const Case& c : cases) {
    const TestImage image = TestImage::Make(2, 2, c.depth, c.colourType, Noise);
    // OptionsFor gives the indexed case its palette; the pixel bits field is not used there.
    EncodeOptions options = OptionsFor({c.colourType, c.depth, 0});
    options.beforeData.push_back(Chunk("tRNS", c.trns));
    const PngPicture picture = Load(EncodePng(image, options));
    EXPECT_EQ(picture.TransparentColor, c.expected) << c.what;
    // tRNS never changes the pixels, only TransparentColor.
    ExpectPixels(picture, image, c.what);
  }
}

TEST(PngReader, TransparentColourMatchesItsPixelUnderGamma) {
  const TestImage image = TestImage::Make(2, 1, 8, 2, [](uint32_t x, uint32_t, int c) { return x == 0 ? 100u + c : 7u; });
  EncodeOptions options;
  options.beforeData = {Chunk("gAMA", Be32(100000)), Chunk("tRNS", Be16({100, 101, 102}))};
  const PngPicture picture = Load(EncodePng(image, options));
  EXPECT_NE(picture.PixelColor(0, 0), RgbColor(100, 101, 102));  // gamma moved it
  // The tRNS RGB passes through the same gamma map as pixel (0, 0), which holds the same samples.
  EXPECT_EQ(picture.TransparentColor, picture.PixelColor(0, 0));
}

TEST(PngReader, TransparencyAfterTheImageDataChangesNothing) {
  const TestImage image = TestImage::Make(2, 2, 8, 2, Noise);
  EncodeOptions options;
  options.afterData = {Chunk("tRNS", Be16({1, 2, 3})), Chunk("tEXt", Bytes{'a', 0, 'b'}), Chunk("tRNS", Be16({1, 2, 3}))};
  // A tRNS after IDAT reaches the chunk tail and is skipped; the ancillary chunk between two of
  // them changes nothing.
  EXPECT_EQ(Load(EncodePng(image, options)).TransparentColor, kNoImageColor);
}

TEST(PngReader, GammaCorrectsColoursAndGreyRampsButNotAlpha) {
  // gAMA 100000: exponent 1 / 2.2, so 128 shows as 186.
  const TestImage rgba = TestImage::Make(1, 1, 8, 6, [](uint32_t, uint32_t, int c) { return c == 3 ? 128u : 128u; });
  EncodeOptions options;
  options.beforeData.push_back(Chunk("gAMA", Be32(100000)));
  PngPicture picture = Load(EncodePng(rgba, options));
  EXPECT_EQ(std::vector<uint8_t>(picture.Row(0), picture.Row(0) + 4), (std::vector<uint8_t>{186, 186, 186, 128}));
  // FlagGammaApplied is set only by a gAMA chunk, and GammaValue is 100000 / 100000.
  EXPECT_TRUE(picture.Header.Flags & TPngHeaderInfo::FlagGammaApplied);
  EXPECT_FLOAT_EQ(picture.Header.GammaValue, 1.0f);

  const TestImage grey = TestImage::Make(1, 1, 8, 0, [](uint32_t, uint32_t, int) { return 128u; });
  picture = Load(EncodePng(grey, options));
  EXPECT_EQ(picture.Row(0)[0], 128);  // the index stays
  // The grey ramp itself goes through the gamma map.
  EXPECT_EQ(picture.PixelColor(0, 0), RgbColor(186, 186, 186));

  // A PLTE read after gAMA is corrected; one read before it is not.
  const TestImage indexed = TestImage::Make(1, 1, 8, 3, [](uint32_t, uint32_t, int) { return 0u; });
  const Bytes plte = Chunk("PLTE", Bytes{128, 0, 255});
  options.beforeData = {Chunk("gAMA", Be32(100000)), plte};
  // Entry 0 (128, 0, 255) becomes (186, 0, 255): 0 and 255 stay where they are under the map.
  EXPECT_EQ(Load(EncodePng(indexed, options)).PixelColor(0, 0), RgbColor(186, 0, 255));
  options.beforeData = {plte, Chunk("gAMA", Be32(100000))};
  EXPECT_EQ(Load(EncodePng(indexed, options)).PixelColor(0, 0), RgbColor(128, 0, 255));
}

TEST(PngReader, ScreenGammaOfTheUsualFileIsWithinOneOfTheStoredValue) {
  const TestImage image = TestImage::Make(256, 1, 8, 2, [](uint32_t x, uint32_t, int) { return x; });
  EncodeOptions options;
  // 45455 / 100000 with a screen gamma of 2.2 gives an exponent within rounding of 1, so levels
  // move by at most one.
  options.beforeData.push_back(Chunk("gAMA", Be32(45455)));
  const PngPicture picture = Load(EncodePng(image, options));
  EXPECT_NEAR(picture.Header.GammaValue, 0.45455f, 1e-6);
  for (int x = 0; x < 256; ++x) {
    const int shown = plat::ColorRed(picture.PixelColor(x, 0));
    EXPECT_LE(std::abs(shown - x), 1) << x;
  }
}

TEST(PngReader, WithoutGammaChunkNothingIsCorrected) {
  const TestImage image = TestImage::Make(1, 1, 8, 2, [](uint32_t, uint32_t, int) { return 128u; });
  const PngPicture picture = Load(EncodePng(image));
  EXPECT_EQ(picture.PixelColor(0, 0), RgbColor(128, 128, 128));
  EXPECT_FALSE(picture.Header.Flags & TPngHeaderInfo::FlagGammaApplied);
  EXPECT_FLOAT_EQ(picture.Header.GammaValue, 1.0f);
}

TEST(PngReader, BackgroundIsKeptButNeverShows) {
  const TestImage image = TestImage::Make(3, 2, 16, 2, Noise);
  EncodeOptions options;
  options.beforeData.push_back(Chunk("bKGD", Be16({0xFFFF, 0x8080, 0x0000})));
  const PngPicture picture = Load(EncodePng(image, options));
  // 0xFFFF, 0x8080 and 0x0000 scale to 255, 128 and 0. The pixels still match the image, because
  // every row is decoded over the background fill.
  EXPECT_EQ(picture.BackgroundColor, RgbColor(255, 128, 0));
  ExpectPixels(picture, image, "bKGD");

  // Grey and palette images keep white.
  const TestImage grey = TestImage::Make(1, 1, 8, 0, Noise);
  options.beforeData = {Chunk("bKGD", Be16({3}))};
  // bKGD is read only for colour types 2 and 6, so grey keeps the default 0xFFFFFF.
  EXPECT_EQ(Load(EncodePng(grey, options)).BackgroundColor, 0xFFFFFF);
}

TEST(PngReader, HeaderInfoDescribesTheImage) {
  const TestImage image = TestImage::Make(5, 3, 16, 6, Noise);
  const PngPicture picture = Load(EncodePng(image));
  const TPngHeaderInfo& h = picture.Header;
  // There is no gAMA, so only the IHDR-first flag is set.
  EXPECT_EQ(h.Flags, TPngHeaderInfo::FlagIhdrFirst);
  EXPECT_EQ(h.PixelWidth, 5u);
  EXPECT_EQ(h.PixelHeight, 3u);
  EXPECT_EQ(h.Scheme, 5);
  EXPECT_EQ(h.SampleBits, 16);
  EXPECT_EQ(h.SampleCount, 4);
  // SampleCount 4 times SampleBits 16.
  EXPECT_EQ(h.PixelBits, 64);
  EXPECT_EQ(h.Method, 2);
  EXPECT_TRUE(h.CarriesAlpha);
  EXPECT_FALSE(h.IsInterlaced);
  const TestImage ga = TestImage::Make(1, 1, 8, 4, Noise);
  // Grey with alpha counts one sample in the header, though the file stores two.
  EXPECT_EQ(Load(EncodePng(ga)).Header.SampleCount, 1);
  EXPECT_EQ(Load(EncodePng(ga)).Header.Scheme, 3);
}

// The image's non-interlaced filtered rows, compressed into one IDAT.
Bytes Idat(const TestImage& image) { return Chunk("IDAT", Compress(RawImageData(image, false))); }

// Lower-case letters: bit 5 of each type byte set.
std::string Lower(const std::string& type) {
  std::string out = type;
  for (char& ch : out) ch = static_cast<char>(ch | 0x20);
  return out;
}

TEST(PngReader, ChunkTypesAreComparedIgnoringLetterCase) {
  const TestImage image = TestImage::Make(2, 2, 8, 3, [](uint32_t x, uint32_t y, int) { return x + y; });
  // gAMA comes before PLTE, so the palette is corrected. "Trns" on an indexed image is read and
  // ignored.
  const Bytes file = Assemble({Chunk("IHDR", IhdrData(2, 2, 8, 3)), Chunk(Lower("gAMA"), Be32(100000)),
                               Chunk(Lower("PLTE"), Bytes{10, 20, 30, 128, 0, 0, 0, 0, 0}),
                               Chunk("Trns", Bytes{1}), Chunk(Lower("IDAT"), Compress(RawImageData(image, false))),
                               Chunk(Lower("IEND"))});
  const PngPicture picture = Load(file);
  ASSERT_EQ(picture.Width, 2);
  // Pixel (1, 0) has index 1, palette entry (128, 0, 0), whose red of 128 becomes 186.
  EXPECT_EQ(picture.PixelColor(1, 0), RgbColor(186, 0, 0));
}

TEST(PngReader, UnknownAncillaryChunksAreSkippedEvenWithABadCrc) {
  const TestImage image = TestImage::Make(3, 3, 8, 2, Noise);
  // The third Chunk argument spoils the CRC, as in the damaged-file cases below; skipped ancillary
  // chunks load anyway.
  const Bytes file = Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 2)), Chunk("zzZz", Bytes{1, 2, 3}, true),
                               Idat(image), Chunk("tEXt", Bytes{'k', 0, 'v'}, true), Chunk("IEND")});
  ExpectPixels(Load(file), image, "ancillary");
}

TEST(PngReader, EndRightAfterTheHeaderLoadsAnEmptyPicture) {
  // IEND comes before any IDAT, so DecodeImageData never runs and no bitmap is made, though the
  // header is filled.
  const PngPicture picture = Load(Assemble({Chunk("IHDR", IhdrData(4, 4, 8, 6)), Chunk("IEND")}));
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Header.PixelWidth, 4u);
  // Even a colour format the reader has no conversion for.
  EXPECT_TRUE(Load(Assemble({Chunk("IHDR", IhdrData(4, 4, 3, 2)), Chunk("IEND")})).Empty());
}

TEST(PngReader, FilterMethodIsNotExamined) {
  const TestImage image = NoiseImage({2, 8, 24}, 9, 9);
  const Bytes raw = Compress(RawImageData(image, true));
  // The data are Adam7 (interlace 1) and the filter method byte is 3, which only FilterKind
  // records.
  const Bytes file =
      Assemble({Chunk("IHDR", IhdrData(9, 9, 8, 2, /*interlace*/ 1, 0, /*filter*/ 3)), Chunk("IDAT", raw), Chunk("IEND")});
  const PngPicture picture = Load(file);
  EXPECT_EQ(picture.Header.FilterKind, 3);
  ExpectPixels(picture, image, "filter 3");
}

// Only method 1 is Adam7; any other value names a layout the reader does not
// know, and reading it as Adam7 would scramble the pixels.
TEST(PngReader, InterlaceMethodsOtherThanNoneAndAdam7AreRefused) {
  const TestImage image = NoiseImage({2, 8, 24}, 9, 9);
  const Bytes raw = Compress(RawImageData(image, true));
  // Each value is refused in Load before any IDAT, so the picture stays empty.
  for (int method : {2, 7, 255}) {
    const Bytes file = Assemble({Chunk("IHDR", IhdrData(9, 9, 8, 2, method)), Chunk("IDAT", raw), Chunk("IEND")});
    plat::TMemoryStream stream(file);
    PngPicture picture;
    try {
      LoadPng(stream, picture);
      ADD_FAILURE() << "interlace method " << method << " loaded";
    } catch (const plat::EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Cannot load image. The interlace method is not supported for PNG files.") << method;
    }
    EXPECT_TRUE(picture.Empty()) << method;
  }
}

TEST(PngReader, StreamIsLeftBehindIendAndMayStartAnywhere) {
  const TestImage image = TestImage::Make(2, 2, 8, 6, Noise);
  const Bytes png = EncodePng(image);
  Bytes file{'x', 'y', 'z'};
  file.insert(file.end(), png.begin(), png.end());
  file.insert(file.end(), {'t', 'a', 'i', 'l'});
  plat::TMemoryStream stream(file);
  // The PNG begins at offset 3, and the reader rewinds relative to that start.
  stream.SetPosition(3);
  PngPicture picture;
  LoadPng(stream, picture);
  // The stream stops right behind IEND's CRC; the four tail bytes are not read.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(3 + png.size()));
  ExpectPixels(picture, image, "offset");
}

// The first `rows` filtered rows of `image`, compressed without the zlib
// stream's end: the image data stop early.
Bytes CompressedRowsWithoutEnd(const TestImage& image, bool interlaced, size_t rawBytes) {
  // rawBytes is clipped to the raw data size. Z_SYNC_FLUSH emits everything given but never the
  // stream end.
  const Bytes raw = RawImageData(image, interlaced);
  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("deflateInit failed");
  Bytes part(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(std::min(rawBytes, raw.size()));
  z.next_out = part.data();
  z.avail_out = static_cast<uInt>(part.size());
  const int result = deflate(&z, Z_SYNC_FLUSH);
  part.resize(part.size() - z.avail_out);
  deflateEnd(&z);
  if (result != Z_OK) throw std::runtime_error("deflate failed");
  return part;
}

TEST(PngReader, ImageDataThatStopsEarlyFailsClearlyAndKeepsTheRowsRead) {
  const TestImage image = TestImage::Make(4, 6, 8, 6, [](uint32_t, uint32_t, int) { return 200u; });
  // A filter byte plus 4 RGBA pixels of 4 bytes each.
  const size_t rowBytes = 1 + 4 * 4;
  struct Case {
    const char* what;
    Bytes file;
  };
  // Three of six rows: rows 0 to 2 decode, and row 3 finds no input.
  const Bytes half = CompressedRowsWithoutEnd(image, false, 3 * rowBytes);
  // The split case has NextImageData cross to the second IDAT and then stop at tEXt. The empty
  // IDAT gives no output at all.
  const Case cases[] = {
      {"three rows of six", Assemble({Chunk("IHDR", IhdrData(4, 6, 8, 6)), Chunk("IDAT", half), Chunk("IEND")})},
      {"split, then another chunk", Assemble({Chunk("IHDR", IhdrData(4, 6, 8, 6)),
                                               Chunk("IDAT", Bytes(half.begin(), half.begin() + 5)),
                                               Chunk("IDAT", Bytes(half.begin() + 5, half.end())),
                                               Chunk("tEXt", Bytes{'k', 0}), Chunk("IEND")})},
      {"interlaced, in the sixth pass", Assemble({Chunk("IHDR", IhdrData(4, 6, 8, 6, 1)),
                                                  Chunk("IDAT", CompressedRowsWithoutEnd(image, true, 40)),
                                                  Chunk("IEND")})},
      {"no image data at all but an empty IDAT", Assemble({Chunk("IHDR", IhdrData(4, 6, 8, 6)), Chunk("IDAT"), Chunk("IEND")})},
  };
  for (const Case& c : cases) {
    plat::TMemoryStream stream(c.file);
    PngPicture picture;
    try {
      LoadPng(stream, picture);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const plat::EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Cannot load image. The image data in PNG file end early.") << c.what;
    }
    // StartBitmap ran before the failure, so the height stays.
    EXPECT_EQ(picture.Height, 6) << c.what;
  }
  // The rows that were whole keep their pixels.
  plat::TMemoryStream stream(cases[0].file);
  PngPicture picture;
  EXPECT_THROW(LoadPng(stream, picture), plat::EInvalidGraphic);
  // Row 2 is the last whole row; its blue and alpha bytes hold 200.
  EXPECT_EQ(picture.Row(2)[0], 200);
  EXPECT_EQ(picture.Row(2)[3], 200);
}

// Bytes zlib makes of the start of a stream, as far as that start goes.
size_t InflatedSize(const Bytes& compressed, size_t room) {
  // Returns 0 if zlib cannot start. Z_SYNC_FLUSH yields all the output the given bytes allow.
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  Bytes out(room);
  z.next_in = const_cast<Bytef*>(compressed.data());
  z.avail_in = static_cast<uInt>(compressed.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_SYNC_FLUSH);
  const size_t made = out.size() - z.avail_out;
  inflateEnd(&z);
  return made;
}

// Cut anywhere, the image data give every row that their bytes hold, also
// when the decoder has used up its input but still holds output (inside a
// long match) when the row is due.
TEST(PngReader, ImageDataCutAnywhereGiveEveryRowTheirBytesHold) {
  const TestImage image = TestImage::Make(4, 120, 8, 6, [](uint32_t x, uint32_t, int c) {
    return c == 3 ? 200u : (x * 3 + static_cast<uint32_t>(c)) % 7 * 30;
  });
  const size_t rowBytes = 1 + 4 * 4;
  const Bytes whole = Compress(RawImageData(image, false), 9);
  // Every cut length from 2 bytes to one short of the whole stream.
  for (size_t keep = 2; keep < whole.size(); ++keep) {
    const Bytes part(whole.begin(), whole.begin() + keep);
    // Rows held are inflated bytes / 17, capped at 120. Room for 121 rows means the cap, not the
    // buffer, sets the limit.
    const size_t rowsHeld = std::min<size_t>(120, InflatedSize(part, rowBytes * 121) / rowBytes);
    plat::TMemoryStream stream(Assemble({Chunk("IHDR", IhdrData(4, 120, 8, 6)), Chunk("IDAT", part), Chunk("IEND")}));
    PngPicture picture;
    try {
      LoadPng(stream, picture);
      EXPECT_EQ(rowsHeld, 120u) << keep;
    } catch (const plat::EInvalidGraphic& e) {
      EXPECT_LT(rowsHeld, 120u) << keep << ": " << e.Message();
    }
    ASSERT_EQ(picture.Height, 120) << keep;
    size_t rowsRead = 0;
    while (rowsRead < 120 && picture.Row(static_cast<int>(rowsRead))[3] == 200) ++rowsRead;
    ASSERT_EQ(rowsRead, rowsHeld) << "cut after " << keep << " of " << whole.size() << " bytes";
  }
}

// A stream of `head` followed by zeros up to `size` bytes, held without the zeros.
class ZeroTailStream : public plat::TStream {
 public:
  ZeroTailStream(Bytes head, int64_t size) : head_(std::move(head)), size_(size) {}
  size_t Read(void* buffer, size_t count) override {
    // Reads stop at size_. Bytes past head_ are zeros made on the fly, so a 2 GiB stream takes no
    // memory.
    const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size_ - position_));
    auto* out = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < n; ++i, ++position_)
      out[i] = position_ < static_cast<int64_t>(head_.size()) ? head_[static_cast<size_t>(position_)] : 0;
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t offset, plat::SeekOrigin origin) override {
    const int64_t base = origin == plat::SeekOrigin::Begin ? 0 : origin == plat::SeekOrigin::Current ? position_ : size_;
    // Seeks are clamped to 0 through size_.
    position_ = std::clamp<int64_t>(base + offset, 0, size_);
    return position_;
  }
  int64_t Size() override { return size_; }

 private:
  Bytes head_;
  int64_t size_;
  int64_t position_ = 0;
};

// A chunk length above 2^31 - 1 is not a PNG chunk, however long the stream.
TEST(PngReader, ChunkLengthsAboveTheFormatLimitAreRefusedBeforeAnyData) {
  Bytes head = Assemble({Chunk("IHDR", IhdrData(2, 2, 8, 6))});
  const Bytes huge = Be32(0x80000000u);
  head.insert(head.end(), huge.begin(), huge.end());
  head.insert(head.end(), {'t', 'E', 'X', 't'});
  // After the length and type come 2^31 data bytes and 4 CRC bytes, so the stream itself could
  // supply the whole chunk.
  ZeroTailStream stream(head, static_cast<int64_t>(head.size()) + 0x80000000ll + 4);
  PngPicture picture;
  try {
    LoadPng(stream, picture);
    ADD_FAILURE() << "loaded";
  } catch (const plat::EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Cannot load image. Invalid or unexpected PNG image format.");
  } catch (const plat::Exception& e) {
    ADD_FAILURE() << e.ClassName() << ": " << e.Message();
  }
  // The largest length the format allows is read as usual.
  Bytes fine = Assemble({Chunk("IHDR", IhdrData(2, 2, 8, 6))});
  const Bytes largest = Be32(0x7FFFFFFFu);
  fine.insert(fine.end(), largest.begin(), largest.end());
  fine.insert(fine.end(), {'t', 'E', 'X', 't'});
  ZeroTailStream longStream(fine, static_cast<int64_t>(fine.size()) + 0x7FFFFFFFll + 4);
  // 2^31 - 1 zero bytes and a CRC are read, and then the next chunk header meets the end of the
  // stream.
  EXPECT_THROW(LoadPng(longStream, picture), plat::EReadError);  // no IEND behind it
}

TEST(PngReader, ProgressIsReportedRowByRow) {
  const TestImage image = TestImage::Make(5, 3, 8, 6, Noise);
  const Bytes file = EncodePng(image);
  plat::TMemoryStream stream(file);
  std::vector<PngProgress> events;
  PngPicture picture;
  LoadPng(stream, picture, [&](const PngProgress& p) { events.push_back(p); });
  // Starting "Preparing...", Ending at the first IDAT, Starting "Transfering...", three Running
  // reports and Load's final Ending.
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].Stage, PngProgressStage::Starting);
  EXPECT_EQ(events[0].Message, "Preparing...");
  EXPECT_EQ(events[0].Rect, (plat::TRect{0, 0, 5, 1}));
  EXPECT_EQ(events[1].Stage, PngProgressStage::Ending);
  EXPECT_EQ(events[2].Message, "Transfering...");
  const uint8_t percents[] = {0, 33, 67};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(events[3 + row].Stage, PngProgressStage::Running);
    // PercentOf(y, 3) gives 0, (100 + 1) / 3 = 33 and (200 + 1) / 3 = 67.
    EXPECT_EQ(events[3 + row].PercentDone, percents[row]);
    EXPECT_TRUE(events[3 + row].RedrawNow);
    EXPECT_EQ(events[3 + row].Rect, (plat::TRect{0, row, 5, row + 1}));
  }
  EXPECT_EQ(events[6].Stage, PngProgressStage::Ending);
}

TEST(PngReader, InterlacedImagesReportProgressInTheLastPassOnly) {
  const TestImage image = TestImage::Make(5, 7, 8, 2, Noise);
  EncodeOptions options;
  options.interlaced = true;
  const Bytes file = EncodePng(image, options);
  plat::TMemoryStream stream(file);
  std::vector<PngProgress> running;
  PngPicture picture;
  LoadPng(stream, picture, [&](const PngProgress& p) {
    if (p.Stage == PngProgressStage::Running) running.push_back(p);
  });
  // The seventh pass holds rows 1, 3 and 5.
  ASSERT_EQ(running.size(), 3u);
  EXPECT_EQ(running[0].PercentDone, 14);  // 1 x 100 / 7, rounded
  EXPECT_EQ(running[1].PercentDone, 43);
  EXPECT_EQ(running[2].PercentDone, 71);
  // The rect moves one row per report from row 0, so the third report covers row 2, not row 5.
  EXPECT_EQ(running[2].Rect, (plat::TRect{0, 2, 5, 3}));
}

TEST(PngCrc, UpdateCrcIsTheStandardCrcAndNoBytesChangeNothing) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(UpdateCrc(0, iend, 4), 0xAE426082u);
  // Feeding the bytes in two calls must give the same CRC as one call.
  EXPECT_EQ(UpdateCrc(UpdateCrc(0, iend, 2), iend + 2, 2), 0xAE426082u);
  EXPECT_EQ(UpdateCrc(0x12345678u, iend, 0), 0x12345678u);
}

// --- damaged files -------------------------------------------------------

struct Damaged {
  const char* what;
  Bytes file;
  const char* message;  // nullptr: the stream's read error
};

// Returns the message and class name of any plat::Exception the load throws, or "no error" with an
// empty class name.
std::string LoadError(const Bytes& file, std::string& className) {
  try {
    Load(file);
  } catch (const plat::EReadError& e) {
    className = e.ClassName();
    return e.Message();
  } catch (const plat::EInvalidGraphic& e) {
    className = e.ClassName();
    return e.Message();
  } catch (const plat::Exception& e) {
    className = e.ClassName();
    return e.Message();
  }
  className.clear();
  return "no error";
}

Bytes WithByte(Bytes file, size_t at, uint8_t value) {
  file[at] = value;
  return file;
}

Bytes Truncated(Bytes file, size_t keep) {
  file.resize(keep);
  return file;
}

TEST(PngReader, DamagedFilesRaiseClearErrors) {
  const TestImage image = TestImage::Make(3, 3, 8, 2, Noise);
  const Bytes good = EncodePng(image);
  const Bytes ihdr = Chunk("IHDR", IhdrData(3, 3, 8, 2));
  const Bytes idat = Idat(image);
  const Bytes iend = Chunk("IEND");
  const Bytes raw = RawImageData(image, false);
  const char* invalid = "Cannot load image. Invalid or unexpected PNG image format.";
  const char* crc = "Cannot load image. CRC error found in PNG file.";
  const char* colour = "Invalid color format in PNG file.";
  const char* extra = "Cannot load image. Extra compressed data found in PNG file.";
  const char* compression = "Cannot load image. Compression error found in PNG file.";

  Bytes garbageBehindStream = Compress(raw);
  garbageBehindStream.insert(garbageBehindStream.end(), {1, 2, 3});
  Bytes corruptStream = Compress(raw);
  corruptStream[0] = 0x78;
  corruptStream[1] = 0x00;  // header check fails
  // All but the last 4 raw bytes: the stream ends properly before the last row is whole.
  Bytes shortStream = Compress(Bytes(raw.begin(), raw.end() - 4));

  // "too many pixels" is 268435456 pixels, over the 67108864 limit. "more image than the data can
  // hold" is 64000000 pixels, within the limit, but needs 4000 rows of 48001 bytes from a file of
  // a few chunks.
  const Damaged cases[] = {
      {"bad signature", WithByte(good, 1, 'Q'), invalid},
      {"first chunk not IHDR", Assemble({Chunk("gAMA", Be32(45455)), ihdr, idat, iend}), invalid},
      {"zero width", Assemble({Chunk("IHDR", IhdrData(0, 3, 8, 2)), idat, iend}), invalid},
      {"zero height", Assemble({Chunk("IHDR", IhdrData(3, 0, 8, 2)), idat, iend}), invalid},
      {"width beyond the limit", Assemble({Chunk("IHDR", IhdrData(20000, 1, 8, 2)), idat, iend}), invalid},
      {"width with the top bit", Assemble({Chunk("IHDR", IhdrData(0x80000001u, 1, 8, 2)), idat, iend}), invalid},
      {"too many pixels", Assemble({Chunk("IHDR", IhdrData(16384, 16384, 8, 2)), idat, iend}), invalid},
      {"more image than the data can hold", Assemble({Chunk("IHDR", IhdrData(16000, 4000, 8, 2)), idat, iend}), invalid},
      {"IHDR too short", Assemble({Chunk("IHDR", Bytes(12, 1)), idat, iend}), invalid},
      {"IHDR CRC", Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 2), true), idat, iend}), crc},
      {"IDAT CRC", Assemble({ihdr, Chunk("IDAT", Compress(raw), true), iend}), crc},
      {"gAMA CRC", Assemble({ihdr, Chunk("gAMA", Be32(45455), true), idat, iend}), crc},
      {"PLTE CRC", Assemble({ihdr, Chunk("PLTE", Bytes{1, 2, 3}, true), idat, iend}), crc},
      {"tRNS CRC", Assemble({ihdr, Chunk("tRNS", Be16({1, 2, 3}), true), idat, iend}), crc},
      {"bKGD CRC", Assemble({ihdr, Chunk("bKGD", Be16({1, 2, 3}), true), idat, iend}), crc},
      {"RGB of 4 bits", Assemble({Chunk("IHDR", IhdrData(3, 3, 4, 2)), idat, iend}), colour},
      {"colour type 5", Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 5)), idat, iend}), colour},
      {"grey of 3 bits", Assemble({Chunk("IHDR", IhdrData(3, 3, 3, 0)), idat, iend}), colour},
      {"palette of 16 bits", Assemble({Chunk("IHDR", IhdrData(3, 3, 16, 3)), Chunk("PLTE", Bytes{1, 2, 3}), idat, iend}), colour},
      {"compression method 1", Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 2, 0, 1)), idat, iend}),
       "Cannot load image. The compression scheme is not supported for PNG files."},
      {"palette length", Assemble({ihdr, Chunk("PLTE", Bytes{1, 2, 3, 4}), idat, iend}),
       "Cannot load image. Palette in PNG file is invalid."},
      {"unknown critical chunk", Assemble({ihdr, Chunk("ZZZZ", Bytes{1}), idat, iend}),
       "Cannot load PNG image. Unexpected but critical chunk detected."},
      {"critical chunk right after the image data", Assemble({ihdr, idat, Chunk("PLTE", Bytes{1, 2, 3}), iend}),
       "Cannot load PNG image. Unexpected but critical chunk detected."},
      {"zlib stream ends before the last row", Assemble({ihdr, Chunk("IDAT", shortStream), iend}), extra},
      {"bytes behind the zlib stream", Assemble({ihdr, Chunk("IDAT", garbageBehindStream), iend}), extra},
      {"corrupt zlib stream", Assemble({ihdr, Chunk("IDAT", corruptStream), iend}), compression},
      {"empty file", Bytes{}, nullptr},
      {"signature only", Signature(), nullptr},
      {"truncated in IHDR", Truncated(good, 20), nullptr},
      {"truncated in IDAT", Truncated(good, good.size() - 20), nullptr},
      {"no IEND", Truncated(good, good.size() - 12), nullptr},
      {"chunk length beyond the file", Assemble({ihdr, Chunk("tEXt", Bytes(8, 'a'))}), nullptr},
  };
  for (const Damaged& c : cases) {
    Bytes file = c.file;
    // The length field is enlarged after assembly, so the chunk's data would reach past the end of
    // the file.
    if (std::string(c.what) == "chunk length beyond the file") {
      file[8 + ihdr.size() + 2] = 0x7F;  // tEXt claims 8 MiB
    }
    std::string className;
    const std::string message = LoadError(file, className);
    if (c.message) {
      EXPECT_EQ(message, c.message) << c.what;
      EXPECT_EQ(className, "EInvalidGraphic") << c.what;
    } else {
      // Truncations and overlong lengths give the stream's own EReadError, not a format error.
      EXPECT_EQ(message, "Stream read error") << c.what;
      EXPECT_EQ(className, "EReadError") << c.what;
    }
  }
}

TEST(PngReader, BytesBehindIendAreNotRead) {
  const TestImage image = TestImage::Make(2, 2, 8, 0, Noise);
  Bytes file = EncodePng(image);
  // These bytes would be read as a chunk header if the reader went past IEND.
  file.insert(file.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 9});
  ExpectPixels(Load(file), image, "trailing bytes");
}

TEST(PngReader, AFailedLoadKeepsTheSizeItHadSet) {
  const TestImage image = TestImage::Make(3, 3, 8, 2, Noise);
  Bytes corrupt = Compress(RawImageData(image, false));
  corrupt[0] = 0x78;
  corrupt[1] = 0x00;
  plat::TMemoryStream stream(Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 2)), Chunk("IDAT", corrupt), Chunk("IEND")}));
  PngPicture picture;
  EXPECT_THROW(LoadPng(stream, picture), plat::EInvalidGraphic);
  EXPECT_EQ(picture.Width, 3);
  EXPECT_EQ(picture.Height, 3);
  // StartBitmap set the size and 24 bits before the corrupt stream failed.
  EXPECT_EQ(picture.PixelBits, 24);
}

TEST(PngReader, CompressedBytesLeftInABufferThatAnotherChunkReusedAreDropped) {
  // The zlib stream goes on past the last row (a full flush and more data),
  // so bytes of the first IDAT are still waiting when the image is done. A
  // tRNS then fills the chunk buffer, and a second IDAT decodes the image
  // again: the waiting bytes must not be read from the reused buffer.
  const TestImage image = TestImage::Make(4, 2, 8, 2, Noise);
  const Bytes raw = RawImageData(image, false);
  Bytes more(4096, 0);
  more.insert(more.begin(), raw.begin(), raw.end());
  const Bytes stream = Compress(more, 0);  // stored blocks: the rest of the data stays waiting
  // A 64 KiB tRNS fills the chunk buffer with other bytes before the second IDAT.
  const Bytes file = Assemble({Chunk("IHDR", IhdrData(4, 2, 8, 2)), Chunk("IDAT", stream),
                               Chunk("tEXt", Bytes{'k', 0}), Chunk("tRNS", Bytes(64 * 1024, 1)),
                               Chunk("IDAT", Compress(raw)), Chunk("IEND")});
  std::string className;
  const std::string message = LoadError(file, className);
  // The second decode has no new input of the first stream: its rows keep
  // what the stream gives next or fail cleanly, never a read of freed memory.
  EXPECT_TRUE(message == "no error" || className == "EInvalidGraphic") << message;
}

TEST(ClearWhitePixels, OnlyWhiteOfThirtyTwoBitPicturesOfTwoByTwoOrMore) {
  // make fills every byte, alpha included, with fill.
  auto make = [](int w, int h, int bits, uint8_t fill) {
    SkinPixels p = SkinPixels::Make(w, h, bits);
    std::fill(p.bits.begin(), p.bits.end(), fill);
    return p;
  };
  SkinPixels p = make(2, 2, 32, 255);
  p.Row(0)[3] = 7;          // any alpha
  p.Row(1)[4] = 254;        // blue 254: not white
  ClearWhitePixels(p);
  // Both pixels of row 0 are white in blue, green and red, so all four bytes of each are cleared;
  // alpha 7 does not matter.
  EXPECT_EQ(std::vector<uint8_t>(p.Row(0), p.Row(0) + 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  // In row 1 the first pixel is cleared, and the second, with blue 254, stays.
  EXPECT_EQ(std::vector<uint8_t>(p.Row(1), p.Row(1) + 8), (std::vector<uint8_t>{0, 0, 0, 0, 254, 255, 255, 255}));

  // A 1-pixel-wide picture, a 1-pixel-high picture and a 24-bit picture are left as they were.
  for (SkinPixels other : {make(1, 5, 32, 255), make(5, 1, 32, 255), make(3, 3, 24, 255)}) {
    const std::vector<uint8_t> before = other.bits;
    ClearWhitePixels(other);
    EXPECT_EQ(other.bits, before);
  }
}

TEST(PngReader, PicturesWithoutAlphaComeAsThirtyTwoBitsWithAlphaZero) {
  const TestImage image = TestImage::Make(2, 2, 8, 2, [](uint32_t, uint32_t, int) { return 255u; });
  SkinPixels pixels = Load(EncodePng(image)).ToPixels32();
  ASSERT_EQ(pixels.bitsPerPixel, 32);
  // White RGB arrives as (255, 255, 255) with alpha 0, so ClearWhitePixels clears it in every row.
  EXPECT_EQ(std::vector<uint8_t>(pixels.Row(0), pixels.Row(0) + 4), (std::vector<uint8_t>{255, 255, 255, 0}));
  ClearWhitePixels(pixels);
  EXPECT_EQ(std::vector<uint8_t>(pixels.Row(1), pixels.Row(1) + 8), (std::vector<uint8_t>(8, 0)));
}

}  // namespace
}  // namespace skin
