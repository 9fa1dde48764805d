// The validation worker: its lifetime, its queue, and stopping a validation
// while the worker is on the tree, also by destroying the tree.
#include <windows.h>

#include <functional>
#include <vector>

#include "platform/classes/Component.h"
#include "tree/TreeTestSupport_win.h"
#include "tree/Worker_win.h"

namespace lazytree {
namespace {

using test::TreeTest;
using TS = TLazyTreeState;

// Waits without taking any message, so that a worker sending to this thread
// stays blocked in its SendMessage.
bool WaitWithoutPumping(const std::function<bool()>& done, int timeoutMs = 5000) {
  for (int waited = 0; waited < timeoutMs; ++waited) {
    if (done()) return true;
    Sleep(1);
  }
  return done();
}

// Counts the validations the worker starts on a tree (its first report).
void CountWorkerRuns(TBaseLazyTree* tree, int& runs) {
  tree->OnStateChange = [tree, &runs](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) {
    if (enter.Contains(TS::tsValidating) && WorkerIsOn(tree)) ++runs;
  };
}

// The worker is on the tree and its report waits in this thread's queue.
bool WorkerBlockedReporting(TBaseLazyTree* tree) {
  return WorkerIsOn(tree) && (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
}

bool Idle(TBaseLazyTree* tree) { return !WorkerIsOn(tree) && !tree->HasState(TS::tsValidating); }

TEST_F(TreeTest, WorkerLivesFromTheFirstTreeToTheLast) {
  ASSERT_FALSE(WorkerExists()) << "a tree of an earlier test is still alive";
  auto* first = MakeShownTree();
  EXPECT_TRUE(WorkerExists());
  auto* second = MakeShownTree();
  plat::FreeComponent(first);
  EXPECT_TRUE(WorkerExists());

  // The survivor still has its cache built by the worker.
  second->SetRootNodeCount(kCacheThreshold * 2);
  second->InvalidatePositionCache();
  second->ValidatePositionCache();
  ASSERT_TRUE(plat::test::PumpUntil([&] { return second->HasState(TS::tsUseCache); }));

  plat::FreeComponent(second);
  EXPECT_FALSE(WorkerExists());
  // A new first tree starts a new worker.
  auto* third = MakeTree();
  EXPECT_TRUE(WorkerExists());
  EXPECT_FALSE(WorkerIsOn(third));
}

TEST_F(TreeTest, QueueingATreeTwiceKeepsOneEntry) {
  auto* a = MakeShownTree();
  auto* b = MakeShownTree();
  ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(a) && Idle(b); }));
  int aRuns = 0;
  int bRuns = 0;
  CountWorkerRuns(a, aRuns);
  CountWorkerRuns(b, bRuns);

  // The worker takes a and waits for this thread to take its report, so b
  // is queued twice before the worker can look at the queue again.
  QueueTreeForValidation(a);
  ASSERT_TRUE(WaitWithoutPumping([&] { return WorkerIsOn(a); }));
  QueueTreeForValidation(b);
  QueueTreeForValidation(b);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return bRuns == 1 && !WorkerIsOn(b); }));
  // A second entry of b would be taken before this one of a.
  QueueTreeForValidation(a);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return aRuns == 2 && Idle(a); }));
  EXPECT_EQ(bRuns, 1);
}

TEST_F(TreeTest, StoppingAQueuedTreeTakesItOffTheQueue) {
  auto* a = MakeShownTree();
  auto* b = MakeShownTree();
  ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(a) && Idle(b); }));
  int aRuns = 0;
  int bRuns = 0;
  CountWorkerRuns(a, aRuns);
  CountWorkerRuns(b, bRuns);

  QueueTreeForValidation(a);
  ASSERT_TRUE(WaitWithoutPumping([&] { return WorkerIsOn(a); }));
  QueueTreeForValidation(b);
  b->StopCacheValidation();
  EXPECT_TRUE(b->HasState(TS::tsStopValidation));
  QueueTreeForValidation(a);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return aRuns == 2 && Idle(a); }));
  EXPECT_EQ(bRuns, 0);
}

