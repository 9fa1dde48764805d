// Failing HRESULTs to EOleSysError or EOleException, with the system's message
// texts and the thread's error information.
#include "platform/com/OleErrors.h"

#include <cstdio>
#include <string_view>

#include "platform/com/ComOwners.h"
#include "platform/com/ComPtr.h"
#include "platform/text/CodePage.h"

#include <oleauto.h>

namespace plat {
namespace {

std::u16string_view TrimRight(std::u16string_view text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\r' || text.back() == u'\n' ||
                           text.back() == u'\t')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string BstrToAnsi(const UniqueBstr& text) { return WideToAnsi(text.View()); }

[[noreturn]] void ThrowFromErrorInfo(HRESULT hr, IErrorInfo& info) {
  UniqueBstr description, source, helpFile;
  DWORD helpContext = 0;
  // Each getter leaves its BSTR null on failure, which reads as "".
  info.GetDescription(description.put());
  info.GetSource(source.put());
  info.GetHelpFile(helpFile.put());
  info.GetHelpContext(&helpContext);
  std::string message = BstrToAnsi(description);
  if (message.empty()) message = OleErrorText(hr);
  throw EOleException(std::move(message), hr, BstrToAnsi(source), BstrToAnsi(helpFile), helpContext);
}

}  // namespace

std::string OleErrorText(HRESULT hr) {
  wchar_t buffer[1024];
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(hr), 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  const std::u16string_view text =
      TrimRight(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), length));
  if (!text.empty()) return WideToAnsi(text);
  char fallback[40];
  std::snprintf(fallback, sizeof fallback, "Unknown COM error 0x%08lX", static_cast<unsigned long>(hr));
  return fallback;
}

void OleCheck(HRESULT hr) {
  if (FAILED(hr)) throw EOleSysError(OleErrorText(hr), hr);
}

void CheckHr(HRESULT hr, IUnknown* object, REFIID iid) {
  if (SUCCEEDED(hr)) return;
  // Taken before asking the object: for a proxy that question is another
  // call, and the error information belongs to the failed one.
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) != S_OK) info.reset();
  if (info && object) {
    const ComPtr<ISupportErrorInfo> support = ComPtr<IUnknown>(object).As<ISupportErrorInfo>();
    if (support && support->InterfaceSupportsErrorInfo(iid) == S_OK) ThrowFromErrorInfo(hr, *info.get());
  }
  throw EOleSysError(OleErrorText(hr), hr);
}

}  // namespace plat
