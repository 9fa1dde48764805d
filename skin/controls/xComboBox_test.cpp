// The skinned combo box under Wine in the program's own skin: the closed box
// from the cache with the section's frame and the button, the button's
// pressed look while the list is open, the list wrapper, the read-only key
// table and behaviour, and the owner-drawn box of the main window.
#include "skin/controls/xComboBox.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinMessages.h"

namespace skin {
namespace {

using namespace plat;

// Each test runs on a form skinned with the program's own skin.
class TxComboBoxTest : public test::OwnSkinTest {
 protected:
  // Adds a 150 by 22 box named "item N" entries, selects the first entry when there are any, and
  // pumps messages so that the box has painted before the test reads any pixel.
  TxComboBox* AddCombo(TComboBoxStyle style, int items, int left = 10, int top = 10) {
    auto* combo = new TxComboBox(form.get());
    combo->SetStyle(style);
    combo->SetParent(form.get());
    combo->SetBounds(left, top, 150, 22);
    for (int i = 0; i < items; ++i) combo->Items().Add("item " + std::to_string(i));
    if (items > 0) combo->SetItemIndex(0);
    Pump();
    return combo;
  }
};

// Each row gives a message, its WParam and whether a read-only box must drop it. VK_TAB, VK_F4 and
// '5' pass while '9' and the letters are dropped, and WM_KEYUP and mouse messages always pass.
TEST(ComboReadOnlyTable, DropsNavigationLettersCharactersAndTheListOpening) {
  const struct {
    UINT msg;
    WPARAM wParam;
    bool dropped;
  } cases[] = {
      {WM_KEYDOWN, VK_DOWN, true},       {WM_KEYDOWN, VK_SPACE, true},   {WM_KEYDOWN, 'A', true},
      {WM_KEYDOWN, 'Z', true},           {WM_KEYDOWN, '9', true},        {WM_KEYDOWN, '5', false},
      {WM_KEYDOWN, VK_TAB, false},       {WM_KEYDOWN, VK_F4, false},     {WM_SYSKEYDOWN, VK_DOWN, true},
      {WM_SYSCHAR, 'B', true},           {CN_KEYDOWN, VK_HOME, true},    {CN_SYSKEYDOWN, VK_UP, true},
      {CN_SYSCHAR, 'Q', true},           {WM_CHAR, 'x', true},           {WM_CHAR, '\r', true},
      {WM_KEYUP, VK_DOWN, false},        {WM_LBUTTONDOWN, 0, false},
      // The list's opening is the high word; a command of identifier 7
      // with code 0 is not it.
      {WM_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), true}, {CN_COMMAND, MAKEWPARAM(12, CBN_DROPDOWN), true},
      {CN_COMMAND, 7, false},            {WM_COMMAND, MAKEWPARAM(7, CBN_SELCHANGE), false},
  };
  // On failure the message and WParam are printed in hex.
  for (const auto& c : cases)
    EXPECT_EQ(ComboReadOnlyDrops(c.msg, c.wParam), c.dropped) << std::hex << c.msg << " " << c.wParam;
}

// Checks the defaults set by the constructor and the ISSKINNED answer, then that the screen equals
// the cache.
TEST_F(TxComboBoxTest, ADropDownListShowsItsTextFromTheCacheWithTheSectionFrameAndButton) {
  TxComboBox* combo = AddCombo(csDropDownList, 3);
  EXPECT_STREQ(combo->ClassName(), "TxComboBox");
  EXPECT_EQ(combo->SkinData()->SkinSection(), "COMBOBOX");
  EXPECT_EQ(combo->DropDownCount(), 16);
  EXPECT_EQ(combo->Perform(SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  ExpectEveryControlPainted();
  const TRect button = combo->ButtonRect();
  // The button's right edge sits 3 pixels inside the box.
  EXPECT_EQ(button.Right, combo->Width() - 3);
  EXPECT_EQ(button.Width(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(combo->ArrowHeight() > 0, true);
  // The screen shows the cache: frame, text area and button alike.
  for (const TPoint p : {Point(0, 5), Point(20, 11), Point(button.Left + button.Width() / 2, 11),
                       Point(combo->Width() - 2, combo->Height() - 2)})
    EXPECT_EQ(ScreenPixel(*combo, p.X, p.Y), CachePixel(*combo->SkinData(), p.X, p.Y)) << p.X << "," << p.Y;
  // Some pixel of the text area is text-coloured (not the box's face).
  bool textDrawn = false;
  // Scans x 4..59 and y 5..16 for any pixel unlike the face at (4,4).
  for (int x = 4; x < 60 && !textDrawn; ++x)
    for (int y = 5; y < 17 && !textDrawn; ++y)
      textDrawn = CachePixel(*combo->SkinData(), x, y) != CachePixel(*combo->SkinData(), 4, 4);
  EXPECT_TRUE(textDrawn);
}

// A smaller, different font must reach the cached text, not the one the box started with.
TEST_F(TxComboBoxTest, TheClosedTextIsDrawnInTheBoxsFont) {
  TxComboBox* combo = AddCombo(csDropDownList, 3);
  combo->Font().SetName("Tahoma");
  combo->Font().SetHeight(-11);
  // The cache is invalidated by hand so that the redraw rebuilds it with the new font.
  combo->SkinData()->CacheInvalid = true;
  combo->Invalidate();
  Pump();
  ExpectEveryControlPainted();
  TBitmap measure;
  measure.Canvas().Font().Assign(&combo->Font());
  const int width = measure.Canvas().TextWidth("item 0");
  // The text starts one pixel into the text area (x 4); its ink ends near
  // where the font's width says, not where a wider font's would.
  const TxCommonData& data = *combo->SkinData();
  // The rightmost pixel on any row that differs from that row's face at x 3 is taken as the end of
  // the ink, and it must lie within 3 pixels of 4 plus the measured width.
  int inkRight = -1;
  for (int y = 5; y < 17; ++y) {
    const TColor face = CachePixel(data, 3, y);  // left of the text, on its row
    for (int x = 4; x < combo->ButtonRect().Left - 2; ++x)
      if (CachePixel(data, x, y) != face) inkRight = std::max(inkRight, x);
  }
  EXPECT_NEAR(inkRight, 4 + width, 3);
}

TEST_F(TxComboBoxTest, OpeningTheListPressesTheButtonUntilItCloses) {
  TxComboBox* combo = AddCombo(csDropDownList, 3);
  const TRect b = combo->ButtonRect();
  // The sample point is 3 pixels inside the button's corner, on the button face.
  const int cx = b.Left + 3, cy = b.Top + 3;
  const TColor normal = CachePixel(*combo->SkinData(), cx, cy);
  combo->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(combo->ListOpen());
  // The opening marked the cache invalid, so this call rebuilds it with the pressed button.
  combo->PaintTo(nullptr);
  EXPECT_NE(CachePixel(*combo->SkinData(), cx, cy), normal);
  combo->SetDroppedDown(false);
  Pump();
  EXPECT_FALSE(combo->ListOpen());
  combo->PaintTo(nullptr);
  EXPECT_EQ(CachePixel(*combo->SkinData(), cx, cy), normal);
  ExpectEveryControlPainted();
}

// 20 and 10 items lie on either side of the default count of 16.
TEST_F(TxComboBoxTest, OnlyAListLongerThanItsDropDownCountGetsTheWrapper) {
  TxComboBox* longList = AddCombo(csDropDownList, 20, 10, 10);
  TxComboBox* shortList = AddCombo(csDropDownList, 10, 10, 50);
  // One open and close is enough for the list to send WM_CTLCOLORLISTBOX.
  for (TxComboBox* combo : {longList, shortList}) {
    combo->SetDroppedDown(true);
    Pump();
    combo->SetDroppedDown(false);
    Pump();
  }
  ASSERT_NE(longList->ListWrapper(), nullptr);
  EXPECT_EQ(shortList->ListWrapper(), nullptr);
  // The wrapper has the list window: it answers for it.
  TzScrollWnd* wrapper = longList->ListWrapper();
  EXPECT_FALSE(wrapper->Detached);
  // The wrapper's window property points back to the wrapper itself.
  EXPECT_EQ(GetWrapperProp(wrapper->Handle), wrapper);
  // Dropped again, the list shows the wrapper's frame and skinned bar: a
  // picture of it beside the test program, to look at.
  longList->SetDroppedDown(true);
  Pump();
  RECT r{};
  GetWindowRect(wrapper->Handle, &r);
  // The screen area of the open list is copied into a file, and the test then requires a shown
  // vertical bar.
  TBitmap shot;
  shot.SetPixelFormat(pf24bit);
  shot.SetSize(r.right - r.left, r.bottom - r.top);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas().Handle(), 0, 0, shot.Width(), shot.Height(), screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  shot.SaveToFile("combo_list_dropped.bmp");
  EXPECT_TRUE(wrapper->VertBar && wrapper->VertBar->Shown);
  longList->SetDroppedDown(false);
  Pump();
  ExpectEveryControlPainted();
}

// The click and key messages are sent straight to the window, so they pass through WndProc's
// read-only filter.
TEST_F(TxComboBoxTest, AReadOnlyBoxIgnoresKeysButTakesFocusAndDoubleClicks) {
  TxComboBox* combo = AddCombo(csDropDownList, 5);
  auto* other = AddCombo(csDropDownList, 1, 10, 60);
  combo->SetReadOnly(true);
  int dblClicks = 0;
  combo->OnDblClick = [&](TPersistent*) { ++dblClicks; };
  other->SetFocus();
  Pump();
  SendMessageW(combo->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  SendMessageW(combo->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  Pump();
  EXPECT_TRUE(combo->HasFocus());
  EXPECT_FALSE(combo->DroppedDown());
  // Each key is sent both as WM_KEYDOWN and as WM_CHAR; the choice must stay on item 0.
  for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_END), WPARAM('I')}) {
    SendMessageW(combo->Handle(), WM_KEYDOWN, key, 0);
    SendMessageW(combo->Handle(), WM_CHAR, key, 0);
  }
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 0);
  SendMessageW(combo->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 10));
  EXPECT_EQ(dblClicks, 1);
  // Writable again, the keys move the choice.
  combo->SetReadOnly(false);
  // Once writable, VK_DOWN is no longer dropped and moves the choice to item 1.
  SendMessageW(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_EQ(combo->ItemIndex(), 1);
  ExpectEveryControlPainted();
}

TEST_F(TxComboBoxTest, AnOwnerDrawnBoxCallsItsHandlerForTheClosedBoxInTheCache) {
  TxComboBox* combo = AddCombo(csOwnerDrawFixed, 3);
  combo->SetItemHeight(18);
  int closedCalls = 0;
  // The handler paints an 8-pixel red strip at the left of its rectangle, so (5,10) lies inside
  // the strip of a closed box whose text area starts at x 3.
  combo->OnDrawItem = [&](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
    if (state & odComboBoxEdit) ++closedCalls;
    combo->Canvas().Brush().SetColor(clRed);
    combo->Canvas().FillRect(Rect(rect.Left, rect.Top, rect.Left + 8, rect.Bottom));
    EXPECT_EQ(index, combo->ItemIndex());
  };
  // A box with a handler is rebuilt on every paint anyway; the explicit flag makes the first paint
  // rebuild too.
  combo->SkinData()->CacheInvalid = true;
  RedrawWindow(combo->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  EXPECT_GT(closedCalls, 0);
  EXPECT_EQ(CachePixel(*combo->SkinData(), 5, 10), clRed);
  EXPECT_EQ(ScreenPixel(*combo, 5, 10), clRed);
  ExpectEveryControlPainted();
}

TEST_F(TxComboBoxTest, ADisabledBoxShowsItsCacheDimmed) {
  TxComboBox* enabled = AddCombo(csDropDownList, 2, 10, 10);
  TxComboBox* disabled = AddCombo(csDropDownList, 2, 10, 50);
  disabled->SetEnabled(false);
  Pump();
  disabled->PaintTo(nullptr);
  const TRect b = enabled->ButtonRect();
  // The middle of the button, on the row used by the other tests.
  const int x = b.Left + b.Width() / 2, y = 11;
  EXPECT_NE(CachePixel(*enabled->SkinData(), x, y), CachePixel(*disabled->SkinData(), x, y));
  EXPECT_EQ(ScreenPixel(*disabled, x, y), CachePixel(*disabled->SkinData(), x, y));
  ExpectEveryControlPainted();
}

TEST_F(TxComboBoxTest, RemovingTheSkinGivesWindowColoursAndANewWindow) {
  TxComboBox* combo = AddCombo(csDropDownList, 2);
  const HWND before = combo->Handle();
  // The manager's own pointer is passed, because removal is ignored for any other manager.
  combo->Perform(SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_EQ(combo->Color(), clWindow);
  EXPECT_EQ(combo->Font().Color(), clWindowText);
  EXPECT_EQ(combo->Items().Count(), 2);
  EXPECT_NE(combo->Handle(), before);
}

}  // namespace
}  // namespace skin

#include "skin/controls/demo/CombosDemo.h"
#include "skin/controls/xPanel.h"
#include "skin/controls/xTooledit.h"

namespace skin {
namespace {

// Builds the demo into a panel and counts only the panel's direct children of the two classes.
TEST_F(TxComboBoxTest, TheDemoAreaShowsEveryComboAndEditPainted) {
  auto* area = new TxPanel(form.get());
  area->SetParent(form.get());
  area->SetBounds(0, 0, 290, 200);
  skin::demo::BuildCombosDemo(form.get(), area);
  Pump();
  int combos = 0, edits = 0;
  for (int i = 0; i < area->ControlCount(); ++i) {
    combos += dynamic_cast<TxComboBox*>(area->Controls(i)) ? 1 : 0;
    edits += dynamic_cast<TxFilenameEdit*>(area->Controls(i)) ? 1 : 0;
  }
  EXPECT_EQ(combos, 4);
  EXPECT_EQ(edits, 2);
  ExpectEveryControlPainted(*area);
  // A picture of the area beside the test program, to look at.
  TBitmap shot;
  shot.SetSize(290, 200);
  const HDC dc = GetDC(area->Handle());
  BitBlt(shot.Canvas().Handle(), 0, 0, 290, 200, dc, 0, 0, SRCCOPY);
  ReleaseDC(area->Handle(), dc);
  shot.SaveToFile("combos_demo.bmp");
}

}  // namespace
}  // namespace skin
