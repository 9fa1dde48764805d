// Speed buttons under Wine, driven by mouse messages on their parent: groups
// whose buttons release each other, AllowAllUp shared by the group, plain
// buttons that never stay down, presses abandoned outside, and the latched
// look.
#include <gtest/gtest.h>

#include "platform/controls/Panel.h"
#include "platform/controls/SpeedButton.h"
#include "platform/gdi/Color.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using SpeedButtonTest = WinTest;

TSpeedButton* MakeButton(TForm* form, TWinControl* parent, int left, int group) {
  auto* button = new TSpeedButton(form);
  button->SetParent(parent);
  button->SetBounds(left, 10, 40, 40);
  button->SetGroupIndex(group);
  return button;
}

// A press and release at a client point of the button's parent window.
void ClickAt(TSpeedButton* button, int dx = 20, int dy = 20) {
  TWinControl& parent = *button->Parent();
  const int x = button->Left() + dx, y = button->Top() + dy;
  PostMouse(parent, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  PostMouse(parent, WM_LBUTTONUP, x, y);
  PumpPending();
}

std::vector<bool> DownStates(std::initializer_list<TSpeedButton*> buttons) {
  std::vector<bool> out;
  for (TSpeedButton* b : buttons) out.push_back(b->Down());
  return out;
}

// otherGroup shares the parent but not the index, and otherParent shares the index but not the
// parent. Releases are broadcast only among the sender's parent's children, so neither of them is
// released.
TEST_F(SpeedButtonTest, ButtonsOfOneGroupOnOneParentReleaseEachOther) {
  TForm* form = MakeForm();
  form->SetBounds(100, 100, 400, 200);
  TSpeedButton* a = MakeButton(form, form, 10, 1);
  TSpeedButton* b = MakeButton(form, form, 60, 1);
  TSpeedButton* otherGroup = MakeButton(form, form, 110, 2);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(200, 0, 150, 100);
  TSpeedButton* otherParent = MakeButton(form, panel, 10, 1);
  otherGroup->SetDown(true);
  otherParent->SetDown(true);
  int clicks = 0;
  b->OnClick = [&](TPersistent*) { ++clicks; };
  form->Show();

  ClickAt(a);
  EXPECT_EQ(DownStates({a, b, otherGroup, otherParent}), (std::vector<bool>{true, false, true, true}));
  ClickAt(b);
  EXPECT_EQ(DownStates({a, b, otherGroup, otherParent}), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(b->State(), bsExclusive);
  // Clicking the down button asks it to go up. SetDown refuses because AllowAllUp is false, but
  // MouseUp still clicks because the release was inside.
  ClickAt(b);
  EXPECT_TRUE(b->Down()) << "without AllowAllUp the last button down stays down";
  EXPECT_EQ(clicks, 2) << "it is clicked all the same";

  // Setting AllowAllUp on `a` broadcasts to its group, and `b` copies the value. The button on the
  // panel, outside that broadcast, keeps false.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp()) << "the group shares AllowAllUp";
  EXPECT_FALSE(otherParent->AllowAllUp());
  ClickAt(b);
  EXPECT_EQ(DownStates({a, b}), (std::vector<bool>{false, false}));

  // The second SetDown broadcasts from `b`, which releases `a`, just as a mouse click would.
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_EQ(DownStates({a, b}), (std::vector<bool>{false, true})) << "from code as from the mouse";
}

// Group index 0: SetDown forces false, and a click springs back to bsUp yet still counts.
TEST_F(SpeedButtonTest, AButtonWithoutAGroupNeverStaysDown) {
  TForm* form = MakeForm();
  TSpeedButton* button = MakeButton(form, form, 10, 0);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  form->Show();
  button->SetDown(true);
  EXPECT_FALSE(button->Down());
  ClickAt(button);
  EXPECT_FALSE(button->Down());
  EXPECT_EQ(button->State(), bsUp);
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtonTest, APressLeftOutsideTheButtonIsNoClick) {
  TForm* form = MakeForm();
  form->SetBounds(100, 100, 300, 200);
  TSpeedButton* button = MakeButton(form, form, 10, 1);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  form->Show();
  // Form point (30, 30) falls inside the button at (10, 10) to (50, 50), so it shows pressed.
  // Moving to x 150 leaves it, and the look reverts.
  PostMouse(*form, WM_LBUTTONDOWN, 30, 30, MK_LBUTTON);
  ASSERT_TRUE(PumpUntil([&] { return button->State() == bsDown; }));
  PostMouse(*form, WM_MOUSEMOVE, 150, 30, MK_LBUTTON);
  ASSERT_TRUE(PumpUntil([&] { return button->State() == bsUp; }));
  // A release outside the button is neither a click nor a latch.
  PostMouse(*form, WM_LBUTTONUP, 150, 30);
  PumpPending();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->Down());
}

TEST_F(SpeedButtonTest, ALatchedButtonHasACheckeredFace) {
  TForm* form = MakeForm();
  TSpeedButton* up = MakeButton(form, form, 10, 1);
  // It is put in group 2 because a button with group 0 cannot latch. Being in a different group
  // from `up`, it leaves `up` alone.
  TSpeedButton* latched = MakeButton(form, form, 60, 2);
  latched->SetDown(true);
  form->Show();
  const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight);
  auto facePixels = [&](TSpeedButton* b) {
    // Two horizontally adjacent pixels differ under a checkered pattern but match on a plain face.
    return std::vector<TColor>{ClientPixel(*form, b->Left() + 10, b->Top() + 10),
                               ClientPixel(*form, b->Left() + 11, b->Top() + 10)};
  };
  EXPECT_EQ(facePixels(up), (std::vector<TColor>{face, face}));
  const std::vector<TColor> checkered = facePixels(latched);
  EXPECT_NE(checkered[0], checkered[1]);
  for (TColor c : checkered) EXPECT_TRUE(c == face || c == light);
}

// A descendant that holds the look itself and reads the hover flag.
class HoldingButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  using TSpeedButton::MouseInControl;
  using TSpeedButton::SetState;
};

TEST_F(SpeedButtonTest, ADescendantSetsTheLookAndReadsTheHoverFlag) {
  TForm* form = MakeForm();
  auto* button = new HoldingButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 40, 40);
  form->Show();
  PumpPending();
  // SetState changes only the look; the latch, Down, stays false.
  button->SetState(bsDown);
  EXPECT_EQ(button->State(), bsDown);
  EXPECT_FALSE(button->Down()) << "the look is not the latch";
  button->SetState(bsUp);
  EXPECT_EQ(button->State(), bsUp);

  EXPECT_FALSE(button->MouseInControl());
  // Dispatch updates the hover flag only when LParam is 0, so these bare notices must arrive with
  // LParam 0.
  button->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(button->MouseInControl());
  button->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(button->MouseInControl());
}

}  // namespace
}  // namespace plat::test
