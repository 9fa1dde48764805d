// The drag image on the real screen: blended over what is under it, moved
// with the mouse strip by strip, restricted, keyed, and taken away again.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gdi/Color.h"
#include "platform/gdi/ScreenShot_test.h"
#include "tree/DragImage_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;

constexpr COLORREF kGround = RGB(0, 160, 0);
constexpr COLORREF kPicture = RGB(255, 0, 0);
constexpr COLORREF kKey = RGB(0, 0, 255);
constexpr int kWidth = 100;
constexpr int kHeight = 80;

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return color;
}

// One channel blended as the drag image blends it at constant alpha.
int Blend(int destination, int source, int alpha) { return (destination * 256 + alpha * (source - destination)) >> 8; }

COLORREF Blended(COLORREF ground, COLORREF picture, int alpha) {
  return RGB(Blend(GetRValue(ground), GetRValue(picture), alpha), Blend(GetGValue(ground), GetGValue(picture), alpha),
             Blend(GetBValue(ground), GetBValue(picture), alpha));
}

// A picture of one colour with, optionally, a square of the key colour in
// its centre.
plat::UniqueHbitmap MakePicture(bool keySquare) {
  HDC screen = GetDC(nullptr);
  plat::UniqueHbitmap bitmap(CreateCompatibleBitmap(screen, kWidth, kHeight));
  ReleaseDC(nullptr, screen);
  const plat::MemoryDc dc;
  const plat::SelectGuard selected(dc, bitmap.get());
  const plat::UniqueHbrush fill(CreateSolidBrush(kPicture));
  const RECT all{0, 0, kWidth, kHeight};
  FillRect(dc.get(), &all, fill.get());
  if (keySquare) {
    const plat::UniqueHbrush key(CreateSolidBrush(kKey));
    const RECT centre{kWidth / 2 - 10, kHeight / 2 - 10, kWidth / 2 + 10, kHeight / 2 + 10};
    FillRect(dc.get(), &centre, key.get());
  }
  return bitmap;
}

std::string BesideProgram(const char* name) {
  char path[MAX_PATH]{};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string result(path);
  return result.substr(0, result.find_last_of("\\/") + 1) + name;
}

class DragImageTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    ground_ = MakeShownTree<TBaseLazyTree>(400, 300);
    ground_->SetColor(static_cast<plat::TColor>(kGround));
    ground_->Invalidate();
    UpdateWindow(ground_->Handle());
    plat::test::PumpPending();
    POINT origin{0, 0};
    ClientToScreen(ground_->Handle(), &origin);
    topLeft_ = {origin.x + 60, origin.y + 50};
    hotSpot_ = {topLeft_.x + kWidth / 2, topLeft_.y + kHeight / 2};
    ASSERT_EQ(ScreenPixel(hotSpot_.x, hotSpot_.y), kGround);
  }
  POINT Centre(const TLTDragImage& image) const {
    return {image.ImagePosition().x + kWidth / 2, image.ImagePosition().y + kHeight / 2};
  }
  TBaseLazyTree* ground_ = nullptr;
  POINT topLeft_{};
  POINT hotSpot_{};
};

TEST_F(DragImageTest, TheImageIsBlendedOverTheScreenAndFollowsTheMouse) {
  TLTDragImage image(ground_);
  const plat::UniqueHbitmap picture = MakePicture(false);
  image.PrepareDrag(picture.get(), topLeft_, hotSpot_, nullptr);
  ASSERT_TRUE(image.Prepared());
  EXPECT_FALSE(image.Visible()) << "prepared hidden";
  EXPECT_EQ(ScreenPixel(hotSpot_.x, hotSpot_.y), kGround);

  image.ShowDragImage();
  ASSERT_TRUE(image.Visible());
  const COLORREF half = Blended(kGround, kPicture, image.Transparency());
  EXPECT_EQ(ScreenPixel(hotSpot_.x, hotSpot_.y), half);
  EXPECT_EQ(ScreenPixel(topLeft_.x + 1, topLeft_.y + 1), half) << "constant alpha: the corners blend alike";
  EXPECT_EQ(ScreenPixel(topLeft_.x - 1, topLeft_.y), kGround);
  const RECT r = image.DragImageRect();
  EXPECT_EQ(r.left, topLeft_.x);
  EXPECT_EQ(r.bottom - r.top, kHeight);

  // A small move: the uncovered strip gets the ground back, the picture
  // shows at the new place over the ground (not over its old self).
  EXPECT_TRUE(image.DragTo({hotSpot_.x + 30, hotSpot_.y + 10}, false));
  EXPECT_EQ(image.ImagePosition().x, topLeft_.x + 30);
  EXPECT_EQ(image.ImagePosition().y, topLeft_.y + 10);
  EXPECT_EQ(ScreenPixel(topLeft_.x + 5, topLeft_.y + 40), kGround);
  EXPECT_EQ(ScreenPixel(topLeft_.x + 40, topLeft_.y + 5), kGround);
  EXPECT_EQ(ScreenPixel(Centre(image).x, Centre(image).y), half);
  EXPECT_EQ(ScreenPixel(topLeft_.x + kWidth + 20, topLeft_.y + 60), half) << "newly covered strip";

  // A jump further than the picture is wide.
  EXPECT_TRUE(image.DragTo({hotSpot_.x + 200, hotSpot_.y + 10}, false));
  EXPECT_EQ(ScreenPixel(topLeft_.x + 50, topLeft_.y + 40), kGround);
  EXPECT_EQ(ScreenPixel(Centre(image).x, Centre(image).y), half);
  plat::test::SaveScreenshot(ground_->Parent()->Handle(), BesideProgram("tree-drag-image.bmp"));

  EXPECT_FALSE(image.DragTo({hotSpot_.x + 200, hotSpot_.y + 10}, false)) << "no move, nothing forced";
  EXPECT_TRUE(image.DragTo({hotSpot_.x + 200, hotSpot_.y + 10}, true)) << "forced";
  EXPECT_EQ(ScreenPixel(Centre(image).x, Centre(image).y), half) << "a forced redraw does not blend twice";

  image.HideDragImage();
  EXPECT_FALSE(image.Visible());
  EXPECT_EQ(ScreenPixel(Centre(image).x, Centre(image).y), kGround);
  image.EndDrag();
  EXPECT_FALSE(image.Prepared());
  image.ShowDragImage();
  EXPECT_FALSE(image.Visible()) << "an ended drag shows nothing";
}

