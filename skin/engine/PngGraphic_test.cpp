/*
 * Tests of the PNG graphic class. Each test builds a PNG in memory with the test encoder and loads
 * it through LoadGraphic or a TPicture. It then checks pixel formats, scan-line bytes,
 * transparency, icons, progress events and the file-format registry. Drawn results are compared
 * with Blended, which mixes each channel the way the blend under test is expected to. The canvases
 * are 24-bit bitmaps from Canvas24, read back byte by byte with PixelAt. One test draws into a
 * real topmost window and reads the result back with GetPixel.
 */
#include "skin/engine/PngGraphic.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Picture.h"
#include "skin/engine/PngTestEncoder.h"

namespace skin {
namespace {

using namespace pngtest;
using plat::RgbColor;
using plat::TColor;

constexpr TColor kBackground = 0x785028;  // red 40, green 80, blue 120

// Load errors are not caught here, so a test that expects a successful load fails on the exception
// itself.
std::unique_ptr<TPNGGraphic> LoadGraphic(const Bytes& file) {
  plat::TMemoryStream stream(file);
  auto graphic = std::make_unique<TPNGGraphic>();
  graphic->LoadFromStream(stream);
  return graphic;
}

// The pixel format is set before the size, so the fill lands in a 24-bit bitmap that PixelAt can
// read as three bytes per pixel.
std::unique_ptr<plat::TBitmap> Canvas24(int width, int height, TColor fill) {
  auto bmp = std::make_unique<plat::TBitmap>();
  bmp->SetPixelFormat(plat::pf24bit);
  bmp->SetSize(width, height);
  bmp->Canvas().Brush().SetColor(fill);
  bmp->Canvas().FillRect({0, 0, width, height});
  return bmp;
}

TColor PixelAt(plat::TBitmap& bmp, int x, int y) {
  // ScanLine(y) addresses row y from the top, and 24-bit pixels are stored blue, green, red, hence
  // the reversed bytes.
  const auto* p = static_cast<const uint8_t*>(bmp.ScanLine(y)) + x * 3;
  return RgbColor(p[2], p[1], p[0]);
}

// Alpha 0 returns dst exactly, but alpha 255 does not return src exactly: src 255 over dst 40
// gives (215 * 255 + 10240) >> 8 = 254.
uint8_t Mix(int src, int dst, int alpha) { return static_cast<uint8_t>(((src - dst) * alpha + dst * 256) >> 8); }

TColor Blended(TColor src, int alpha, TColor dst) {
  return RgbColor(Mix(plat::ColorRed(src), plat::ColorRed(dst), alpha),
                  Mix(plat::ColorGreen(src), plat::ColorGreen(dst), alpha),
                  Mix(plat::ColorBlue(src), plat::ColorBlue(dst), alpha));
}

// A 4 x 2 RGBA image: colour (x * 60, 200 - y * 100, 30 + x), alpha by column.
const uint8_t kAlphas[4] = {0, 77, 200, 255};
// Colour type 6 at depth 8 gives four channels. Channel 3 takes its alpha from kAlphas, so column
// 0 is fully transparent and column 3 opaque.
TestImage SmallRgba() {
  return TestImage::Make(4, 2, 8, 6, [](uint32_t x, uint32_t y, int c) -> uint32_t {
    switch (c) {
      case 0: return x * 60;
      case 1: return 200 - y * 100;
      case 2: return 30 + x;
      default: return kAlphas[x];
    }
  });
}

TEST(TPNGGraphic, RgbaLoadsAsThirtyTwoBitsWithStraightAlpha) {
  const auto graphic = LoadGraphic(EncodePng(SmallRgba()));
  ASSERT_EQ(graphic->PixelFormat(), plat::pf32bit);
  EXPECT_EQ(graphic->Width(), 4);
  EXPECT_EQ(graphic->Height(), 2);
  EXPECT_TRUE(graphic->HeaderInfo().CarriesAlpha);
  const auto* row1 = static_cast<const uint8_t*>(graphic->ScanLine(1));
  // Bytes 8 to 11 of row 1 are pixel x = 2 in BGRA order: blue 30 + 2 = 32, green 200 - 100 = 100,
  // red 2 * 60 = 120, alpha 200. The colour is not premultiplied by the alpha.
  EXPECT_EQ(std::vector<uint8_t>(row1 + 8, row1 + 12), (std::vector<uint8_t>{32, 100, 120, 200}));
}

TEST(TPNGGraphic, BlendsOverTheCanvas) {
  const auto graphic = LoadGraphic(EncodePng(SmallRgba()));
  const auto target = Canvas24(10, 6, kBackground);
  // Drawing at (3, 2) covers x 3..6 and y 2..3; every other pixel must keep the background
  // exactly.
  target->Canvas().Draw(3, 2, *graphic);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      TColor expected = kBackground;
      if (x >= 3 && x < 7 && y >= 2 && y < 4) {
        const int ix = x - 3, iy = y - 2;
        // Image pixel (ix, iy) has the colour SmallRgba gives it, mixed over the background by its
        // column's alpha, so column 0 with alpha 0 shows the background unchanged.
        expected = Blended(RgbColor(static_cast<uint8_t>(ix * 60), static_cast<uint8_t>(200 - iy * 100),
                                    static_cast<uint8_t>(30 + ix)),
                           kAlphas[ix], kBackground);
      }
      EXPECT_EQ(PixelAt(*target, x, y), expected) << x << "," << y;
    }
  }
  // Drawing changes nothing of the image itself.
  const auto* row0 = static_cast<const uint8_t*>(graphic->ScanLine(0));
  // Bytes 3 and 7 of row 0 are the alphas of pixels 0 and 1, still 0 and 77 after the blend.
  EXPECT_EQ(row0[3], 0);
  EXPECT_EQ(row0[7], 77);
}

TEST(TPNGGraphic, StretchedDrawingStretchesColourAndAlphaApart) {
  // Uniform colour and alpha stay uniform at any size.
  const TestImage uniform = TestImage::Make(3, 3, 8, 6, [](uint32_t, uint32_t, int c) -> uint32_t {
    // Channels 0 to 2 give the colour (250, 10, 90), and channel 3 gives alpha 128 everywhere.
    return c == 3 ? 128u : c == 0 ? 250u : c == 1 ? 10u : 90u;
  });
  const auto flat = LoadGraphic(EncodePng(uniform));
  const auto target = Canvas24(12, 12, kBackground);
  // The rect {1, 2, 11, 9} is 10 x 7 pixels, so x 1..10 and y 2..8 must take the one blended
  // colour even after the half-tone stretch.
  target->Canvas().StretchDraw({1, 2, 11, 9}, *flat);
  const TColor mixed = Blended(RgbColor(250, 10, 90), 128, kBackground);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 1 && x < 11 && y >= 2 && y < 9;
      EXPECT_EQ(PixelAt(*target, x, y), inside ? mixed : kBackground) << x << "," << y;
    }

  // A white left half that is opaque and a black right half that is
  // transparent: the right edge shows the background and the left edge
  // opaque white.
  const TestImage halves = TestImage::Make(2, 2, 8, 6, [](uint32_t x, uint32_t, int) -> uint32_t {
    // All four channels take the same value, so column 0 is white with alpha 255 and column 1
    // black with alpha 0.
    return x == 0 ? 255u : 0u;
  });
  const auto graphic = LoadGraphic(EncodePng(halves));
  const auto wide = Canvas24(16, 4, kBackground);
  wide->Canvas().StretchDraw({0, 0, 16, 4}, *graphic);
  // Alpha 255 still goes through the mix, giving (254, 254, 254) over the background rather than
  // pure white.
  EXPECT_EQ(PixelAt(*wide, 0, 1), Blended(RgbColor(255, 255, 255), 255, kBackground));
  // Alpha 0 leaves the background unchanged, since Mix with alpha 0 gives (dst * 256) >> 8 = dst.
  EXPECT_EQ(PixelAt(*wide, 15, 1), kBackground);
}

