// The alpha image list with real system image lists, icons and DCs: images
// built from stored PNG and ICO files, drawing through icons, state cells,
// copies between lists and the stored data.
#include "skin/engine/zAlphaImageList.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Icon.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/PngGraphic.h"
#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/SkinBitmapTestSupport_win.h"

namespace skin {
namespace {

using namespace pngtest;
using plat::RgbColor;
using plat::TColor;

// White is used so that fully transparent pixels come out plainly as the canvas colour.
constexpr TColor kBackground = RgbColor(255, 255, 255);

// A width x height RGBA picture; `pixel` gives (red, green, blue, alpha).
struct Rgba {
  uint8_t r, g, b, a;
};
// Encodes a PNG with bit depth 8 and colour type 6 (RGBA). The callback is asked once per pixel
// and channel, and c from 0 to 3 picks red, green, blue or alpha.
Bytes RgbaPng(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t, uint32_t)>& pixel) {
  return EncodePng(TestImage::Make(width, height, 8, 6, [&](uint32_t x, uint32_t y, int c) {
    const Rgba p = pixel(x, y);
    const uint8_t channels[4] = {p.r, p.g, p.b, p.a};
    return channels[c];
  }));
}

// 8 x 8: an opaque red left half, a half-transparent blue right half, a
// fully transparent top row.
Bytes RedAndBluePng() {
  return RgbaPng(8, 8, [](uint32_t x, uint32_t y) -> Rgba {
    // The top row is green at alpha 0, so any green that shows means the alpha was lost.
    if (y == 0) return {0, 255, 0, 0};
    return x < 4 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 128};
  });
}

