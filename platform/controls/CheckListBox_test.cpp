// TCheckListBox with real windows under Wine: toggling by a click on the box
// and by Space, the three states, setting checks in code with the repaint
// only on a change, disabled items, and checks travelling with their lines.
#include "platform/controls/CheckListBox.h"

#include <gtest/gtest.h>

#include "platform/gdi/WinGeometry.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// Each test builds one form with one check list box through MakeBox, which must come before
// ShowWithInputMarker, WatchPainting or Click, since they all use form_ and box_. clickChecks_
// counts OnClickCheck calls; clicks_ counts arrivals of the kClicked marker.
class CheckListBoxTest : public WinTest {
 protected:
  TCheckListBox* MakeBox(std::initializer_list<const char*> lines) {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 300, 260);
    box_ = new TCheckListBox(form_);
    box_->SetParent(form_);
    box_->SetBounds(10, 10, 200, 200);
    for (const char* line : lines) box_->Items().Add(line);
    // Checks that the event names the list box itself as its sender before counting it.
    box_->OnClickCheck = [this](TPersistent* sender) {
      EXPECT_EQ(sender, box_);
      ++clickChecks_;
    };
    return box_;
  }

  // The areas painted from now on: the system may draw every item, but only
  // inside the area that was invalidated.
  void WatchPainting() {
    // Runs before the control handles WM_PAINT, so it reads the update region while that region is
    // still set; returning false lets the paint go on as usual.
    box_->AddMessageHook(HookOrder::Before, [this](TMessage& m) {
      RECT r;
      if (m.Msg == WM_PAINT && GetUpdateRect(box_->Handle(), &r, FALSE)) painted_.push_back(FromRECT(r));
      return false;
    });
  }

  // The painted area is the box column of item `index` alone.
  void ExpectCheckPainted(int index) {
    ASSERT_EQ(painted_.size(), 1u);
    const TRect item = box_->ItemRect(index);
    EXPECT_EQ(painted_[0].Top, item.Top);
    EXPECT_EQ(painted_[0].Bottom, item.Bottom);
    // The check column starts at the item's left edge, which is the client's left edge; with a
    // 13-pixel system box the column is 15 wide, well under 30.
    EXPECT_EQ(painted_[0].Left, 0);
    EXPECT_LT(painted_[0].Right, 30) << "the check column only";
  }

  void Click(int index, int x) {
    const TRect r = box_->ItemRect(index);
    const int y = (r.Top + r.Bottom) / 2;
    const int before = clicks_;
    PostMouse(*box_, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    PostMouse(*box_, WM_LBUTTONUP, x, y);
    // Posted messages are handled in the order posted, so the marker comes out of the queue only
    // after both mouse messages were dispatched.
    PostMessageW(box_->Handle(), kClicked, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return clicks_ > before; }));
    PumpPending();
  }

  void PressSpace() {
    const int before = clicks_;
    PostMessageW(box_->Handle(), WM_KEYDOWN, VK_SPACE, 0x00390001);
    PostMessageW(box_->Handle(), WM_KEYUP, VK_SPACE, 0xC0390001);
    PostMessageW(box_->Handle(), kClicked, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return clicks_ > before; }));
    // The character that the key becomes is posted behind the marker.
    PumpPending();
  }

  // Posted after the input, so that its arrival means the input was handled.
  static constexpr UINT kClicked = WM_APP + 40;
  void SetUp() override {
    WinTest::SetUp();
    // Counts the marker and swallows it by returning true, so the list box never handles kClicked;
    // every other message goes on.
    hook_ = [this](TMessage& m) {
      if (m.Msg == kClicked) ++clicks_;
      return m.Msg == kClicked;
    };
  }
  void ShowWithInputMarker() {
    box_->AddMessageHook(HookOrder::Before, hook_);
    form_->Show();
    PumpPending();
  }

  TForm* form_ = nullptr;
  TCheckListBox* box_ = nullptr;
  int clickChecks_ = 0;
  int clicks_ = 0;
  std::vector<TRect> painted_;
  MessageHook hook_;
};

TEST_F(CheckListBoxTest, AClickOnTheBoxTogglesAndAClickOnTheTextOnlySelects) {
  TCheckListBox* box = MakeBox({"one", "two", "three"});
  ShowWithInputMarker();

  // x = 60 lies right of the check column, so the click only selects; x = 5 lies inside it and
  // toggles.
  Click(1, 60);
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_FALSE(box->Checked(1));
  EXPECT_EQ(clickChecks_, 0);

  Click(1, 5);
  EXPECT_TRUE(box->Checked(1));
  EXPECT_EQ(clickChecks_, 1);
  Click(1, 5);
  EXPECT_FALSE(box->Checked(1));
  EXPECT_EQ(clickChecks_, 2);
  EXPECT_FALSE(box->Checked(0));
  EXPECT_FALSE(box->Checked(2));
}

TEST_F(CheckListBoxTest, ClicksWalkTheStatesWithAndWithoutGrayed) {
  struct Case {
    bool allowGrayed;
    std::vector<TCheckBoxState> states;
  };
  // Without AllowGrayed the state alternates, starting from unchecked; with it the walk is
  // unchecked, grayed, checked, unchecked, grayed, with one OnClickCheck per click.
  const Case cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
  };
  for (const Case& c : cases) {
    // MakeBox makes a fresh form and box each round, but clickChecks_ belongs to the fixture,
    // hence the reset below.
    TCheckListBox* box = MakeBox({"only"});
    box->SetAllowGrayed(c.allowGrayed);
    ShowWithInputMarker();
    for (size_t i = 0; i < c.states.size(); ++i) {
      Click(0, 5);
      EXPECT_EQ(box->State(0), c.states[i]) << "grayed allowed: " << c.allowGrayed << ", click " << i + 1;
    }
    EXPECT_EQ(clickChecks_, static_cast<int>(c.states.size()));
    clickChecks_ = 0;
  }
}