TEST_F(DragImageTest, AHorizontalOnlyImageIgnoresVerticalMoves) {
  TLTDragImage image(ground_);
  image.SetMoveRestriction(TLTDragMoveRestriction::dmrHorizontalOnly);
  const plat::UniqueHbitmap picture = MakePicture(false);
  image.PrepareDrag(picture.get(), topLeft_, hotSpot_, nullptr);
  image.ShowDragImage();
  EXPECT_FALSE(image.WillMove({hotSpot_.x, hotSpot_.y + 40}));
  EXPECT_FALSE(image.DragTo({hotSpot_.x, hotSpot_.y + 40}, false));
  EXPECT_EQ(image.ImagePosition().y, topLeft_.y);
  EXPECT_TRUE(image.WillMove({hotSpot_.x + 5, hotSpot_.y + 40}));
  EXPECT_TRUE(image.DragTo({hotSpot_.x + 5, hotSpot_.y + 40}, false));
  EXPECT_EQ(image.ImagePosition().x, topLeft_.x + 5);
  EXPECT_EQ(image.ImagePosition().y, topLeft_.y);
}

// With a colour key the key's pixels are fully transparent, even in the
// centre; around them the picture fades from the centre to the edges.
TEST_F(DragImageTest, KeyColouredPixelsLetTheScreenThrough) {
  TLTDragImage image(ground_);
  image.SetColorKey(static_cast<plat::TColor>(kKey));
  image.SetTransparency(255);
  const plat::UniqueHbitmap picture = MakePicture(true);
  image.PrepareDrag(picture.get(), topLeft_, hotSpot_, nullptr);
  image.ShowDragImage();
  EXPECT_EQ(ScreenPixel(hotSpot_.x, hotSpot_.y), kGround) << "the key square";
  // The picture's own alpha, 255 * exp(-8 d) with d the distance from the
  // centre over the larger side, scaled by the image's constant alpha.
  const auto shownAlpha = [](int dx, int dy) {
    const double d = std::sqrt(double(dx * dx + dy * dy)) / std::max(kWidth, kHeight);
    return static_cast<int>(std::lround(255 * std::exp(-8 * d))) * 255 / 256;
  };
  const COLORREF besideSquare = ScreenPixel(hotSpot_.x + 12, hotSpot_.y);
  EXPECT_EQ(besideSquare, Blended(kGround, kPicture, shownAlpha(12, 0)));
  const COLORREF corner = ScreenPixel(topLeft_.x + 1, topLeft_.y + 1);
  EXPECT_EQ(corner, Blended(kGround, kPicture, shownAlpha(1 - kWidth / 2, 1 - kHeight / 2)));
  EXPECT_LT(GetRValue(corner), GetRValue(besideSquare)) << "fading towards the edges";
  image.EndDrag();
  EXPECT_EQ(ScreenPixel(hotSpot_.x + 12, hotSpot_.y), kGround);
}

// A pre-blend bias darkens the picture before it is shown.
TEST_F(DragImageTest, PreBlendBiasShiftsTheBrightness) {
  TLTDragImage image(ground_);
  image.SetPreBlendBias(-50);
  image.SetTransparency(255);
  const plat::UniqueHbitmap picture = MakePicture(false);
  image.PrepareDrag(picture.get(), topLeft_, hotSpot_, nullptr);
  image.ShowDragImage();
  const COLORREF shown = ScreenPixel(hotSpot_.x, hotSpot_.y);
  EXPECT_EQ(GetRValue(shown), Blend(GetRValue(kGround), 255 - 50, 255));
}

}  // namespace
}  // namespace lazytree