// 12 x 4: three opaque cells of 4 columns: red, green, blue.
Bytes ThreeCellsPng() {
  // x / 4 picks the cell: columns 0..3 are red, 4..7 green and 8..11 blue.
  return RgbaPng(12, 4, [](uint32_t x, uint32_t) -> Rgba {
    static const Rgba cells[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    return cells[x / 4];
  });
}

// 8 x 8 RGB without alpha: a yellow frame (the top-left colour) round a
// green square.
Bytes FramedRgbPng() {
  // Colour type 2 is RGB with no alpha channel, so the list must make transparency itself. The
  // frame colour fills every corner, so a corner-colour rule picks it whichever corner it reads.
  return EncodePng(TestImage::Make(8, 8, 8, 2, [](uint32_t x, uint32_t y, int c) -> uint32_t {
    const bool frame = x == 0 || y == 0 || x == 7 || y == 7;
    const uint8_t yellow[3] = {255, 255, 0};
    const uint8_t green[3] = {0, 160, 0};
    return frame ? yellow[c] : green[c];
  }));
}

// Only stores the whole file as a new item; no image is built from it here.
void AddItem(TxAlphaImageList& list, const Bytes& file, TxImageFormat format = ifPNG) {
  TxImgListItem* item = list.Items().Add();
  item->SetImageFormat(format);
  item->SetImgData(file);
}

std::unique_ptr<plat::TBitmap> Canvas24(int width, int height, TColor fill = kBackground) {
  return testsupport::Bitmap24(width, height, fill);
}

using testsupport::PixelAt;

// Blue, green, red, alpha of a 32-bit pixel.
uint32_t Pixel32(plat::TBitmap& bmp, int x, int y) {
  // Reads the 4 bytes in memory order and packs them with alpha in the top byte, so opaque red is
  // 0xFFFF0000.
  const auto* p = static_cast<const uint8_t*>(bmp.ScanLine(y)) + x * 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint8_t Alpha(plat::TBitmap& bmp, int x, int y) { return static_cast<uint8_t>(Pixel32(bmp, x, y) >> 24); }

std::vector<uint8_t> AllPixels(plat::TBitmap& bmp) {
  std::vector<uint8_t> bytes;
  // Only the pixel bytes of each row are collected, without the padding that ends DIB rows, so two
  // bitmaps compare by their pixels alone.
  const int rowBytes = bmp.Width() * (bmp.PixelFormat() == plat::pf32bit ? 4 : 3);
  for (int y = 0; y < bmp.Height(); ++y) {
    const auto* row = static_cast<const uint8_t*>(bmp.ScanLine(y));
    bytes.insert(bytes.end(), row, row + rowBytes);
  }
  return bytes;
}

// Fails the test when the image cannot be copied out, but still returns the bitmap, so the
// caller's checks run and report too.
std::unique_ptr<plat::TBitmap> ImageOf(TxAlphaImageList& list, int index) {
  auto bmp = std::make_unique<plat::TBitmap>();
  EXPECT_TRUE(list.ImageToBitmap32(index, bmp.get()));
  return bmp;
}

// Within a step or two of rounding of the system's alpha blending.
void ExpectNear(TColor actual, TColor expected, int slack = 3) {
  // Each channel may differ by up to `slack`, because system blending of half-transparent pixels
  // can round either way.
  EXPECT_NEAR(plat::ColorRed(actual), plat::ColorRed(expected), slack) << std::hex << actual << " vs " << expected;
  EXPECT_NEAR(plat::ColorGreen(actual), plat::ColorGreen(expected), slack) << std::hex << actual << " vs " << expected;
  EXPECT_NEAR(plat::ColorBlue(actual), plat::ColorBlue(expected), slack) << std::hex << actual << " vs " << expected;
}

// While the owner loads, the list only keeps its items. CallLoaded runs Loaded, which makes the
// system list, builds both images and empties Items.
TEST(AlphaImageList, ALoadedListWithTwoPngItemsHoldsTwo32BitImagesAndNoItems) {
  plat::TComponent form(nullptr);
  plat::BeginLoading(form);
  auto* list = new TxAlphaImageList(&form, 8, 8);
  EXPECT_FALSE(list->HandleAllocated()) << "nothing is built while the owner loads";
  AddItem(*list, RedAndBluePng());
  AddItem(*list, FramedRgbPng());
  plat::CallLoaded(form);

  EXPECT_TRUE(list->Generated());
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Items().Count(), 0) << "at run time only the system list keeps the images";
  IMAGEINFO info{};
  // The system list must hold 32-bit colour and no background colour. This shows that the images
  // are kept with their alpha rather than flattened.
  ASSERT_TRUE(ImageList_GetImageInfo(list->Handle(), 0, &info));
  BITMAP colours{};
  GetObjectW(info.hbmImage, sizeof colours, &colours);
  EXPECT_EQ(colours.bmBitsPixel, 32);
  EXPECT_EQ(ImageList_GetBkColor(list->Handle()), CLR_NONE);

  auto image = ImageOf(*list, 0);
  EXPECT_EQ(image->PixelFormat(), plat::pf32bit);
  EXPECT_EQ(image->Width(), 8);
  // (2, 0) lies in the fully transparent top row.
  EXPECT_EQ(Alpha(*image, 2, 0), 0);
  EXPECT_EQ(Pixel32(*image, 1, 3), 0xFFFF0000u) << "opaque red";
  EXPECT_EQ(Alpha(*image, 6, 3), 128);
  // The blue channel stays 255 at alpha 128; a premultiplied pixel would hold about 128 there.
  EXPECT_EQ(Pixel32(*image, 6, 3) & 0xFF, 0xFFu) << "blue, straight alpha";
}

TEST(AlphaImageList, IconAndPictureItemsBuildTheirImagesInTurn) {
  // An ICO file is made from the same red-and-blue picture: the PNG is turned into an alpha icon,
  // and that icon is saved as a file.
  plat::TMemoryStream icoFile;
  {
    TPNGGraphic png;
    plat::TMemoryStream file(RedAndBluePng());
    png.LoadFromStream(file);
    plat::TIcon icon;
    icon.SetHandle(png.ToAlphaIcon(false));
    icon.SaveToStream(icoFile);
  }
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, FramedRgbPng());
  AddItem(list, icoFile.Bytes(), ifICO);
  // Items are built in order, so index 0 comes from the PNG and index 1 from the icon file.
  list.GenerateImages();
  ASSERT_EQ(list.Count(), 2);
  auto framed = ImageOf(list, 0);
  // The RGB picture's corner, part of its frame, becomes transparent.
  EXPECT_EQ(Alpha(*framed, 0, 0), 0);
  auto fromIcon = ImageOf(list, 1);
  EXPECT_EQ(Pixel32(*fromIcon, 1, 3), 0xFFFF0000u);
  EXPECT_EQ(Alpha(*fromIcon, 6, 3), 128);
  // The icon file keeps the PNG's alpha: opaque red on the left, 128 on the right, 0 in the top
  // row.
  EXPECT_EQ(Alpha(*fromIcon, 0, 0), 0);
}

