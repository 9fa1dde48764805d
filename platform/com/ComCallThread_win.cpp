// The thread of calls: one request at a time handed over under a lock, the
// answer (out value or exception) handed back, and the caller's bounded,
// painting wait for it.
#include "platform/com/ComCallThread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/com/ComPtr.h"
#include "platform/com/OleErrors.h"
#include "platform/gdi/UniqueHandle.h"

#include <objbase.h>

namespace plat {
namespace {

struct EventTraits {
  using Handle = HANDLE;
  static HANDLE InvalidValue() { return nullptr; }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};

[[noreturn]] void RaiseTimeout() { throw EOleSysError(OleErrorText(RPC_E_TIMEOUT), RPC_E_TIMEOUT); }

}  // namespace

// What the caller and the thread share; the thread keeps it alive for as
// long as it runs, also after the caller has given it up.
struct ComCallThread::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  IID iid{};
  Call call;  // the request waiting for the thread; empty when none
  bool quit = false;
  UniqueVariant result;
  std::exception_ptr error;
  // Set once per request, and once when the thread ends.
  UniqueHandle<EventTraits> answered{CreateEventW(nullptr, FALSE, FALSE, nullptr)};

  void Answer(UniqueVariant value, std::exception_ptr failure) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      result = std::move(value);
      error = std::move(failure);
    }
    SetEvent(answered.get());
  }

  static void Serve(std::shared_ptr<Shared> shared, IStream* stream);
};

void ComCallThread::Shared::Serve(std::shared_ptr<Shared> shared, IStream* stream) {
  ComPtr<IUnknown> object;
  {
    const ComInit com(COINIT_MULTITHREADED);
    std::exception_ptr failure;
    try {
      if (!com.Succeeded()) {
        stream->Release();
        OleCheck(com.Result());
      }
      // Releases the stream in every case.
      OleCheck(CoGetInterfaceAndReleaseStream(stream, shared->iid, object.put_void()));
    } catch (...) {
      failure = std::current_exception();
    }
    const bool handedOver = !failure;
    shared->Answer({}, std::move(failure));
    while (handedOver) {
      Call call;
      {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->wake.wait(lock, [&] { return shared->quit || shared->call; });
        if (shared->quit) break;
        call = std::exchange(shared->call, nullptr);
      }
      UniqueVariant result;
      try {
        CheckHr(call(object.get(), result.put()), object.get(), shared->iid);
        shared->Answer(std::move(result), nullptr);
      } catch (...) {
        shared->Answer({}, std::current_exception());
      }
    }
    // The interface goes while the thread is still in the apartment.
    object.reset();
  }
  SetEvent(shared->answered.get());
}

bool IsProxy(IUnknown* object) {
  ComPtr<IClientSecurity> security;
  return object && SUCCEEDED(object->QueryInterface(IID_IClientSecurity, security.put_void()));
}

bool WaitPainting(HANDLE event, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const DWORD wait = MsgWaitForMultipleObjectsEx(1, &event, left > 0 ? static_cast<DWORD>(left) : 0,
                                                   QS_PAINT | QS_SENDMESSAGE, 0);
    if (wait == WAIT_OBJECT_0) return true;
    if (wait != WAIT_OBJECT_0 + 1) return false;
    // PeekMessage handles the sent messages itself.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) DispatchMessageW(&msg);
  }
}

ComCallThread::ComCallThread(IUnknown* object, REFIID iid, std::chrono::milliseconds limit)
    : shared_(std::make_shared<Shared>()), limit_(limit) {
  if (!shared_->answered) OleCheck(HRESULT_FROM_WIN32(GetLastError()));
  shared_->iid = iid;
  IStream* stream = nullptr;
  OleCheck(CoMarshalInterThreadInterfaceInStream(iid, object, &stream));
  try {
    thread_ = std::thread(Shared::Serve, shared_, stream);
  } catch (...) {
    stream->Release();
    throw;
  }
  if (!Wait()) {
    thread_.detach();
    RaiseTimeout();
  }
  if (std::exception_ptr failure = std::exchange(shared_->error, nullptr)) {
    thread_.join();
    std::rethrow_exception(failure);
  }
}

ComCallThread::~ComCallThread() {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->quit = true;
  }
  shared_->wake.notify_one();
  // A plain wait: the caller's windows may be going too.
  if (!givenUp_ && WaitForSingleObject(shared_->answered.get(), static_cast<DWORD>(limit_.count())) == WAIT_OBJECT_0) {
    thread_.join();
  } else if (thread_.joinable()) {
    thread_.detach();
  }
}

bool ComCallThread::Wait() {
  bool answered = false;
  try {
    answered = WaitPainting(shared_->answered.get(), limit_);
  } catch (...) {
    // A window's exception ended the wait: the answer may still come, so
    // the thread cannot take another request.
    givenUp_ = true;
    if (thread_.joinable()) thread_.detach();
    throw;
  }
  if (!answered) givenUp_ = true;
  return answered;
}

UniqueVariant ComCallThread::Run(Call call) {
  if (givenUp_) RaiseTimeout();
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->call = std::move(call);
  }
  shared_->wake.notify_one();
  if (!Wait()) RaiseTimeout();
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  if (std::exception_ptr failure = std::exchange(shared_->error, nullptr)) std::rethrow_exception(failure);
  return std::move(shared_->result);
}

}  // namespace plat