// The worker has taken the tree and is blocked reporting to it when the
// tree goes: the destructor lets the report through, the worker sees the
// stop request and lets go, and nothing touches the tree afterwards.
TEST_F(TreeTest, DestroyingATreeTheWorkerIsOn) {
  for (bool otherTreeLives : {true, false}) {
    SCOPED_TRACE(otherTreeLives ? "another tree lives" : "the last tree");
    TBaseLazyTree* other = otherTreeLives ? MakeShownTree() : nullptr;
    auto* tree = MakeShownTree();
    tree->SetRootNodeCount(6000);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(tree); }));
    bool reported = false;
    tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) {
      if (enter.Contains(TS::tsValidating)) reported = true;
    };
    tree->InvalidatePositionCache();
    tree->ValidatePositionCache();
    ASSERT_TRUE(WaitWithoutPumping([&] { return WorkerBlockedReporting(tree); }));
    plat::FreeComponent(tree);
    // The destructor waited for the worker: its pending report got through.
    EXPECT_TRUE(reported);
    EXPECT_FALSE(WorkerIsOn(tree));
    EXPECT_EQ(WorkerExists(), otherTreeLives);
    if (!other) continue;
    // The worker goes on with the trees that are left.
    other->SetRootNodeCount(3000);
    other->InvalidatePositionCache();
    other->ValidatePositionCache();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return other->HasState(TS::tsUseCache); }));
    plat::FreeComponent(other);
  }
}

// Destroyed while the worker walks a big tree: it stops at the request.
TEST_F(TreeTest, DestroyingATreeWhileItsCacheIsBuilt) {
  for (int round = 0; round < 3; ++round) {
    auto* tree = MakeShownTree();
    tree->SetRootNodeCount(60000);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(tree); }));
    bool validating = false;
    tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) {
      if (enter.Contains(TS::tsValidating)) validating = true;
    };
    tree->InvalidatePositionCache();
    tree->ValidatePositionCache();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return validating; }));
    plat::FreeComponent(tree);
    EXPECT_FALSE(WorkerIsOn(tree));
  }
  EXPECT_FALSE(WorkerExists());
}

TEST_F(TreeTest, QuitWhileWaitingForTheWorkerIsPostedAgain) {
  auto* tree = MakeShownTree();
  tree->SetRootNodeCount(6000);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(tree); }));
  QueueTreeForValidation(tree);
  ASSERT_TRUE(WaitWithoutPumping([&] { return WorkerIsOn(tree); }));
  PostQuitMessage(7);
  tree->StopCacheValidation();

  EXPECT_FALSE(WorkerIsOn(tree));
  EXPECT_TRUE(tree->HasState(TS::tsValidationNeeded));
  EXPECT_FALSE(tree->HasState(TS::tsValidating));
  EXPECT_FALSE(tree->HasState(TS::tsUseCache));
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(TreeTest, StoppingATreeTheWorkerIsOnWaitsForIt) {
  auto* tree = MakeShownTree();
  tree->SetRootNodeCount(6000);
  ASSERT_TRUE(plat::test::PumpUntil([&] { return Idle(tree); }));
  std::vector<TLazyTreeStates> entered;
  tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) { entered.push_back(enter); };
  QueueTreeForValidation(tree);
  ASSERT_TRUE(WaitWithoutPumping([&] { return WorkerBlockedReporting(tree); }));
  tree->StopCacheValidation();
  EXPECT_FALSE(WorkerIsOn(tree));
  // The worker's first report came through while this waited; it built nothing.
  bool reported = false;
  for (TLazyTreeStates s : entered) reported = reported || s.Contains(TS::tsValidating);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(tree->HasState(TS::tsUseCache));
  EXPECT_TRUE(tree->HasState(TS::tsValidationNeeded));

  // Validated again, it gets its cache.
  tree->ValidatePositionCache();
  ASSERT_TRUE(plat::test::PumpUntil([&] { return tree->HasState(TS::tsUseCache); }));
  EXPECT_EQ(tree->PositionCache().size(), 3u);
}

}  // namespace
}  // namespace lazytree