// A PNG without alpha gets it made. Every frame pixel, such as the corner (0, 0) and the right
// column at (7, 4), gets alpha 0; the green inside gets 255.
TEST(AlphaImageList, APngWithoutAlphaShowsItsTopLeftColourTransparent) {
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, FramedRgbPng());
  list.GenerateImages();
  auto image = ImageOf(list, 0);
  EXPECT_EQ(Alpha(*image, 0, 0), 0);
  EXPECT_EQ(Alpha(*image, 7, 4), 0);
  EXPECT_EQ(Alpha(*image, 3, 3), 255);

  auto canvas = Canvas24(8, 8, RgbColor(10, 20, 30));
  // Drawn over a dark canvas, the canvas shows through the frame, and the opaque green is copied
  // unchanged.
  list.Draw(canvas->Canvas(), 0, 0, 0);
  EXPECT_EQ(PixelAt(*canvas, 0, 0), RgbColor(10, 20, 30)) << "the frame lets the canvas show";
  EXPECT_EQ(PixelAt(*canvas, 3, 3), RgbColor(0, 160, 0));
}

// DoDraw ignores the enabled flag and the drawing style. So even with dsSelected set, a disabled
// drawing must match an enabled one byte for byte.
TEST(AlphaImageList, GreyedDrawingGivesTheSamePixelsAsNormalDrawing) {
  TxAlphaImageList list(nullptr, 8, 8);
  list.SetDrawingStyle(plat::dsSelected);  // not used either
  AddItem(list, RedAndBluePng());
  list.GenerateImages();
  auto enabled = Canvas24(10, 10);
  auto disabled = Canvas24(10, 10);
  list.Draw(enabled->Canvas(), 1, 1, 0, true);
  list.Draw(disabled->Canvas(), 1, 1, 0, false);
  EXPECT_EQ(AllPixels(*enabled), AllPixels(*disabled));
  EXPECT_EQ(PixelAt(*enabled, 1, 1), kBackground) << "transparent top row";
  EXPECT_EQ(PixelAt(*enabled, 2, 4), RgbColor(255, 0, 0));
  // Canvas (7, 4) is image pixel (6, 3) when drawn at (1, 1). That is blue at alpha 128 over
  // white, which gives about 127, 127, 255.
  ExpectNear(PixelAt(*enabled, 7, 4), RgbColor(127, 127, 255));
  EXPECT_EQ(PixelAt(*enabled, 9, 9), kBackground) << "outside the image";
}

TEST(AlphaImageList, ImageToBitmap32RefusesABadIndexOrNoBitmap) {
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, RedAndBluePng());
  list.GenerateImages();
  plat::TBitmap bmp;
  // -1 and 1 are both out of range for a one-image list. A null bitmap fails too, and the failed
  // calls leave `bmp` empty.
  EXPECT_FALSE(list.ImageToBitmap32(-1, &bmp));
  EXPECT_FALSE(list.ImageToBitmap32(1, &bmp));
  EXPECT_FALSE(list.ImageToBitmap32(0, nullptr));
  EXPECT_TRUE(bmp.Empty());
}

TEST(AlphaImageList, AnUnreadableItemStopsTheBuildingWithTheReadersError) {
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, RedAndBluePng());
  // Three bytes are no PNG, so the second item's reader raises after the first image was already
  // added.
  AddItem(list, Bytes{1, 2, 3});
  EXPECT_THROW(list.GenerateImages(), plat::Exception);
  // The failed build is not marked as done, and both files stay in Items.
  EXPECT_FALSE(list.Generated());
  EXPECT_EQ(list.Items().Count(), 2) << "the files stay while the list is not built";
}

