// The skinned push button in the program's own skin: its state table driven
// by real messages (hover, press, space bar, focus, default, disabled, Down)
// with the cache probed where the skin's outline and face colours show, the
// window region cut from the border's rounded corners, a hover fade stepped
// frame by frame, and the plain button back when the skin goes.
#include "skin/controls/xButton.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/controls/Edit.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {
namespace {

using namespace plat;

// The outline of the skin's button in each state ($00BBGGRR): grey-blue,
// steel blue, dark steel blue.
constexpr TColor kOutline[] = {0xC0B1A3, 0x8C6D4A, 0x705536};
// The middle of the button's face gradient, normal and hot.
constexpr TColor kFaceMiddle[] = {0xF5F2EF, 0xF5EDE5};

// Compares two $00BBGGRR colours one channel at a time (shifts 0, 8 and 16), ignoring the top
// byte; one channel off by more than tolerance fails. Example: 0xC0B1A3 against 0xC0B1AA differs
// by 7 in the low byte, so a tolerance of 6 fails and 7 passes.
bool Near(TColor a, TColor b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

// Each test starts with the edit focused, the button unfocused at 75 by 25 with the caption OK,
// and the BUTTON section's fading off, so a state change shows its final look at once; the fade
// tests switch fading back on.
class TxButtonTest : public test::OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    edit = new TEdit(form.get());
    edit->SetBounds(20, 80, 120, 21);
    edit->SetParent(form.get());
    button = new TxButton(form.get());
    button->SetBounds(20, 20, 75, 25);
    button->SetCaption(u"OK");
    // Every test checks its clicks against this counter.
    button->OnClick = [this](TPersistent*) { ++clicks; };
    button->SetParent(form.get());
    SetFading(false);
    // With the focus on the edit the button starts in state 0; a focused button counts as state 1
    // in the steps below.
    edit->SetFocus();
    Pump();
    // Every test relies on a skinned button, so SetUp stops here if the skin did not take.
    ASSERT_TRUE(button->SkinData()->IsSkinned());
  }
  void TearDown() override {
    // Painting is checked before the base fixture tears the form down.
    ExpectEveryControlPainted();
    OwnSkinTest::TearDown();
  }
  void SetFading(bool enabled) {
    // The ASSERT rejects a negative index before it is used to index Sections.
    const int section = manager->SectionIndexOf("BUTTON");
    ASSERT_GE(section, 0);
    manager->Tables().Sections[section].FadingEnabled = enabled;
  }
  // SendMessageW runs the window procedure at once; the pump afterwards lets any paint the message
  // queued happen before pixels are probed.
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) {
    const LRESULT result = SendMessageW(button->Handle(), msg, w, l);
    Pump();
    return result;
  }
  // The middle of the top edge: the outline of the state drawn.
  TColor Outline() { return CachePixel(*button->SkinData(), button->Width() / 2, 0); }
  // Inside the border, beside the caption, half-way down.
  TColor Face() { return CachePixel(*button->SkinData(), 6, button->Height() / 2); }

  TEdit* edit = nullptr;
  TxButton* button = nullptr;
  int clicks = 0;
};