TEST(TPNGGraphic, ImagesWithoutAlphaDrawAsBitmapsWithTheirTransparentColour) {
  // Colour type 2 (RGB): pixel 1 is grey 7, and pixels 0 and 2 are (100, 101, 102), channel c
  // giving 100 + c.
  const TestImage rgb = TestImage::Make(3, 1, 8, 2, [](uint32_t x, uint32_t, int c) -> uint32_t {
    return x == 1 ? 7u : static_cast<uint32_t>(100 + c);
  });
  EncodeOptions options;
  // For an RGB image tRNS holds one 16-bit sample per channel; here it names grey 7 as the
  // transparent colour.
  options.beforeData.push_back(Chunk("tRNS", Be16({7, 7, 7})));
  const auto graphic = LoadGraphic(EncodePng(rgb, options));
  // Without an alpha channel the image stays at 24 bits, and its transparency comes from the
  // bitmap's transparent colour.
  EXPECT_EQ(graphic->PixelFormat(), plat::pf24bit);
  EXPECT_TRUE(graphic->Transparent());
  EXPECT_EQ(graphic->TransparentColor(), RgbColor(7, 7, 7));
  const auto target = Canvas24(3, 1, kBackground);
  target->Canvas().Draw(0, 0, *graphic);
  EXPECT_EQ(PixelAt(*target, 0, 0), RgbColor(100, 101, 102));
  // Pixel 1 matches the transparent colour, so the draw leaves the canvas there untouched.
  EXPECT_EQ(PixelAt(*target, 1, 0), kBackground);

  // A 2-bit indexed image keeps its palette colours in a 4-bit bitmap.
  const TestImage indexed = TestImage::Make(4, 1, 2, 3, [](uint32_t x, uint32_t, int) { return x; });
  // Colour type 3 at depth 2 stores index x for pixel x. The PLTE chunk gives four 3-byte entries:
  // red, green, blue and grey 9.
  EncodeOptions palette;
  palette.beforeData.push_back(Chunk("PLTE", Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}));
  const auto four = LoadGraphic(EncodePng(indexed, palette));
  // FormatOfBits knows only 1, 4, 8, 24 and 32 bits, so the reader must already have widened the
  // 2-bit indices to 4 bits.
  EXPECT_EQ(four->PixelFormat(), plat::pf4bit);
  const auto shown = Canvas24(4, 1, kBackground);
  shown->Canvas().Draw(0, 0, *four);
  const TColor expected[4] = {RgbColor(255, 0, 0), RgbColor(0, 255, 0), RgbColor(0, 0, 255), RgbColor(9, 9, 9)};
  // Each index x must draw as palette entry x.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*shown, x, 0), expected[x]) << x;
}

// The colour and mask bitmaps of an icon, as 32-bit top-down pixels.
std::vector<uint8_t> IconPixels(HICON icon, int width, int height) {
  ICONINFO info{};
  // GetIconInfo hands back new bitmaps for the colour and the mask; both are deleted below once
  // read.
  EXPECT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for top-down rows, so byte (y * width + x) * 4 starts pixel
  // (x, y) and byte 3 after it is its alpha.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = GetDC(nullptr);
  // GetDIBits returns the number of rows it copied, which must be all of them.
  EXPECT_EQ(GetDIBits(dc, info.hbmColor, 0, height, pixels.data(), &bi, DIB_RGB_COLORS), height);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return pixels;
}

TEST(TPNGGraphic, ToAlphaIconKeepsTheAlpha) {
  const auto graphic = LoadGraphic(EncodePng(SmallRgba()));
  // Without force a 32-bit graphic keeps its pixels as they are, alpha included.
  HICON icon = graphic->ToAlphaIcon(false);
  ASSERT_NE(icon, nullptr);
  const std::vector<uint8_t> pixels = IconPixels(icon, 4, 2);
  DestroyIcon(icon);
  for (int x = 0; x < 4; ++x) {
    // Row 0 comes first in the top-down copy, so pixel x starts at byte x * 4, with red at +2 and
    // alpha at +3.
    EXPECT_EQ(pixels[x * 4 + 3], kAlphas[x]) << x;
    EXPECT_EQ(pixels[x * 4 + 2], x * 60) << x;  // red
  }
}

