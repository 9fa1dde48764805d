// Event dispatch: the state-change notification, the delayed and merged
// structure-change notification and the defaults the dispatch supplies.
#include <gtest/gtest.h>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using plat::test::PumpUntil;

class TreeEventsTest : public test::TreeTest {};

TEST_F(TreeEventsTest, OnlyTransitionsThatChangeSomethingReachTheStateHandler) {
  TBaseLazyTree* tree = MakeTree();
  std::vector<std::pair<TLazyTreeStates, TLazyTreeStates>> calls;
  tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates leave) {
    calls.emplace_back(enter, leave);
  };
  // Adds tsHint to the states, so the handler is called for the first time.
  tree->DoStateChange({TLazyTreeState::tsHint});
  // tsHint is already set and tsEditing is not, so both differences are empty and the handler is
  // skipped.
  tree->DoStateChange({TLazyTreeState::tsHint}, {TLazyTreeState::tsEditing});  // nothing changes
  EXPECT_EQ(calls.size(), 1u);
  // A transition that changes anything reports the whole requested sets.
  tree->DoStateChange({TLazyTreeState::tsHint, TLazyTreeState::tsSizing}, {TLazyTreeState::tsEditing});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].first, (TLazyTreeStates{TLazyTreeState::tsHint, TLazyTreeState::tsSizing}));
  EXPECT_EQ(calls[1].second, TLazyTreeStates{TLazyTreeState::tsEditing});
  // Leaving tsHint, which is set, counts as a change even with an empty enter set.
  tree->DoStateChange({}, {TLazyTreeState::tsHint});
  EXPECT_EQ(calls.size(), 3u);
  // tsSizing, entered by the second reported transition, stays because only tsHint was left.
  EXPECT_TRUE(tree->HasState(TLazyTreeState::tsSizing));
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsHint));
}

TEST_F(TreeEventsTest, DelayedStructureChangesAreMergedIntoOneReport) {
  TBaseLazyTree* tree = MakeShownTree();
  std::vector<std::pair<PLazyNode, TChangeReason>> reports;
  tree->OnStructureChange = [&](TBaseLazyTree*, PLazyNode node, TChangeReason reason) {
    reports.emplace_back(node, reason);
  };
  tree->SetRootNodeCount(3);
  ASSERT_EQ(reports.size(), 1u);  // no delay: at once
  reports.clear();

  // From here each notification waits 50 ms on the structure-change timer instead of firing at
  // once.
  tree->SetChangeDelay(50);
  PLazyNode parent = tree->FirstNodeRaw();
  // Sets tsStructureChangePending and starts the timer, so nothing is reported yet.
  tree->SetChildCount(parent, 2);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(tree->HasState(TLazyTreeState::tsStructureChangePending));
  // A second notification while pending stops the timer, starts it again and merges both reasons
  // into crAccumulated.
  tree->RemoveNode(parent->FirstChild);
  ASSERT_TRUE(PumpUntil([&] { return !reports.empty(); }));
  // Drains what is left in the queue, so a second, unmerged report would show up in the count
  // below.
  plat::test::PumpPending();
  ASSERT_EQ(reports.size(), 1u);
  // The report carries the node of the latest notification, which the test expects to be the
  // parent.
  EXPECT_EQ(reports[0].first, parent);
  EXPECT_EQ(reports[0].second, TChangeReason::crAccumulated);
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsStructureChangePending));
}

TEST_F(TreeEventsTest, InsideAnUpdateBracketTheStructureChangeWaitsForTheEnd) {
  TBaseLazyTree* tree = MakeTree();
  std::vector<TChangeReason> reasons;
  tree->OnStructureChange = [&](TBaseLazyTree*, PLazyNode, TChangeReason reason) { reasons.push_back(reason); };
  // While the update count is above zero, NotifyStructureChange records the change and returns
  // before firing or starting a timer.
  tree->BeginUpdate();
  tree->SetRootNodeCount(4);
  tree->AddChildNode(nullptr);
  EXPECT_TRUE(reasons.empty());
  // Closing the bracket is expected to deliver both changes as one merged report.
  tree->EndUpdate();
  EXPECT_EQ(reasons, std::vector<TChangeReason>{TChangeReason::crAccumulated});
}

