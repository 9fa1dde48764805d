// The probe's local server: a separate process that COM starts to serve
// IQvProbe objects, so that the tests can call them through a proxy.
#include "platform/com/ComOwners.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/com/ProbeObject_win.h"

namespace {

// A server that nobody connects to ends by itself; until then it holds the
// output of the test that started it, which ctest waits for.
constexpr UINT kIdleLimitMs = 10000;

}  // namespace

int main() {
  plat::ComInit com(COINIT_APARTMENTTHREADED);
  if (!com.Succeeded()) return 1;
  plat::InstallErrorInfoCarrier();

  const DWORD thread = GetCurrentThreadId();
  long objects = 0;  // touched only on this thread: calls arrive through its messages
  const auto created = [&objects] { ++objects; };
  const auto destroyed = [&objects, thread] {
    if (--objects == 0) PostThreadMessageW(thread, WM_QUIT, 0, 0);
  };
  const plat::ComPtr<IClassFactory> factory = plat::test::ProbeFactory::Create(created, destroyed);
  // The server ends with its last object, so a client must not activate while
  // it ends: the tests take turns (Wine 8.0 hands a registration to several
  // clients even with REGCLS_SINGLEUSE).
  DWORD cookie = 0;
  if (FAILED(CoRegisterClassObject(CLSID_QvProbe, factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                   &cookie))) {
    return 2;
  }
  const UINT_PTR idleTimer = SetTimer(nullptr, 0, kIdleLimitMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.wParam == idleTimer && objects == 0) break;
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, idleTimer);
  CoRevokeClassObject(cookie);
  return 0;
}
