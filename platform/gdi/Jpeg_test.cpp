// JPEG pictures: compression and decompression of a gradient within a
// tolerance, quality, kept bytes, and damaged data raising EJPEG.
#include "platform/gdi/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/Color.h"
#include "platform/gdi/TestSurface.h"

namespace plat {
namespace {

using test::TestSurface;

// The width and height must each be at least 2, since they are divided by width - 1 and height -
// 1. For example, x = 63 at width 64 gives red 63*255/63 = 255.
void FillGradient(TBitmap& bitmap, int width, int height) {
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    auto* p = static_cast<uint8_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = 128;                              // blue
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));  // green
      p[2] = static_cast<uint8_t>(x * 255 / (width - 1));   // red
    }
  }
}

// Assigning a bitmap leaves no compressed bytes, so SaveToStream compresses the pixels at the
// quality set beforehand.
std::vector<uint8_t> Compressed(TBitmap& pixels, int quality) {
  TJPEGImage jpeg;
  jpeg.SetCompressionQuality(quality);
  jpeg.Assign(&pixels);
  TMemoryStream stream;
  jpeg.SaveToStream(stream);
  return stream.Bytes();
}

TEST(Jpeg, AGradientSurvivesCompressionWithinATolerance) {
  TBitmap gradient;
  FillGradient(gradient, 64, 48);
  const std::vector<uint8_t> bytes = Compressed(gradient, 95);
  ASSERT_GT(bytes.size(), 4u);
  // A JPEG stream starts with the FF D8 marker and ends with FF D9.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
  EXPECT_EQ(bytes.back(), 0xD9);

  TMemoryStream stream(bytes);
  TJPEGImage decoded;
  decoded.LoadFromStream(stream);
  ASSERT_EQ(decoded.Width(), 64);
  ASSERT_EQ(decoded.Height(), 48);
  EXPECT_EQ(decoded.Bitmap().PixelFormat(), pf24bit);
  int worst = 0;
  long total = 0;
  for (int y = 0; y < 48; ++y) {
    const auto* a = static_cast<const uint8_t*>(gradient.ScanLine(y));
    const auto* b = static_cast<const uint8_t*>(decoded.Bitmap().ScanLine(y));
    for (int i = 0; i < 64 * 3; ++i) {
      const int d = std::abs(a[i] - b[i]);
      worst = std::max(worst, d);
      total += d;
    }
  }
  // The average is taken over 64*48*3 = 9216 channel bytes; integer division rounds it down.
  EXPECT_LE(worst, 12);
  EXPECT_LE(total / (64 * 48 * 3), 2);
}

TEST(Jpeg, LowerQualityGivesFewerBytes) {
  TBitmap gradient;
  FillGradient(gradient, 64, 64);
  EXPECT_LT(Compressed(gradient, 10).size(), Compressed(gradient, 95).size());
}

TEST(Jpeg, TheBytesReadAreWrittenBackUnchanged) {
  TBitmap gradient;
  FillGradient(gradient, 16, 16);
  const std::vector<uint8_t> bytes = Compressed(gradient, 50);
  TMemoryStream in(bytes);
  TJPEGImage jpeg;
  // Quality 100 has no effect here: the bytes that were read are kept and written back as they
  // are, without recompressing.
  jpeg.SetCompressionQuality(100);
  jpeg.LoadFromStream(in);
  TMemoryStream out;
  jpeg.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), bytes);
}

TEST(Jpeg, DamagedDataRaisesAndLeavesTheImageUsable) {
  TBitmap gradient;
  FillGradient(gradient, 16, 16);
  const std::vector<uint8_t> good = Compressed(gradient, 75);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"nothing", {}},
      {"not a JPEG", {'h', 'e', 'l', 'l', 'o'}},
      {"only the start marker", {0xFF, 0xD8}},
      {"cut inside the headers", {good.begin(), good.begin() + 40}},
  };
  // A frame header whose precision is 0 (the byte after the marker's length).
  std::vector<uint8_t> badFrame = good;
  // The search starts at 2 to skip the start marker and stops where i + 4 would run past the end.
  // Only the first FF C0 frame header found is changed.
  for (size_t i = 2; i + 4 < badFrame.size(); ++i) {
    if (badFrame[i] == 0xFF && badFrame[i + 1] == 0xC0) {
      badFrame[i + 4] = 0;
      break;
    }
  }
  cases.push_back({"bad frame header", badFrame});

  TJPEGImage jpeg;
  for (const Case& c : cases) {
    TMemoryStream stream(c.bytes);
    EXPECT_THROW(jpeg.LoadFromStream(stream), EJPEG) << c.what;
    // LoadFromStream clears the image before decoding, so each failure leaves it empty rather than
    // holding the previous picture.
    EXPECT_TRUE(jpeg.Empty()) << c.what;
  }
  // The same object still loads good data after all the failures.
  TMemoryStream stream(good);
  jpeg.LoadFromStream(stream);
  EXPECT_EQ(jpeg.Width(), 16);
}

TEST(Jpeg, DrawsAndAssignsToABitmap) {
  TBitmap solid;
  solid.SetPixelFormat(pf24bit);
  solid.SetSize(16, 16);
  solid.Canvas().Brush().SetColor(RgbColor(200, 40, 40));
  solid.Canvas().FillRect(Rect(0, 0, 16, 16));
  TJPEGImage jpeg;
  jpeg.Assign(&solid);
  TMemoryStream stream(Compressed(solid, 90));
  jpeg.LoadFromStream(stream);

  TestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  // Drawn at (2,2) with size 16, the image covers (10,10) but not (1,1), which keeps the surface's
  // white.
  canvas.Draw(2, 2, jpeg);
  surface.Flush();
  const TColor drawn = surface.Rgb(10, 10);
  EXPECT_NEAR(ColorRed(drawn), 200, 6);
  EXPECT_NEAR(ColorGreen(drawn), 40, 6);
  EXPECT_EQ(surface.Rgb(1, 1), clWhite);

  TBitmap copy;
  copy.Assign(&jpeg);
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(copy.PixelFormat(), pf24bit);
  // The size of a JPEG image comes only from its pixels, so setting the width throws.
  EXPECT_THROW(jpeg.SetWidth(3), EInvalidGraphicOperation);
}

}  // namespace
}  // namespace plat
