// TCoolBar with real windows under Wine: bands holding child controls, rows
// started by Break, the least height of a band, and controls that leave.
#include "platform/controls/CoolBar.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// Every test starts with a 500 by 300 form and one cool bar on it, with no bands yet.
class CoolBarTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    form_ = MakeForm();
    form_->SetBounds(40, 40, 500, 300);
    bar_ = new TCoolBar(form_);
    bar_->SetParent(form_);
  }

  // Each band gets a new 150 by 30 panel; MinHeight and Break are set before the band takes the
  // control.
  TestPanel* AddBand(int minHeight, bool startsRow) {
    auto* panel = new TestPanel(form_);
    panel->SetBounds(0, 0, 150, 30);
    TCoolBand* band = bar_->Bands().Add();
    band->SetMinHeight(minHeight);
    band->SetBreak(startsRow);
    band->SetControl(panel);
    return panel;
  }

  // Asks the rebar which window the band at `index` holds, so the tests check the system's band
  // rather than the TCoolBand.
  HWND BandChild(int index) {
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_CHILD;
    SendMessageW(bar_->Handle(), RB_GETBANDINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return info.hwndChild;
  }

  TForm* form_ = nullptr;
  TCoolBar* bar_ = nullptr;
};

TEST_F(CoolBarTest, ABandHoldsItsControlInsideTheBarAtLeastMinHeightHigh) {
  TestPanel* panel = AddBand(36, true);
  form_->Show();
  PumpPending();
  EXPECT_EQ(SendMessageW(bar_->Handle(), RB_GETBANDCOUNT, 0, 0), 1);
  EXPECT_EQ(BandChild(0), panel->Handle());
  EXPECT_EQ(GetParent(panel->Handle()), bar_->Handle());
  EXPECT_TRUE(panel->Showing());
  // The panel was made 30 high, so a height of at least 36 shows the band enlarged it to
  // MinHeight.
  EXPECT_GE(panel->Height(), 36);
  EXPECT_GE(bar_->Height(), 36);
  EXPECT_EQ(bar_->Top(), 0) << "aligned to the top of the form";
  EXPECT_EQ(bar_->Width(), form_->ClientWidth());
  RECT inBar{};
  GetWindowRect(panel->Handle(), &inBar);
  // Moves the panel's screen rectangle into the bar's client coordinates, to check the panel lies
  // within the bar's height.
  MapWindowPoints(HWND_DESKTOP, bar_->Handle(), reinterpret_cast<POINT*>(&inBar), 2);
  EXPECT_LE(inBar.bottom, bar_->ClientHeight());
}

TEST_F(CoolBarTest, BreakStartsANewRow) {
  struct Case {
    bool secondBreaks;
    LRESULT rows;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
    while (bar_->Bands().Count() > 0) bar_->Bands().Delete(0);
    AddBand(25, true);
    AddBand(25, c.secondBreaks);
    form_->Show();
    PumpPending();
    EXPECT_EQ(SendMessageW(bar_->Handle(), RB_GETBANDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(bar_->Handle(), RB_GETROWCOUNT, 0, 0), c.rows) << "second band breaks: " << c.secondBreaks;
    if (c.secondBreaks) {
      // Two rows, each at least 25 high, make at least 50.
      EXPECT_GE(bar_->Height(), 50) << "two rows";
    }
  }
}

TEST_F(CoolBarTest, AFreedControlLeavesItsBandEmpty) {
  TestPanel* panel = AddBand(30, true);
  form_->Show();
  PumpPending();
  // Freeing the panel empties its band but keeps it, both in the collection and in the rebar.
  FreeComponent(panel);
  EXPECT_EQ(bar_->Bands().Items(0)->Control(), nullptr);
  EXPECT_EQ(SendMessageW(bar_->Handle(), RB_GETBANDCOUNT, 0, 0), 1);
  EXPECT_EQ(BandChild(0), nullptr);
}

TEST_F(CoolBarTest, FixedSizeBandsHaveNoGripAndCaptionsShowOnlyWithShowText) {
  AddBand(30, true);
  TCoolBand* band = bar_->Bands().Items(0);
  band->SetFixedSize(true);
  band->SetText(u"Поиск");
  form_->Show();
  PumpPending();
  // Reads the first band's style and caption back from the rebar on each call, so every check sees
  // the window after the last change.
  auto bandInfo = [&] {
    wchar_t text[32]{};
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = RBBIM_STYLE | RBBIM_TEXT;
    info.lpText = text;
    info.cch = 32;
    SendMessageW(bar_->Handle(), RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info));
    return std::pair{info.fStyle, std::u16string(reinterpret_cast<const char16_t*>(text))};
  };
  auto [style, text] = bandInfo();
  // FixedSize turns on both RBBS_FIXEDSIZE and RBBS_NOGRIPPER.
  EXPECT_EQ(style & (RBBS_FIXEDSIZE | RBBS_NOGRIPPER), static_cast<UINT>(RBBS_FIXEDSIZE | RBBS_NOGRIPPER));
  EXPECT_EQ(text, u"Поиск");
  bar_->SetShowText(false);
  // With ShowText off the rebar's band gets an empty caption.
  EXPECT_EQ(bandInfo().second, u"");
  band->SetFixedSize(false);
  EXPECT_EQ(bandInfo().first & RBBS_FIXEDSIZE, 0u);
}

}  // namespace
}  // namespace plat::test
