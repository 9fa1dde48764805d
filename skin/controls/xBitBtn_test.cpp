// The skinned bitmap button under Wine. With the program's own skin: its
// section and cached face against the skin's own painter, the state table
// driven by real messages (hover, press, release, leave, focus, disabled,
// Down), the picture's place from the layout examples, the window region
// cut from the border mask, the writers. Without a skin: the picture of an
// image list drawn by the button itself, a glyph by the platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/gdi/Color.h"
#include "platform/win/TestSupport_win.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xBitBtn.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;
using plat::test::ClientPixel;
using plat::test::PostMouse;
using plat::test::PumpPending;
using plat::test::PumpUntil;

// A 16 x 16 glyph of one cell: green with a magenta (transparent) corner.
void DrawGreenGlyph(TBitmap& glyph) {
  // The glyph is 24-bit so the fuchsia corner can act as its transparent colour. The tests sample
  // only the middle of the glyph, where it is lime.
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clLime);
  glyph.Canvas().FillRect(Rect(0, 0, 16, 16));
  // (0, 15) is the bottom-left pixel of the 16 x 16 cell.
  glyph.Canvas().SetPixels(0, 15, clFuchsia);
}

// Builds a list holding one 16 x 16 image of a single colour. The owner holds the returned list,
// so the tests never delete it themselves. The fill contains no fuchsia, so the mask leaves every
// pixel of the image visible.
TImageList* MakeImages(TComponent* owner, TColor color) {
  auto* images = new TImageList(owner, 16, 16);
  TBitmap image;
  image.SetPixelFormat(pf24bit);
  image.SetSize(16, 16);
  image.Canvas().Brush().SetColor(color);
  image.Canvas().FillRect(Rect(0, 0, 16, 16));
  images->AddMasked(image, clFuchsia);
  return images;
}

class TxBitBtnTest : public test::OwnSkinTest {
 protected:
  // Each button is both owned and parented by the form, so it is freed with the form and shows
  // inside it.
  TxBitBtn* Add(int left, int top, int width, int height, const std::u16string& caption = {}) {
    auto* button = new TxBitBtn(form.get());
    button->SetParent(form.get());
    button->SetBounds(left, top, width, height);
    button->SetCaption(caption);
    return button;
  }
  // The point is in the button's own client coordinates. Pumping right after posting makes the
  // button handle the message before the test reads its state.
  void Mouse(TxBitBtn& button, UINT msg, int x = 10, int y = 10, WPARAM keys = 0) {
    PostMouse(button, msg, x, y, keys);
    PumpPending();
  }
  // The point (460, 330) lies beyond every button these tests add: the farthest right edge is 116
  // and the lowest bottom edge is 110. Moving there makes the last hovered button see the mouse
  // leave.
  void MoveAway() {
    PostMouse(*form, WM_MOUSEMOVE, 460, 330);
    PumpPending();
  }
  // Draws the expected face of a state straight from the skin section, into a fresh bitmap with
  // the form's colour behind it. This gives a reference that does not depend on the button's own
  // cache. The button's Left and Top are passed so that a background depending on position lines
  // up.
  std::unique_ptr<TBitmap> Reference(TxBitBtn& button, int state) {
    auto bmp = NewBitmap24(button.Width(), button.Height());
    TSkinCacheInfo behind;
    behind.FillColor = ColorToRGB(form->Color());
    DrawControlItem(button.SkinData(), behind, false, state, Rect(0, 0, button.Width(), button.Height()),
                    {button.Left(), button.Top()}, bmp.get(), false);
    return bmp;
  }
  TColor FormColor() const { return ColorToRGB(form->Color()); }
};

TEST_F(TxBitBtnTest, PaintsItsSectionFromTheCache) {
  TxBitBtn* button = Add(20, 20, 80, 30);
  ExpectEveryControlPainted();
  TxCommonData& data = *button->SkinData();
  EXPECT_EQ(data.SkinSection(), "BUTTON");
  ASSERT_TRUE(data.IsSkinned());
  const auto normal = Reference(*button, 0);
  // Three points spread over the face, left, middle and right, are checked both in the cache and
  // on the screen.
  for (TPoint p : {TPoint{8, 8}, TPoint{40, 15}, TPoint{70, 24}}) {
    EXPECT_EQ(CachePixel(data, p.X, p.Y), normal->Canvas().Pixels(p.X, p.Y)) << p.X << "," << p.Y;
    EXPECT_EQ(ScreenPixel(*button, p.X, p.Y), normal->Canvas().Pixels(p.X, p.Y)) << p.X << "," << p.Y;
  }
}

