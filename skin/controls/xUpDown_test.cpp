// The skinned up-down under Wine with the program's own skin: the buttons'
// hot and pressed states driven by real messages, the disabled look of a
// button at its limit, the fallback of an unknown ButtonSkin, the system's
// painting when the skin lacks a scroll-button section, and the tint of a
// disabled up-down over a parent that answers no picture.
#include "skin/controls/xUpDown.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/Color.h"
#include "platform/win/Messages.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;

// Each test adds up-downs to the fixture's form, which is painted with the program's own skin.
class TxUpDownTest : public test::OwnSkinTest {
 protected:
  // Horizontal up-downs are 40×18 and vertical ones 18×40, at (20, 20) with Max 4; Pump lets the
  // handle come up and the first paint happen before the test reads anything.
  TxUpDown* AddUpDown(TUDOrientation orientation, int position) {
    auto* upDown = new TxUpDown(form.get());
    upDown->SetOrientation(orientation);
    upDown->SetParent(form.get());
    if (orientation == udHorizontal) upDown->SetBounds(20, 20, 40, 18);
    else upDown->SetBounds(20, 20, 18, 40);
    upDown->SetMax(4);
    upDown->SetPosition(position);
    Pump();
    return upDown;
  }

  // Both buttons' pictures as PaintButton makes them.
  struct Pictures {
    std::unique_ptr<TBitmap> first, second;
  };
  // Mirrors PaintButtons: both bitmaps start at the first half's size, and PaintButton resizes the
  // second one itself.
  static Pictures Paint(TxUpDown& upDown) {
    const bool vertical = upDown.Orientation() == udVertical;
    Pictures pictures{NewBitmap24(upDown.FirstHalf().Width(), upDown.FirstHalf().Height()), nullptr};
    upDown.PaintButton(*pictures.first, vertical ? TxUpDown::Part::Top : TxUpDown::Part::Left);
    pictures.second = NewBitmap24(pictures.first->Width(), pictures.first->Height());
    upDown.PaintButton(*pictures.second, vertical ? TxUpDown::Part::Bottom : TxUpDown::Part::Right);
    return pictures;
  }

  // Compares only the overlap of the two bitmaps, so a difference in size alone counts for
  // nothing.
  static int DifferingPixels(TBitmap& a, TBitmap& b) {
    int differ = 0;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
      for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
        differ += a.Canvas().Pixels(x, y) != b.Canvas().Pixels(x, y);
    return differ;
  }

  // WM_NCHITTEST carries screen coordinates, so the client point is converted before sending; the
  // control converts it back for TrackHit.
  static void HitTest(TxUpDown& upDown, int x, int y) {
    const TPoint at = upDown.ClientToScreen(TPoint{x, y});
    SendMessageW(upDown.Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.X, at.Y));
  }
};

TEST_F(TxUpDownTest, ButtonStatesFollowTheMouse) {
  struct Step {
    const char* what;
    UINT msg;
    int x;
    uint8_t state;
  };
  // Horizontal, 40 wide: the first (left) button is x < 20.
  const Step steps[] = {
      {"over the left button", WM_NCHITTEST, 5, TxUpDown::bsFirstHot},
      {"over the right button", WM_NCHITTEST, 30, TxUpDown::bsSecondHot},
      {"pressed", WM_LBUTTONDOWN, 30, TxUpDown::bsSecondPressed},
      {"no hot change while held", WM_NCHITTEST, 5, TxUpDown::bsSecondPressed},
      {"released", WM_LBUTTONUP, 30, TxUpDown::bsSecondHot},
      {"over the left button again", WM_NCHITTEST, 5, TxUpDown::bsFirstHot},
      {"pressed left", WM_LBUTTONDOWN, 5, TxUpDown::bsFirstPressed},
      {"released left", WM_LBUTTONUP, 5, TxUpDown::bsFirstHot},
      {"mouse gone", CM_MOUSELEAVE, 0, TxUpDown::bsNone},
  };
  // Position 2 lies between the limits, so ShowInaccessibility blocks neither button.
  TxUpDown* upDown = AddUpDown(udHorizontal, 2);
  for (const Step& step : steps) {
    if (step.msg == WM_NCHITTEST) {
      // y 9 is the middle row of the 18-high control.
      HitTest(*upDown, step.x, 9);
    } else if (step.msg == CM_MOUSELEAVE) {
      TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
      upDown->Perform(leave);
    } else {
      // The down message carries MK_LBUTTON like a real press, and the up message carries no
      // buttons.
      SendMessageW(upDown->Handle(), step.msg, step.msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(step.x, 9));
    }
    EXPECT_EQ(upDown->ButtonState(), step.state) << step.what;
  }
  ExpectEveryControlPainted();
}

