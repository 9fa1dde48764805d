// The list-box operations the console's group dialog calls on its skinned
// check list box: clearing and counting the items, and reading and setting
// checks with a repaint only when the state changes.
#include "skin/controls/xCheckListBox.h"

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xAlphaListBox.h"
#include "skin/engine/xSkinManager.h"

namespace skin {
namespace {

using plat::test::PumpPending;

// A plain Windows fixture with no skin. Each MakeBox makes its own form and a 200 x 150 box on it.
class TxCheckListBoxTest : public plat::test::WinTest {
 protected:
  template <class T>
  T* MakeBox() {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 300, 200);
    auto* box = new T(form_);
    box->SetParent(form_);
    box->SetBounds(10, 10, 200, 150);
    return box;
  }
  plat::TForm* form_ = nullptr;
};

TEST_F(TxCheckListBoxTest, ClearEmptiesTheListAndNewItemsStartUnchecked) {
  auto* groups = MakeBox<TxCheckListBox>();
  for (const char* name : {"VIP", "Standard", "Night"}) groups->Items().Add(name);
  // GetItemCount counts the strings just added.
  EXPECT_EQ(groups->GetItemCount(), 3);
  groups->SetChecked(0, true);
  groups->SetChecked(2, true);

  groups->Clear();
  EXPECT_EQ(groups->GetItemCount(), 0);
  // LB_GETCOUNT asks the window itself, confirming Clear emptied it and not only the item list.
  EXPECT_EQ(SendMessageW(groups->Handle(), LB_GETCOUNT, 0, 0), 0);
  groups->Items().Add("VIP");
  EXPECT_EQ(groups->GetItemCount(), 1);
  // The checks set before Clear do not carry over to a new item at index 0.
  EXPECT_FALSE(groups->GetChecked(0));
}

TEST_F(TxCheckListBoxTest, TheAlphaListBoxCountsAndClearsToo) {
  auto* list = MakeBox<TxAlphaListBox>();
  list->Items().Add("a");
  list->Items().Add("b");
  EXPECT_EQ(list->GetItemCount(), 2);
  list->Clear();
  EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(TxCheckListBoxTest, SetCheckedChangesAndRepaintsOnlyWhenTheStateDiffers) {
  auto* groups = MakeBox<TxCheckListBox>();
  for (const char* name : {"VIP", "Standard"}) groups->Items().Add(name);
  int clickChecks = 0;
  groups->OnClickCheck = [&](plat::TPersistent*) { ++clickChecks; };
  form_->Show();
  PumpPending();
  // The rows painted: the check box's repaint happens before SetChecked returns.
  std::vector<LONG> paintedRows;
  // Records the top of the update region for each WM_PAINT. Returning false passes the message on
  // so painting still happens. A repaint done inside SetChecked is therefore seen before it
  // returns.
  groups->AddMessageHook(plat::HookOrder::Before, [&](plat::TMessage& m) {
    RECT r;
    if (m.Msg == WM_PAINT && GetUpdateRect(groups->Handle(), &r, FALSE)) paintedRows.push_back(r.top);
    return false;
  });

  struct Step {
    int index;
    bool checked;
    bool repaints;
  };
  // A repaint is expected exactly when the requested state differs from the current one. For
  // example, item 1 goes true then true again, and only the first call paints.
  const Step steps[] = {
      {1, true, true}, {1, true, false}, {0, false, false}, {1, false, true}, {0, true, true},
  };
  for (const Step& step : steps) {
    paintedRows.clear();
    groups->SetChecked(step.index, step.checked);
    EXPECT_EQ(groups->GetChecked(step.index), step.checked);
    if (step.repaints) {
      // A state change repaints just that item's row, so the single painted top must be the item's
      // own top.
      EXPECT_EQ(paintedRows, std::vector<LONG>{groups->ItemRect(step.index).Top}) << "item " << step.index;
    } else {
      // Pending messages are pumped so a queued repaint would be caught too.
      PumpPending();
      EXPECT_TRUE(paintedRows.empty()) << "item " << step.index << " stays " << step.checked;
    }
  }
  // Checks set from code do not fire OnClickCheck.
  EXPECT_EQ(clickChecks, 0);

  groups->SetState(1, plat::cbGrayed);
  EXPECT_FALSE(groups->GetChecked(1)) << "grayed is not checked";
  // false leaves a grayed item grayed rather than unchecking it.
  groups->SetChecked(1, false);
  EXPECT_EQ(groups->State(1), plat::cbGrayed);
}

TEST_F(TxCheckListBoxTest, GetCheckedOutsideTheListIsFalseBelowAndAnErrorPastTheEnd) {
  auto* groups = MakeBox<TxCheckListBox>();
  groups->Items().Add("VIP");
  // An index below the list reads false without an error, while one past the end raises EListError
  // with the index in its message.
  EXPECT_FALSE(groups->GetChecked(-1));
  try {
    groups->GetChecked(1);
    ADD_FAILURE() << "no error";
  } catch (const plat::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

}  // namespace

// Under the program's own skin: states through a new window, clicks and
// Space on the check column, and the skin's small check glyphs.
namespace {

class TxCheckListBoxSkinnedTest : public test::OwnSkinTest {
 protected:
  TxCheckListBox* AddGroups(std::initializer_list<const char*> names) {
    auto* box = new TxCheckListBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 200, 150);
    // A fixed 16-pixel row height keeps the click points and glyph positions predictable.
    box->SetItemHeight(16);
    box->SkinData()->AfterOwnerLoaded();
    for (const char* name : names) box->Items().Add(name);
    return box;
  }
  // Down and up at the same point make one full click.
  static void Click(plat::TWinControl& control, int x, int y) {
    SendMessageW(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // The pixels of a check box on the screen, row by row.
  static std::vector<plat::TColor> CheckPixels(TxCheckListBox& box, int index) {
    const plat::TRect item = box.ItemRect(index);
    const plat::TSize size = box.CheckSize();
    // Uses the same vertical centring as DrawSkinnedItem, so the pixels read are the check box's
    // own.
    const int top = item.Top + (item.Height() - size.cy) / 2;
    std::vector<plat::TColor> pixels;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) pixels.push_back(ScreenPixel(box, item.Left + x, top + y));
    return pixels;
  }
};

TEST_F(TxCheckListBoxSkinnedTest, StatesStayWithTheirItemsThroughANewWindow) {
  auto* groups = AddGroups({"VIP", "Night", "Standard", "Admins"});
  int tag = 0;
  // An object on item 1 lets the test see whether objects move with their items when the list is
  // sorted.
  groups->Items().SetObjects(1, &tag);
  groups->SetChecked(0, true);
  groups->SetState(1, plat::cbGrayed);
  groups->SetChecked(3, true);
  Pump();
  const HWND before = groups->Handle();

  // Sorting recreates the window, and states and objects must follow their strings to the new
  // positions.
  groups->SetSorted(true);  // Admins, Night, Standard, VIP
  ASSERT_NE(groups->Handle(), before);
  const std::vector<std::pair<std::string, plat::TCheckBoxState>> expected = {
      {"Admins", plat::cbChecked}, {"Night", plat::cbGrayed}, {"Standard", plat::cbUnchecked}, {"VIP", plat::cbChecked}};
  ASSERT_EQ(groups->GetItemCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(groups->Items().Strings(i), expected[i].first);
    EXPECT_EQ(groups->State(i), expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(groups->Items().Objects(1), &tag) << "the object travels with its state";
  EXPECT_FALSE(groups->GetChecked(1)) << "grayed reads unchecked";

  groups->Clear();
  EXPECT_EQ(groups->GetItemCount(), 0);
  groups->Items().Add("VIP");
  EXPECT_EQ(groups->State(0), plat::cbUnchecked);
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxCheckListBoxSkinnedTest, ColumnsAndScrollBarsMakeANewWindowThatKeepsEveryState) {
  auto* groups = AddGroups({"VIP", "Night", "Standard", "Admins"});
  groups->SetChecked(1, true);
  groups->SetState(2, plat::cbGrayed);
  Pump();
  const std::vector<plat::TCheckBoxState> expected = {plat::cbUnchecked, plat::cbChecked, plat::cbGrayed,
                                                      plat::cbUnchecked};
  auto expectStates = [&](const char* step) {
    ASSERT_EQ(groups->GetItemCount(), 4) << step;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(groups->State(i), expected[i]) << step << " item " << i;
  };

  HWND before = groups->Handle();
  // Both style changes below recreate the window, and every state must survive each recreation.
  groups->SetColumns(2);
  ASSERT_NE(groups->Handle(), before);
  EXPECT_TRUE(GetWindowLongPtrW(groups->Handle(), GWL_STYLE) & LBS_MULTICOLUMN);
  expectStates("columns");

  before = groups->Handle();
  groups->SetAutoHideScroll(false);
  ASSERT_NE(groups->Handle(), before);
  EXPECT_TRUE(GetWindowLongPtrW(groups->Handle(), GWL_STYLE) & LBS_DISABLENOSCROLL);
  expectStates("scroll bars kept");
  // Owner drawing is kept across recreation, so the checks are still drawn by this control.
  EXPECT_TRUE(GetWindowLongPtrW(groups->Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED) << "the checks are drawn here";
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxCheckListBoxSkinnedTest, ClicksOnTheCheckColumnAndSpaceToggle) {
  auto* groups = AddGroups({"VIP", "Night"});
  // With grayed allowed, a check click cycles unchecked, grayed, checked, unchecked. The handler
  // records the state after each click.
  groups->SetAllowGrayed(true);
  std::vector<plat::TCheckBoxState> fired;
  groups->OnClickCheck = [&](plat::TPersistent*) { fired.push_back(groups->State(0)); };
  Pump();
  const plat::TRect item = groups->ItemRect(0);
  const int inColumn = item.Left + groups->CheckColumnWidth() / 2;
  for (int i = 0; i < 3; ++i) Click(*groups, inColumn, item.Top + 8);
  EXPECT_EQ(fired, (std::vector<plat::TCheckBoxState>{plat::cbGrayed, plat::cbChecked, plat::cbUnchecked}));

  const plat::TRect second = groups->ItemRect(1);
  // x = 60 lies in the text, past the check column.
  Click(*groups, second.Left + 60, second.Top + 8);
  EXPECT_EQ(groups->ItemIndex(), 1) << "a click on the text selects";
  EXPECT_EQ(groups->State(1), plat::cbUnchecked) << "and does not toggle";
  EXPECT_EQ(fired.size(), 3u);

  groups->SetFocus();
  // WM_CHAR with Space toggles the current item, here unchecked to grayed. Incremental search does
  // not consume it, so the selection stays on item 1.
  SendMessageW(groups->Handle(), WM_CHAR, u' ', 0);
  EXPECT_EQ(groups->State(1), plat::cbGrayed) << "Space toggles the current item";
  EXPECT_EQ(groups->ItemIndex(), 1) << "Space is not a typed letter";
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxCheckListBoxSkinnedTest, TheChecksAreTheSkinsSmallGlyphs) {
  auto* groups = AddGroups({"VIP", "Night", "Standard"});
  const int glyph = groups->CheckGlyphIndex(plat::cbChecked);
  ASSERT_GE(glyph, 0) << "the skin has a small check glyph";
  const plat::TPoint glyphSize = manager->Tables().GetMaskStateSize(glyph);
  EXPECT_EQ(groups->CheckSize().cx, glyphSize.X);
  EXPECT_EQ(groups->CheckSize().cy, glyphSize.Y);
  // The glyph width plus 2, the same rule as CheckColumnWidth.
  EXPECT_EQ(groups->CheckColumnWidth(), glyphSize.X + 2);

  groups->SetChecked(0, true);
  groups->SetState(1, plat::cbGrayed);
  Pump();
  const auto checked = CheckPixels(*groups, 0), grayed = CheckPixels(*groups, 1), unchecked = CheckPixels(*groups, 2);
  EXPECT_NE(checked, unchecked);
  EXPECT_NE(grayed, unchecked);
  EXPECT_NE(checked, grayed);
  // The box is drawn: not every pixel is the list's colour.
  const plat::TColor back = plat::ColorToRGB(groups->Color());
  // If every pixel matched the background, nothing would have been drawn; at least one must
  // differ.
  EXPECT_NE(std::count(unchecked.begin(), unchecked.end(), back), static_cast<long>(unchecked.size()));
  ExpectEveryControlPainted();

  groups->SetEnabled(false);
  Pump();
  // Disabling blends the glyph with the background, so the checked box's pixels change.
  EXPECT_NE(CheckPixels(*groups, 0), checked) << "a disabled list fades its glyphs";
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin
