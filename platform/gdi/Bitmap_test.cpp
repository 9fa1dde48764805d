// Bitmaps: scan lines against what the canvas drew, formats and their
// conversion, BMP round trips, transparent drawing and resources.
#include "platform/gdi/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/TestSurface.h"
#include "platform/io/ResourceStream.h"

namespace plat {
namespace {

using test::TestSurface;

// The colour of pixel (x, y) of a 24- or 32-bit bitmap, read through its
// scan line.
TColor ScanPixel(TBitmap& bitmap, int x, int y) {
  // Bytes in a scan line are blue, green, red; 32-bit pixels carry one more byte that is skipped.
  const int step = bitmap.PixelFormat() == pf32bit ? 4 : 3;
  const auto* p = static_cast<const uint8_t*>(bitmap.ScanLine(y)) + x * step;
  return RgbColor(p[2], p[1], p[0]);
}

TEST(Bitmap, ANewBitmapIsEmptyAndDeviceDependent) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  EXPECT_EQ(bitmap.HandleType(), bmDDB);
  EXPECT_EQ(bitmap.Handle(), nullptr);
  // A new bitmap has no pixel memory, so any scan line request raises.
  EXPECT_THROW(bitmap.ScanLine(0), EInvalidGraphicOperation);
}

TEST(Bitmap, ScanLinesReadBackWhatTheCanvasDrew) {
  for (TPixelFormat format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(16, 8);
    bitmap.Canvas().Brush().SetColor(clRed);
    // Red covers columns 2-5 of rows 1-3. The line then ends before x = 16, since LineTo does not
    // draw its end point.
    bitmap.Canvas().FillRect(Rect(2, 1, 6, 4));
    bitmap.Canvas().Pen().SetColor(clBlue);
    bitmap.Canvas().MoveTo(0, 6);
    bitmap.Canvas().LineTo(16, 6);

    // Top to bottom, row by row.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool inRect = x >= 2 && x < 6 && y >= 1 && y < 4;
        // Everything not drawn must read white, the colour the new size was filled with.
        const TColor expected = inRect ? clRed : (y == 6 ? clBlue : clWhite);
        ASSERT_EQ(ScanPixel(bitmap, x, y), expected) << x << "," << y;
      }
    }
    // Bottom to top through the stride the rows themselves give: the DIB is
    // stored bottom-up, so the step is negative.
    auto* row0 = static_cast<uint8_t*>(bitmap.ScanLine(0));
    // The stride comes from two rows' addresses instead of being assumed.
    const ptrdiff_t stride = static_cast<uint8_t*>(bitmap.ScanLine(1)) - row0;
    EXPECT_EQ(stride, -static_cast<ptrdiff_t>(bmp::RowBytes(16, format == pf32bit ? 32 : 24)));
    for (int y = 7; y >= 0; --y) EXPECT_EQ(bitmap.ScanLine(y), row0 + y * stride) << y;
    const int step = format == pf32bit ? 4 : 3;
    // Row 6 is reached from row 0 through the stride; its pixel 5 lies on the blue line.
    const uint8_t* line6 = row0 + 6 * stride;
    EXPECT_EQ(RgbColor(line6[5 * step + 2], line6[5 * step + 1], line6[5 * step]), clBlue);
  }
}

TEST(Bitmap, ATopDownSectionTakenOverKeepsRowZeroAtTheTop) {
  TestSurface donor(4, 3);
  BITMAPINFO bi{};
  // A negative height makes a top-down section, so row 0 is the first in memory. Each row is 4
  // pixels * 4 bytes = 16 bytes, which is the positive stride checked below.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  static_cast<uint32_t*>(bits)[0] = 0x00FF0000;  // top-left pixel red ($00RRGGBB in memory order B, G, R)

  TBitmap bitmap;
  // The bitmap takes over the section and must find its row order from the handle.
  bitmap.SetHandle(section);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.ScanLine(0), bits);
  EXPECT_EQ(static_cast<uint8_t*>(bitmap.ScanLine(1)) - static_cast<uint8_t*>(bitmap.ScanLine(0)), 16);
  EXPECT_EQ(ScanPixel(bitmap, 0, 0), clRed);
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clRed);
}

// Valid rows are 0 to height - 1; both neighbours outside that range must raise.
TEST(Bitmap, ScanLineOutOfRangeRaises) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphicOperation);
  EXPECT_NO_THROW(bitmap.ScanLine(1));
}

// Fills a bitmap of any format with a pattern of bytes through its scan
// lines, so the round trip compares every bit.
void FillPattern(TBitmap& bitmap) {
  // Only bytes that hold pixels are filled, not padding. For example, 13 pixels at 4 bits gives
  // (52 + 7) / 8 = 7 bytes; pf15bit counts 16 bits, giving 26.
  const size_t bytes = (static_cast<size_t>(bitmap.Width()) * BitsOfPixelFormat(bitmap.PixelFormat()) + 7) / 8;
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = static_cast<uint8_t*>(bitmap.ScanLine(y));
    for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(y * 37 + i * 11 + 5);
  }
}