// The steps run in order, each starting from the look the one before left; state indexes kOutline
// and face indexes kFaceMiddle.
TEST_F(TxButtonTest, StatesFollowTheMessages) {
  const LPARAM inside = MAKELPARAM(10, 10);
  const struct {
    const char* what;
    std::function<void()> act;
    int state;
    int face;  // 0 normal, 1 hot, -1 not probed
  } steps[] = {
      {"at rest, another control focused", [] {}, 0, 0},
      {"hovered", [&] { button->Perform(CM_MOUSEENTER); Pump(); }, 1, 1},
      {"pressed with the mouse over it", [&] { Send(WM_LBUTTONDOWN, MK_LBUTTON, inside); }, 2, 1},
      {"released: hot again, clicked", [&] { Send(WM_LBUTTONUP, 0, inside); }, 1, 1},
      {"left", [&] { button->Perform(CM_MOUSELEAVE); Pump(); }, 1, 1},  // it took the focus when pressed
      {"focus elsewhere", [&] { edit->SetFocus(); Pump(); }, 0, 0},
      {"focused by the keyboard", [&] { button->SetFocus(); Pump(); }, 1, 1},
      {"space bar down", [&] { Send(WM_KEYDOWN, VK_SPACE, 0x00390001); }, 2, 1},
      {"space bar up", [&] { Send(WM_KEYUP, VK_SPACE, 0xC0390001); }, 1, 1},
      {"default while another control has the focus",
       [&] { button->SetDefault(true); edit->SetFocus(); Pump(); }, 1, 1},
      {"not default", [&] { button->SetDefault(false); Pump(); }, 0, 0},
      {"held down", [&] { button->SetDown(true); Pump(); }, 2, 1},
      {"let up", [&] { button->SetDown(false); Pump(); }, 0, 0},
  };
  // For each step: the state, the top-edge outline within 6 per channel, the face within 4 when
  // probed, a valid cache, and a screen pixel equal to the cache pixel.
  for (const auto& step : steps) {
    step.act();
    EXPECT_EQ(button->CurrentState(), step.state) << step.what;
    EXPECT_TRUE(Near(Outline(), kOutline[step.state], 6)) << step.what << ": outline " << std::hex << Outline();
    if (step.face >= 0) {
      EXPECT_TRUE(Near(Face(), kFaceMiddle[step.face], 4)) << step.what << ": face " << std::hex << Face();
    }
    EXPECT_FALSE(button->SkinData()->CacheInvalid) << step.what;
    // Exact equality: the window shows the cache copied unchanged.
    EXPECT_EQ(ScreenPixel(*button, button->Width() / 2, 0), Outline()) << step.what << ": the screen shows the cache";
  }
  // The clicks come from the mouse release step and the space bar up step.
  EXPECT_EQ(clicks, 2) << "one click by the mouse, one by the space bar";
}