TEST(TPNGGraphic, ToAlphaIconMakesTheTopLeftColourTransparentInImagesWithoutAlpha) {
  // Top-left grey 50; one pixel of another colour; one more of grey 50.
  const TestImage rgb = TestImage::Make(3, 2, 8, 2, [](uint32_t x, uint32_t y, int) -> uint32_t {
    // Every pixel is grey 50 except (1, 1), which is grey 200.
    return x == 1 && y == 1 ? 200u : 50u;
  });
  const auto graphic = LoadGraphic(EncodePng(rgb));
  ASSERT_EQ(graphic->PixelFormat(), plat::pf24bit);
  // ToAlphaIcon converts the 24-bit graphic itself to 32 bits. Pixels matching the top-left colour
  // keep the alpha that conversion leaves, which this test expects to be 0.
  HICON icon = graphic->ToAlphaIcon(false);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(graphic->PixelFormat(), plat::pf32bit);
  const std::vector<uint8_t> pixels = IconPixels(icon, 3, 2);
  DestroyIcon(icon);
  // Index 4 is row 1, column 1, the only pixel unlike the top-left one and so the only opaque one.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i * 4 + 3], i == 4 ? 255 : 0) << i;

  // Forced on an RGBA image: only pixels unlike the top-left one become opaque.
  const auto rgba = LoadGraphic(EncodePng(SmallRgba()));
  // With force a 32-bit image is keyed too: each pixel whose colour differs from the top-left one
  // gets alpha 255, and a matching one keeps its own alpha.
  HICON forced = rgba->ToAlphaIcon(true);
  const std::vector<uint8_t> forcedPixels = IconPixels(forced, 4, 2);
  DestroyIcon(forced);
  EXPECT_EQ(forcedPixels[3], 0);      // the top-left pixel keeps its alpha 0
  EXPECT_EQ(forcedPixels[7], 255);    // was 77
  // Bytes 16 to 19 are row 1, column 0, with colour (0, 100, 30). It differs from the top-left's
  // (0, 200, 30) in green, so its alpha rises from 0 to 255.
  EXPECT_EQ(forcedPixels[16 + 3], 255);
}

TEST(TPNGGraphic, AssignCopiesTheHeaderInfoAndThePixels) {
  const auto graphic = LoadGraphic(EncodePng(SmallRgba()));
  TPNGGraphic copy;
  // Assign from another TPNGGraphic brings the header info along with the bitmap.
  copy.Assign(graphic.get());
  EXPECT_EQ(copy.HeaderInfo().PixelWidth, 4u);
  EXPECT_EQ(copy.HeaderInfo().Scheme, graphic->HeaderInfo().Scheme);
  EXPECT_EQ(copy.PixelFormat(), plat::pf32bit);
  const auto* row = static_cast<const uint8_t*>(copy.ScanLine(0));
  EXPECT_EQ(row[7], 77);
  // From a plain bitmap only the pixels come.
  const auto plain = Canvas24(2, 2, kBackground);
  // A plain bitmap replaces the pixels and the format but leaves the header of the earlier assign,
  // so PixelWidth still reads 4 for a 2 x 2 bitmap.
  copy.Assign(plain.get());
  EXPECT_EQ(copy.PixelFormat(), plat::pf24bit);
  EXPECT_EQ(copy.HeaderInfo().PixelWidth, 4u);
}

