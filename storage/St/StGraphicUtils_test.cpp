// Real-size icons and transparent stretching drawn into bitmaps under Wine,
// checked pixel by pixel.
#include "storage/St/StGraphicUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/IconFormat.h"
#include "platform/gdi/TestSurface.h"
#include "platform/io/Stream.h"

namespace storage {
namespace {

// The colour each probe expects where nothing was drawn; it has to read back the same as the
// 0x0000FF fill every surface below is made with.
constexpr plat::TColor kBack = plat::clBlue;

// A 24-bit icon image of one colour whose mask leaves the `clearColumns`
// leftmost columns transparent (black there, so the screen shows through).
std::vector<uint8_t> IconImage(int size, plat::TColor color, int clearColumns) {
  // The header's height is twice the image's, because a stored icon image counts its colour rows
  // and its mask rows together.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), size, size * 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> out(sizeof(header));
  std::memcpy(out.data(), &header, sizeof(header));
  // Colour rows are padded to RowBytes, for example 48 bytes for 16 pixels at 24 bits; the
  // leftmost `clearColumns` columns stay 0 (black), so a masked draw leaves the screen there.
  const size_t colorRow = plat::bmp::RowBytes(size, 24);
  for (int y = 0; y < size; ++y) {
    std::vector<uint8_t> row(colorRow, 0);
    for (int x = clearColumns; x < size; ++x) {
      row[x * 3] = plat::ColorBlue(color);
      row[x * 3 + 1] = plat::ColorGreen(color);
      row[x * 3 + 2] = plat::ColorRed(color);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  const size_t maskRow = plat::bmp::RowBytes(size, 1);
  for (int y = 0; y < size; ++y) {
    std::vector<uint8_t> row(maskRow, 0);
    // Mask bits run from the most significant bit, so column x is bit 0x80 >> (x % 8) of byte x /
    // 8; with 4 clear columns the first byte of each row is 0xF0.
    for (int x = 0; x < clearColumns; ++x) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

struct ImageSpec {
  int size;
  plat::TColor color;
  int clearColumns;
};

// Builds each image's bytes first, then wraps them with their size and depth in a file of the
// given type, icon or cursor.
std::vector<uint8_t> IconFile(uint16_t type, std::initializer_list<ImageSpec> specs) {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<plat::ico::Image> images;
  for (const ImageSpec& s : specs) bytes.push_back(IconImage(s.size, s.color, s.clearColumns));
  size_t i = 0;
  for (const ImageSpec& s : specs) {
    plat::ico::Image image;
    image.width = s.size;
    image.height = s.size;
    image.bitCount = 24;
    image.bytes = bytes[i++];
    images.push_back(image);
  }
  return plat::ico::WriteFile(type, images);
}

struct Probe {
  int x, y;
  plat::TColor color;
};

class DrawTest : public ::testing::Test {
 protected:
  // A 64 x 64 surface filled blue, which SetUp hands to the canvas.
  plat::test::TestSurface surface_{64, 64, 0x0000FF};  // blue
  plat::TCanvas canvas_;
  void SetUp() override { canvas_.SetHandle(surface_.dc()); }
  void TearDown() override { canvas_.SetHandle(nullptr); }
  // Flushes first so the pixels read are the ones drawn.
  void ExpectProbes(const std::vector<Probe>& probes, const char* name) {
    surface_.Flush();
    for (const Probe& p : probes)
      EXPECT_EQ(surface_.Rgb(p.x, p.y), p.color) << name << " at " << p.x << "," << p.y;
  }
};

TEST_F(DrawTest, RealSizeIconsDrawTheirImageAtItsOwnSizeThroughTheirMask) {
  struct Case {
    const char* name;
    uint16_t type;
    std::initializer_list<ImageSpec> images;
    std::vector<Probe> probes;  // drawn at 10, 10
  } cases[] = {
      {"16-pixel icon, 4 clear columns",
       plat::ico::kIconType,
       {{16, plat::clRed, 4}},
       {{10, 10, kBack}, {13, 20, kBack}, {14, 10, plat::clRed}, {25, 25, plat::clRed}, {26, 25, kBack},
        {25, 26, kBack}}},
      {"48-pixel icon, no clear column",
       plat::ico::kIconType,
       {{48, plat::clLime, 0}},
       {{9, 9, kBack}, {10, 10, plat::clLime}, {57, 57, plat::clLime}, {58, 57, kBack}}},
      {"cursor: drawn from a copy of its handle",
       plat::ico::kCursorType,
       {{32, plat::clYellow, 8}},
       {{17, 12, kBack}, {18, 12, plat::clYellow}, {41, 41, plat::clYellow}, {42, 41, kBack}}},
  };
  for (const Case& c : cases) {
    plat::TIcon icon;
    plat::TMemoryStream file(IconFile(c.type, c.images));
    icon.LoadFromStream(file);
    // A fresh surface for each case keeps earlier drawings out of the probes; the canvas lets go
    // of it at the end of the loop body, before it is destroyed.
    plat::test::TestSurface fresh(64, 64, 0x0000FF);
    canvas_.SetHandle(fresh.dc());
    DrawRealSizeIcon(canvas_, icon, 10, 10);
    fresh.Flush();
    for (const Probe& p : c.probes) EXPECT_EQ(fresh.Rgb(p.x, p.y), p.color) << c.name << " at " << p.x << "," << p.y;
    canvas_.SetHandle(nullptr);
  }
}

// An empty icon must give exactly what DrawIconEx draws for the system's application icon at its
// own size.
TEST_F(DrawTest, AnEmptyIconDrawsTheApplicationIcon) {
  plat::TIcon empty;
  DrawRealSizeIcon(canvas_, empty, 0, 0);
  surface_.Flush();

  plat::test::TestSurface expected(64, 64, 0x0000FF);
  HICON application = LoadIconW(nullptr, IDI_APPLICATION);
  const plat::TSize size = plat::IconSize(application);
  DrawIconEx(expected.dc(), 0, 0, application, size.cx, size.cy, 0, nullptr, DI_NORMAL);
  expected.Flush();
  // Checking that something other than the background was drawn keeps the pixel comparison from
  // passing on two blank surfaces.
  EXPECT_GT(surface_.CountOtherThan(kBack, 0, 0, 64, 64), 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(surface_.Rgb(x, y), expected.Rgb(x, y)) << x << "," << y;
}

TEST_F(DrawTest, RealSizeIconHandleOfAnIconIsANewIconOfTheChosenImage) {
  plat::TIcon icon;
  plat::TMemoryStream file(IconFile(plat::ico::kIconType, {{24, plat::clRed, 0}}));
  icon.LoadFromStream(file);
  const plat::UniqueHicon handle = CreateRealSizeIcon(icon);
  ASSERT_TRUE(handle);
  // The handle must be a new icon made from the chosen image, not the icon's own handle.
  EXPECT_NE(handle.get(), icon.Handle());
  const plat::TSize size = plat::IconSize(handle.get());
  EXPECT_EQ(size.cx, 24);
  EXPECT_EQ(size.cy, 24);
}

// A 4 x 4 bitmap: the left half red, the right half green, the bottom-left
// pixel black.
std::unique_ptr<plat::TBitmap> Quarters(plat::TPixelFormat format) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) bitmap->Canvas().SetPixels(x, y, x < 2 ? plat::clRed : plat::clLime);
  // This black pixel is the bottom-left one, which clDefault picks as the colour to leave out.
  bitmap->Canvas().SetPixels(0, 3, plat::clBlack);
  return bitmap;
}

// A 4 x 4 bitmap stretched into 8 x 8 at 8, 8 doubles each pixel: red covers 8..11, lime 12..15,
// and the black pixel covers 8..9, 14..15. The source {2, 0, 4, 4} is all lime, so it fills 16 x
// 8. A target size of 0 draws 4 x 4, so 24, 20 stays blue. The source {3, 3, 3, 3} is 0 wide, so
// the whole bitmap is drawn.
TEST_F(DrawTest, StretchBitmapRectTransparentLeavesOneColourOut) {
  struct Case {
    const char* name;
    plat::TRect source;
    int x, y, width, height;
    plat::TColor transparent;
    std::vector<Probe> probes;
  } cases[] = {
      {"no transparent colour", {0, 0, 4, 4}, 8, 8, 8, 8, plat::clNone,
       {{8, 8, plat::clRed}, {11, 8, plat::clRed}, {12, 8, plat::clLime}, {15, 15, plat::clLime},
        {8, 14, plat::clBlack}, {16, 16, kBack}, {7, 7, kBack}}},
      {"red left out", {0, 0, 4, 4}, 8, 8, 8, 8, plat::clRed,
       {{8, 8, kBack}, {11, 8, kBack}, {12, 8, plat::clLime}, {15, 15, plat::clLime}, {8, 14, plat::clBlack}}},
      {"default: the bottom-left pixel", {0, 0, 4, 4}, 8, 8, 8, 8, plat::clDefault,
       {{8, 8, plat::clRed}, {12, 8, plat::clLime}, {8, 14, kBack}, {9, 15, kBack}, {10, 14, plat::clRed}}},
      {"right half stretched over the whole target", {2, 0, 4, 4}, 0, 0, 16, 8, plat::clRed,
       {{0, 0, plat::clLime}, {15, 7, plat::clLime}, {16, 0, kBack}}},
      {"left half, its red left out", {0, 0, 2, 4}, 0, 0, 8, 8, plat::clRed,
       {{0, 0, kBack}, {7, 0, kBack}, {0, 7, plat::clBlack}, {4, 7, kBack}}},
      {"no target size: the bitmap's", {0, 0, 4, 4}, 20, 20, 0, 0, plat::clNone,
       {{20, 20, plat::clRed}, {23, 20, plat::clLime}, {24, 20, kBack}, {20, 24, kBack}}},
      {"empty source: the whole bitmap", {3, 3, 3, 3}, 0, 0, 4, 4, plat::clNone,
       {{0, 0, plat::clRed}, {3, 0, plat::clLime}, {0, 3, plat::clBlack}}},
  };
  // Every case is run for 24-bit, 32-bit and device-dependent bitmaps.
  for (plat::TPixelFormat format : {plat::pf24bit, plat::pf32bit, plat::pfDevice}) {
    for (const Case& c : cases) {
      auto bitmap = Quarters(format);
      plat::test::TestSurface fresh(64, 64, 0x0000FF);
      canvas_.SetHandle(fresh.dc());
      StretchBitmapRectTransparent(canvas_, c.x, c.y, c.width, c.height, c.source, *bitmap, c.transparent);
      fresh.Flush();
      for (const Probe& p : c.probes)
        EXPECT_EQ(fresh.Rgb(p.x, p.y), p.color) << c.name << " (format " << int(format) << ") at " << p.x << ","
                                                << p.y;
      canvas_.SetHandle(nullptr);
    }
  }
}

// The white left half is left out by default, so stretched to 8 x 8 columns 0..3 stay blue and
// columns 4..7 are black.
TEST_F(DrawTest, AMonochromeBitmapLeavesWhiteOutByDefault) {
  plat::TBitmap bitmap;
  bitmap.SetMonochrome(true);
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Brush().SetColor(plat::clWhite);
  bitmap.Canvas().FillRect({0, 0, 4, 4});
  bitmap.Canvas().Brush().SetColor(plat::clBlack);
  bitmap.Canvas().FillRect({2, 0, 4, 4});
  canvas_.SetHandle(surface_.dc());
  StretchBitmapRectTransparent(canvas_, 0, 0, 8, 8, {0, 0, 4, 4}, bitmap, plat::clDefault);
  ExpectProbes({{0, 0, kBack}, {3, 7, kBack}, {4, 0, plat::clBlack}, {7, 7, plat::clBlack}}, "monochrome");
}

}  // namespace
}  // namespace storage