// The press focuses the button, so once the mouse leaves it looks focused (state 1) while
// BM_GETSTATE still reports BST_PUSHED.
TEST_F(TxButtonTest, DraggingOffAHeldButtonLooksNormalWhileTheWindowIsStillPushed) {
  button->Perform(CM_MOUSEENTER);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ASSERT_EQ(button->CurrentState(), 2);
  button->Perform(CM_MOUSELEAVE);
  Pump();
  EXPECT_TRUE(SendMessageW(button->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(button->CurrentState(), 1) << "focused by the press, no longer pressed";
  // (200, 200) lies outside the 75 by 25 button, so this release must not click.
  Send(WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
  EXPECT_EQ(clicks, 0);
}

// Held down, the caption moves by (1, 1) and keeps its width.
TEST_F(TxButtonTest, TheCaptionMovesOnePixelWhenPressed) {
  const TRect up = button->CaptionRect();
  button->SetDown(true);
  const TRect down = button->CaptionRect();
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
  EXPECT_EQ(down.Width(), up.Width());
  // Centred: as much room on the left as on the right, give or take the
  // frame's pixel.
  EXPECT_NEAR(up.Left + 1, button->Width() - up.Right + 2, 1);
  // Down is cleared again so the button is up when TearDown runs.
  button->SetDown(false);
}

TEST_F(TxButtonTest, ADisabledButtonIsBlendedIntoItsParent) {
  const TColor enabledOutline = Outline();
  button->SetEnabled(false);
  Pump();
  EXPECT_EQ(button->CurrentState(), 0);
  EXPECT_NE(Outline(), enabledOutline);
  const TColor parent = ColorToRGB(form->Color());
  // The face keeps 40 % of itself over the form's plain colour.
  EXPECT_TRUE(Near(Outline(), MixColors(enabledOutline, parent, 0.4), 24)) << std::hex << Outline();
  // A disabled button stays in state 0 even on CM_MOUSEENTER.
  button->Perform(CM_MOUSEENTER);
  Pump();
  EXPECT_EQ(button->CurrentState(), 0) << "a disabled button does not hover";
}

TEST_F(TxButtonTest, TheWindowIsOwnerDrawnAndClippedToTheRoundedBorder) {
  EXPECT_EQ(GetWindowLongPtrW(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  // GetWindowRgn copies into an existing region, so an empty one is made first and deleted
  // afterwards.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(button->Handle(), region), ERROR);
  // The corners (0, 0) and (Width-1, Height-1) lie outside the region; the middle of the top edge
  // and the centre lie inside it.
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the key-coloured corner is cut";
  EXPECT_FALSE(PtInRegion(region, button->Width() - 1, button->Height() - 1));
  EXPECT_TRUE(PtInRegion(region, button->Width() / 2, 0));
  EXPECT_TRUE(PtInRegion(region, button->Width() / 2, button->Height() / 2));
  DeleteObject(region);

  // With the skin off the style is no longer owner-drawn and GetWindowRgn returns ERROR, meaning
  // the window has no region.
  manager->SetActive(false);
  Pump();
  EXPECT_FALSE(button->SkinData()->IsSkinned());
  EXPECT_NE(GetWindowLongPtrW(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "the plain button";
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(button->Handle(), none), ERROR) << "rectangular again";
  DeleteObject(none);
  button->Perform(CM_MOUSEENTER);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clicks, 1) << "the plain button still clicks";
}

// The hover starts a 5-step fade at 10 ms; raising the interval to 60000 means only the calls to
// Timer() below advance it.
TEST_F(TxButtonTest, AHoverFadesFromTheNormalToTheHotLookFrameByFrame) {
  SetFading(true);
  const TColor before = Outline();
  button->Perform(CM_MOUSEENTER);
  TxFadeTimer* timer = button->FadeTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->Enabled());
  ASSERT_EQ(timer->StepCount, 5);
  EXPECT_EQ(timer->Interval(), 10u);
  timer->SetInterval(60000);  // stepped by hand below, never by the clock
  // The cache already holds the hot look, so the frames blend the old outline into it.
  const TColor after = Outline();
  EXPECT_TRUE(Near(after, kOutline[1], 6)) << "the cache holds the hot look at once";
  const int x = button->Width() / 2;
  for (int k = 1; k <= 5; ++k) {
    ASSERT_NE(button->FadeTimer(), nullptr);
    button->FadeTimer()->Timer();
    Pump();  // a paint meanwhile must not overdraw the frame
    const int a = FadeAlpha(k, 5);
    TColor expected = 0;
    for (int shift : {0, 8, 16}) {
      // Each channel is (before*a + after*(255-a) + 127) >> 8. Example: if a were 128, with before
      // 0xA3 (163) and after 0x4A (74), (20864 + 9398 + 127) >> 8 = 118.
      const int mixed = ((((before >> shift) & 0xFF) * a) + (((after >> shift) & 0xFF) * (255 - a)) + 127) >> 8;
      expected |= static_cast<TColor>(mixed) << shift;
    }
    EXPECT_EQ(ScreenPixel(*button, x, 0), expected) << "frame " << k;
  }
  // A sixth Timer() call after the five frames ends the fade and clears FadeTimer(); a repaint
  // then shows the cache's hot outline exactly.
  ASSERT_NE(button->FadeTimer(), nullptr);
  button->FadeTimer()->Timer();
  EXPECT_EQ(button->FadeTimer(), nullptr) << "the fade is over";
  button->Repaint();
  Pump();
  EXPECT_EQ(ScreenPixel(*button, x, 0), after);
}

// After one hover frame a press starts a new fade of 2 steps, with the cache already holding the
// pressed look; the new timer needs its interval raised again.
TEST_F(TxButtonTest, APressInMidFadeIsShownAtOnce) {
  SetFading(true);
  button->Perform(CM_MOUSEENTER);
  ASSERT_NE(button->FadeTimer(), nullptr);
  button->FadeTimer()->SetInterval(60000);  // stepped by hand
  button->FadeTimer()->Timer();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  ASSERT_NE(button->FadeTimer(), nullptr) << "the press fades too";
  EXPECT_EQ(button->FadeTimer()->StepCount, 2) << "in half the steps";
  button->FadeTimer()->SetInterval(60000);
  EXPECT_TRUE(Near(Outline(), kOutline[2], 6));
  Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(clicks, 1);
  // At most 20 ticks, so a fade that never ends fails the test instead of hanging it.
  for (int tick = 0; tick < 20 && button->FadeTimer(); ++tick) button->FadeTimer()->Timer();
  EXPECT_EQ(button->FadeTimer(), nullptr);
  // Once the fade has run out, the focused and hovered button is hot.
  EXPECT_EQ(button->CurrentState(), 1);
}

TEST_F(TxButtonTest, ShrinkingKeepsTheRegionInStep) {
  // The button shrinks from 75 by 25 to 60 by 22.
  button->SetBounds(20, 20, 60, 22);
  Pump();
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(button->Handle(), region), ERROR);
  RECT box{};
  GetRgnBox(region, &box);
  // The region's bounding box must follow the new size.
  EXPECT_EQ(box.right, 60);
  EXPECT_EQ(box.bottom, 22);
  DeleteObject(region);
  // Form pixel (81, 21) lies just right of the new edge but was inside the old 75-wide button,
  // which reached x = 95.
  EXPECT_TRUE(Near(ScreenPixel(*form, 20 + 60 + 1, 20 + 1), ColorToRGB(form->Color()), 8))
      << "no stale corner of the wider button is left on the form";
}

}  // namespace
}  // namespace skin
