// The thread object's life: starting, running Execute with its exceptions
// caught, waiting, and deleting itself when detached.
#include "platform/sys/Thread.h"

#include "platform/sys/ThreadSystem.h"

namespace plat {

TThread::~TThread() {
  std::lock_guard lock(join_);
  if (!thread_.joinable()) return;
  terminated_ = true;
  // A plain delete from its own Execute cannot wait for itself; Run then
  // outlives the object, which is why owners hold a ThreadPtr.
  if (threadId_ == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void TThread::Start() {
  std::lock_guard lock(state_);
  if (started_) throw EThread("Thread already started");
  // Started before the thread runs, so that its Execute sees itself started.
  // Run and WaitFor take state_ before they touch thread_, so it is assigned
  // before they look at it.
  started_ = true;
  try {
    thread_ = std::thread(&TThread::Run, this);
    threadId_ = thread_.get_id();
  } catch (...) {
    started_ = false;
    throw;
  }
}

void TThread::StartFreeOnTerminate() {
  freeOnTerminate_ = true;
  Start();
}

void TThread::Run() {
  {
    // Under the lock, so that a SetPriority racing with the start wins.
    std::lock_guard lock(state_);
    detail::ApplyPriorityToCurrentThread(priority_);
  }
  try {
    Execute();
  } catch (...) {
    fatal_ = std::current_exception();
  }
  bool deleteSelf = false;
  {
    std::lock_guard lock(state_);
    finished_ = true;
    deleteSelf = freeOnTerminate_;
    if (deleteSelf) thread_.detach();
  }
  if (deleteSelf) delete this;
}

uint32_t TThread::WaitFor() {
  if (!started_) throw EThread("Cannot wait for a thread that was not started");
  {
    std::lock_guard assigned(state_);
    if (threadId_ == std::this_thread::get_id()) throw EThread("A thread cannot wait for itself");
  }
  std::lock_guard lock(join_);
  if (thread_.joinable()) thread_.join();
  return returnValue_;
}

std::exception_ptr TThread::FatalException() const {
  // Written by Run before it sets finished_; read only after that.
  return finished_ ? fatal_ : nullptr;
}

void TThread::SetPriority(TThreadPriority priority) {
  std::lock_guard lock(state_);
  priority_ = priority;
  if (started_ && !finished_) detail::ApplyPriority(thread_, priority);
}

void ThreadDeleter::operator()(TThread* thread) const noexcept {
  thread->Terminate();
  {
    std::lock_guard lock(thread->state_);
    // Released by its own Execute: Run deletes it once Execute returns.
    if (thread->started_ && !thread->finished_ &&
        thread->threadId_ == std::this_thread::get_id()) {
      thread->freeOnTerminate_ = true;
      return;
    }
  }
  if (thread->Started()) thread->WaitFor();
  delete thread;
}

void StartDetached(ThreadPtr<TThread> thread) {
  if (thread->Started()) throw EThread("Thread already started");
  thread.release()->StartFreeOnTerminate();
}

}  // namespace plat
