// The check box under Wine: toggling by BM_CLICK through its states with and
// without grayed, the state the system button shows, OnClick for every
// change, none while loading, and its accelerator.
#include <gtest/gtest.h>

#include "platform/controls/CheckBox.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

using CheckBoxTest = WinTest;

TCheckBox* MakeCheckBox(TForm* form) {
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 200, 20);
  box->SetCaption(u"Пополнение в &долг");
  return box;
}

LRESULT Shown(TCheckBox* box) { return SendMessageW(box->Handle(), BM_GETCHECK, 0, 0); }

TEST_F(CheckBoxTest, BmClickWalksThroughTheStates) {
  const struct {
    bool allowGrayed;
    std::vector<TCheckBoxState> states;
  } cases[] = {
      {false, {cbChecked, cbUnchecked, cbChecked}},
      {true, {cbGrayed, cbChecked, cbUnchecked, cbGrayed}},
  };
  for (const auto& c : cases) {
    TForm* form = MakeForm();
    TCheckBox* box = MakeCheckBox(form);
    box->SetAllowGrayed(c.allowGrayed);
    std::vector<TCheckBoxState> seen;
    box->OnClick = [&](TPersistent*) { seen.push_back(box->State()); };
    form->Show();
    for (size_t i = 0; i < c.states.size(); ++i) SendMessageW(box->Handle(), BM_CLICK, 0, 0);
    PumpPending();
    EXPECT_EQ(seen, c.states) << "allow grayed " << c.allowGrayed;
  }
}

TEST_F(CheckBoxTest, TheSystemButtonShowsTheState) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  box->SetState(cbGrayed);
  EXPECT_EQ(Shown(box), BST_INDETERMINATE) << "grayed from code even without AllowGrayed";
  box->SetChecked(true);
  EXPECT_EQ(Shown(box), BST_CHECKED);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(Shown(box), BST_UNCHECKED);
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Shown(box), BST_CHECKED);
  EXPECT_TRUE(box->Checked());
}

TEST_F(CheckBoxTest, CodeChangesFireOnClickOnlyWhenTheStateChanges) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  int clicks = 0;
  box->OnClick = [&](TPersistent*) { ++clicks; };
  box->SetChecked(true);
  box->SetChecked(true);
  box->SetState(cbChecked);
  box->SetState(cbGrayed);
  EXPECT_EQ(clicks, 2);
}

TEST_F(CheckBoxTest, NoClicksWhileTheFormIsBeingLoaded) {
  int clicks = 0;
  auto* form = new TForm(nullptr);
  auto* box = new TCheckBox(form);
  box->OnClick = [&](TPersistent*) { ++clicks; };
  box->SetChecked(true);
  form->FormCreated();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(box->Checked());
  box->SetChecked(false);
  EXPECT_EQ(clicks, 1);
  FreeComponent(form);
}

TEST_F(CheckBoxTest, TheAcceleratorFocusesAndToggles) {
  TForm* form = MakeForm();
  TCheckBox* box = MakeCheckBox(form);
  form->Show();
  TMessage message{CM_DIALOGCHAR, u'Д', 0, 0};
  form->Broadcast(message);
  EXPECT_EQ(message.Result, 1);
  EXPECT_TRUE(box->Focused());
  EXPECT_TRUE(box->Checked());
}

}  // namespace
}  // namespace plat::test
