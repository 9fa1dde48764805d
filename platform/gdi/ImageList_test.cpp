// Image lists: masked images drawn over a background, overlays, blending,
// the disabled look, drawing styles, editing, copies and change links.
#include "platform/gdi/ImageList.h"

#include <gtest/gtest.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/TestSurface.h"

namespace plat {
namespace {

using test::TestSurface;

// A 16x16 tile of fuchsia (the mask colour) with `color` over `square`.
void Tile(TBitmap& bitmap, TColor color, const TRect& square, int tiles = 1) {
  // The tile is 24-bit so every pixel holds an exact colour. It is filled with fuchsia, then the
  // square is painted; with several tiles the result is a strip.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(16 * tiles, 16);
  bitmap.Canvas().Brush().SetColor(clFuchsia);
  bitmap.Canvas().FillRect(Rect(0, 0, 16 * tiles, 16));
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().FillRect(square);
}

struct Scene {
  // 0x00008000 read as $00RRGGBB is green at 128, which equals clGreen.
  TestSurface surface{24, 24, 0x00008000};  // green ($00RRGGBB)
  TCanvas canvas;
  Scene() { canvas.SetHandle(surface.dc()); }
  // At flushes first so that pending drawing has reached the pixels before one is read.
  TColor At(int x, int y) {
    surface.Flush();
    return surface.Rgb(x, y);
  }
};

TEST(ImageList, AMaskedImageLeavesTheBackgroundWhereTheMaskColourWas) {
  TImageList list(nullptr);
  TBitmap tile;
  Tile(tile, clRed, Rect(4, 4, 12, 12));
  // Drawn at (4,4), tile pixel (0,0) lands on screen (4,4) and tile (15,15) on (19,19). Both were
  // fuchsia, so green shows there. The red square's 4..12 becomes screen 8..16.
  EXPECT_EQ(list.AddMasked(tile, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(tile.Canvas().Pixels(0, 0), clFuchsia) << "the caller's bitmap is left alone";

  Scene scene;
  list.Draw(scene.canvas, 4, 4, 0);
  EXPECT_EQ(scene.At(4, 4), clGreen);
  EXPECT_EQ(scene.At(19, 19), clGreen);
  EXPECT_EQ(scene.At(8, 8), clRed);
  EXPECT_EQ(scene.At(15, 15), clRed);
  scene.surface.Flush();
  EXPECT_EQ(scene.surface.CountOtherThan(clRed, 8, 8, 16, 16), 0);
}

TEST(ImageList, AWideBitmapAddsOneImagePerWidth) {
  TImageList list(nullptr);
  TBitmap strip;
  // The strip is 48 pixels wide, with only its middle tile blue. It adds three images and returns
  // 0, the index of the first.
  Tile(strip, clBlue, Rect(16, 0, 32, 16), 3);
  EXPECT_EQ(list.AddMasked(strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 3);
  Scene scene;
  list.Draw(scene.canvas, 0, 0, 1);
  EXPECT_EQ(scene.At(5, 5), clBlue);
  list.Draw(scene.canvas, 0, 0, 2);
  // Image 2 is all mask colour, so drawing it over image 1 changes nothing.
  EXPECT_EQ(scene.At(5, 5), clBlue) << "image 2 is transparent: image 1 still shows";
}

TEST(ImageList, AnOverlayIsDrawnOverTheImageOnlyWhenAsked) {
  TImageList list(nullptr);
  TBitmap base;
  Tile(base, clRed, Rect(4, 4, 12, 12));
  TBitmap badge;
  Tile(badge, clBlue, Rect(0, 0, 4, 4));
  list.AddMasked(base, clFuchsia);
  list.AddMasked(badge, clFuchsia);
  // Overlay slots run from 0 to 14, so slot 15 is refused with false.
  ASSERT_TRUE(list.Overlay(1, 0));
  EXPECT_FALSE(list.Overlay(1, 15));

  Scene plain;
  // A plain Draw leaves the overlay out, so the badge's corner is still green. DrawOverlay adds
  // the badge's blue corner.
  list.Draw(plain.canvas, 0, 0, 0);
  EXPECT_EQ(plain.At(1, 1), clGreen);
  EXPECT_EQ(plain.At(8, 8), clRed);

  Scene marked;
  list.DrawOverlay(marked.canvas, 0, 0, 0, 0);
  EXPECT_EQ(marked.At(1, 1), clBlue);
  EXPECT_EQ(marked.At(8, 8), clRed);
}

TEST(ImageList, BlendedDrawingMixesTheBlendColourIntoOpaquePixelsOnly) {
  TImageList list(nullptr);
  TBitmap tile;
  Tile(tile, clRed, Rect(4, 4, 12, 12));
  list.AddMasked(tile, clFuchsia);

  struct Case {
    const char* what;
    TColor blendColor;
    uint32_t style;
    TColor expected;
  };
  // Red blended half with blue gives (127,0,127), and a quarter blue gives (255*3/4, 0, 255/4) =
  // (191,0,63). ILD_SELECTED has the same value as ILD_BLEND50. With clNone, half of the green
  // background (0,128,0) shows through red, giving (127,64,0).
  const Case cases[] = {
      {"no blending", clBlue, ILD_NORMAL, clRed},
      {"half blue", clBlue, ILD_BLEND50, RgbColor(127, 0, 127)},
      {"a quarter blue", clBlue, ILD_BLEND25, RgbColor(191, 0, 63)},
      {"selected is half", clBlue, ILD_SELECTED, RgbColor(127, 0, 127)},
      {"no colour: half the background", clNone, ILD_BLEND50, RgbColor(127, 64, 0)},
      {"default: the highlight colour", clDefault, ILD_BLEND50,
       RgbColor((255 + ColorRed(ColorToRGB(clHighlight))) / 2, ColorGreen(ColorToRGB(clHighlight)) / 2,
                ColorBlue(ColorToRGB(clHighlight)) / 2)},
  };
  for (const Case& c : cases) {
    list.SetBlendColor(c.blendColor);
    Scene scene;
    list.DoDraw(0, scene.canvas, 0, 0, ILD_TRANSPARENT | c.style);
    EXPECT_EQ(scene.At(8, 8), c.expected) << c.what;
    // Pixel (1,1) was mask colour, so blending never touches the background.
    EXPECT_EQ(scene.At(1, 1), clGreen) << c.what;
  }
}

TEST(ImageList, AFocusedOrSelectedDrawingStyleBlends) {
  TImageList list(nullptr);
  TBitmap tile;
  Tile(tile, clRed, Rect(0, 0, 16, 16));
  list.AddMasked(tile, clFuchsia);
  list.SetBlendColor(clBlue);
  Scene selected;
  // dsSelected blends half of BlendColor and dsFocus blends a quarter, the same results as
  // ILD_BLEND50 and ILD_BLEND25 above.
  list.Draw(selected.canvas, 0, 0, 0, dsSelected, itImage);
  EXPECT_EQ(selected.At(8, 8), RgbColor(127, 0, 127));
  Scene focused;
  list.Draw(focused.canvas, 0, 0, 0, dsFocus, itImage);
  EXPECT_EQ(focused.At(8, 8), RgbColor(191, 0, 63));
}

TEST(ImageList, ADisabledImageIsDrawnInTheButtonShadowColours) {
  TImageList list(nullptr);
  TBitmap tile;
  // The black square covers 4..11. (6,6) inside it takes the shadow colour. (12,12) lies just
  // outside, so only the highlight copy, moved one pixel down and right, reaches it.
  Tile(tile, clBlack, Rect(4, 4, 12, 12));
  list.AddMasked(tile, clFuchsia);
  Scene scene;
  list.Draw(scene.canvas, 0, 0, 0, false);
  EXPECT_EQ(scene.At(6, 6), ColorToRGB(clBtnShadow));
  EXPECT_EQ(scene.At(12, 12), ColorToRGB(clBtnHighlight)) << "the highlight shows one pixel down and right";
  EXPECT_EQ(scene.At(1, 1), clGreen);
}

TEST(ImageList, DrawingStyleAndBackgroundColourDecideWhatTransparentPixelsShow) {
  TImageList list(nullptr);
  TBitmap tile;
  Tile(tile, clRed, Rect(4, 4, 12, 12));
  list.AddMasked(tile, clFuchsia);
  // With a yellow background colour, a normal draw fills transparent pixels with yellow.
  // dsTransparent ignores that colour. itMask draws the mask itself: white where the image is
  // transparent, black where it is opaque.
  list.SetBkColor(clYellow);

  Scene normal;
  list.Draw(normal.canvas, 0, 0, 0);
  EXPECT_EQ(normal.At(1, 1), clYellow);
  Scene transparent;
  list.SetDrawingStyle(dsTransparent);
  list.Draw(transparent.canvas, 0, 0, 0);
  EXPECT_EQ(transparent.At(1, 1), clGreen);
  EXPECT_EQ(transparent.At(8, 8), clRed);
  Scene mask;
  list.Draw(mask.canvas, 0, 0, 0, dsNormal, itMask);
  EXPECT_EQ(mask.At(1, 1), clWhite);
  EXPECT_EQ(mask.At(8, 8), clBlack);
}

TEST(ImageList, ImagesAreReplacedDeletedAndReadBack) {
  TImageList list(nullptr);
  TBitmap red;
  Tile(red, clRed, Rect(0, 0, 16, 16));
  TBitmap blue;
  Tile(blue, clBlue, Rect(0, 0, 16, 16));
  list.AddMasked(red, clFuchsia);
  list.AddMasked(red, clFuchsia);
  // Replacing an image keeps the count at 2.
  list.ReplaceMasked(0, blue, clFuchsia);
  EXPECT_EQ(list.Count(), 2);

  TBitmap out;
  out.SetPixelFormat(pf24bit);
  // The 24-bit bitmap makes Pixels exact, and GetBitmap sizes it to the list's 16x16.
  ASSERT_TRUE(list.GetBitmap(0, out));
  EXPECT_EQ(out.Width(), 16);
  EXPECT_EQ(out.Canvas().Pixels(5, 5), clBlue);
  TIcon icon;
  ASSERT_TRUE(list.GetIcon(1, icon));
  EXPECT_EQ(icon.Width(), 16);
  // The icon taken from image 1 is appended as the third image, index 2.
  EXPECT_EQ(list.AddIcon(icon), 2);

  // Deleting image 0 moves the red image to index 0. The count stays 2 because the icon was added.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  ASSERT_TRUE(list.GetBitmap(0, out));
  EXPECT_EQ(out.Canvas().Pixels(5, 5), clRed);
  // GetBitmap reports a bad index with false, while Delete and Replace throw. Delete(2) throws
  // because only indexes 0 and 1 exist.
  EXPECT_FALSE(list.GetBitmap(5, out));
  EXPECT_THROW(list.Delete(2), EInvalidOperation);
  EXPECT_THROW(list.ReplaceMasked(-1, blue, clFuchsia), EInvalidOperation);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageList, ANewSizeEmptiesTheList) {
  TImageList list(nullptr, 8, 8);
  TBitmap tile;
  tile.SetSize(8, 8);
  list.Add(tile, nullptr);
  ASSERT_EQ(list.Count(), 1);
  // A new size empties the list, and the handle's image size follows it.
  list.SetSize(12, 10);
  EXPECT_EQ(list.Count(), 0);
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(list.Handle(), &cx, &cy);
  EXPECT_EQ(cx, 12);
  EXPECT_EQ(cy, 10);
}

TEST(ImageList, AssignCopiesSettingsAndImages) {
  TImageList source(nullptr, 16, 16);
  TBitmap tile;
  Tile(tile, clRed, Rect(4, 4, 12, 12));
  source.AddMasked(tile, clFuchsia);
  source.SetBlendColor(clNavy);
  source.SetDrawingStyle(dsTransparent);
  TImageList copy(nullptr);
  copy.Assign(&source);
  EXPECT_EQ(copy.Count(), 1);
  // The copy has its own handle, so clearing the source leaves the red image in the copy. The
  // copied dsTransparent style keeps the background green at (1,1).
  EXPECT_NE(copy.Handle(), source.Handle());
  EXPECT_EQ(copy.BlendColor(), clNavy);
  EXPECT_EQ(copy.DrawingStyle(), dsTransparent);
  source.Clear();
  Scene scene;
  copy.Draw(scene.canvas, 0, 0, 0);
  EXPECT_EQ(scene.At(8, 8), clRed);
  EXPECT_EQ(scene.At(1, 1), clGreen);
}

TEST(ImageList, ASharedHandleOutlivesTheList) {
  HIMAGELIST handle = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    TImageList list(nullptr);
    // ShareImages is set before SetHandle, so the list takes the handle without owning it. The
    // image added through the list lands in the outside handle, and that handle outlives the list.
    list.SetShareImages(true);
    list.SetHandle(handle);
    TBitmap tile;
    tile.SetSize(16, 16);
    list.Add(tile, nullptr);
  }
  EXPECT_EQ(ImageList_GetImageCount(handle), 1);
  ImageList_Destroy(handle);
}

TEST(ImageList, ChangeLinksHearEveryChangeUntilEitherSideGoes) {
  TImageList list(nullptr);
  std::vector<TPersistent*> heard;
  TChangeLink link;
  link.OnChange = [&](TPersistent* sender) { heard.push_back(sender); };
  list.RegisterChanges(link);
  EXPECT_EQ(link.Sender(), &list);
  int listChanges = 0;
  list.OnChange = [&](TPersistent*) { ++listChanges; };

  TBitmap tile;
  tile.SetSize(16, 16);
  list.Add(tile, nullptr);
  list.SetBlendColor(clRed);
  list.Delete(0);
  // Add, SetBlendColor and Delete each notify the link once with the list as sender, and OnChange
  // fires as often.
  EXPECT_EQ(heard, (std::vector<TPersistent*>{&list, &list, &list}));
  EXPECT_EQ(listChanges, 3);

  list.UnRegisterChanges(link);
  // After unregistering, the link has no sender and the Clear below is not heard.
  EXPECT_EQ(link.Sender(), nullptr);
  list.Clear();
  EXPECT_EQ(heard.size(), 3u);

  auto gone = std::make_unique<TChangeLink>();
  list.RegisterChanges(*gone);
  // Destroying a registered link removes it from the list, so the next Clear calls no freed link.
  gone.reset();
  list.Clear();  // a destroyed link is no longer called

  TChangeLink outlives;
  {
    TImageList shortLived(nullptr);
    shortLived.RegisterChanges(outlives);
  }
  // When the list goes first, it clears the sender of each link it still holds.
  EXPECT_EQ(outlives.Sender(), nullptr);
}

}  // namespace
}  // namespace plat