TEST(AlphaImageList, PixelsOfOldScreensGetAlphaUnlessTheyHaveSome) {
  // A 3 x 2 block of 32-bit pixels with no bitmap behind it, seen through a TzFast32 view.
  SkinPixels pixels = SkinPixels::Make(3, 2, 32);
  TzFast32 rows = TzFast32::Of(pixels);
  // The key colour sits at x 0 of both rows, so it is the bottom-left colour whichever row counts
  // as the bottom. Every value starts with alpha 0.
  const uint32_t key = 0x00112233;
  const uint32_t values[2][3] = {{key, 0x00FF0000, key}, {key, 0x0000FF00, 0x000000FF}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rows.WritePixel(x, y, values[y][x]);
  ASSERT_TRUE(AlphaFromBottomLeftColor(rows));
  EXPECT_EQ(rows.ReadPixel(0, 0), key) << "the bottom-left colour stays transparent";
  // Pixels of other colours keep their colour and gain alpha 0xFF in the top byte.
  EXPECT_EQ(rows.ReadPixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(rows.ReadPixel(2, 1), 0xFF0000FFu);

  // One pixel with alpha 1 is enough to leave the whole image alone. (2, 1) is set back to alpha 0
  // to show that it does not regain 255.
  rows.WritePixel(1, 0, 0x01FF0000);
  rows.WritePixel(2, 1, 0x000000FF);
  EXPECT_FALSE(AlphaFromBottomLeftColor(rows)) << "an image with any alpha is left alone";
  EXPECT_EQ(rows.ReadPixel(2, 1), 0x000000FFu);
}

// ---- State cells ------------------------------------------------------------

class StateCells : public ::testing::Test {
 protected:
  // A 12 x 4 list holding the three-cell picture as a single image, built at once.
  StateCells() {
    AddItem(list_, ThreeCellsPng());
    list_.GenerateImages();
  }
  TxAlphaImageList list_{nullptr, 12, 4};
};

// With 3 states a cell is 12 div 3 = 4 wide. State 7 is limited to 2, which is the blue cell, and
// one state draws all 12 columns. TColor keeps red in the low byte, so 0xFF is red and 0xFF0000 is
// blue.
TEST_F(StateCells, AStateBeyondTheLastDrawsTheLastCellAndOneStateTheWholeImage) {
  const struct {
    int state, stateCount;
    plat::TSize size;
    std::vector<TColor> columns;  // row 1, from x = 2
  } cases[] = {
      {0, 3, {4, 4}, {0xFF, 0xFF, 0xFF, 0xFF, kBackground}},
      {1, 3, {4, 4}, {0xFF00, 0xFF00, 0xFF00, 0xFF00, kBackground}},
      {7, 3, {4, 4}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, kBackground}},
      {0, 1, {12, 4}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000,
                       kBackground}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " of " + std::to_string(c.stateCount));
    auto canvas = Canvas24(16, 6);
    plat::TSize size;
    // Drawn at (2, 1) with blend 0 and no tint, so each cell appears at full strength.
    DrawImageListState(&list_, canvas.get(), 2, 1, 0, 0, kNoTintColor, c.state, c.stateCount, size);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(PixelAt(*canvas, 1, 1), kBackground);
    for (size_t i = 0; i < c.columns.size(); ++i) EXPECT_EQ(PixelAt(*canvas, 2 + static_cast<int>(i), 1), c.columns[i]) << i;
    // Row 5 is just below the 4 rows drawn from row 1, and column 1 is just left of the cell.
    EXPECT_EQ(PixelAt(*canvas, 2, 5), kBackground) << "below the cell";
  }
}

TEST_F(StateCells, BlendFiftyDrawsAtHalfStrengthAndBlendZeroCovers) {
  auto half = Canvas24(4, 4);
  auto full = Canvas24(4, 4);
  plat::TSize size;
  // Blend 50 makes the opaque red cell half transparent over white, while blend 0 leaves it
  // opaque.
  DrawImageListState(&list_, half.get(), 0, 0, 0, 50, kNoTintColor, 0, 3, size);
  DrawImageListState(&list_, full.get(), 0, 0, 0, 0, kNoTintColor, 0, 3, size);
  EXPECT_EQ(PixelAt(*full, 1, 1), RgbColor(255, 0, 0));
  // Alpha 255 becomes 127: ((0 - 255) * 127 + 255 * 256) shr 8 = 128.
  EXPECT_EQ(PixelAt(*half, 1, 1), RgbColor(255, 128, 128));
}

