// The form-change animation under Wine: its frame count and alphas, the
// blend of one frame, the covering window and the painting of a control
// tree into a bitmap.
#include "skin/engine/xFormChange.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin {
namespace {

// Counts the pauses between frames instead of sleeping.
class CountedSleeps {
 public:
  // The constructor swaps in a hook that only counts calls and sums their pauses, keeping the hook
  // it replaced so the destructor can put that one back.
  CountedSleeps() {
    previous_ = SetFadeSleepHook([this](DWORD ms) {
      ++count;
      total += ms;
    });
  }
  ~CountedSleeps() { SetFadeSleepHook(std::move(previous_)); }
  int count = 0;
  DWORD total = 0;

 private:
  FadeSleepHook previous_;
};

// 400 ms gives 400 div 8 = 50 steps of 255 div 50 = 5, so 51 alphas run 255, 250, …, 5, 0, and
// frame i must hold 255 - 5i.
TEST(CrossFadeAlphas, FourHundredMsGivesFiftyOneFramesDownByFive) {
  const std::vector<int> alphas = CrossFadeAlphas(400);
  ASSERT_EQ(alphas.size(), 51u);
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_EQ(alphas[i], 255 - 5 * static_cast<int>(i)) << i;
}

// Traced through CrossFadeAlphas: 8 ms is one step of 255, giving 255 then 0; 100 ms is 12 steps
// of 21, ending at 255 - 252 = 3; 2047 ms is 255 steps of 1; 4000 ms is 500 steps, and 255 div 500
// is 0, so all 501 alphas stay at 255.
TEST(CrossFadeAlphas, TableOfTimes) {
  struct Case {
    uint16_t time;
    size_t frames;
    int lastAlpha;
  } cases[] = {
      {7, 0, 0}, {0, 0, 0}, {8, 2, 0},  // one step of 255: 255 then 0
      {100, 13, 255 - 12 * 21},         // 12 steps of 21
      {2047, 256, 0},                   // 255 steps of 1
      {4000, 501, 0},                   // step 0 below: alpha never falls
  };
  for (const Case& c : cases) {
    const std::vector<int> alphas = CrossFadeAlphas(c.time);
    ASSERT_EQ(alphas.size(), c.frames) << c.time;
    // The 4000 ms case is left out here because its last alpha is 255, which is checked on its own
    // below.
    if (c.frames && c.time != 4000) {
      EXPECT_EQ(alphas.back(), c.lastAlpha) << c.time;
    }
  }
  EXPECT_EQ(CrossFadeAlphas(4000).back(), 255);
}

TEST(BlendFadeFrame, EachChannelMovesFromNewTowardsOld) {
  // Builds a 2x1 24-bit picture whose bytes are written blue, green, red, taking blue from bits 16
  // to 23 of the colour and red from the lowest byte.
  auto picture = [](plat::TColor color) {
    auto bitmap = std::make_unique<plat::TBitmap>();
    bitmap->SetPixelFormat(plat::pf24bit);
    bitmap->SetSize(2, 1);
    auto* row = static_cast<uint8_t*>(bitmap->ScanLine(0));
    for (int x = 0; x < 2; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(color >> 16);  // blue
      row[x * 3 + 1] = static_cast<uint8_t>(color >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(color);
    }
    return bitmap;
  };
  auto oldPicture = picture(0xFF8000);  // red 0, green 128, blue 255
  auto newPicture = picture(0x0010FF);  // red 255, green 16, blue 0
  plat::TBitmap frame;
  frame.SetPixelFormat(plat::pf32bit);
  frame.SetSize(2, 1);
  struct Case {
    int alpha;
    uint8_t blue, green, red;
  } cases[] = {
      {255, 0 + 255 * 255 / 256, 16 + 112 * 255 / 256, 255 - 255 * 255 / 256},
      {128, 127, 16 + 112 * 128 / 256, 255 - 127},
      {0, 0, 16, 255},
      {-20, 0, 16, 255},  // below 0 counts as 0
  };
  // The frame is 32-bit, so bytes 4 to 6 are the second pixel's blue, green and red. At alpha 128,
  // blue is 0 + 255 * 128 / 256 = 127 and red is 255 + (0 - 255) * 128 / 256 = 128; alpha 0 and
  // alpha -20 both give the new picture unchanged.
  for (const Case& c : cases) {
    BlendFadeFrame(*oldPicture, *newPicture, frame, c.alpha);
    auto* row = static_cast<const uint8_t*>(frame.ScanLine(0));
    EXPECT_EQ(row[4], c.blue) << c.alpha;
    EXPECT_EQ(row[5], c.green) << c.alpha;
    EXPECT_EQ(row[6], c.red) << c.alpha;
  }
}

// Each test gets a shown 200x150 green form at (100, 100), freed afterwards along with anything it
// owns.
class FormChange : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = plat::NewForm<plat::TForm>(&plat::Application());
    form_->SetBounds(100, 100, 200, 150);
    form_->SetColor(0x00FF00);
    form_->Show();
  }
  void TearDown() override { plat::FreeComponent(form_); }
  plat::TForm* form_ = nullptr;
};

