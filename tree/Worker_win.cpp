// The one background worker of all trees. It sleeps on an auto-reset event,
// takes queued trees one at a time and builds their position caches; it
// changes a tree's states only by sending WM_CHANGESTATE, so every change
// runs on the GUI thread.
//
// The rule that keeps a tree alive while the worker uses it: the worker
// touches a tree only while it is the worker's current tree, and a tree that
// stops its validation waits (pumping its own window's messages, so that the
// worker's sent messages get through) until the worker has let go of it.
#include "tree/Worker_win.h"

#include <atomic>
#include <string>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "platform/lists/ThreadList.h"
#include "platform/sys/Thread.h"
#include "platform/win/WinApi.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

// Owns a kernel event handle.
class TEventHandle {
 public:
  TEventHandle() = default;
  TEventHandle(const TEventHandle&) = delete;
  TEventHandle& operator=(const TEventHandle&) = delete;
  ~TEventHandle() { Close(); }
  // Auto-reset, not signalled.
  void Create() {
    handle_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!handle_) {
      throw plat::Exception("System Error.  Code: " + std::to_string(GetLastError()) + ".");
    }
  }
  void Close() {
    if (handle_) CloseHandle(handle_);
    handle_ = nullptr;
  }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// Handles the messages other threads sent to this one; nothing posted is
// taken off the queue.
void ProcessSentMessages() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

class TWorkerThread : public plat::TThread {
 public:
  TWorkerThread(HANDLE workEvent, HANDLE releasedEvent) : workEvent_(workEvent), releasedEvent_(releasedEvent) {}

  plat::TThreadList& Waiters() { return waiters_; }
  // Adds the tree once and records the window the worker reports to.
  void Queue(TBaseLazyTree* tree);
  int& ReferenceCount() { return referenceCount_; }
  // Read under the waiter list's lock, so that taking a tree off the list
  // and becoming busy with it are one step for the GUI thread.
  TBaseLazyTree* CurrentTree() const { return current_.load(); }

 protected:
  void Execute() override;

 private:
  TBaseLazyTree* TakeNextTree();
  void ValidateTree(TBaseLazyTree* tree);
  // Sends the state change unless the tree has been asked to stop: a
  // stopping tree does its own bookkeeping once the worker has left it.
  void NotifyTree(TBaseLazyTree* tree, WPARAM enter, LPARAM leave);
  void LeaveTree();

  HANDLE workEvent_;
  HANDLE releasedEvent_;
  plat::TThreadList waiters_;
  std::atomic<TBaseLazyTree*> current_{nullptr};
  int referenceCount_ = 0;  // living trees; touched on the GUI thread only
};

namespace {

TEventHandle workEvent;
// Set by the worker whenever it lets go of a tree; wakes a waiting GUI thread.
TEventHandle releasedEvent;
plat::ThreadPtr<TWorkerThread> worker;

void EndWorker();

// The tree whose destructor is releasing the worker: its window gets no
// posted messages any more, only the worker's sent ones.
const TBaseLazyTree* releasingTree = nullptr;

// Ends a worker that outlives its trees (a tree never freed) at program end,
// before the events it waits on are closed.
struct TWorkerEnd {
  ~TWorkerEnd() { EndWorker(); }
} workerEnd;

// The longest sleep between two looks at the worker, in case a wake-up was
// taken by a nested wait.
constexpr DWORD kWaitSliceMs = 20;

}  // namespace

void TWorkerThread::Execute() {
  for (;;) {
    WaitForSingleObject(workEvent_, INFINITE);
    if (Terminated()) return;
    if (TBaseLazyTree* tree = TakeNextTree()) ValidateTree(tree);
  }
}

TBaseLazyTree* TWorkerThread::TakeNextTree() {
  auto list = waiters_.Lock();
  if (list->Count() == 0) return nullptr;
  auto* tree = static_cast<TBaseLazyTree*>(list->Items(0));
  list->Delete(0);
  // The next tree is taken after this one.
  if (list->Count() > 0) SetEvent(workEvent_);
  current_ = tree;
  return tree;
}

void TWorkerThread::ValidateTree(TBaseLazyTree* tree) {
  WPARAM enter = 0;
  try {
    NotifyTree(tree, CHANGESTATE_VALIDATING, CHANGESTATE_USECACHE);
    if (!tree->stopValidation_ && tree->BuildPositionCache()) enter = CHANGESTATE_USECACHE;
  } catch (...) {
    // The tree must not stay in tsValidating: the final change still goes out.
    enter = 0;
  }
  LPARAM leave = CHANGESTATE_STOPVALIDATION | CHANGESTATE_VALIDATING;
  if (enter & CHANGESTATE_USECACHE) leave |= CHANGESTATE_VALIDATIONNEEDED;
  NotifyTree(tree, enter, leave);
  LeaveTree();
}

void TWorkerThread::NotifyTree(TBaseLazyTree* tree, WPARAM enter, LPARAM leave) {
  if (tree->stopValidation_ || !tree->validationWindow_) return;
  SendMessageW(tree->validationWindow_, WM_CHANGESTATE, enter, leave);
}

void TWorkerThread::Queue(TBaseLazyTree* tree) {
  {
    auto list = waiters_.Lock();
    tree->stopValidation_ = false;
    tree->validationWindow_ = tree->HandleAllocated() ? tree->Handle() : nullptr;
    if (list->IndexOf(tree) < 0) list->Add(tree);
  }
  SetEvent(workEvent_);
}

