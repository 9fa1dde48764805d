// Calls to an object of another process, made on a thread of their own so
// that a server that stops answering holds up that thread and not the
// caller's: the caller waits a bounded time for each call and keeps its
// windows painted meanwhile.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/com/ComOwners.h"
#include "platform/win/WinApi.h"

#include <unknwn.h>

namespace plat {

// Whether object is a proxy for an object of another apartment, whose calls
// wait for a reply: only proxies answer for IClientSecurity.
bool IsProxy(IUnknown* object);

// Waits for event until limit passes; meanwhile the calling thread's paint
// messages and the messages sent to its windows are handled, while input and
// posted messages wait, so that nothing starts another operation inside the
// waiting one. True when the event came.
bool WaitPainting(HANDLE event, std::chrono::milliseconds limit);

class ComCallThread {
 public:
  // One call of the interface: the thread's own pointer to it (of the iid
  // given to the constructor) and the call's out value. Whatever it refers
  // to must be its own (captured by value): a call given up on may still
  // run after Run has returned.
  using Call = std::function<HRESULT(IUnknown* object, VARIANT* result)>;

  // Hands object's iid interface over to a new thread in the multithreaded
  // apartment; the caller may release its own reference afterwards. Raises
  // EOleSysError when the hand-over fails or takes longer than limit.
  ComCallThread(IUnknown* object, REFIID iid, std::chrono::milliseconds limit);
  // Ends the thread, which releases its interface; a thread still held up by
  // its server (or by the release) after limit is left to end by itself.
  ~ComCallThread();
  ComCallThread(const ComCallThread&) = delete;
  ComCallThread& operator=(const ComCallThread&) = delete;

  // Runs call on the thread and returns its out value; a failing HRESULT
  // raises what CheckHr raises for it there (the server's error information
  // included), as does any exception of call. When the reply takes longer
  // than limit, the call is given up and EOleSysError with RPC_E_TIMEOUT is
  // raised; every later Run then raises it at once.
  UniqueVariant Run(Call call);

 private:
  struct Shared;

  // Waits for the thread's answer to the last request; false after limit,
  // when the thread is given up.
  bool Wait();

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  std::chrono::milliseconds limit_;
  bool givenUp_ = false;
};

}  // namespace plat
