// TStatusBar with real windows under Wine: panel texts and edges against
// SB_GETTEXT and SB_GETPARTS, owner-drawn panels and their repaint through
// an update bracket, the simple panel, and a windowless child on the bar.
#include "platform/controls/StatusBar.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// Reads one part's text with SB_GETTEXTW into a zeroed 256-character buffer. Centred text comes
// back with one leading tab and right-justified text with two.
std::u16string PartText(HWND window, int part) {
  wchar_t buffer[256] = {};
  SendMessageW(window, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(buffer));
  return reinterpret_cast<const char16_t*>(buffer);
}

// SB_GETPARTS returns the part count and fills the right edges. An edge of -1 means the part runs
// to the bar's end.
std::vector<int> PartEdges(HWND window) {
  int edges[16] = {};
  const auto count = SendMessageW(window, SB_GETPARTS, 16, reinterpret_cast<LPARAM>(edges));
  return std::vector<int>(edges, edges + count);
}

class StatusBarTest : public WinTest {
 protected:
  // The form is not shown, so the bar's window does not exist until something asks for Handle().
  TStatusBar* MakeBar() {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 400, 200);
    auto* bar = new TStatusBar(form_);
    bar->SetParent(form_);
    return bar;
  }
  TForm* form_ = nullptr;
};

TEST_F(StatusBarTest, PanelTextsAndWidthsReachTheWindow) {
  TStatusBar* bar = MakeBar();
  struct Row {
    std::string text;
    int width;
    TAlignment alignment;
    std::u16string shown;
  };
  const Row rows[] = {
      {"Users: 12", 100, taLeftJustify, u"Users: 12"},
      {Ansi(u8"Загрузка"), 50, taCenter, u"\tЗагрузка"},
      {"right", 80, taRightJustify, u"\t\tright"},
  };
  for (const Row& row : rows) {
    TStatusPanel* panel = bar->Panels().Add();
    panel->SetText(row.text);
    panel->SetWidth(row.width);
    panel->SetAlignment(row.alignment);
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PartText(bar->Handle(), i), rows[i].shown) << i;
  // Edges accumulate widths: 100, then 100 + 50 = 150. The third panel's width of 80 is ignored
  // because it is last and gets -1.
  EXPECT_EQ(PartEdges(bar->Handle()), (std::vector<int>{100, 150, -1})) << "the last panel reaches the end";

  bar->Panels().Items(0)->SetText("Users: 13");
  EXPECT_EQ(PartText(bar->Handle(), 0), u"Users: 13");
  bar->Panels().Items(0)->SetWidth(120);
  EXPECT_EQ(PartEdges(bar->Handle()), (std::vector<int>{120, 170, -1}));
  // Deleting the middle panel shifts "right" to part 1, and the remaining edges become 120 and -1.
  bar->Panels().Delete(1);
  EXPECT_EQ(PartEdges(bar->Handle()), (std::vector<int>{120, -1}));
  EXPECT_EQ(PartText(bar->Handle(), 1), u"\t\tright");
}

TEST_F(StatusBarTest, PanelsSetBeforeTheWindowExistsAreShownWithIt) {
  TStatusBar* bar = MakeBar();
  ASSERT_FALSE(bar->HandleAllocated());
  bar->Panels().Add()->SetText("first");
  bar->Panels().Add()->SetText("second");
  // Handle() creates the window, which must send the panels stored so far.
  EXPECT_EQ(PartText(bar->Handle(), 1), u"second");
  EXPECT_EQ(PartEdges(bar->Handle()).size(), 2u);
}

TEST_F(StatusBarTest, OwnerDrawnPanelsAreDrawnByTheEventInTheirOwnRectangles) {
  TStatusBar* bar = MakeBar();
  for (int width : {100, 50}) {
    TStatusPanel* panel = bar->Panels().Add();
    panel->SetWidth(width);
    panel->SetStyle(psOwnerDraw);
  }
  std::vector<std::pair<int, TRect>> drawn;
  // The rect handed to the event must lie within the system's own rectangle for that part. Filling
  // it red proves the drawing reaches the screen.
  bar->OnDrawPanel = [&](TStatusBar* sender, TStatusPanel* panel, const TRect& rect) {
    EXPECT_EQ(sender, bar);
    drawn.emplace_back(panel->Index(), rect);
    sender->Canvas().Brush().SetColor(clRed);
    sender->Canvas().FillRect(rect);
  };
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return drawn.size() >= 2; }));
  for (const auto& [index, rect] : drawn) {
    RECT part{};
    SendMessageW(bar->Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&part));
    EXPECT_TRUE(rect.Left >= part.left && rect.Right <= part.right && rect.Top >= part.top && rect.Bottom <= part.bottom)
        << "panel " << index;
  }
  const TRect second = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) { return d.first == 1; })->second;
  EXPECT_EQ(ClientPixel(*bar, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2), ColorToRGB(clRed));

  // An empty update bracket repaints every panel (how the console refreshes its counts).
  PumpPending();
  drawn.clear();
  bar->Panels().BeginUpdate();
  // The bracket changes nothing, yet Update sends every panel again, and both owner-drawn panels
  // are redrawn.
  bar->Panels().EndUpdate();
  ASSERT_TRUE(PumpUntil([&] { return drawn.size() >= 2; }));
}

TEST_F(StatusBarTest, TheSimplePanelShowsTheSimpleText) {
  TStatusBar* bar = MakeBar();
  bar->Panels().Add()->SetText("panel");
  bar->SetSimpleText("simple");
  bar->SetSimplePanel(true);
  EXPECT_TRUE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
  // In simple mode part 0 holds the simple text, not the first panel's text.
  EXPECT_EQ(PartText(bar->Handle(), 0), u"simple") << "a simple bar has the one part";
  bar->SetSimplePanel(false);
  EXPECT_FALSE(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0));
  // Leaving simple mode brings back the panel's own text.
  EXPECT_EQ(PartText(bar->Handle(), 0), u"panel");
}

TEST_F(StatusBarTest, TheBarSitsAtTheFootAndHoldsAWindowlessChild) {
  TStatusBar* bar = MakeBar();
  bar->Panels().Add()->SetWidth(100);
  auto* box = new ColorBox(form_, clLime);
  box->SetParent(bar);
  // The box spans x 120 to 150 and y 3 to 15, so the probe at (130, 8) lies inside it, to the
  // right of the 100-pixel panel.
  box->SetBounds(120, 3, 30, 12);
  form_->Show();
  PumpPending();
  // The bar must sit at the bottom of the form's client area and span its full width.
  EXPECT_EQ(bar->Top() + bar->Height(), form_->ClientHeight());
  EXPECT_EQ(bar->Width(), form_->ClientWidth());
  // The windowless child only appears if the bar's paint includes it, so both the paint count and
  // its colour on screen are checked.
  EXPECT_GT(box->paints, 0);
  EXPECT_EQ(ClientPixel(*bar, 130, 8), ColorToRGB(clLime));
}

}  // namespace
}  // namespace plat::test
