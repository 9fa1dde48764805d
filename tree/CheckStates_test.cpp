// Check states: forms and transitions, the image tiles, the veto and report
// events, tri-state propagation both ways, radio buttons, and the pending
// Space and mouse checks.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "tree/TreeTestSupport_win.h"

namespace lazytree::test {
namespace {

using S = TLazyTreeState;
using CS = TCheckState;
using CT = TNodeCheckType;

// Fixture for one tri-state parent over plain check boxes. The tests set tree_, parent_ and
// children_ through MakeFamily before any other helper runs, and checked_ counts how often
// OnChecked fired for each node.
class CheckStatesTest : public TreeTest {
 protected:
  // A tri-state parent with `count` check-box children.
  TBaseLazyTree* MakeFamily(int count) {
    tree_ = MakeTree();
    auto& options = tree_->TreeOptions();
    // Auto tri-state tracking lets a tri-state box push Checked or Unchecked down to its check-box
    // children, and lets a child's change climb to a tri-state parent. Without it, each node
    // changes alone.
    options.SetAutoOptions(options.AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoTristateTracking});
    // Check support only gates BeginKeyCheck. SetCheckState and the mouse path do not test it.
    options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{TLTMiscOption::toCheckSupport});
    // A top-level node: its parent is the root, so an upward climb stops at it.
    parent_ = tree_->AddChildNode(nullptr);
    tree_->SetCheckType(parent_, CT::ctTriStateCheckBox);
    for (int i = 0; i < count; ++i) {
      children_.push_back(tree_->AddChildNode(parent_));
      tree_->SetCheckType(children_.back(), CT::ctCheckBox);
    }
    // Counts every report that reaches OnChecked. A node that is refused or left unchanged stays
    // at zero.
    tree_->OnChecked = [this](TBaseLazyTree*, PLazyNode node) { ++checked_[node]; };
    return tree_;
  }
  // Must follow MakeFamily, since it edits the options of tree_.
  void SetReadOnly() {
    auto& options = tree_->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{TLTMiscOption::toReadOnly});
  }

  TBaseLazyTree* tree_ = nullptr;
  PLazyNode parent_ = nullptr;
  std::vector<PLazyNode> children_;
  // A node that never fired reads as zero through operator[], which the tests rely on for nodes
  // that must stay silent.
  std::map<PLazyNode, int> checked_;  // OnChecked per node
};

TEST_F(CheckStatesTest, PressedAndUnpressedForms) {
  const CS all[] = {CS::csUncheckedNormal, CS::csUncheckedPressed, CS::csCheckedNormal,
                    CS::csCheckedPressed,  CS::csMixedNormal,      CS::csMixedPressed};
  const CS pressed[] = {CS::csUncheckedPressed, CS::csUncheckedPressed, CS::csCheckedPressed,
                        CS::csCheckedPressed,   CS::csMixedPressed,     CS::csMixedPressed};
  const CS unpressed[] = {CS::csUncheckedNormal, CS::csUncheckedNormal, CS::csCheckedNormal,
                          CS::csCheckedNormal,   CS::csMixedNormal,     CS::csMixedNormal};
  // Pressing is a no-op on a pressed form and unpressing is a no-op on a normal one. For example,
  // csUncheckedPressed stays pressed and csCheckedNormal stays normal.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(TBaseLazyTree::PressedCheckState(all[i]), pressed[i]) << i;
    EXPECT_EQ(TBaseLazyTree::UnpressedCheckState(all[i]), unpressed[i]) << i;
  }
}

// Box types go to Checked from anything but csCheckedNormal, so a pressed checked box or a mixed
// box becomes checked. A radio button always becomes checked, and a button always becomes
// unchecked.
TEST_F(CheckStatesTest, NextStateOfAClick) {
  TBaseLazyTree* tree = MakeTree();
  const struct {
    CT type;
    CS current;
    CS next;
  } cases[] = {
      {CT::ctCheckBox, CS::csCheckedNormal, CS::csUncheckedNormal},
      {CT::ctCheckBox, CS::csUncheckedNormal, CS::csCheckedNormal},
      {CT::ctCheckBox, CS::csCheckedPressed, CS::csCheckedNormal},
      {CT::ctTriStateCheckBox, CS::csMixedNormal, CS::csCheckedNormal},
      {CT::ctTriStateCheckBox, CS::csCheckedNormal, CS::csUncheckedNormal},
      {CT::ctRadioButton, CS::csCheckedNormal, CS::csCheckedNormal},
      {CT::ctRadioButton, CS::csUncheckedNormal, CS::csCheckedNormal},
      {CT::ctButton, CS::csCheckedNormal, CS::csUncheckedNormal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tree->NextCheckState(c.type, c.current), c.next)
        << static_cast<int>(c.type) << " " << static_cast<int>(c.current);
  }
}