// Inside a bracket no timer is set, so the pending change has none to stop:
// adding and deleting nodes there costs no system call per node. After the
// bracket a change waits for the delay again, on a timer that fires.
TEST_F(TreeEventsTest, NodesAddedAndDeletedInsideABracketStopNoTimerAndLaterChangesStillWait) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetChangeDelay(50);
  std::vector<TChangeReason> reasons;
  tree->OnStructureChange = [&](TBaseLazyTree*, PLazyNode, TChangeReason reason) { reasons.push_back(reason); };
  // Counts the KillTimer calls made on the tree's window, so the test sees every timer stop.
  const plat::test::KillTimerCounter counter(tree->Handle());
  ASSERT_TRUE(counter.Installed());

  tree->BeginUpdate();
  // The first addition sets the pending state without a timer; each later one calls StopTimer,
  // which finds the timer's bit clear and makes no system call.
  for (int i = 0; i < 20; ++i) tree->AddChildNode(nullptr);
  while (PLazyNode node = tree->FirstNodeRaw()) tree->RemoveNode(node);
  EXPECT_EQ(counter.Calls(), 0);
  EXPECT_TRUE(reasons.empty());
  tree->EndUpdate();
  EXPECT_EQ(reasons, std::vector<TChangeReason>{TChangeReason::crAccumulated}) << "at once, when the bracket ends";
  // The report at the bracket's end also goes through StopTimer with no timer bit set.
  EXPECT_EQ(counter.Calls(), 0);

  // Outside the bracket, with a delay and a window, this starts the timer and sets its bit.
  tree->AddChildNode(nullptr);
  EXPECT_EQ(reasons.size(), 1u) << "outside a bracket the report waits for the delay";
  EXPECT_TRUE(tree->HasState(TLazyTreeState::tsStructureChangePending));
  ASSERT_TRUE(PumpUntil([&] { return reasons.size() == 2; }));
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsStructureChangePending));
  // FireStructureChange finds the fired timer's bit set, so EndTimer clears it and calls KillTimer
  // once.
  EXPECT_EQ(counter.Calls(), 1) << "the timer that fired, and only it, is stopped";
}

TEST_F(TreeEventsTest, TheDispatchSuppliesTheDefaults) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetRootNodeCount(1);
  PLazyNode node = tree->FirstNodeRaw();
  // With no handlers assigned, collapsing and expanding are allowed and a cell counts as empty.
  EXPECT_TRUE(tree->DoCollapsing(node));
  EXPECT_TRUE(tree->DoExpanding(node));
  EXPECT_TRUE(tree->DoGetCellIsEmpty(node, NoColumn));
  // The child count passes through unchanged, and the node data size defaults to zero.
  EXPECT_EQ(tree->DoInitChildren(node, 7), 7u);
  EXPECT_EQ(tree->DoGetNodeDataSize(), 0);
  tree->OnInitChildren = [](TBaseLazyTree*, PLazyNode, uint32_t& count) { count += 1; };
  // The handler adjusts the count the dispatch passed in: 7 + 1 = 8.
  EXPECT_EQ(tree->DoInitChildren(node, 7), 8u);

  // Only the extended image event is asked when both are assigned, and a
  // list it names replaces the tree's own.
  const HIMAGELIST own = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  const HIMAGELIST other = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  tree->SetImages(own);
  bool ghosted = true;
  HIMAGELIST list = nullptr;
  // With no image handler the index is -1, ghosted is reset to false although it came in true, and
  // the normal kind gets the tree's own list.
  EXPECT_EQ(tree->DoGetImageIndex(node, TLTImageKind::ikNormal, NoColumn, ghosted, list), -1);
  EXPECT_FALSE(ghosted);
  EXPECT_EQ(list, own);
  int plainCalls = 0;
  tree->OnGetImageIndex = [&](TBaseLazyTree*, PLazyNode, TLTImageKind, TColumnIndex, bool&, int& index) {
    ++plainCalls;
    index = 3;
  };
  // The plain handler's index is returned, and the list is still the tree's own.
  EXPECT_EQ(tree->DoGetImageIndex(node, TLTImageKind::ikNormal, NoColumn, ghosted, list), 3);
  tree->OnGetImageIndexEx = [&](TBaseLazyTree*, PLazyNode, TLTImageKind, TColumnIndex, bool& g, int& index,
                                HIMAGELIST& imageList) {
    // The extended handler starts from a null list, not from the caller's variable.
    EXPECT_EQ(imageList, nullptr);
    index = 5;
    g = true;
    imageList = other;
  };
  EXPECT_EQ(tree->DoGetImageIndex(node, TLTImageKind::ikNormal, NoColumn, ghosted, list), 5);
  EXPECT_TRUE(ghosted);
  EXPECT_EQ(list, other);
  // The plain handler ran once, before the extended one was assigned.
  EXPECT_EQ(plainCalls, 1);
  // Cleared before the lists are destroyed, so the tree holds no freed handle.
  tree->SetImages(nullptr);
  ImageList_Destroy(own);
  ImageList_Destroy(other);
}

}  // namespace
}  // namespace lazytree
