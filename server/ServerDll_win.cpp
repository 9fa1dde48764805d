// rorodurosrv.dll: the accounting server loaded into its client's process.
#include "platform/win/WinApi.h"

#include <objbase.h>

#include "server/RoroDuro.h"
#include "server/ServerModule_win.h"

// Only CLSID_CoRoroDuroAdmin is served. The local ComPtr drops its own reference to the new
// factory on return, so only the reference that QueryInterface added stays with the caller, and an
// unknown riid leaves nothing alive.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_CoRoroDuroAdmin)) return CLASS_E_CLASSNOTAVAILABLE;
  const plat::ComPtr<IClassFactory> factory = roro::NewAdminFactory();
  return factory->QueryInterface(riid, out);
}

// Live objects and LockServer locks both count in the module references.
STDAPI DllCanUnloadNow() { return roro::ModuleReferences() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() { return roro::RegisterServerModule(true); }

STDAPI DllUnregisterServer() { return roro::UnregisterServerModule(true); }