TEST_F(TxUpDownTest, AButtonAtItsLimitIsDisabledAndNeverHot) {
  // Vertical at Max: the top button; horizontal at Min: the left one.
  for (const auto& [orientation, position] : {std::pair{udVertical, 4}, std::pair{udHorizontal, 0}}) {
    // The test treats position 0 as the Min of a fresh up-down. Starting at 2 gives the free
    // pictures; moving to the limit afterwards must change only the first button's picture.
    TxUpDown* upDown = AddUpDown(orientation, 2);
    const Pictures free = Paint(*upDown);
    upDown->SetPosition(position);
    const Pictures limited = Paint(*upDown);
    EXPECT_GT(DifferingPixels(*free.first, *limited.first), 0) << "first button drawn disabled";
    EXPECT_EQ(DifferingPixels(*free.second, *limited.second), 0) << "second button unchanged";

    // Three pixels inside the first half, which is (3, 3) for both orientations.
    const TPoint inFirst{upDown->FirstHalf().Left + 3, upDown->FirstHalf().Top + 3};
    HitTest(*upDown, inFirst.X, inFirst.Y);
    // At its limit the first button does not turn hot, so the press finds no hot button and the
    // state stays none.
    EXPECT_EQ(upDown->ButtonState(), TxUpDown::bsNone);
    SendMessageW(upDown->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inFirst.X, inFirst.Y));
    EXPECT_EQ(upDown->ButtonState(), TxUpDown::bsNone);
    // The release clears the held flag, so the next hit test is free to change the state.
    SendMessageW(upDown->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(inFirst.X, inFirst.Y));
    // Without the flag the same button turns hot.
    upDown->SetPosition(position);
    upDown->SetShowInaccessibility(false);
    HitTest(*upDown, inFirst.X, inFirst.Y);
    EXPECT_EQ(upDown->ButtonState(), TxUpDown::bsFirstHot);
    // Each pass makes its own up-down and deletes it, so the horizontal pass does not see the
    // vertical one.
    delete upDown;
  }
}

TEST_F(TxUpDownTest, AnUnknownButtonSkinFallsBackToTheScrollButtons) {
  TxUpDown* upDown = AddUpDown(udHorizontal, 2);
  // SectionIndexOf does not find an unknown name, so PaintButton keeps the scroll-button sections
  // and the pictures match pixel for pixel.
  const Pictures own = Paint(*upDown);
  upDown->SetButtonSkin("NO SUCH SECTION");
  const Pictures unknown = Paint(*upDown);
  EXPECT_EQ(DifferingPixels(*own.first, *unknown.first), 0);
  EXPECT_EQ(DifferingPixels(*own.second, *unknown.second), 0);
  // The program's skin has a BUTTON section, and using it does change the picture.
  upDown->SetButtonSkin("BUTTON");
  const Pictures button = Paint(*upDown);
  EXPECT_GT(DifferingPixels(*own.first, *button.first), 0);
  // What is on the screen is the skin's picture.
  Pump();
  // Screen point (38, 16) lies in the right button, which starts at x 20, so it must match the
  // second picture's pixel (18, 16).
  EXPECT_EQ(ScreenPixel(*upDown, 1, 1), button.first->Canvas().Pixels(1, 1));
  EXPECT_EQ(ScreenPixel(*upDown, 38, 16), button.second->Canvas().Pixels(18, 16));
}

TEST_F(TxUpDownTest, ASkinWithoutTheOrientationsSectionsLeavesThePaintingToTheSystem) {
  TxUpDown* upDown = AddUpDown(udHorizontal, 2);
  EXPECT_TRUE(upDown->SkinPaints());
  // Setting the left section index to -1 takes away only a horizontal section; restoring it at the
  // end leaves the tables as they were.
  TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
  const int16_t left = fixed.ScrollBtnLeft;
  fixed.ScrollBtnLeft = -1;
  EXPECT_FALSE(upDown->SkinPaints());
  upDown->SetOrientation(udVertical);
  EXPECT_TRUE(upDown->SkinPaints()) << "the vertical sections are still there";
  fixed.ScrollBtnLeft = left;
}

TEST_F(TxUpDownTest, ADisabledUpDownOverAPlainParentIsTintedTowardItsColour) {
  TxUpDown* upDown = AddUpDown(udHorizontal, 2);
  // The plain form gives no picture, so PaintButton tints the buttons instead of using the
  // disabled look.
  const TSkinCacheInfo behind = ReadWindowParentBackground(upDown->Handle());
  ASSERT_FALSE(behind.Ready) << "the plain form answers with a colour";
  const Pictures enabled = Paint(*upDown);
  upDown->SetEnabled(false);
  const Pictures disabled = Paint(*upDown);
  // Pulls one 8-bit channel out of a colour; ColorToRGB turns the fill into plain RGB first.
  auto channel = [](TColor c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  const TColor fill = ColorToRGB(behind.FillColor);
  for (const auto& [was, now] : {std::pair{enabled.first.get(), disabled.first.get()},
                                 std::pair{enabled.second.get(), disabled.second.get()}}) {
    for (const TPoint p : {TPoint{2, 2}, TPoint{10, 9}, TPoint{17, 15}}) {
      const TColor before = was->Canvas().Pixels(p.X, p.Y), after = now->Canvas().Pixels(p.X, p.Y);
      for (const int shift : {0, 8, 16}) {
        // 60 % of the button, 40 % of the parent's colour.
        const int expected = (channel(before, shift) * 60 + channel(fill, shift) * 40) / 100;
        EXPECT_NEAR(channel(after, shift), expected, 3) << p.X << "," << p.Y << " shift " << shift;
      }
    }
  }
}

}  // namespace
}  // namespace skin