// 51 frames have a pause only between neighbours, so there are 50 pauses of 8 ms; afterwards the
// flag, the covering window and the print DC must all be cleared.
TEST_F(FormChange, FourHundredMsSleepsFiftyTimesAndUncovers) {
  CountedSleeps sleeps;
  CrossFadeFormChange(form_, 400);
  EXPECT_EQ(sleeps.count, 50);
  EXPECT_EQ(sleeps.total, 50u * 8u);
  EXPECT_FALSE(ChangeAnimating);
  EXPECT_EQ(FindWindowW(nullptr, L"zOutputWindow"), nullptr) << "the covering window is gone";
  EXPECT_EQ(PrintDC(), nullptr);
}

// Below 8 ms there are no alphas, so no frame is blended and nothing pauses; only the new picture
// is blitted.
TEST_F(FormChange, SevenMsShowsTheNewPictureAtOnce) {
  CountedSleeps sleeps;
  CrossFadeFormChange(form_, 7);
  EXPECT_EQ(sleeps.count, 0);
  EXPECT_FALSE(ChangeAnimating);
}

// The form has no parent, so its cover must be a captionless popup placed exactly over the form's
// screen rectangle.
TEST_F(FormChange, CoveringWindowTakesTheFormsPlaceAndLooks) {
  CoverControlWithSnapshot(form_);
  HWND cover = FindWindowW(nullptr, L"zOutputWindow");
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(IsWindowVisible(cover));
  EXPECT_EQ(GetWindowLongPtrW(cover, GWL_STYLE) & (WS_POPUP | WS_CHILD | WS_CAPTION), LONG_PTR(WS_POPUP));
  RECT formRect{}, coverRect{};
  GetWindowRect(form_->Handle(), &formRect);
  GetWindowRect(cover, &coverRect);
  EXPECT_TRUE(EqualRect(&formRect, &coverRect));
  // A change of 0 ms ends the cover.
  CrossFadeFormChange(form_, 0);
  EXPECT_EQ(FindWindowW(nullptr, L"zOutputWindow"), nullptr);
}

// The red child at client (10, 20) with size 30x30 must show at client offset + (15, 25), while
// client offset + (2, 2) shows the form's green.
TEST_F(FormChange, ControlTreePaintsIntoABitmapAtItsPlaces) {
  auto* child = new plat::TCustomControl(form_);
  child->SetParent(form_);
  child->SetBounds(10, 20, 30, 30);
  child->SetColor(0x0000FF);  // red
  form_->Repaint();
  plat::TBitmap bitmap;
  bitmap.SetPixelFormat(plat::pf24bit);
  bitmap.SetSize(form_->Width(), form_->Height());
  PaintControlTreeToBitmap(bitmap, form_);
  HDC dc = bitmap.Canvas().Handle();
  RECT client{};
  ClientRectInWindow(form_->Handle(), client);
  EXPECT_EQ(GetPixel(dc, client.left + 2, client.top + 2), COLORREF(0x00FF00));
  EXPECT_EQ(GetPixel(dc, client.left + 15, client.top + 25), COLORREF(0x0000FF));
}

}  // namespace
}  // namespace skin

