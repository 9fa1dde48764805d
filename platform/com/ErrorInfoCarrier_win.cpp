// The channel hook that carries IErrorInfo across processes under Wine, and
// its registration.
#include "platform/com/ErrorInfoCarrier.h"

#include <cstring>
#include <vector>

#include "platform/com/ComOwners.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorRecord.h"
#include "platform/win/WinApi.h"

#include <objbase.h>
#include <objidl.h>
#include <oleauto.h>

namespace plat {
namespace {

// {A9C48D2A-FC02-4296-A83D-B858DACA09FB}: the extension our buffers travel in.
constexpr GUID kErrorInfoExtension = {0xa9c48d2a, 0xfc02, 0x4296, {0xa8, 0x3d, 0xb8, 0x58, 0xda, 0xca, 0x09, 0xfb}};

// The serialised error information between the server's ServerGetSize and
// ServerFillBuffer, which run on the thread that executed the call.
thread_local std::vector<uint8_t> tPendingReply;

std::vector<uint8_t> TakeThreadErrorInfo() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) != S_OK || !info) return {};
  ErrorRecord record;
  GUID guid{};
  info->GetGUID(&guid);
  std::memcpy(record.guid.data(), &guid, sizeof guid);
  UniqueBstr source, description, helpFile;
  info->GetSource(source.put());
  info->GetDescription(description.put());
  info->GetHelpFile(helpFile.put());
  DWORD helpContext = 0;
  info->GetHelpContext(&helpContext);
  record.source = source.View();
  record.description = description.View();
  record.helpFile = helpFile.View();
  record.helpContext = helpContext;
  return SerializeErrorRecord(record);
}

void SetThreadErrorInfo(const ErrorRecord& record) {
  ComPtr<ICreateErrorInfo> create;
  if (FAILED(CreateErrorInfo(create.put()))) return;
  GUID guid;
  std::memcpy(&guid, record.guid.data(), sizeof guid);
  // The setters copy their texts; the casts only drop const.
  const auto text = [](const std::u16string& s) { return const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(s.c_str())); };
  create->SetGUID(guid);
  create->SetSource(text(record.source));
  create->SetDescription(text(record.description));
  create->SetHelpFile(text(record.helpFile));
  create->SetHelpContext(record.helpContext);
  if (const ComPtr<IErrorInfo> info = create.As<IErrorInfo>()) SetErrorInfo(0, info.get());
}

// One static instance for the process: COM keeps the pointer for good, so
// reference counting has nothing to free. Every method is a boundary: an
// exception (only bad_alloc is possible) costs the error information, which
// then surfaces as the plain HRESULT, and nothing else.
class ErrorInfoHook final : public IChannelHook {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IChannelHook)) {
      *out = static_cast<IChannelHook*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }

  // A new call: error information left from earlier ones must not pass for
  // this call's, when its reply carries none.
  void STDMETHODCALLTYPE ClientGetSize(REFGUID, REFIID, ULONG* size) noexcept override {
    *size = 0;
    SetErrorInfo(0, nullptr);
  }
  void STDMETHODCALLTYPE ClientFillBuffer(REFGUID, REFIID, ULONG* size, void*) noexcept override { *size = 0; }
  void STDMETHODCALLTYPE ClientNotify(REFGUID, REFIID, ULONG size, void* data, DWORD, HRESULT) noexcept override {
    if (!size || !data) return;
    try {
      if (auto record = DeserializeErrorRecord(static_cast<const uint8_t*>(data), size)) SetThreadErrorInfo(*record);
    } catch (...) {
    }
  }

  void STDMETHODCALLTYPE ServerNotify(REFGUID, REFIID, ULONG, void*, DWORD) noexcept override {}
  void STDMETHODCALLTYPE ServerGetSize(REFGUID, REFIID, HRESULT, ULONG* size) noexcept override {
    try {
      tPendingReply = TakeThreadErrorInfo();
    } catch (...) {
      tPendingReply.clear();
    }
    *size = static_cast<ULONG>(tPendingReply.size());
  }
  void STDMETHODCALLTYPE ServerFillBuffer(REFGUID, REFIID, ULONG* size, void* data, HRESULT) noexcept override {
    if (data && !tPendingReply.empty() && *size >= tPendingReply.size()) {
      std::memcpy(data, tPendingReply.data(), tPendingReply.size());
      *size = static_cast<ULONG>(tPendingReply.size());
    } else {
      *size = 0;
    }
    tPendingReply.clear();
  }
};

}  // namespace

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool InstallErrorInfoCarrier() {
  static ErrorInfoHook hook;
  static const bool installed =
      RunningUnderWine() && SUCCEEDED(CoRegisterChannelHook(kErrorInfoExtension, &hook));
  return installed;
}

}  // namespace plat
