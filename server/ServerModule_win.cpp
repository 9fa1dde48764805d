// Settings, object counting, the shared store, the class factory and the
// registry entries of the accounting server.
#include "server/ServerModule_win.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <new>

#include "platform/text/CodePage.h"
#include "server/AdminObject_win.h"
#include "server/RoroDuro.h"

#include <oleauto.h>

namespace roro {
namespace {

// Changes that come closer than this after a write (a group's sessions
// stopped one user at a time) are written to the data file together.
constexpr std::chrono::milliseconds kChangeHoldTime{100};

// This counts both live objects and LockServer locks.
std::atomic<long> g_references{0};
std::function<void()>& IdleHandler() {
  // This is empty until SetModuleIdleHandler is called; ModuleRelease then skips it.
  static std::function<void()> handler;
  return handler;
}

std::string EnvironmentText(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
  // A length of 0 means the variable is unset or empty. A length of 1024 or more is the size
  // needed for a value that did not fit. Both give "", so the default path is used.
  if (length == 0 || length >= std::size(buffer)) return {};
  return plat::WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), length));
}

std::wstring GuidText(REFGUID guid) {
  wchar_t text[40];
  // A braced GUID is 38 characters plus the terminator, so 40 is enough.
  StringFromGUID2(guid, text, static_cast<int>(std::size(text)));
  return text;
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_CoRoroDuroAdmin); }

LSTATUS SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  // RegSetKeyValueW takes the size in bytes, including the terminating null.
  return RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

bool KeyExists(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

class AdminFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
    if (!out) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  // The count starts at 1, so NewAdminFactory's Attach adopts that reference without an extra
  // AddRef.
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const ULONG left = --references_;
    // At zero the factory deletes itself.
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) noexcept override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused.
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      // The local ComPtr releases its reference after QueryInterface, so a failed QueryInterface
      // leaves no object alive.
      const plat::ComPtr<IRoroDuroAdmin> object = AdminObject::Create(Settings());
      return object->QueryInterface(riid, out);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }
  // Locks share the object count, so a locked server is neither unloaded nor idle-stopped.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override {
    if (lock) {
      ModuleAddRef();
    } else {
      ModuleRelease();
    }
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace

ServerSettings& Settings() {
  // This is initialised once on the first call, so the environment is read only then. The EXE
  // changes the fields afterwards through the returned reference.
  static ServerSettings settings = [] {
    ServerSettings s;
    s.dataFile = EnvironmentText(L"RORODURO_DATA");
    if (s.dataFile.empty()) {
      std::wstring path = ModulePath();
      // For C:\srv\rorodurosrv.dll this gives C:\srv\RoroDuro.xml. A path with no separator makes
      // npos+1 equal 0, leaving the bare file name.
      path.resize(path.find_last_of(L"\\/") + 1);
      path += L"RoroDuro.xml";
      s.dataFile = plat::WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
    }
    s.testMode = EnvironmentText(L"RORODURO_TEST") == "1";
    return s;
  }();
  return settings;
}

std::wstring ModulePath() {
  HMODULE module = nullptr;
  // The address of this function finds the module holding this code, the DLL or the EXE, not the
  // host process. Because the reference count is unchanged, nothing needs freeing.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModulePath), &module);
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

void ModuleAddRef() { ++g_references; }

void ModuleRelease() {
  // The handler runs on whichever thread makes the last release.
  if (--g_references == 0 && IdleHandler()) IdleHandler()();
}

long ModuleReferences() { return g_references; }

void SetModuleIdleHandler(std::function<void()> onIdle) { IdleHandler() = std::move(onIdle); }

std::shared_ptr<AdminStore> OpenStore(const std::string& fileName) {
  static std::mutex mutex;
  // Weak entries keep a store alive only while some object holds it. After the last one goes, the
  // next OpenStore loads the file again. Names are compared as exact strings.
  static std::map<std::string, std::weak_ptr<AdminStore>> stores;
  // The lock makes concurrent first opens of one file share a single store.
  const std::lock_guard<std::mutex> lock(mutex);
  std::weak_ptr<AdminStore>& slot = stores[fileName];
  std::shared_ptr<AdminStore> store = slot.lock();
  if (!store) {
    store = std::make_shared<AdminStore>(fileName, kChangeHoldTime);
    slot = store;
  }
  return store;
}

plat::ComPtr<IClassFactory> NewAdminFactory() { return plat::ComPtr<IClassFactory>::Attach(new AdminFactory); }

HRESULT RegisterServerModule(bool inProcess, const std::wstring& arguments) {
  const std::wstring path = ModulePath();
  const std::wstring key = ClassKey();
  // Each write runs only if the previous one succeeded; the first failure is returned as an
  // HRESULT.
  LSTATUS status = SetText(key, nullptr, L"CoRoroDuroAdmin");
  if (status == ERROR_SUCCESS) status = SetText(key + L"\\TypeLib", nullptr, GuidText(LIBID_RoroDuro));
  if (inProcess) {
    if (status == ERROR_SUCCESS) status = SetText(key + L"\\InprocServer32", nullptr, path);
    if (status == ERROR_SUCCESS) status = SetText(key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  } else {
    std::wstring command = L"\"" + path + L"\"";
    if (!arguments.empty()) command += L" " + arguments;
    if (status == ERROR_SUCCESS) status = SetText(key + L"\\LocalServer32", nullptr, command);
  }
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  plat::ComPtr<ITypeLib> library;
  // REGKIND_REGISTER registers the type library embedded in the module at this path.
  return LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, library.put());
}

HRESULT UnregisterServerModule(bool inProcess) {
  const std::wstring key = ClassKey();
  // Only this host's subkey goes. If the other host is still registered, the class key and type
  // library stay, and S_OK is returned.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (key + (inProcess ? L"\\InprocServer32" : L"\\LocalServer32")).c_str());
  if (KeyExists(key + L"\\InprocServer32") || KeyExists(key + L"\\LocalServer32")) return S_OK;
  RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  const HRESULT hr = UnRegisterTypeLib(LIBID_RoroDuro, 1, 15, LOCALE_NEUTRAL, SYS_WIN64);
  // A type library that is already gone, or a registry access error, counts as success.
  return hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? S_OK : hr;
}

}  // namespace roro