// The column index is the state's enum value, so the six states must keep the order Unchecked,
// Checked, Mixed, each normal then pressed.
TEST_F(CheckStatesTest, ImageTileForEveryTypeStateAndLook) {
  // Columns: disabled, disabled hot, enabled, enabled hot.
  const struct {
    CT type;
    CS state;
    int tiles[4];
  } cases[] = {
      {CT::ctCheckBox, CS::csUncheckedNormal, {12, 12, 9, 10}},
      {CT::ctCheckBox, CS::csUncheckedPressed, {12, 12, 11, 11}},
      {CT::ctCheckBox, CS::csCheckedNormal, {16, 16, 13, 14}},
      {CT::ctCheckBox, CS::csCheckedPressed, {16, 16, 15, 15}},
      {CT::ctCheckBox, CS::csMixedNormal, {20, 20, 17, 18}},
      {CT::ctCheckBox, CS::csMixedPressed, {20, 20, 19, 19}},
      {CT::ctTriStateCheckBox, CS::csCheckedNormal, {16, 16, 13, 14}},
      {CT::ctTriStateCheckBox, CS::csMixedPressed, {20, 20, 19, 19}},
      {CT::ctRadioButton, CS::csUncheckedNormal, {4, 4, 1, 2}},
      {CT::ctRadioButton, CS::csUncheckedPressed, {4, 4, 3, 3}},
      {CT::ctRadioButton, CS::csCheckedNormal, {8, 8, 5, 6}},
      {CT::ctRadioButton, CS::csCheckedPressed, {8, 8, 7, 7}},
      {CT::ctRadioButton, CS::csMixedNormal, {20, 20, 17, 18}},
      {CT::ctButton, CS::csUncheckedNormal, {24, 24, 21, 22}},
      {CT::ctButton, CS::csCheckedPressed, {24, 24, 23, 23}},
      {CT::ctButton, CS::csMixedPressed, {20, 20, 19, 19}},
      {CT::ctNone, CS::csCheckedNormal, {-1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    for (int look = 0; look < 4; ++look) {
      // look >= 2 selects enabled and an odd look selects hot. For example, a check box in
      // csCheckedNormal at look 3 reads kTiles[0][2][3] = 14. Disabled looks ignore hot, and
      // pressed states use one tile for both hot and not hot.
      EXPECT_EQ(TBaseLazyTree::CheckImageIndexFor(c.type, c.state, look >= 2, look % 2 == 1), c.tiles[look])
          << static_cast<int>(c.type) << " " << static_cast<int>(c.state) << " look " << look;
    }
  }
}

// An enabled, unchecked child shows tile 9. Either a disabled node or a disabled tree switches it
// to the disabled tile 12.
TEST_F(CheckStatesTest, NodeImageTileFollowsDisabledNodeAndTree) {
  MakeFamily(1);
  PLazyNode child = children_[0];
  EXPECT_EQ(tree_->GetCheckImageIndex(child), 9);
  tree_->SetNodeDisabled(child, true);
  EXPECT_EQ(tree_->GetCheckImageIndex(child), 12);
  tree_->SetNodeDisabled(child, false);
  tree_->SetEnabled(false);
  EXPECT_EQ(tree_->GetCheckImageIndex(child), 12);
  // Null (and the root) has no box at all.
  EXPECT_EQ(tree_->GetCheckImageIndex(nullptr), -1);
}

TEST_F(CheckStatesTest, CheckImageKindSelectsTheList) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetCheckImageKind(TCheckImageKind::ckDarkTick);
  EXPECT_EQ(tree->CheckImages(), SharedImageList(TSharedImageList::DarkTick));
  tree->SetCheckImageKind(TCheckImageKind::ckSystemFlat);
  EXPECT_EQ(tree->CheckImages(), SharedImageList(TSharedImageList::SystemFlat));
  // Custom without a custom list: no check images at all.
  tree->SetCheckImageKind(TCheckImageKind::ckCustom);
  EXPECT_EQ(tree->CheckImages(), nullptr);
  HIMAGELIST own = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  tree->SetCustomCheckImages(own);
  EXPECT_EQ(tree->CheckImages(), own);
  // The current list going away leaves none behind.
  tree->SetCustomCheckImages(nullptr);
  EXPECT_EQ(tree->CheckImages(), nullptr);
  // The list is destroyed only after the tree has stopped pointing at it.
  ImageList_Destroy(own);
  tree->SetCheckImageKind(TCheckImageKind::ckLightCheck);
  EXPECT_EQ(tree->CheckImages(), SharedImageList(TSharedImageList::LightCheck));
}

// The parent pushes Checked down through SetCheckState for each child. A child's own climb is
// skipped while the parent is still marked as changing, so every node is reported exactly once and
// the propagation state ends cleared.
TEST_F(CheckStatesTest, CheckingTheParentChecksAllChildren) {
  MakeFamily(3);
  tree_->SetCheckState(parent_, CS::csCheckedNormal);
  for (PLazyNode child : children_) {
    EXPECT_EQ(child->CheckState, CS::csCheckedNormal);
    EXPECT_EQ(checked_[child], 1);
    EXPECT_FALSE(child->Has(vsChecking));
  }
  EXPECT_EQ(parent_->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(checked_[parent_], 1);
  EXPECT_FALSE(tree_->HasState(S::tsCheckPropagation));
  ExpectConsistent(*tree_);
}

// SetCheckState returns early for a disabled node, so the count is two checked and one unchecked,
// which gives mixed.
TEST_F(CheckStatesTest, ADisabledUncheckedChildLeavesTheParentMixed) {
  MakeFamily(3);
  tree_->SetNodeDisabled(children_[1], true);
  tree_->SetCheckState(parent_, CS::csCheckedNormal);
  EXPECT_EQ(children_[0]->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(children_[1]->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(children_[2]->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
}

TEST_F(CheckStatesTest, ARefusingChildKeepsItsStateAndMakesTheParentMixed) {
  MakeFamily(3);
  PLazyNode refuser = children_[2];
  // The veto comes before anything changes. The refused child is neither set nor reported, and its
  // unchecked state makes the parent mixed.
  tree_->OnChecking = [refuser](TBaseLazyTree*, PLazyNode node, CS&, bool& allowed) { allowed = node != refuser; };
  tree_->SetCheckState(parent_, CS::csCheckedNormal);
  EXPECT_EQ(refuser->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(checked_[refuser], 0);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
}

// Each child change recounts the boxes among its siblings. With 1 or 2 of 3 checked the parent is
// mixed, with 3 it is checked, and with 0 and none mixed it is unchecked.
TEST_F(CheckStatesTest, ChildrenDecideTheParentState) {
  MakeFamily(3);
  tree_->SetCheckState(children_[0], CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
  tree_->SetCheckState(children_[1], CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
  tree_->SetCheckState(children_[2], CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csCheckedNormal);
  // A parent that becomes mixed does not push anything down. Only Checked or Unchecked travel to
  // the children.
  tree_->SetCheckState(children_[1], CS::csUncheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
  tree_->SetCheckState(children_[0], CS::csUncheckedNormal);
  tree_->SetCheckState(children_[2], CS::csUncheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csUncheckedNormal);
  // A mixed child makes the parent mixed even with none checked.
  tree_->SetCheckState(children_[0], CS::csMixedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csMixedNormal);
}

// Only check boxes and tri-state boxes are counted or pushed to. With 2 boxes both checked the
// parent is checked, and the radio child is never touched.
TEST_F(CheckStatesTest, OnlyCheckBoxesCountForTheParent) {
  MakeFamily(2);
  PLazyNode radio = tree_->AddChildNode(parent_);
  tree_->SetCheckType(radio, CT::ctRadioButton);
  tree_->SetCheckState(children_[0], CS::csCheckedNormal);
  tree_->SetCheckState(children_[1], CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(radio->CheckState, CS::csUncheckedNormal);
}

TEST_F(CheckStatesTest, ARefusingParentStopsTheClimbButTheChildIsSetAndReported) {
  MakeFamily(2);
  PLazyNode parent = parent_;
  tree_->OnChecking = [parent](TBaseLazyTree*, PLazyNode node, CS&, bool& allowed) { allowed = node != parent; };
  // ApplyCheckClick asks nothing for the child itself. The parent's veto makes the climb return
  // false, yet the child keeps its new state and is still reported, because it was not re-entered.
  EXPECT_FALSE(tree_->ApplyCheckClick(children_[0], CS::csCheckedNormal));
  EXPECT_EQ(children_[0]->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(checked_[children_[0]], 1);
  EXPECT_EQ(parent_->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(checked_[parent_], 0);
}

// No plain children: the chain built below replaces them.
TEST_F(CheckStatesTest, EachAncestorIsAskedAndReportedOnce) {
  MakeFamily(0);
  auto& options = tree_->TreeOptions();
  // A chain of tri-state boxes four levels deep, a check box at the bottom.
  std::vector<PLazyNode> chain{parent_};
  for (int level = 0; level < 3; ++level) {
    chain.push_back(tree_->AddChildNode(chain.back()));
    // Levels 0 and 1 are tri-state and level 2 is the plain check box at the bottom.
    tree_->SetCheckType(chain.back(), level < 2 ? CT::ctTriStateCheckBox : CT::ctCheckBox);
  }
  ASSERT_TRUE(options.AutoOptions().Contains(TLTAutoOption::toAutoTristateTracking));
  std::map<PLazyNode, int> asked;
  // The handler counts only and never vetoes, so every level is allowed to change.
  tree_->OnChecking = [&asked](TBaseLazyTree*, PLazyNode node, CS&, bool&) { ++asked[node]; };

  // The bottom box is asked by SetCheckState, and each ancestor is asked by its child's climb.
  // When an ancestor pushes Checked back down, the children already match and return before any
  // asking, so each count stays at 1.
  tree_->SetCheckState(chain.back(), CS::csCheckedNormal);
  for (PLazyNode node : chain) {
    EXPECT_EQ(node->CheckState, CS::csCheckedNormal);
    EXPECT_EQ(asked[node], 1);
    EXPECT_EQ(checked_[node], 1);
  }
  ExpectConsistent(*tree_);
}

TEST_F(CheckStatesTest, OnCheckingMayChangeTheNewState) {
  MakeFamily(1);
  // newState is passed by reference, so the handler's value replaces the requested one.
  tree_->OnChecking = [](TBaseLazyTree*, PLazyNode, CS& state, bool&) { state = CS::csMixedNormal; };
  tree_->SetCheckState(children_[0], CS::csCheckedNormal);
  EXPECT_EQ(children_[0]->CheckState, CS::csMixedNormal);
}

// DoChecking refuses on a read-only tree before OnChecking is called. So the direct, Space and
// mouse paths all fail with the handler never asked.
TEST_F(CheckStatesTest, ReadOnlyNeverAsksAndNeverChanges) {
  MakeFamily(1);
  SetReadOnly();
  int asked = 0;
  tree_->OnChecking = [&asked](TBaseLazyTree*, PLazyNode, CS&, bool&) { ++asked; };
  tree_->SetCheckState(children_[0], CS::csCheckedNormal);
  tree_->SetFocusedNode(children_[0]);
  EXPECT_FALSE(tree_->BeginKeyCheck());
  EXPECT_FALSE(tree_->BeginMouseCheck(children_[0]));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(children_[0]->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(checked_[children_[0]], 0);
}

// Top-level radios share the root as parent, so all three are siblings.
TEST_F(CheckStatesTest, ARadioButtonSilentlyUnchecksItsSiblings) {
  TBaseLazyTree* tree = MakeTree();
  std::vector<PLazyNode> radios;
  for (int i = 0; i < 3; ++i) {
    radios.push_back(tree->AddChildNode(nullptr));
    tree->SetCheckType(radios.back(), CT::ctRadioButton);
  }
  tree->SetCheckState(radios[0], CS::csCheckedNormal);
  std::vector<PLazyNode> told;
  tree->OnChecking = [&told](TBaseLazyTree*, PLazyNode node, CS&, bool&) { told.push_back(node); };
  tree->OnChecked = [&told](TBaseLazyTree*, PLazyNode node) { told.push_back(node); };
  // Siblings are forced to unchecked by direct assignment, without being asked or reported. Only
  // the clicked button is asked once and reported once.
  tree->SetCheckState(radios[2], CS::csCheckedNormal);
  EXPECT_EQ(radios[0]->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(radios[1]->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(radios[2]->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(told, (std::vector<PLazyNode>{radios[2], radios[2]}));
}

// The propagation state is counted across nested ChangeCheckState calls. It is entered only when
// the count leaves zero and left only when it returns to zero, so one outer change gives one enter
// and one leave.
TEST_F(CheckStatesTest, PropagationStateSpansTheOutermostChange) {
  MakeFamily(2);
  int entered = 0;
  int left = 0;
  tree_->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates leave) {
    if (enter.Contains(S::tsCheckPropagation)) ++entered;
    if (leave.Contains(S::tsCheckPropagation)) ++left;
  };
  // The children are reported inside the parent's change, the parent after it.
  bool duringChildChange = false;
  bool afterParentChange = true;
  // Children are reported while the parent's change is still open, so the flag is still set. The
  // parent is reported after its ChangeCheckState has finished and the count is back at zero.
  tree_->OnChecked = [&](TBaseLazyTree* tree, PLazyNode node) {
    if (node == parent_) {
      afterParentChange = !tree->HasState(S::tsCheckPropagation);
    } else {
      duringChildChange = tree->HasState(S::tsCheckPropagation);
    }
  };
  tree_->SetCheckState(parent_, CS::csCheckedNormal);
  EXPECT_TRUE(duringChildChange);
  EXPECT_TRUE(afterParentChange);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(tree_->HasState(S::tsCheckPropagation));
}

TEST_F(CheckStatesTest, AHandlerThatRaisesLeavesNoGuardBehind) {
  MakeFamily(2);
  // The throw from the first child's report unwinds through the parent's ChangeCheckState. Its
  // catch clears vsChecking and the propagation count before rethrowing.
  tree_->OnChecked = [](TBaseLazyTree*, PLazyNode) { throw std::runtime_error("handler"); };
  EXPECT_THROW(tree_->SetCheckState(parent_, CS::csCheckedNormal), std::runtime_error);
  EXPECT_FALSE(tree_->HasState(S::tsCheckPropagation));
  EXPECT_FALSE(parent_->Has(vsChecking));
  for (PLazyNode child : children_) EXPECT_FALSE(child->Has(vsChecking));
  // The tree still changes check states afterwards.
  tree_->OnChecked = nullptr;
  tree_->SetCheckState(parent_, CS::csUncheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csUncheckedNormal);
}

TEST_F(CheckStatesTest, SpaceThenEscapeChangesNothing) {
  MakeFamily(1);
  PLazyNode child = children_[0];
  tree_->SetFocusedNode(child);
  // Starting asks OnChecking for the next state (Checked), records it as pending, and shows the
  // box pressed. Nothing is applied yet.
  ASSERT_TRUE(tree_->BeginKeyCheck());
  EXPECT_TRUE(tree_->HasState(S::tsKeyCheckPending));
  EXPECT_EQ(child->CheckState, CS::csUncheckedPressed);
  EXPECT_EQ(tree_->CheckNode(), child);
  EXPECT_EQ(tree_->PendingCheckState(), CS::csCheckedNormal);
  // Taking the pending check unpresses the box and clears CheckNode. With no apply step, OnChecked
  // never fires.
  tree_->CancelKeyCheck();
  EXPECT_FALSE(tree_->HasState(S::tsKeyCheckPending));
  EXPECT_EQ(child->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(tree_->CheckNode(), nullptr);
  EXPECT_EQ(checked_[child], 0);
}

TEST_F(CheckStatesTest, SpaceDownAndUpAppliesTheState) {
  MakeFamily(1);
  PLazyNode child = children_[0];
  tree_->SetFocusedNode(child);
  ASSERT_TRUE(tree_->BeginKeyCheck());
  // The state was already asked for at BeginKeyCheck, so the apply step does not ask again. The
  // single child checked then makes the parent checked through the climb.
  tree_->EndKeyCheck();
  EXPECT_FALSE(tree_->HasState(S::tsKeyCheckPending));
  EXPECT_EQ(child->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(parent_->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(checked_[child], 1);
}

TEST_F(CheckStatesTest, SpaceIsIgnoredWhereNoCheckMayStart) {
  MakeFamily(2);
  tree_->SetFocusedNode(children_[0]);
  tree_->SetNodeDisabled(children_[0], true);
  EXPECT_FALSE(tree_->BeginKeyCheck());
  tree_->SetNodeDisabled(children_[0], false);
  // A pending mouse check blocks a key check, because only one pending check of either kind may
  // exist.
  ASSERT_TRUE(tree_->BeginMouseCheck(children_[1]));
  EXPECT_FALSE(tree_->BeginKeyCheck());
  EXPECT_EQ(children_[0]->CheckState, CS::csUncheckedNormal);
  // Releasing over no node ends the mouse check unpressed and unapplied.
  tree_->EndMouseCheck(nullptr);
  // A refused check does not start.
  tree_->OnChecking = [](TBaseLazyTree*, PLazyNode, CS&, bool& allowed) { allowed = false; };
  EXPECT_FALSE(tree_->BeginKeyCheck());
  EXPECT_FALSE(tree_->HasState(S::tsKeyCheckPending));
}

TEST_F(CheckStatesTest, AKeyCheckWhoseNodeLostTheFocusIsDroppedUnpressed) {
  MakeFamily(2);
  tree_->SetFocusedNode(children_[0]);
  ASSERT_TRUE(tree_->BeginKeyCheck());
  // EndKeyCheck applies only when the pending node is still the focused one. Otherwise the box is
  // just unpressed.
  tree_->SetFocusedNode(children_[1]);
  tree_->EndKeyCheck();
  EXPECT_EQ(children_[0]->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(checked_[children_[0]], 0);
}

TEST_F(CheckStatesTest, AMouseCheckAppliesOnlyWhenReleasedOverItsNode) {
  MakeFamily(2);
  PLazyNode child = children_[0];
  ASSERT_TRUE(tree_->BeginMouseCheck(child));
  EXPECT_TRUE(tree_->HasState(S::tsMouseCheckPending));
  EXPECT_EQ(child->CheckState, CS::csUncheckedPressed);
  // Released over another node: the box is unpressed but left unchecked and unreported.
  tree_->EndMouseCheck(children_[1]);
  EXPECT_FALSE(tree_->HasState(S::tsMouseCheckPending));
  EXPECT_EQ(child->CheckState, CS::csUncheckedNormal);
  EXPECT_EQ(checked_[child], 0);

  ASSERT_TRUE(tree_->BeginMouseCheck(child));
  tree_->EndMouseCheck(child);
  EXPECT_EQ(child->CheckState, CS::csCheckedNormal);
  EXPECT_EQ(checked_[child], 1);
}

TEST_F(CheckStatesTest, AnOnCheckedHandlerMayDeleteTheNodeOfAKeyOrMouseCheck) {
  // Runs the same deletion through both the Space path and the mouse path.
  for (bool byKey : {true, false}) {
    TBaseLazyTree* tree = MakeShownTree();
    auto& options = tree->TreeOptions();
    options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{TLTMiscOption::toCheckSupport});
    PLazyNode doomed = tree->AddChildNode(nullptr);
    PLazyNode kept = tree->AddChildNode(nullptr);
    for (PLazyNode node : {doomed, kept}) tree->SetCheckType(node, CT::ctCheckBox);
    tree->SetFocusedNode(doomed);
    // CheckNode is cleared and the node's repaint queued before ApplyCheckClick, so removing the
    // node inside the report leaves no pointer to it in the tree.
    tree->OnChecked = [](TBaseLazyTree* sender, PLazyNode node) { sender->RemoveNode(node); };
    if (byKey) {
      ASSERT_TRUE(tree->BeginKeyCheck());
      tree->EndKeyCheck();
    } else {
      ASSERT_TRUE(tree->BeginMouseCheck(doomed));
      tree->EndMouseCheck(doomed);
    }
    EXPECT_EQ(tree->RootNodeCount(), 1u) << "by key " << byKey;
    EXPECT_EQ(tree->FirstNodeRaw(), kept) << "by key " << byKey;
    EXPECT_EQ(tree->CheckNode(), nullptr) << "by key " << byKey;
    UpdateWindow(tree->Handle());  // the pending repaint covers only live rows
    plat::test::PumpPending();
    tree->OnChecked = nullptr;
  }
}

TEST_F(CheckStatesTest, ChecksWorkOnAShownTree) {
  TBaseLazyTree* tree = MakeShownTree();
  PLazyNode a = tree->AddChildNode(nullptr);
  tree->SetCheckType(a, CT::ctCheckBox);
  tree->SetFocusedNode(a);
  auto& options = tree->TreeOptions();
  // Turned on after focusing. Only BeginKeyCheck reads this option, so the order does not matter.
  options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{TLTMiscOption::toCheckSupport});
  ASSERT_TRUE(tree->BeginKeyCheck());
  tree->EndKeyCheck();
  EXPECT_EQ(a->CheckState, CS::csCheckedNormal);
  plat::test::PumpPending();
}

}  // namespace
}  // namespace lazytree::test
