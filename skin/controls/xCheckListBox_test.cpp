// The list-box operations the console's group dialog calls on its skinned
// check list box: clearing and counting the items, and reading and setting
// checks with a repaint only when the state changes.
#include "skin/controls/xCheckListBox.h"

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "skin/controls/xAlphaListBox.h"

namespace skin {
namespace {

using plat::test::PumpPending;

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
  EXPECT_EQ(groups->GetItemCount(), 3);
  groups->SetChecked(0, true);
  groups->SetChecked(2, true);

  groups->Clear();
  EXPECT_EQ(groups->GetItemCount(), 0);
  EXPECT_EQ(SendMessageW(groups->Handle(), LB_GETCOUNT, 0, 0), 0);
  groups->Items().Add("VIP");
  EXPECT_EQ(groups->GetItemCount(), 1);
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
  const Step steps[] = {
      {1, true, true}, {1, true, false}, {0, false, false}, {1, false, true}, {0, true, true},
  };
  for (const Step& step : steps) {
    paintedRows.clear();
    groups->SetChecked(step.index, step.checked);
    EXPECT_EQ(groups->GetChecked(step.index), step.checked);
    if (step.repaints) {
      EXPECT_EQ(paintedRows, std::vector<LONG>{groups->ItemRect(step.index).Top}) << "item " << step.index;
    } else {
      PumpPending();
      EXPECT_TRUE(paintedRows.empty()) << "item " << step.index << " stays " << step.checked;
    }
  }
  EXPECT_EQ(clickChecks, 0);

  groups->SetState(1, plat::cbGrayed);
  EXPECT_FALSE(groups->GetChecked(1)) << "grayed is not checked";
  groups->SetChecked(1, false);
  EXPECT_EQ(groups->State(1), plat::cbGrayed);
}

TEST_F(TxCheckListBoxTest, GetCheckedOutsideTheListIsFalseBelowAndAnErrorPastTheEnd) {
  auto* groups = MakeBox<TxCheckListBox>();
  groups->Items().Add("VIP");
  EXPECT_FALSE(groups->GetChecked(-1));
  try {
    groups->GetChecked(1);
    ADD_FAILURE() << "no error";
  } catch (const plat::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
}

}  // namespace
}  // namespace skin