TEST_F(TxBitBtnTest, StateTableByRealMessages) {
  TxBitBtn* button = Add(20, 20, 80, 30);
  auto* other = Add(20, 80, 80, 30);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  // Focus moves to the second button first, because a focused button computes as hot (1) and the
  // table must start from normal (0).
  other->SetFocus();
  ExpectEveryControlPainted();
  TxCommonData& data = *button->SkinData();
  const TColor normal = Reference(*button, 0)->Canvas().Pixels(40, 8);
  const TColor hot = Reference(*button, 1)->Canvas().Pixels(40, 8);
  const TColor pressed = Reference(*button, 2)->Canvas().Pixels(40, 8);
  // Without a visible difference between normal and hot, the hover and leave steps could not be
  // told apart.
  ASSERT_NE(normal, hot);

  struct Step {
    const char* what;
    std::function<void()> act;
    int state;
    TColor face;
  };
  // "leave, focused" stays hot because the click gave the button focus. Only moving the focus away
  // brings it back to 0. SetDown forces the pressed state without any mouse message.
  const Step steps[] = {
      {"hover", [&] { Mouse(*button, WM_MOUSEMOVE); }, 1, hot},
      {"press", [&] { Mouse(*button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON); }, 2, pressed},
      {"release", [&] { Mouse(*button, WM_LBUTTONUP); }, 1, hot},
      {"leave, focused", [&] { MoveAway(); }, 1, hot},
      {"focus elsewhere", [&] { other->SetFocus(); PumpPending(); }, 0, normal},
      {"down", [&] { button->SetDown(true); PumpPending(); }, 2, pressed},
      {"up", [&] { button->SetDown(false); PumpPending(); }, 0, normal},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(button->CurrentState(), step.state);
    EXPECT_EQ(CachePixel(data, 40, 8), step.face);
    // The skin fades buttons: the fade's last frame is the new face mixed
    // 255/256 with the old one, a step or two short in each channel.
    const auto nearFace = [&] {
      const TColor shown = ScreenPixel(*button, 40, 8);
      for (int shift : {0, 8, 16})
        if (std::abs(int((shown >> shift) & 0xFF) - int((step.face >> shift) & 0xFF)) > 2) return false;
      return true;
    };
    // Polls while the fade runs, and fails only if the screen has not settled near the expected
    // face within the limit.
    EXPECT_TRUE(plat::pump::PumpUntil(nearFace, 3000)) << std::hex << ScreenPixel(*button, 40, 8) << " for " << step.face;
  }
  // Only the press/release pair makes a click. SetDown changes the look but raises no OnClick.
  EXPECT_EQ(clicks, 1);
  ExpectEveryControlPainted();
}

TEST_F(TxBitBtnTest, ADisabledButtonIsBlendedAndNeverHot) {
  TxBitBtn* button = Add(20, 20, 80, 30);
  ExpectEveryControlPainted();
  const TColor face = CachePixel(*button->SkinData(), 40, 8);
  button->SetEnabled(false);
  ExpectEveryControlPainted();
  // A blended disabled face is expected halfway between the enabled face and the form colour. Each
  // channel is allowed 2 steps for rounding.
  const TColor halfway = MixColors(face, FormColor(), 0.5);
  const TColor disabled = CachePixel(*button->SkinData(), 40, 8);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(static_cast<int>((disabled >> shift) & 0xFF), static_cast<int>((halfway >> shift) & 0xFF), 2);
  // A disabled button ignores hover, so its state stays 0.
  Mouse(*button, WM_MOUSEMOVE);
  EXPECT_EQ(button->CurrentState(), 0);
}

TEST_F(TxBitBtnTest, TheGlyphSitsWhereTheLayoutPutsIt) {
  TxBitBtn* button = Add(20, 20, 96, 30, u"СТАРТ");
  DrawGreenGlyph(button->Glyph());
  ExpectEveryControlPainted();
  const TPoint text = button->TextSize();
  ASSERT_GT(text.X, 0);
  // Centred block: m + dx with m = 0 (automatic margin).
  const int dx = (96 - 16 - 4 - text.X) / 2;
  EXPECT_EQ(button->GlyphRect(), Rect(dx, 7, dx + 16, 23));
  EXPECT_EQ(CachePixel(*button->SkinData(), dx + 8, 15), clLime);
  EXPECT_EQ(ScreenPixel(*button, dx + 8, 15), clLime);
  // The caption lies right of the glyph.
  EXPECT_GE(button->CaptionRect().Left, dx + 16);

  // Without the caption shown, no spacing but the measured width still counts.
  button->SetShowCaption(false);
  // With text.X = 40 this gives (96 - 16 - 40) / 2 = 20. The gap is gone, but the caption width
  // still shifts the glyph.
  EXPECT_EQ(button->GlyphRect().Left, (96 - 16 - button->TextSize().X) / 2);
  button->SetLayout(blGlyphTop);
  // With the glyph on top, only the glyph width counts horizontally: (96 - 16) / 2 + 1 = 41.
  EXPECT_EQ(button->GlyphRect().Left, (96 - 16) / 2 + 1);
  ExpectEveryControlPainted();
}