TEST(TPNGGraphic, AFailedLoadRaisesTheReadersErrorAndKeepsTheSize) {
  const TestImage image = TestImage::Make(3, 3, 8, 2, [](uint32_t, uint32_t, int) { return 9u; });
  // The filtered rows are compressed by hand so the zlib stream can be spoilt before it is wrapped
  // into chunks.
  Bytes corrupt = Compress(RawImageData(image, false));
  corrupt[1] = 0x00;  // header check fails
  // Assemble writes the signature and these chunks with valid CRCs, so only the compressed data is
  // wrong.
  plat::TMemoryStream stream(Assemble({Chunk("IHDR", IhdrData(3, 3, 8, 2)), Chunk("IDAT", corrupt), Chunk("IEND")}));
  TPNGGraphic graphic;
  // The graphic rethrows the reader's exception after installing what the reader had produced.
  EXPECT_THROW(graphic.LoadFromStream(stream), plat::EInvalidGraphic);
  // Width and format match the IHDR of the failed load, so the graphic is not left empty.
  EXPECT_EQ(graphic.Width(), 3);
  EXPECT_EQ(graphic.PixelFormat(), plat::pf24bit);
}

TEST(TPNGGraphic, ReportsProgressThroughTheGraphicsEvent) {
  TPNGGraphic graphic;
  std::vector<plat::TProgressStage> stages;
  // The handler receives every Progress call made while loading, and the sender must be the
  // graphic itself.
  graphic.OnProgress = [&](plat::TPersistent* sender, plat::TProgressStage stage, uint8_t, bool, const plat::TRect&,
                           const std::string&) {
    EXPECT_EQ(sender, &graphic);
    stages.push_back(stage);
  };
  plat::TMemoryStream stream(EncodePng(SmallRgba()));
  graphic.LoadFromStream(stream);
  // At least four calls: starting first, ending last and at least one running step among them.
  ASSERT_GE(stages.size(), 4u);
  EXPECT_EQ(stages.front(), plat::psStarting);
  EXPECT_EQ(stages.back(), plat::psEnding);
  EXPECT_NE(std::find(stages.begin(), stages.end(), plat::psRunning), stages.end());
}

// A popup window for drawing tests; destroyed with the object.
class TestWindow {
 public:
  // The class is registered on every construction. Once it exists, later registrations fail and
  // the existing class is used.
  TestWindow(int left, int top, int width, int height) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QvPngGraphicTestWindow";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    // A visible topmost popup keeps the drawn area on screen and uncovered while GetPixel reads it
    // back.
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "PNG", WS_POPUP | WS_VISIBLE, left, top, width, height,
                            nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(hwnd_);
    // Handles queued messages so the window is shown and painted before a test draws into it.
    Pump();
  }
  ~TestWindow() { DestroyWindow(hwnd_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND Handle() const { return hwnd_; }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }

 private:
  HWND hwnd_ = nullptr;
};

// Squares of 8 pixels in two colours.
TColor PatternAt(int x, int y) { return ((x / 8 + y / 8) % 2) ? RgbColor(230, 230, 230) : RgbColor(60, 90, 160); }

// A disc of colour fading out towards its rim, on a transparent square.
TestImage Disc(uint32_t size) {
  // Colour type 6: red 250, green 120 + x, blue 20, and an alpha that falls linearly from 255 at
  // the centre to 0 at the radius.
  return TestImage::Make(size, size, 8, 6, [size](uint32_t x, uint32_t y, int c) -> uint32_t {
    // dx and dy measure from the centre in half pixels at pixel centres. For size 128 and x 64, dx
    // = 129 - 128 = 1.
    const int dx = static_cast<int>(x * 2 + 1) - static_cast<int>(size);
    const int dy = static_cast<int>(y * 2 + 1) - static_cast<int>(size);
    // Halving and truncating gives whole pixels. For size 128, pixel (64, 64) has dx = dy = 1,
    // distance 0 and alpha 255. Pixel (0, 0) has dx = dy = -127 and distance 89, beyond radius 64,
    // so alpha 0.
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) / 2);
    const int radius = static_cast<int>(size) / 2;
    switch (c) {
      case 0: return 250;
      case 1: return 120 + x;
      case 2: return 20;
      default: return distance >= radius ? 0u : static_cast<uint32_t>(255 - distance * 255 / radius);
    }
  });
}