void TWorkerThread::LeaveTree() {
  {
    auto list = waiters_.Lock();
    current_ = nullptr;
  }
  SetEvent(releasedEvent_);
}

void AcquireWorker() {
  if (!worker) {
    workEvent.Create();
    releasedEvent.Create();
    worker = plat::MakeThread<TWorkerThread>(workEvent.Get(), releasedEvent.Get());
  }
  ++worker->ReferenceCount();
}

void ReleaseWorker(TBaseLazyTree* tree) {
  if (!worker) return;
  --worker->ReferenceCount();
  {
    struct TReleasing {
      const TBaseLazyTree* saved;
      ~TReleasing() { releasingTree = saved; }
    } releasing{std::exchange(releasingTree, tree)};
    tree->StopCacheValidation();
  }
  if (worker->ReferenceCount() == 0) EndWorker();
}

namespace {

void EndWorker() {
  if (!worker) return;
  worker->Terminate();
  SetEvent(workEvent.Get());
  // Joined while answering sent messages, so that a worker caught in a
  // SendMessage to this thread can finish instead of deadlocking the join.
  while (!worker->Finished()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitSliceMs, QS_SENDMESSAGE);
    ProcessSentMessages();
  }
  worker.reset();
  workEvent.Close();
  releasedEvent.Close();
}

}  // namespace

bool WorkerExists() { return worker != nullptr; }

void QueueTreeForValidation(TBaseLazyTree* tree) {
  QV_ASSERT_IN(kTreeUnit, tree != nullptr, "Tree must not be nil.");
  if (!worker) return;
  tree->DoStateChange({}, {TLazyTreeState::tsStopValidation});
  worker->Queue(tree);
}

void RemoveTreeFromWorker(TBaseLazyTree* tree) {
  QV_ASSERT_IN(kTreeUnit, tree != nullptr, "Tree must not be nil.");
  if (!worker) return;
  worker->Waiters().Remove(tree);
}

bool WorkerIsOn(const TBaseLazyTree* tree) {
  if (!worker) return false;
  auto list = worker->Waiters().Lock();
  return worker->CurrentTree() == tree;
}

namespace {

// Runs on the GUI thread. Returns whether the worker was on the tree: then
// this has waited until it let go. Either way the tree is off the queue.
bool WaitForWorkerToLeave(TBaseLazyTree* tree, HWND window) {
  if (!worker) return false;
  bool waited = false;
  bool quit = false;
  int quitCode = 0;
  for (;;) {
    {
      auto list = worker->Waiters().Lock();
      if (worker->CurrentTree() != tree) {
        // Checked and removed under one lock: the worker cannot take it between.
        list->Remove(tree);
        break;
      }
    }
    waited = true;
    HANDLE released = releasedEvent.Get();
    MsgWaitForMultipleObjects(1, &released, FALSE, kWaitSliceMs, QS_SENDMESSAGE | QS_POSTMESSAGE);
    MSG msg;
    // A quit request is kept for the caller's loop, but the wait goes on:
    // the tree may be about to be freed.
    if (!quit && PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
    }
    // Only this window's messages; the sent ones are handled by the call itself.
    while (window && PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    ProcessSentMessages();
  }
  if (quit) PostQuitMessage(quitCode);
  return waited;
}

}  // namespace

void TBaseLazyTree::StopCacheValidation() {
  DoStateChange({TLazyTreeState::tsStopValidation}, {TLazyTreeState::tsUseCache});
  stopValidation_ = true;
  if (!WorkerExists()) return;
  // A tree being torn down answers only the worker's sent messages.
  const bool tearingDown = IsDestroying() || releasingTree == this;
  HWND window = HandleAllocated() && !tearingDown ? Handle() : nullptr;
  if (WaitForWorkerToLeave(this, window)) {
    // The worker may have skipped its last report; a cache it finished
    // meanwhile is not trusted either, since the caller is about to change
    // what it describes.
    DoStateChange({TLazyTreeState::tsValidationNeeded},
                  {TLazyTreeState::tsUseCache, TLazyTreeState::tsValidating, TLazyTreeState::tsStopValidation});
  }
}

namespace {

TLazyTreeStates StatesOfBits(uintptr_t bits) {
  TLazyTreeStates states;
  if (bits & CHANGESTATE_STOPVALIDATION) states.Include(TLazyTreeState::tsStopValidation);
  if (bits & CHANGESTATE_USECACHE) states.Include(TLazyTreeState::tsUseCache);
  if (bits & CHANGESTATE_VALIDATING) states.Include(TLazyTreeState::tsValidating);
  if (bits & CHANGESTATE_VALIDATIONNEEDED) states.Include(TLazyTreeState::tsValidationNeeded);
  return states;
}

}  // namespace

void TBaseLazyTree::HandleChangeState(WPARAM enter, LPARAM leave) {
  DoStateChange(StatesOfBits(enter), StatesOfBits(static_cast<uintptr_t>(leave)));
  // With variable heights the new cache may mean a new range; done here, on
  // the GUI thread, rather than by the worker.
  if ((enter & CHANGESTATE_USECACHE) && Has(TLTMiscOption::toVariableNodeHeight) && HandleAllocated()) {
    UpdateScrollBars(true);
  }
}

}  // namespace lazytree