TEST_F(TxBitBtnTest, AnImageListPictureReplacesTheGlyph) {
  TxBitBtn* button = Add(20, 20, 40, 40);
  TImageList* images = MakeImages(form.get(), clBlue);
  button->SetImages(images);
  button->SetImageIndex(0);
  ExpectEveryControlPainted();
  // The 16 px image is centred in the 40 px button: (40 - 16) / 2 = 12 on each axis.
  EXPECT_EQ(button->GlyphRect(), Rect(12, 12, 28, 28));
  EXPECT_EQ(CachePixel(*button->SkinData(), 20, 20), clBlue);
  // Freeing the list must clear the button's reference to it, and the next paint must no longer
  // show the image.
  FreeComponent(images);
  EXPECT_EQ(button->Images(), nullptr);
  ExpectEveryControlPainted();
  EXPECT_NE(CachePixel(*button->SkinData(), 20, 20), clBlue);
}

TEST_F(TxBitBtnTest, TheWindowRegionLeavesOutTheMasksCorners) {
  TxBitBtn* button = Add(20, 20, 80, 30);
  ExpectEveryControlPainted();
  // GetWindowRgn copies into an existing region, so an empty one is created first. It returns
  // ERROR when the window has no region.
  UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(button->Handle(), region.get()), ERROR) << "the button has a region";
  EXPECT_TRUE(PtInRegion(region.get(), 40, 15));
  // Both opposite corners are checked, top-left and bottom-right, and the centre must stay inside.
  EXPECT_FALSE(PtInRegion(region.get(), 0, 0)) << "the rounded corner is cut away";
  EXPECT_FALSE(PtInRegion(region.get(), 79, 29));
}

TEST_F(TxBitBtnTest, WritersClampStoreAndRepaint) {
  TxBitBtn* button = Add(20, 20, 80, 30, u"OK");
  ExpectEveryControlPainted();
  // Blend is clamped to 0..100 on both ends.
  button->SetBlend(150);
  EXPECT_EQ(button->Blend(), 100);
  button->SetBlend(-5);
  EXPECT_EQ(button->Blend(), 0);
  const TRect caption = button->CaptionRect();
  button->SetTextOffset(5);
  EXPECT_EQ(button->TextOffset(), 5);
  // The text offset is stored and invalidates the cache, yet it does not change the caption
  // rectangle computed by CaptionRect.
  EXPECT_TRUE(button->SkinData()->CacheInvalid) << "a repaint is asked for";
  EXPECT_EQ(button->CaptionRect(), caption) << "but nothing moves";
  ExpectEveryControlPainted();
  // The pressed state shifts the caption rectangle by one pixel right and down.
  button->SetDown(true);
  TRect moved = caption;
  moved.Offset(1, 1);
  EXPECT_EQ(button->CaptionRect(), moved);
  ExpectEveryControlPainted();
}

TEST_F(TxBitBtnTest, RemovingTheSkinGivesThePlainButtonBack) {
  TxBitBtn* button = Add(20, 20, 40, 40);
  button->SetImages(MakeImages(form.get(), clBlue));
  button->SetImageIndex(0);
  ExpectEveryControlPainted();
  // Switching the manager off sends the skin-removed path to the button.
  manager->SetActive(false);
  PumpPending();
  UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(button->Handle(), region.get()), ERROR) << "a rectangular window again";
  // The image, drawn by the button itself, on the platform's face.
  EXPECT_EQ(ClientPixel(*button, 20, 20), clBlue);
  // (6, 20) lies left of the image, which spans 12..28, so the platform's button face shows there.
  EXPECT_EQ(ClientPixel(*button, 6, 20), ColorToRGB(clBtnFace));
}

class TxBitBtnPlainTest : public plat::test::WinTest {};

// No skin is active here, so the skin data reports unskinned and the platform paints the button.
TEST_F(TxBitBtnPlainTest, AGlyphIsDrawnByThePlatformAndAnImageByTheButton) {
  TForm* form = MakeForm();
  auto* glyphed = new TxBitBtn(form);
  glyphed->SetParent(form);
  glyphed->SetBounds(10, 10, 40, 40);
  DrawGreenGlyph(glyphed->Glyph());
  auto* imaged = new TxBitBtn(form);
  imaged->SetParent(form);
  imaged->SetBounds(60, 10, 40, 40);
  imaged->SetImages(MakeImages(form, clBlue));
  imaged->SetImageIndex(0);
  form->Show();
  PumpPending();
  EXPECT_FALSE(glyphed->SkinData()->IsSkinned());
  EXPECT_EQ(ClientPixel(*glyphed, 20, 20), clLime);
  EXPECT_EQ(ClientPixel(*imaged, 20, 20), clBlue);
  EXPECT_EQ(ClientPixel(*imaged, 6, 20), ColorToRGB(clBtnFace));
}

}  // namespace
}  // namespace skin