TEST(Bitmap, BmpStreamRoundTripKeepsFormatSizeAndEveryPixelByte) {
  // Every format that saves with pixel memory is tried; pfDevice has its own case below.
  for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap original;
    original.SetPixelFormat(format);
    original.SetSize(13, 7);
    FillPattern(original);

    TMemoryStream stream;
    original.SaveToStream(stream);
    const std::vector<uint8_t>& file = stream.Bytes();
    ASSERT_GT(file.size(), bmp::kFileHeaderSize + bmp::kInfoHeaderSize);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    uint32_t size = 0;
    std::memcpy(&size, &file[2], 4);
    // The file's size field, at offset 2, must equal the bytes written.
    EXPECT_EQ(size, file.size());
    int32_t height = 0;
    // The height sits 8 bytes into the info header.
    std::memcpy(&height, &file[bmp::kFileHeaderSize + 8], 4);
    EXPECT_EQ(height, 7) << "rows are stored bottom-up";

    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(stream);
    // The loader must consume exactly one file, no more.
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(loaded.PixelFormat(), format);
    ASSERT_EQ(loaded.Width(), 13);
    ASSERT_EQ(loaded.Height(), 7);
    // The colour tables must match exactly, which also covers the formats that have none.
    EXPECT_EQ(loaded.ColorTable(), original.ColorTable());
    const size_t bytes = (13u * BitsOfPixelFormat(format) + 7) / 8;
    for (int y = 0; y < 7; ++y) {
      EXPECT_EQ(std::memcmp(loaded.ScanLine(y), original.ScanLine(y), bytes), 0) << "row " << y;
    }
  }
}

// The device bitmap is saved through a DIB copy, so the reloaded image is a DIB section.
TEST(Bitmap, ADeviceBitmapSavesAtTheScreenDepthAndReloads) {
  TBitmap bitmap;
  bitmap.SetSize(5, 4);
  bitmap.Canvas().Brush().SetColor(clTeal);
  bitmap.Canvas().FillRect(Rect(0, 0, 5, 4));
  ASSERT_EQ(bitmap.HandleType(), bmDDB);
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  stream.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.HandleType(), bmDIB);
  EXPECT_EQ(loaded.Canvas().Pixels(4, 3), clTeal);
}

TEST(Bitmap, ATopDownFileLoadsWithItsFirstRowOnTop) {
  // 2x2, 24 bits: top row red, bottom row blue, stored top row first.
  const std::vector<uint8_t> rows = {0, 0, 255, 0, 0, 255, 0, 0,   // red, red, padding
                                     255, 0, 0, 255, 0, 0, 0, 0};  // blue, blue, padding
  // A height of -2 writes a top-down file.
  std::vector<uint8_t> file = bmp::WriteFile(2, -2, 24, bmp::kRgb, {}, {}, rows);
  TMemoryStream stream(file);
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(ScanPixel(bitmap, 1, 0), clRed);
  EXPECT_EQ(ScanPixel(bitmap, 0, 1), clBlue);
}

TEST(Bitmap, DamagedStreamsRaiseInvalidGraphic) {
  TBitmap good;
  good.SetPixelFormat(pf8bit);
  good.SetSize(4, 4);
  TMemoryStream saved;
  good.SaveToStream(saved);
  const std::vector<uint8_t> file = saved.Bytes();

  std::vector<std::vector<uint8_t>> damaged;
  // In order: nothing at all; a file cut off inside the header; a file missing its last pixel
  // byte; a wrong signature; and a bit count of 3, which no DIB allows. Each must raise and leave
  // the bitmap empty.
  damaged.push_back({});
  damaged.push_back({file.begin(), file.begin() + 10});
  damaged.push_back({file.begin(), file.end() - 1});
  damaged.push_back(file);
  damaged.back()[0] = 'X';
  damaged.push_back(file);
  damaged.back()[bmp::kFileHeaderSize + 14] = 3;  // 3 bits per pixel
  for (const auto& bytes : damaged) {
    TMemoryStream stream(bytes);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic) << bytes.size();
    EXPECT_TRUE(bitmap.Empty());
  }
}

// The common 4 x 3 part must stay navy; new column 5 must be white.
TEST(Bitmap, ResizingKeepsTheCommonPartAndWhitensTheRest) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(4, 4);
  bitmap.Canvas().Brush().SetColor(clNavy);
  bitmap.Canvas().FillRect(Rect(0, 0, 4, 4));
  bitmap.SetSize(6, 3);
  EXPECT_EQ(ScanPixel(bitmap, 3, 2), clNavy);
  EXPECT_EQ(ScanPixel(bitmap, 5, 0), clWhite);
}