namespace skin {
namespace {

// A shown form skinned by a provider that uses the given manager.
class SkinnedWindow {
 public:
  // The provider is owned by the form, so freeing the form also frees it; drawFrame decides
  // whether the provider draws the non-client area.
  explicit SkinnedWindow(TxSkinManager* manager, bool drawFrame = true) {
    form_ = plat::NewForm<plat::TForm>(&plat::Application());
    form_->SetBounds(50, 50, 160, 120);
    auto* provider = new TxSkinProvider(form_);
    provider->SkinData()->SetSkinManager(manager);
    provider->SetDrawNonClientArea(drawFrame);
    form_->Show();
  }
  ~SkinnedWindow() { plat::FreeComponent(form_); }
  // Reads WS_VISIBLE from the window style, which is the bit that WM_SETREDRAW with 0 clears.
  bool Drawing() const { return (GetWindowLongPtrW(form_->Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

 private:
  plat::TForm* form_;
};

// Only forms whose provider uses the locked manager stop drawing; since that manager is the
// default, the lock also raises ChangeAnimating, and the unlock lowers it again.
TEST(RedrawLock, LocksTheManagersFormsAndLetsThemGo) {
  TxSkinManager manager(nullptr);
  TxSkinManager other(nullptr);
  ASSERT_TRUE(manager.IsDefault());
  SkinnedWindow mine(&manager);
  SkinnedWindow theirs(&other);
  ASSERT_TRUE(mine.Drawing());

  LockFormsRedraw(&manager);
  EXPECT_FALSE(mine.Drawing());
  EXPECT_TRUE(theirs.Drawing());
  EXPECT_TRUE(ChangeAnimating) << "the default manager animates skin changes";

  UnlockFormsRedraw(&manager, false);
  EXPECT_TRUE(mine.Drawing());
  EXPECT_FALSE(ChangeAnimating);
}

// With 400 ms a framed form fades through 50 pauses, while a frameless one goes through the fade
// with 0 ms; both must end up drawing with the cover gone.
TEST(RedrawLock, AnimatedUnlockFadesAFramedFormAndNotAFramelessOne) {
  for (const bool drawFrame : {true, false}) {
    TxSkinManager manager(nullptr);
    SkinnedWindow mine(&manager, drawFrame);
    manager.AnimEffects().SkinChanging.Time = 400;
    CountedSleeps sleeps;
    LockFormsRedraw(&manager);
    UnlockFormsRedraw(&manager, true);
    // A provider that leaves the frame to the system changes in 0 ms.
    EXPECT_EQ(sleeps.count, drawFrame ? 50 : 0) << drawFrame;
    EXPECT_TRUE(mine.Drawing());
    EXPECT_FALSE(ChangeAnimating);
    EXPECT_EQ(FindWindowW(nullptr, L"zOutputWindow"), nullptr);
  }
}

// With SkinChanging inactive, the lock raises no flag but still stops redraw, and an animated
// unlock skips the fade yet restores drawing.
TEST(RedrawLock, WithoutSkinChangingAnimationNoAnimationFlag) {
  TxSkinManager manager(nullptr);
  manager.AnimEffects().SkinChanging.Active = false;
  SkinnedWindow mine(&manager);
  LockFormsRedraw(&manager);
  EXPECT_FALSE(ChangeAnimating);
  EXPECT_FALSE(mine.Drawing());
  UnlockFormsRedraw(&manager, true);
  EXPECT_TRUE(mine.Drawing());
}

}  // namespace
}  // namespace skin

namespace skin {
namespace {

// A windowless control that paints itself in one colour.
class Swatch : public plat::TGraphicControl {
 public:
  Swatch(plat::TComponent* owner, plat::TColor color) : TGraphicControl(owner), color_(color) {}

 protected:
  // Fills the whole control, so any pixel inside it shows its colour.
  void Paint() override {
    Canvas().Brush().SetColor(color_);
    Canvas().FillRect(plat::Rect(0, 0, Width(), Height()));
  }

 private:
  plat::TColor color_;
};

// The visible swatch at (10, 20) with offset (5, 7) lands at (15, 27); the hidden one would land
// at (65, 27) but must leave that white.
TEST_F(FormChange, GraphicChildrenPaintAtTheirPlacesShiftedByTheOffset) {
  auto* swatch = new Swatch(form_, 0x0000FF);
  swatch->SetParent(form_);
  swatch->SetBounds(10, 20, 30, 15);
  auto* hidden = new Swatch(form_, 0xFF0000);
  hidden->SetParent(form_);
  hidden->SetBounds(60, 20, 30, 15);
  hidden->SetVisible(false);

  plat::TBitmap target;
  target.SetPixelFormat(plat::pf24bit);
  target.SetSize(200, 150);
  HDC dc = target.Canvas().Handle();
  PatBlt(dc, 0, 0, 200, 150, WHITENESS);
  PaintGraphicChildrenTo(dc, form_, POINT{5, 7});

  EXPECT_EQ(GetPixel(dc, 15 + 2, 27 + 2), COLORREF(0x0000FF)) << "the swatch at its place plus the offset";
  EXPECT_EQ(GetPixel(dc, 10 + 2, 20 + 2), COLORREF(0xFFFFFF)) << "nothing at the place without the offset";
  EXPECT_EQ(GetPixel(dc, 65 + 2, 27 + 2), COLORREF(0xFFFFFF)) << "an invisible child is not painted";
}

}  // namespace
}  // namespace skin