TEST_F(StateCells, ATintMakesTheCellGreyAndTintedAndABadIndexDrawsNothing) {
  auto tinted = Canvas24(4, 4);
  plat::TSize size;
  // A blue tint turns the red cell to its grey level and puts that level into blue only, so red
  // and green become 0.
  DrawImageListState(&list_, tinted.get(), 0, 0, 0, 0, RgbColor(0, 0, 255), 0, 3, size);
  const TColor pixel = PixelAt(*tinted, 1, 1);
  EXPECT_EQ(plat::ColorRed(pixel), 0);
  EXPECT_EQ(plat::ColorGreen(pixel), 0);
  EXPECT_GT(plat::ColorBlue(pixel), 0) << "red's grey level in blue";
  EXPECT_LT(plat::ColorBlue(pixel), 255);

  auto untouched = Canvas24(4, 4);
  const std::vector<uint8_t> before = AllPixels(*untouched);
  // Index 5 does not exist in this one-image list, and the bitmap stays byte for byte the same.
  DrawImageListState(&list_, untouched.get(), 0, 0, 5, 0, kNoTintColor, 0, 3, size);
  EXPECT_EQ(AllPixels(*untouched), before);

  plat::TBitmap empty;
  // `size` is preset to 99 x 99 to show that a bitmap of width 0 returns before `size` is written.
  size = {99, 99};
  DrawImageListState(&list_, &empty, 0, 0, 0, 0, kNoTintColor, 0, 3, size);
  EXPECT_EQ(size, (plat::TSize{99, 99})) << "nothing at all for a bitmap of width 0";
}

TEST_F(StateCells, AnotherListDrawsItsWholeImageAndTheCellIsCopiedBack) {
  // A plain list: 12 x 4 on a key colour, three cells of grey shades.
  plat::TImageList plain(nullptr, 12, 4);
  plat::TBitmap strip;
  strip.SetPixelFormat(plat::pf24bit);
  strip.SetSize(12, 4);
  for (int cell = 0; cell < 3; ++cell) {
    // The cells are grey 50, 100 and 150, so the middle cell is grey 100.
    strip.Canvas().Brush().SetColor(RgbColor(50 * (cell + 1), 50 * (cell + 1), 50 * (cell + 1)));
    strip.Canvas().FillRect({cell * 4, 0, cell * 4 + 4, 4});
  }
  strip.Canvas().Brush().SetColor(plat::clFuchsia);
  strip.Canvas().FillRect({4, 0, 5, 4});  // a transparent column in the middle cell
  // Fuchsia is the mask key, so column 4, the first column of the middle cell, becomes
  // transparent.
  plain.AddMasked(strip, plat::clFuchsia);

  auto canvas = Canvas24(8, 6, RgbColor(1, 2, 3));
  plat::TSize size;
  // State 1 of 3 drawn at (3, 1) puts strip columns 4..7 on canvas columns 3..6. Blend 50 and a
  // red tint are passed to show that a plain list ignores them.
  DrawImageListState(&plain, canvas.get(), 3, 1, 0, 50, RgbColor(255, 0, 0), 1, 3, size);
  EXPECT_EQ(size, (plat::TSize{4, 4}));
  EXPECT_EQ(PixelAt(*canvas, 3, 1), RgbColor(1, 2, 3)) << "what lay under the transparent column";
  EXPECT_EQ(PixelAt(*canvas, 4, 2), RgbColor(100, 100, 100)) << "blend and tint are not used";
  EXPECT_EQ(PixelAt(*canvas, 6, 2), RgbColor(100, 100, 100));
  // Column 7 lies right of the 4-wide cell and column 2 left of it, so neither is touched.
  EXPECT_EQ(PixelAt(*canvas, 7, 2), RgbColor(1, 2, 3)) << "right of the cell";
  EXPECT_EQ(PixelAt(*canvas, 2, 2), RgbColor(1, 2, 3));
}

