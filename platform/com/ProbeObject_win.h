// The test object behind IQvProbe, with its class factory: used in-process by
// the COM helpers' tests and out of process by the probe server.
#pragma once

#include <atomic>
#include <functional>

#include "platform/com/ComPtr.h"
#include "platform/com/Probe.h"

namespace plat::test {

class ProbeObject final : public IQvProbe, public ISupportErrorInfo {
 public:
  // supportsErrorInfo is what InterfaceSupportsErrorInfo answers for
  // IQvProbe; onDestroyed (may be empty) runs when the object is freed.
  static ComPtr<IQvProbe> Create(bool supportsErrorInfo, std::function<void()> onDestroyed = {});

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;

  HRESULT STDMETHODCALLTYPE Fail(LONG code, BSTR source, BSTR description, BSTR helpFile,
                                 LONG helpContext) noexcept override;
  HRESULT STDMETHODCALLTYPE FailBare(LONG code) noexcept override;
  // Through FromVARIANT and ToVARIANT, so both ends of a call convert.
  HRESULT STDMETHODCALLTYPE Echo(VARIANT value, VARIANT* result) noexcept override;
  HRESULT STDMETHODCALLTYPE ProcessId(LONG* id) noexcept override;

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) noexcept override;

 private:
  ProbeObject(bool supportsErrorInfo, std::function<void()> onDestroyed)
      : supportsErrorInfo_(supportsErrorInfo), onDestroyed_(std::move(onDestroyed)) {}
  ~ProbeObject();

  std::atomic<ULONG> references_{1};
  const bool supportsErrorInfo_;
  std::function<void()> onDestroyed_;
};

// Makes ProbeObjects that support error information; onCreated and
// onDestroyed (may be empty) let a server count its objects.
class ProbeFactory final : public IClassFactory {
 public:
  static ComPtr<IClassFactory> Create(std::function<void()> onCreated = {},
                                      std::function<void()> onDestroyed = {});

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) noexcept override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) noexcept override { return S_OK; }

 private:
  ProbeFactory(std::function<void()> onCreated, std::function<void()> onDestroyed)
      : onCreated_(std::move(onCreated)), onDestroyed_(std::move(onDestroyed)) {}

  std::atomic<ULONG> references_{1};
  std::function<void()> onCreated_;
  std::function<void()> onDestroyed_;
};

}  // namespace plat::test
