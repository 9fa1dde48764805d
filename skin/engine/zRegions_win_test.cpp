// Regions of real windows from keyed pictures, and the layered-window entry.
#include <gtest/gtest.h>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zRegions.h"

namespace skin {
namespace {

constexpr plat::TColor kKey = 0xFF00FF;

// A borderless 40 x 30 popup of the "STATIC" class, destroyed together with the object; the
// layered test passes WS_EX_LAYERED as exStyle.
struct Window {
  HWND handle;
  explicit Window(DWORD exStyle = 0)
      : handle(CreateWindowExW(exStyle, L"STATIC", L"region", WS_POPUP, 10, 10, 40, 30, nullptr, nullptr, nullptr,
                               nullptr)) {}
  ~Window() { DestroyWindow(handle); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
};

// The window's region after SetWindowRgn, in window coordinates.
plat::UniqueHrgn RegionOf(HWND window) {
  // GetWindowRgn copies into an existing region, so an empty one is created for it first.
  plat::UniqueHrgn copy(CreateRectRgn(0, 0, 0, 0));
  GetWindowRgn(window, copy.get());
  return copy;
}

TEST(zRegionsWinTest, WindowRegionFromKeyedPicture) {
  // 6 x 4: the top corners cut by key runs, a hole in the middle row.
  const auto picture = NewBitmap24(6, 4);
  picture->Canvas().Brush().SetColor(0x336699);
  picture->Canvas().FillRect(plat::TRect{0, 0, 6, 4});
  const TzFast24 rows = TzFast24::Of(*picture);
  for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {5, 0}, {2, 2}, {3, 2}}) rows.WritePixel(x, y, kKey);

  Window window;
  ASSERT_NE(window.handle, nullptr);
  // On success the window takes over the region handed to SetWindowRgn, so that region is not
  // wrapped here.
  ASSERT_NE(SetWindowRgn(window.handle, MakeBitmapRegion(*picture, kKey), TRUE), 0);
  const plat::UniqueHrgn region = RegionOf(window.handle);
  // Row 0 loses columns 0, 1 and 5, row 1 loses only column 0, and row 2 loses columns 2-3. The
  // points (6, 3) and (0, 4) lie outside the 6 x 4 rectangle.
  const struct {
    int x, y;
    bool inside;
  } points[] = {{0, 0, false}, {1, 0, false}, {2, 0, true}, {5, 0, false}, {4, 0, true}, {0, 1, false},
                {1, 1, true},  {2, 2, false}, {3, 2, false}, {4, 2, true}, {5, 3, true}, {6, 3, false},
                {0, 4, false}};
  for (const auto& p : points) EXPECT_EQ(PtInRegion(region.get(), p.x, p.y) != 0, p.inside) << p.x << "," << p.y;
}

// A 1 x 1 picture cannot be bound, so its key pixel is kept and the region is the whole 1 x 1 box.
// A 2 x 2 picture is scanned and loses only its keyed pixel.
TEST(zRegionsWinTest, SmallPicturesGiveTheirFullRectangle) {
  const auto one = NewBitmap24(1, 1);
  one->Canvas().SetPixels(0, 0, kKey);
  const plat::UniqueHrgn full(MakeBitmapRegion(*one, kKey));
  RECT box{};
  EXPECT_EQ(GetRgnBox(full.get(), &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 1);
  EXPECT_EQ(box.bottom, 1);

  const auto two = NewBitmap24(2, 2);
  two->Canvas().Brush().SetColor(0);
  two->Canvas().FillRect(plat::TRect{0, 0, 2, 2});
  two->Canvas().SetPixels(0, 0, kKey);
  const plat::UniqueHrgn three(MakeBitmapRegion(*two, kKey));
  EXPECT_FALSE(PtInRegion(three.get(), 0, 0));
  EXPECT_TRUE(PtInRegion(three.get(), 1, 0));
  EXPECT_TRUE(PtInRegion(three.get(), 0, 1));
  EXPECT_TRUE(PtInRegion(three.get(), 1, 1));
}

TEST(zRegionsWinTest, LayeredWindowEntryUpdatesALayeredWindow) {
  // The lookup must succeed here. The call then draws the blank 32-bit face with per-pixel alpha,
  // keeping the window where it is because the destination point is null.
  ASSERT_TRUE(LayeredWindowsSupported());
  Window window(WS_EX_LAYERED);
  ASSERT_NE(window.handle, nullptr);
  const auto face = NewBitmap32(40, 30);
  HDC screen = GetDC(nullptr);
  SIZE size{40, 30};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(UpdateLayeredWindowAddress()(window.handle, screen, nullptr, &size, face->Canvas().Handle(), &origin,
                                           0, &blend, ULW_ALPHA));
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace skin
