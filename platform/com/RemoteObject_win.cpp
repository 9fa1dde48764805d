// Activation of a COM class on this computer or on a named machine.
#include "platform/com/RemoteObject.h"

#include <string>

#include "platform/com/OleErrors.h"

namespace plat {

// An empty name counts as local without asking the system. If this computer's name cannot be read,
// every other name counts as remote. The ordinal, case-blind comparison covers the full lengths of
// both names, so "HOST" matches "host" but "HOSTX" does not.
bool IsLocalMachineName(std::u16string_view machineName) {
  if (machineName.empty()) return true;
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD length = static_cast<DWORD>(std::size(name));
  if (!GetComputerNameW(name, &length)) return false;
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(machineName.data()),
                              static_cast<int>(machineName.size()), name, static_cast<int>(length),
                              TRUE) == CSTR_EQUAL;
}

void CreateRemoteComObject(REFCLSID clsid, REFIID iid, std::u16string_view machineName, void** outObject) {
  *outObject = nullptr;
  // This asks for one interface. CoCreateInstanceEx fills pItf and a per-interface hr, and that hr
  // can fail even when the call itself succeeds.
  MULTI_QI result{&iid, nullptr, S_OK};
  HRESULT hr;
  if (IsLocalMachineName(machineName)) {
    hr = CoCreateInstanceEx(clsid, nullptr, CLSCTX_SERVER, nullptr, 1, &result);
  } else {
    // COSERVERINFO wants a writable, terminated string.
    std::wstring name(reinterpret_cast<const wchar_t*>(machineName.data()), machineName.size());
    COSERVERINFO server{};
    server.pwszName = name.data();
    hr = CoCreateInstanceEx(clsid, nullptr, CLSCTX_REMOTE_SERVER, &server, 1, &result);
  }
  // A failed call keeps its own code. Only after a successful call does the per-interface result
  // decide, e.g. E_NOINTERFACE when the object refuses iid.
  if (SUCCEEDED(hr)) hr = result.hr;
  if (FAILED(hr)) {
    // OleCheck raises on this path, so *outObject keeps the null set at the start.
    if (result.pItf) result.pItf->Release();
    OleCheck(hr);
  }
  *outObject = result.pItf;
}

}  // namespace plat
