// TToolBar with real windows under Wine: buttons reach the system bar with
// their states and the button object as data, and the system's custom-draw
// notice raises the bar's two drawing events, whose answers it obeys.
#include "platform/controls/ToolBar.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

class ToolBarTest : public WinTest {
 protected:
  // Four buttons, one for each system style the first test checks. Captions are turned on so the
  // three named buttons get strings.
  TToolBar* MakeBar() {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 400, 200);
    auto* bar = new TToolBar(form_);
    bar->SetParent(form_);
    bar->SetShowCaptions(true);
    bar->AddButton(tbsButton, u"Open", -1);
    bar->AddButton(tbsSeparator, u"", -1);
    bar->AddButton(tbsCheck, u"Bold", -1);
    bar->AddButton(tbsDropDown, u"More", -1);
    form_->Show();
    return bar;
  }
  // Reads the system's copy of a button; a failed read leaves it all zero.
  static TBBUTTON SystemButton(TToolBar* bar, int index) {
    TBBUTTON b{};
    SendMessageW(bar->Handle(), TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    return b;
  }
  TForm* form_ = nullptr;
};

TEST_F(ToolBarTest, ButtonsReachTheSystemBarWithTheirStatesAndPlaces) {
  TToolBar* bar = MakeBar();
  ASSERT_EQ(SendMessageW(bar->Handle(), TB_BUTTONCOUNT, 0, 0), 4);
  struct Row {
    int index;
    BYTE style;
  };
  // BTNS_BUTTON is zero, so the plain button passes only when none of the three masked bits is
  // set.
  const Row rows[] = {{0, BTNS_BUTTON}, {1, BTNS_SEP}, {2, BTNS_CHECK}, {3, BTNS_DROPDOWN}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const TBBUTTON b = SystemButton(bar, row.index);
    EXPECT_EQ(b.fsStyle & (BTNS_SEP | BTNS_CHECK | BTNS_DROPDOWN), row.style);
    // dwData must hold the button object itself, since that is the link CustomDraw relies on.
    EXPECT_EQ(reinterpret_cast<TToolButton*>(b.dwData), bar->Buttons(row.index));
    EXPECT_EQ(bar->Buttons(row.index)->Index(), row.index);
    RECT r{};
    SendMessageW(bar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(row.index), reinterpret_cast<LPARAM>(&r));
    TToolButton* button = bar->Buttons(row.index);
    // Each place read through the button must equal TB_GETITEMRECT for the same index.
    EXPECT_EQ(TRect(button->Left(), button->Top(), button->Left() + button->Width(), button->Top() + button->Height()),
              TRect(r.left, r.top, r.right, r.bottom));
  }
  bar->Buttons(0)->SetEnabled(false);
  // Disabling clears TBSTATE_ENABLED in the window at once.
  EXPECT_EQ(SystemButton(bar, 0).fsState & TBSTATE_ENABLED, 0);
  bar->Buttons(2)->SetDown(true);
  EXPECT_NE(SystemButton(bar, 2).fsState & TBSTATE_CHECKED, 0) << "a check button is down when checked";
  // A drop-down button that is down shows as pressed, not checked.
  bar->Buttons(3)->SetDown(true);
  EXPECT_NE(SystemButton(bar, 3).fsState & TBSTATE_PRESSED, 0);
  bar->Buttons(3)->SetMarked(true);
  EXPECT_NE(SystemButton(bar, 3).fsState & TBSTATE_MARKED, 0);
  // There are only four buttons, so index 4 gives nullptr.
  EXPECT_EQ(bar->Buttons(4), nullptr);
}

TEST_F(ToolBarTest, CustomDrawRaisesTheBarAndButtonEvents) {
  TToolBar* bar = MakeBar();
  // Disabled before the repaint so that its draw notice carries CDIS_DISABLED.
  bar->Buttons(0)->SetEnabled(false);
  int barCalls = 0;
  std::vector<TToolButton*> drawn;
  std::vector<TCustomDrawState> states;
  bool canvasHadDc = true;
  bar->OnAdvancedCustomDraw = [&](TToolBar* sender, const TRect& r, TCustomDrawStage stage, bool& defaultDraw) {
    EXPECT_EQ(sender, bar);
    EXPECT_EQ(stage, cdPrePaint);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_TRUE(defaultDraw) << "the bar goes on to its buttons unless told otherwise";
    // Once any call finds no DC, &= keeps the flag false.
    canvasHadDc &= sender->Canvas().HandleAllocated();
    ++barCalls;
  };
  bar->OnAdvancedCustomDrawButton = [&](TToolBar*, TToolButton* button, TCustomDrawState state,
                                        TCustomDrawStage stage, TTBCustomDrawFlags& flags, bool& defaultDraw) {
    EXPECT_EQ(stage, cdPrePaint);
    EXPECT_EQ(flags, 0);
    drawn.push_back(button);
    states.push_back(state);
    // Tells the system to skip drawing every button after the event.
    defaultDraw = false;
  };
  // RDW_UPDATENOW paints before returning, so both events have run by the time of the checks
  // below.
  RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_GT(barCalls, 0);
  EXPECT_TRUE(canvasHadDc) << "the canvas draws on the notice's DC";
  ASSERT_FALSE(drawn.empty());
  bool sawDisabledOpen = false;
  for (size_t i = 0; i < drawn.size(); ++i) {
    ASSERT_NE(drawn[i], nullptr);
    // The last notice for button 0 decides; it must carry cdsDisabled.
    if (drawn[i] == bar->Buttons(0)) sawDisabledOpen = (states[i] & cdsDisabled) != 0;
  }
  EXPECT_TRUE(sawDisabledOpen) << "the disabled button comes with cdsDisabled";
  EXPECT_FALSE(bar->Canvas().HandleAllocated()) << "the DC is handed back";
}

}  // namespace
}  // namespace plat::test
