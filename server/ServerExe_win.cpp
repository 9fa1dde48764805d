// rorodurosrv.exe: the accounting server as a process of its own. Switches:
// /RegServer [switches to register with], /UnregServer, /Test (offer the
// test control), /Data=FILE (the data file); COM adds -Embedding.
#include <string>
#include <vector>

#include "platform/com/ComOwners.h"
#include "platform/com/ErrorInfoCarrier.h"
#include "platform/text/CodePage.h"
#include "server/RoroDuro.h"
#include "server/ServerModule_win.h"

#include <shellapi.h>

namespace {

// A server nobody connects to ends by itself.
constexpr UINT kIdleLimitMs = 10000;

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

std::wstring Quoted(const std::wstring& argument) {
  // Tabs and blanks trigger quoting, so /Data=C:\My Files\a.xml is re-registered as "/Data=C:\My
  // Files\a.xml"; an argument without them is kept as it is.
  return argument.find_first_of(L" \t") == std::wstring::npos ? argument : L"\"" + argument + L"\"";
}

int Serve() {
  const DWORD thread = GetCurrentThreadId();
  // The handler posts WM_QUIT to this thread, so GetMessageW returns 0 and the loop ends once the
  // last object or lock goes.
  roro::SetModuleIdleHandler([thread] { PostThreadMessageW(thread, WM_QUIT, 0, 0); });
  const plat::ComPtr<IClassFactory> factory = roro::NewAdminFactory();
  DWORD cookie = 0;
  if (FAILED(CoRegisterClassObject(CLSID_CoRoroDuroAdmin, factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                   &cookie))) {
    // Exit code 2 means the class object could not be offered to COM.
    return 2;
  }
  // A thread timer with no window: the count starts at zero, so a server that no client reaches is
  // never idle-released, and only this tick ends it.
  const UINT_PTR idleTimer = SetTimer(nullptr, 0, kIdleLimitMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The loop stops only when this timer ticks and no object or lock is alive; any other timer
    // message is dispatched as usual.
    if (msg.message == WM_TIMER && msg.wParam == idleTimer && roro::ModuleReferences() == 0) break;
    DispatchMessageW(&msg);
  }
  KillTimer(nullptr, idleTimer);
  // The class object is revoked only after the loop, so activations keep arriving until then.
  CoRevokeClassObject(cookie);
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  // Skips argv[0], the program path. If CommandLineToArgvW fails, both bounds are null and the
  // argument list is empty.
  std::vector<std::wstring> arguments(argv + (argv ? 1 : 0), argv + (argv ? count : 0));
  LocalFree(argv);

  // COM must be initialised before registration or serving; exit code 1 reports that it could not
  // be.
  plat::ComInit com(COINIT_APARTMENTTHREADED);
  if (!com.Succeeded()) return 1;
  plat::InstallErrorInfoCarrier();

  roro::ServerSettings& settings = roro::Settings();
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Options are matched case-insensitively, with either a slash or a dash; unknown ones,
    // including COM's -Embedding, are ignored.
    const std::wstring option = Lower(arguments[i]);
    if (option == L"/regserver" || option == L"-regserver") {
      std::wstring rest;
      for (size_t j = i + 1; j < arguments.size(); ++j) rest += (rest.empty() ? L"" : L" ") + Quoted(arguments[j]);
      // Everything after /RegServer is joined into the stored command tail and the process exits;
      // code 3 reports a registry or type-library failure.
      return SUCCEEDED(roro::RegisterServerModule(false, rest)) ? 0 : 3;
    }
    if (option == L"/unregserver" || option == L"-unregserver") {
      return SUCCEEDED(roro::UnregisterServerModule(false)) ? 0 : 3;
    }
    if (option == L"/test" || option == L"-test") settings.testMode = true;
    if (option.starts_with(L"/data=") || option.starts_with(L"-data=")) {
      // The six characters of "/data=" are cut from the original argument, so the path keeps its
      // case.
      const std::wstring path = arguments[i].substr(6);
      settings.dataFile = plat::WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
    }
  }
  return Serve();
}
