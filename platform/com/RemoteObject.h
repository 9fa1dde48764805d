// Creating a COM object on a machine named by the user, or on this one.
#pragma once

#include <string_view>

#include "platform/com/ComPtr.h"

namespace plat {

// True for an empty name and for this computer's name in any letter case.
bool IsLocalMachineName(std::u16string_view machineName);

// Creates clsid and returns its iid interface in outObject, raising
// EOleSysError on failure. A local name (above) allows any context, in-process,
// local or remote, with no server information; any other name activates on
// that machine through DCOM with the remote-server context only.
void CreateRemoteComObject(REFCLSID clsid, REFIID iid, std::u16string_view machineName, void** outObject);

template <class T>
ComPtr<T> CreateRemoteComObject(REFCLSID clsid, std::u16string_view machineName) {
  ComPtr<T> result;
  CreateRemoteComObject(clsid, __uuidof(T), machineName, result.put_void());
  return result;
}

}  // namespace plat