TEST_F(CheckListBoxTest, SpaceTogglesTheCurrentItemAndIsNotTypedIntoTheSearch) {
  // The leading space makes " beta" the item that a Space typed into the list box's search would
  // select.
  TCheckListBox* box = MakeBox({"alpha", " beta", "gamma"});
  ShowWithInputMarker();
  box->SetItemIndex(2);
  PressSpace();
  EXPECT_TRUE(box->Checked(2));
  EXPECT_EQ(clickChecks_, 1);
  EXPECT_EQ(box->ItemIndex(), 2) << "Space would have found \" beta\"";
  PressSpace();
  EXPECT_FALSE(box->Checked(2));
  EXPECT_EQ(clickChecks_, 2);
}

TEST_F(CheckListBoxTest, SpaceOnAnEmptyListDoesNothing) {
  MakeBox({});
  ShowWithInputMarker();
  // With no items ItemIndex is -1, which ToggleClickCheck ignores instead of raising.
  PressSpace();
  EXPECT_EQ(clickChecks_, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CheckListBoxTest, SettingAChangedCheckRepaintsItsBoxAtOnceAndFiresNothing) {
  TCheckListBox* box = MakeBox({"one", "two", "three"});
  form_->Show();
  PumpPending();
  // Watching starts only after the first full paint, so painted_ holds just what the changes below
  // invalidate.
  WatchPainting();

  // InvalidateCheck calls UpdateWindow, so the paint has already happened when SetChecked returns,
  // with no pumping.
  box->SetChecked(1, true);
  ExpectCheckPainted(1);
  EXPECT_TRUE(box->Checked(1));

  painted_.clear();
  box->SetChecked(1, true);
  box->SetChecked(0, false);
  PumpPending();
  EXPECT_TRUE(painted_.empty()) << "no change, no repaint";

  box->SetState(2, cbGrayed);
  painted_.clear();
  // Checked reads false for a grayed item, so this is no change and leaves both the state and the
  // screen alone.
  box->SetChecked(2, false);
  EXPECT_EQ(box->State(2), cbGrayed) << "a grayed item already reads unchecked";
  PumpPending();
  EXPECT_TRUE(painted_.empty());
  box->SetChecked(2, true);
  EXPECT_EQ(box->State(2), cbChecked);
  ExpectCheckPainted(2);
  EXPECT_EQ(clickChecks_, 0);
}

TEST_F(CheckListBoxTest, IndexesOutsideTheListReadUncheckedOrRaise) {
  TCheckListBox* box = MakeBox({"one"});
  // Checked returns false for a negative index before any bounds check; SetChecked(-1, true) still
  // raises, because false differs from true and NeedRecord checks the index.
  EXPECT_FALSE(box->Checked(-1));
  EXPECT_THROW(box->Checked(1), EListError);
  EXPECT_THROW(box->SetChecked(1, true), EListError);
  EXPECT_THROW(box->SetChecked(-1, true), EListError);
  EXPECT_THROW(box->State(-1), EListError);
}

TEST_F(CheckListBoxTest, ADisabledItemCannotBeToggledByTheUser) {
  TCheckListBox* box = MakeBox({"one", "two"});
  box->SetItemEnabled(0, false);
  ShowWithInputMarker();
  // Both the click on the box and Space reach ToggleClickCheck, which returns at once for a
  // disabled item.
  Click(0, 5);
  box->SetItemIndex(0);
  PressSpace();
  EXPECT_FALSE(box->Checked(0));
  EXPECT_EQ(clickChecks_, 0);
  EXPECT_FALSE(box->ItemEnabled(0));
  EXPECT_TRUE(box->ItemEnabled(1));
  box->SetChecked(0, true);
  EXPECT_TRUE(box->Checked(0)) << "code may still set it";
}

TEST_F(CheckListBoxTest, ChecksAndObjectsTravelWithTheirLines) {
  TCheckListBox* box = MakeBox({"pear", "apple", "fig"});
  int tag = 7;
  box->Items().SetObjects(0, &tag);
  box->SetChecked(0, true);
  box->SetState(2, cbGrayed);

  // Sorting gives apple, fig, pear; the check and the object follow pear to index 2, and the
  // grayed state follows fig to 1.
  box->SetSorted(true);
  ASSERT_EQ(box->Items().Strings(2), "pear");
  EXPECT_TRUE(box->Checked(2));
  EXPECT_EQ(box->Items().Objects(2), &tag);
  EXPECT_EQ(box->State(1), cbGrayed) << "fig";
  EXPECT_EQ(box->State(0), cbUnchecked) << "apple";

  // Deleting apple leaves fig, pear; exchanging them then gives pear, fig.
  box->Items().Delete(0);
  EXPECT_EQ(box->State(0), cbGrayed);
  EXPECT_TRUE(box->Checked(1));
  box->Items().Exchange(0, 1);
  EXPECT_TRUE(box->Checked(0));
  EXPECT_EQ(box->State(1), cbGrayed);

  // Clear frees every record, so a new line starts with no record: unchecked and without an
  // object.
  box->Clear();
  box->Items().Add("new");
  EXPECT_EQ(box->State(0), cbUnchecked);
  EXPECT_EQ(box->Items().Objects(0), nullptr);
}

}  // namespace
}  // namespace plat::test