TEST(Bitmap, FormatConversionKeepsColoursTheNewFormatCanShow) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(3, 1);
  bitmap.Canvas().SetPixels(0, 0, clRed);
  bitmap.Canvas().SetPixels(1, 0, clBlack);
  // Conversion to 8 bits must give a 256-entry table in which each pixel's index still names its
  // colour. Pixel 2 was never drawn and must stay white.
  bitmap.SetPixelFormat(pf8bit);
  ASSERT_EQ(bitmap.PixelFormat(), pf8bit);
  const std::vector<TColor> table = bitmap.ColorTable();
  ASSERT_EQ(table.size(), 256u);
  const auto* row = static_cast<const uint8_t*>(bitmap.ScanLine(0));
  EXPECT_EQ(table[row[0]], clRed);
  EXPECT_EQ(table[row[1]], clBlack);
  EXPECT_EQ(table[row[2]], clWhite);

  // Monochrome turns the DIB into 1 bit per pixel; as a device bitmap it stays monochrome with
  // format pfDevice. pfCustom is never accepted.
  bitmap.SetMonochrome(true);
  EXPECT_TRUE(bitmap.Monochrome());
  EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
  EXPECT_EQ(bitmap.Canvas().Pixels(1, 0), clBlack);
  EXPECT_EQ(bitmap.Canvas().Pixels(2, 0), clWhite);

  bitmap.SetHandleType(bmDDB);
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  EXPECT_TRUE(bitmap.Monochrome());
  EXPECT_THROW(bitmap.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(Bitmap, ASetPaletteBecomesTheColourTable) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(2, 2);
  struct {
    WORD version;
    WORD count;
    PALETTEENTRY entries[2];
  } lp{0x300, 2, {{10, 20, 30, 0}, {40, 50, 60, 0}}};
  bitmap.SetPalette(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)));
  EXPECT_EQ(bitmap.ColorTable(), (std::vector<TColor>{RgbColor(10, 20, 30), RgbColor(40, 50, 60)}));
  // Index 1 must show the palette's second colour.
  static_cast<uint8_t*>(bitmap.ScanLine(0))[0] = 1;
  EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), RgbColor(40, 50, 60));
  EXPECT_NE(bitmap.Palette(), nullptr);
}

TEST(Bitmap, TransparentDrawingKeepsTheBackgroundWhereTheTransparentColourWas) {
  TBitmap sprite;
  sprite.SetPixelFormat(pf24bit);
  sprite.SetSize(8, 8);
  // A fuchsia 2-pixel border surrounds a red square from (2, 2) to (5, 5).
  sprite.Canvas().Brush().SetColor(clFuchsia);
  sprite.Canvas().FillRect(Rect(0, 0, 8, 8));
  sprite.Canvas().Brush().SetColor(clRed);
  sprite.Canvas().FillRect(Rect(2, 2, 6, 6));
  sprite.SetTransparent(true);

  struct Case {
    const char* what;
    TTransparentMode mode;
    bool stretch;
  };
  for (const Case& c : {Case{"automatic colour", tmAuto, false}, Case{"fixed colour", tmFixed, false},
                        Case{"stretched", tmAuto, true}}) {
    SCOPED_TRACE(c.what);
    if (c.mode == tmFixed) {
      sprite.SetTransparentColor(clFuchsia);
    } else {
      sprite.SetTransparentMode(tmAuto);
    }
    // The automatic pick must also come out as the border's fuchsia.
    EXPECT_EQ(sprite.TransparentColor(), clFuchsia);
    TestSurface surface(32, 32);
    TCanvas canvas;
    canvas.SetHandle(surface.dc());
    canvas.Brush().SetColor(clGreen);
    canvas.FillRect(Rect(0, 0, 32, 32));
    const int scale = c.stretch ? 2 : 1;
    if (c.stretch) {
      // The 8 x 8 sprite is stretched into 16 x 16, so scale is 2 and red covers 8..15 on the
      // surface.
      canvas.StretchDraw(Rect(4, 4, 20, 20), sprite);
    } else {
      canvas.Draw(4, 4, sprite);
    }
    surface.Flush();
    // Transparent corners must keep the green background; the red square must be whole; the strip
    // above the sprite must stay green.
    EXPECT_EQ(surface.Rgb(4, 4), clGreen);
    EXPECT_EQ(surface.Rgb(4 + 7 * scale, 4 + 7 * scale), clGreen);
    EXPECT_EQ(surface.Rgb(4 + 3 * scale, 4 + 3 * scale), clRed);
    EXPECT_EQ(surface.CountOtherThan(clRed, 4 + 2 * scale, 4 + 2 * scale, 4 + 6 * scale, 4 + 6 * scale), 0);
    EXPECT_EQ(surface.CountOtherThan(clGreen, 0, 0, 32, 4), 0);
  }
}

TEST(Bitmap, AnOpaqueDrawCopiesEveryPixel) {
  TBitmap sprite;
  sprite.SetPixelFormat(pf32bit);
  sprite.SetSize(4, 4);
  sprite.Canvas().Brush().SetColor(clFuchsia);
  sprite.Canvas().FillRect(Rect(0, 0, 4, 4));
  TestSurface surface(8, 8);
  TCanvas canvas;
  canvas.SetHandle(surface.dc());
  canvas.Draw(2, 2, sprite);
  surface.Flush();
  // Without transparency, every fuchsia pixel is copied, and the surface outside is checked as
  // white.
  EXPECT_EQ(surface.CountOtherThan(clFuchsia, 2, 2, 6, 6), 0);
  EXPECT_EQ(surface.Rgb(1, 1), clWhite);
}

TEST(Bitmap, AssignCopiesPixelsThatNoLongerFollowTheSource) {
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(3, 3);
  // Sets the fourth byte of pixel 1 in row 1, which a 24-bit conversion would lose.
  static_cast<uint8_t*>(source.ScanLine(1))[4 + 3] = 0x80;  // an alpha byte
  source.Canvas().SetPixels(0, 0, clOlive);
  source.SetTransparentColor(clOlive);
  TBitmap copy;
  copy.Assign(&source);
  source.Canvas().SetPixels(0, 0, clMaroon);
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
  // The copy must keep olive after the source changes, and must keep the alpha byte and the fixed
  // transparent colour. Assigning null empties it.
  EXPECT_EQ(copy.Canvas().Pixels(0, 0), clOlive);
  EXPECT_EQ(static_cast<uint8_t*>(copy.ScanLine(1))[4 + 3], 0x80);
  EXPECT_EQ(copy.TransparentMode(), tmFixed);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, DrawingOnTheCanvasReportsAChange) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  int changes = 0;
  bitmap.OnChange = [&](TPersistent*) { ++changes; };
  // One canvas drawing and one resize must each report exactly one change.
  bitmap.Canvas().FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(changes, 1);
  bitmap.SetSize(3, 3);
  EXPECT_EQ(changes, 2);
}

TEST(Bitmap, HandingOutTheHandleLetsTheCanvasDcGo) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  bitmap.Canvas().FillRect(Rect(0, 0, 2, 2));
  MemoryDc elsewhere;
  SelectGuard selected(elsewhere, bitmap.Handle());  // would fail while the canvas held it
  // The white read back comes from the canvas's FillRect.
  EXPECT_EQ(GetPixel(elsewhere.get(), 0, 0), RGB(255, 255, 255));
}

TEST(Bitmap, ResourcesLoadByNameAndNumber) {
  TBitmap indexed;
  // Resources are loaded both by name and by the number 101; a missing name raises EResNotFound.
  indexed.LoadFromResourceName(nullptr, "QVTEST_MAPPED8");
  EXPECT_EQ(indexed.PixelFormat(), pf8bit);
  EXPECT_EQ(indexed.Width(), 4);
  EXPECT_EQ(indexed.Canvas().Pixels(1, 0), clSilver);
  EXPECT_EQ(indexed.Canvas().Pixels(3, 1), clFuchsia);

  TBitmap numbered;
  numbered.LoadFromResourceID(nullptr, 101);
  EXPECT_EQ(numbered.PixelFormat(), pf24bit);
  EXPECT_EQ(ScanPixel(numbered, 2, 1), clBlue);

  EXPECT_THROW(numbered.LoadFromResourceName(nullptr, "QVTEST_MISSING"), EResNotFound);
}

TEST(Bitmap, MappedResourcesFollowTheSystemColours) {
  const TColorMap map[] = {{clWhite, clWindow}, {clSilver, clBtnFace}, {clGray, clBtnShadow}, {clBlack, clBtnText}};
  // "#101" is the string form of resource number 101, so both an 8-bit and a 24-bit resource go
  // through the mapper. Red is not in the map and must stay red.
  for (const char* name : {"QVTEST_MAPPED8", "#101"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<TBitmap> bitmap = CreateMappedRes(nullptr, name, map);
    TCanvas& canvas = bitmap->Canvas();
    EXPECT_EQ(canvas.Pixels(0, 0), ColorToRGB(clWindow));
    EXPECT_EQ(canvas.Pixels(1, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(canvas.Pixels(2, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(canvas.Pixels(0, 1), ColorToRGB(clBtnText));
    EXPECT_EQ(canvas.Pixels(1, 1), clRed);
  }
}

}  // namespace
}  // namespace plat
