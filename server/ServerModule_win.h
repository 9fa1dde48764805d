// What the server's two hosts (the DLL and the EXE) share: settings, the
// count of live objects, the data store of the process, the class factory
// and the registration of the class and its type library.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/com/ComPtr.h"
#include "server/AdminService.h"

namespace roro {

struct ServerSettings {
  std::string dataFile;   // ANSI path of the data file
  bool testMode = false;  // offer IRoroDuroTestControl
};

// Read once from the environment: RORODURO_DATA names the data file
// (default RoroDuro.xml beside the module), RORODURO_TEST=1 turns the test
// switch on. The EXE may override both from its command line.
ServerSettings& Settings();

// The full path of the module (DLL or EXE) that holds this code.
std::wstring ModulePath();

// Live objects and server locks; onIdle runs when both drop to zero.
void ModuleAddRef();
void ModuleRelease();
long ModuleReferences();
void SetModuleIdleHandler(std::function<void()> onIdle);

// The process's store of the data file, loaded on first use and shared by
// every object while any holds it; changes that come close together are
// written together, and when the last object goes. Raises EAdminError when
// it cannot load.
std::shared_ptr<AdminStore> OpenStore(const std::string& fileName);

plat::ComPtr<IClassFactory> NewAdminFactory();

// HKEY_CLASSES_ROOT entries of the class for this module (InprocServer32 for
// the DLL, LocalServer32 with `arguments` after the path for the EXE) and the
// type library embedded in it.
HRESULT RegisterServerModule(bool inProcess, const std::wstring& arguments = {});
HRESULT UnregisterServerModule(bool inProcess);

}  // namespace roro