TEST_F(StateCells, OnADcTheCellIsDrawnOverWhatTheDcShows) {
  // A visible popup window supplies a real screen DC for the second half of the test.
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(window, nullptr);
  auto target = Canvas24(20, 8, RgbColor(0, 0, 90));
  // State 2 of 3 is the blue cell, drawn at (5, 2). Although the list is 12 wide, only columns
  // 5..8 receive it.
  DrawImageListStateOnDC(&list_, target->Canvas().Handle(), 5, 2, 0, 0, kNoTintColor, 2, 3);
  // Alpha 255 weighs the image by 255/256: blue ((255 - 90) * 255 + 90 * 256) shr 8.
  EXPECT_EQ(PixelAt(*target, 5, 3), RgbColor(0, 0, 254));
  EXPECT_EQ(PixelAt(*target, 9, 3), RgbColor(0, 0, 90)) << "the rest of the list's width is the DC's own";
  EXPECT_EQ(PixelAt(*target, 4, 3), RgbColor(0, 0, 90));

  // And on a real window's DC.
  HDC dc = GetDC(window);
  // The DC is blacked out first, so the result depends only on the green cell over black.
  PatBlt(dc, 0, 0, 40, 20, BLACKNESS);
  // State 1 of 3 is the green cell, drawn at (3, 3) over columns 3..6.
  DrawImageListStateOnDC(&list_, dc, 3, 3, 0, 0, kNoTintColor, 1, 3);
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 254, 0)) << "(255 * 255) shr 8 over black";
  // (8, 4) lies past the cell's last column 6 and stays black.
  EXPECT_EQ(GetPixel(dc, 8, 4), RGB(0, 0, 0));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// ---- Copies -----------------------------------------------------------------

TEST(AlphaImageListCopies, RunTimeAssignmentCopiesSizeColourAndImagesAndLeavesItems) {
  // The source has built images plus a drawing style and a blend colour, so the checks can show
  // that all of them reach the copy.
  TxAlphaImageList source(nullptr, 8, 8);
  AddItem(source, RedAndBluePng());
  AddItem(source, FramedRgbPng());
  source.GenerateImages();
  source.SetDrawingStyle(plat::dsTransparent);
  source.SetBlendColor(plat::clBlue);

  // Runs the same checks for both ways into a copy, and each pass uses a new destination.
  for (const bool throughAssignTo : {false, true}) {
    SCOPED_TRACE(throughAssignTo ? "source's AssignTo" : "Assign");
    // Copying switches the source's background colour off, so it is set each time.
    source.SetBkColor(plat::clRed);
    TxAlphaImageList dest(nullptr);
    AddItem(dest, ThreeCellsPng());  // kept, not built
    if (throughAssignTo) {
      // The base Assign asks the source to copy itself.
      static_cast<plat::TPersistent&>(dest).plat::TPersistent::Assign(&source);
    } else {
      dest.Assign(&source);
    }
    EXPECT_EQ(dest.Width(), 8);
    EXPECT_EQ(dest.Height(), 8);
    EXPECT_EQ(dest.BkColor(), plat::clRed);
    EXPECT_EQ(dest.DrawingStyle(), plat::dsTransparent);
    EXPECT_EQ(dest.BlendColor(), plat::clBlue);
    ASSERT_EQ(dest.Count(), 2);
    // Each copied image must equal the source's image pixel for pixel, both read back through
    // ImageToBitmap32.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(AllPixels(*ImageOf(dest, i)), AllPixels(*ImageOf(source, i))) << i;
    // Only the system list is copied. The destination keeps its own stored item and is still not
    // generated.
    EXPECT_EQ(dest.Items().Count(), 1);
    EXPECT_FALSE(dest.Generated());
  }
}

TEST(AlphaImageListCopies, NothingDropsTheListAndOtherListsAreAssignedAsUsual) {
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, RedAndBluePng());
  list.GenerateImages();

  plat::TImageList plain(nullptr);
  // A plain list takes the alpha list's size and its one image through the platform's own
  // assignment.
  plain.Assign(&list);
  EXPECT_EQ(plain.Width(), 8);
  EXPECT_EQ(plain.Count(), 1);

  plat::TComponent stranger(nullptr);
  // A component that is no image list cannot take the list, and the base assignment raises
  // EConvertError.
  EXPECT_THROW(static_cast<plat::TPersistent&>(stranger).plat::TPersistent::Assign(&list), plat::EConvertError);

  // Null drops the system list, so no images remain.
  list.Assign(nullptr);
  EXPECT_FALSE(list.HandleAllocated());
  EXPECT_EQ(list.Count(), 0);
}

