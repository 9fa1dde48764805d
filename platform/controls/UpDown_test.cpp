// TCustomUpDown with real windows under Wine: the range and position handed
// to the system control, and the buttons' presses moving the position and
// telling OnClick which way.
#include "platform/controls/UpDown.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

class UpDownTest : public WinTest {
 protected:
  TCustomUpDown* MakeUpDown(TUDOrientation orientation) {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 200, 120);
    auto* upDown = new TCustomUpDown(form_);
    upDown->SetOrientation(orientation);
    upDown->SetParent(form_);
    upDown->SetBounds(10, 10, 40, 20);
    // With Min left at 0, the range becomes 0 to 3.
    upDown->SetMax(3);
    upDown->OnClick = [this](TPersistent*, TUDBtnType button) { clicks_.push_back(button); };
    form_->Show();
    PumpPending();
    return upDown;
  }

  // Posts a press and a release at (x, y), waits up to 1500 for OnClick to add a click, then
  // drains whatever is still pending.
  void Press(TCustomUpDown& upDown, int x, int y) {
    const size_t before = clicks_.size();
    PostMouse(upDown, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    PostMouse(upDown, WM_LBUTTONUP, x, y);
    PumpUntil([&] { return clicks_.size() > before; }, 1500);
    PumpPending();
  }

  TForm* form_ = nullptr;
  std::vector<TUDBtnType> clicks_;
};

TEST_F(UpDownTest, TheSystemControlHoldsTheRangeAndThePosition) {
  TCustomUpDown* upDown = MakeUpDown(udHorizontal);
  EXPECT_TRUE(GetWindowLongW(upDown->Handle(), GWL_STYLE) & UDS_HORZ);
  EXPECT_FALSE(upDown->ControlStyle() & csDoubleClicks);
  int low = -1, high = -1;
  SendMessageW(upDown->Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 3);
  // 9 is past Max 3, so the position clamps to 3.
  upDown->SetPosition(9);
  EXPECT_EQ(upDown->Position(), 3);
  // Lowering Max to 2 pulls the position down to 2 with it.
  upDown->SetMax(2);
  EXPECT_EQ(upDown->Position(), 2);
  // The recreated window gets its position back from position_.
  upDown->SetOrientation(udVertical);
  EXPECT_FALSE(GetWindowLongW(upDown->Handle(), GWL_STYLE) & UDS_HORZ);
  EXPECT_EQ(upDown->Position(), 2);
}

TEST_F(UpDownTest, ThePressedButtonMovesThePositionAndSaysWhichWay) {
  TCustomUpDown* upDown = MakeUpDown(udHorizontal);
  // The control is 40 wide, so x 30 lies in the right half and x 8 in the left half.
  Press(*upDown, 30, 10);  // right half: towards Max
  Press(*upDown, 30, 10);
  // Two steps of 1 from 0.
  EXPECT_EQ(upDown->Position(), 2);
  Press(*upDown, 8, 10);  // left half: towards Min
  EXPECT_EQ(upDown->Position(), 1);
  EXPECT_EQ(clicks_, (std::vector<TUDBtnType>{btNext, btNext, btPrev}));
}

}  // namespace
}  // namespace plat::test