TEST(TPNGGraphic, DrawsWithAlphaOverAPatternInAWindow) {
  TestWindow window(20, 20, 300, 160);
  HDC dc = GetDC(window.Handle());
  {
    plat::TCanvas canvas;
    canvas.SetHandle(dc);
    // 8-pixel squares are painted straight onto the window DC, so the blend has a background that
    // changes between pixels.
    for (int y = 0; y < 160; y += 8)
      for (int x = 0; x < 300; x += 8) {
        canvas.Brush().SetColor(PatternAt(x, y));
        canvas.FillRect({x, y, x + 8, y + 8});
      }
    const TestImage disc = Disc(128);
    const auto graphic = LoadGraphic(EncodePng(disc));
    // The unscaled copy covers 16..143 in both directions.
    canvas.Draw(16, 16, *graphic);
    // The stretched copy fills 130 x 130 pixels from a 128-pixel image, so it goes through the
    // separate colour and alpha stretch.
    canvas.StretchDraw({160, 16, 290, 146}, *graphic);
    // The canvas lets go of the DC here; the DC itself is released after the reads.
    canvas.SetHandle(nullptr);

    // Unscaled: each pixel is the image's colour mixed over the pattern by its alpha.
    for (const auto& [x, y] : {std::pair{16, 16}, std::pair{80, 80}, std::pair{60, 70}, std::pair{100, 40}}) {
      // Image coordinates of the screen pixel. Screen (16, 16) is the image corner, with alpha 0,
      // and (80, 80) is the centre pixel (64, 64), with alpha 255.
      const uint32_t ix = static_cast<uint32_t>(x - 16), iy = static_cast<uint32_t>(y - 16);
      const TColor colour = RgbColor(250, static_cast<uint8_t>(120 + ix), 20);
      // GetPixel returns a COLORREF with red in the low byte, as TColor has; the mask drops its
      // top byte.
      EXPECT_EQ(GetPixel(dc, x, y) & 0xFFFFFF, Blended(colour, disc.At(ix, iy, 3), PatternAt(x, y))) << x << "," << y;
    }
    // Stretched: the transparent corner shows the pattern, the centre the disc.
    EXPECT_EQ(GetPixel(dc, 162, 18) & 0xFFFFFF, PatternAt(162, 18));
    // (225, 81) is the centre of the stretched square, and only red is checked. At alpha 255, red
    // 250 over either pattern red comes to 249: (190 * 255 + 15360) >> 8 over 60, and (20 * 255 +
    // 58880) >> 8 over 230.
    EXPECT_EQ(plat::ColorRed(static_cast<TColor>(GetPixel(dc, 225, 81))), 249);
  }
  ReleaseDC(window.Handle(), dc);
}

// GetTempPathA returns the folder with a trailing backslash, so the name is appended directly.
std::string TempFile(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

TEST(TPNGGraphic, PictureLoadsPngFilesThroughTheRegistry) {
  bool listed = false;
  for (const plat::TFileFormat& f : plat::TPicture::FileFormats()) {
    // The static registration of TPNGGraphic adds this entry at program start.
    if (f.extension == "png") {
      listed = true;
      EXPECT_EQ(f.description, "Portable network graphics (skin engine)");
    }
  }
  EXPECT_TRUE(listed);

  // The upper-case extension is expected to find the lower-case "png" entry.
  const std::string path = TempFile("qv_png_graphic_test.PNG");
  const Bytes file = EncodePng(SmallRgba());
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  plat::TPicture picture;
  picture.LoadFromFile(path);
  // The file is removed right after the load, before any assertion can end the test early.
  std::remove(path.c_str());
  // The cast succeeds only if the registry made a TPNGGraphic for the file.
  auto* graphic = dynamic_cast<TPNGGraphic*>(picture.Graphic());
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(graphic->PixelFormat(), plat::pf32bit);
}

}  // namespace
}  // namespace skin