TEST(AlphaImageListCopies, ItemsCopyKindFormatAndFileAndRefuseNothing) {
  // An owned collection with no owner, whose Add makes TxImgListItem items.
  plat::TOwnedCollection owner(nullptr, plat::NewCollectionItem<TxImgListItem>);
  auto* from = static_cast<TxImgListItem*>(owner.Add());
  auto* to = static_cast<TxImgListItem*>(owner.Add());
  from->SetImageFormat(ifICO);
  from->SetPixelFormat(plat::pf8bit);
  from->SetImgData({1, 2, 3});
  to->Assign(from);
  EXPECT_EQ(to->ImageFormat(), ifICO);
  EXPECT_EQ(to->PixelFormat(), plat::pf8bit);
  EXPECT_EQ(to->ImgData().Bytes(), (std::vector<uint8_t>{1, 2, 3}));
  // The copy's stream is left at its start, where images are read from.
  EXPECT_EQ(to->ImgData().Position(), 0);

  try {
    to->Assign(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const plat::EConvertError& error) {
    // The platform's wording for assigning null is checked exactly.
    EXPECT_STREQ(error.what(), "Cannot assign a nil to a TxImgListItem");
  }
  plat::TComponent stranger(nullptr);
  // Neither direction of assignment works with a component that is not an item. After the failed
  // calls the file is still the one copied before.
  EXPECT_THROW(to->Assign(&stranger), plat::EConvertError);
  EXPECT_THROW(static_cast<plat::TPersistent&>(stranger).plat::TPersistent::Assign(to), plat::EConvertError);
  EXPECT_EQ(to->ImgData().Bytes(), (std::vector<uint8_t>{1, 2, 3}));
}

// ---- Stored data ------------------------------------------------------------

TEST(AlphaImageListData, TheStoredDataHoldTheFilesAndAnEmptyBitmapAndBuildTheList) {
  // Two PNG files are stored, and the second item's pixel format is set to pf24bit. This shows
  // that the pixel format is written and read back although images are always made 32-bit.
  const Bytes first = RedAndBluePng();
  const Bytes second = FramedRgbPng();
  TxAlphaImageList designed(nullptr, 8, 8);
  AddItem(designed, first);
  AddItem(designed, second);
  designed.Items().Items(1)->SetPixelFormat(plat::pf24bit);
  plat::TMemoryStream stored;
  designed.WriteData(stored);

  const std::vector<uint8_t>& bytes = stored.Bytes();
  ASSERT_GE(bytes.size(), 4u);
  // The last four bytes are the bitmap block's length, and it must be 0.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0, 0, 0, 0}))
      << "the bitmap block is empty";
  stored.SetPosition(0);
  const std::vector<TxStoredImage> items = ReadImageListData(stored);
  EXPECT_EQ(items, (std::vector<TxStoredImage>{{ifPNG, plat::pf32bit, first}, {ifPNG, plat::pf24bit, second}}));

  TxAlphaImageList read(nullptr, 8, 8);
  stored.SetPosition(0);
  // ReadData replaces Items and then builds the images. The list ends generated with no items
  // left, like one that was loaded.
  read.ReadData(stored);
  EXPECT_EQ(read.Count(), 2);
  EXPECT_TRUE(read.Generated());
  EXPECT_EQ(read.Items().Count(), 0);
  TxAlphaImageList built(nullptr, 8, 8);
  AddItem(built, first);
  AddItem(built, second);
  built.GenerateImages();
  // Images built from the stored data must equal images built straight from the same files.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(AllPixels(*ImageOf(read, i)), AllPixels(*ImageOf(built, i))) << i;
}

TEST(AlphaImageListData, DamagedDataChangeNothing) {
  TxAlphaImageList list(nullptr, 8, 8);
  AddItem(list, RedAndBluePng());
  plat::TMemoryStream stored;
  list.WriteData(stored);
  std::vector<uint8_t> damaged = stored.Bytes();
  // Dropping the last byte cuts the bitmap block's length, so reading fails only after every item
  // was parsed.
  damaged.pop_back();
  plat::TMemoryStream input(damaged);
  EXPECT_THROW(list.ReadData(input), plat::EReadError);
  // The failed read kept the old item. The list was never built, so it still holds no images.
  EXPECT_EQ(list.Items().Count(), 1);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace skin
