// The test object behind IQvProbe and its class factory.
#include "platform/com/ProbeObject_win.h"

#include <new>

#include "platform/com/OleVariant.h"
#include "platform/core/Exceptions.h"
#include "platform/text/CodePage.h"

#include <oleauto.h>

namespace plat::test {
namespace {

// The setters copy their texts, so they take no ownership of them.
HRESULT SetProbeErrorInfo(const OLECHAR* source, const OLECHAR* description, const OLECHAR* helpFile,
                          DWORD helpContext) noexcept {
  // Builds an error object tagged with IQvProbe's IID and installs it as the calling thread's
  // error information. Only the results of CreateErrorInfo and SetErrorInfo are returned; the
  // setters' results are ignored.
  ComPtr<ICreateErrorInfo> create;
  const HRESULT hr = CreateErrorInfo(create.put());
  if (FAILED(hr)) return hr;
  create->SetGUID(IID_IQvProbe);
  create->SetSource(const_cast<LPOLESTR>(source));
  create->SetDescription(const_cast<LPOLESTR>(description));
  create->SetHelpFile(const_cast<LPOLESTR>(helpFile));
  create->SetHelpContext(helpContext);
  const ComPtr<IErrorInfo> info = create.As<IErrorInfo>();
  return SetErrorInfo(0, info.get());
}

// The COM boundary of the probe's own work: no exception leaves a method.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  // A std::bad_alloc becomes E_OUTOFMEMORY, and any other exception E_UNEXPECTED. A
  // plat::Exception becomes E_FAIL, with its message set as error information from the source
  // QvProbe.
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const plat::Exception& e) {
    // Widening the message can itself run out of memory, so that case is reported as E_OUTOFMEMORY
    // instead of escaping the noexcept boundary.
    try {
      const std::u16string description = AnsiToWide(e.Message());
      SetProbeErrorInfo(L"QvProbe", reinterpret_cast<const OLECHAR*>(description.c_str()), nullptr, 0);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return E_FAIL;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

ComPtr<IQvProbe> ProbeObject::Create(bool supportsErrorInfo, std::function<void()> onDestroyed) {
  // The new object starts with one reference, which Attach adopts without adding another.
  return ComPtr<IQvProbe>::Attach(new ProbeObject(supportsErrorInfo, std::move(onDestroyed)));
}

ProbeObject::~ProbeObject() {
  // Runs during the delete in the last Release.
  if (onDestroyed_) onDestroyed_();
}

HRESULT ProbeObject::QueryInterface(REFIID riid, void** out) noexcept {
  if (!out) return E_POINTER;
  // Each interface is handed out as its own base subobject; the casts choose between the two
  // bases.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IQvProbe)) {
    *out = static_cast<IQvProbe*>(this);
  } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Every pointer handed out carries its own reference.
  AddRef();
  return S_OK;
}

ULONG ProbeObject::AddRef() noexcept { return ++references_; }

ULONG ProbeObject::Release() noexcept {
  // left comes from this object's own decrement, so exactly one call sees zero and deletes the
  // object.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ProbeObject::Fail(LONG code, BSTR source, BSTR description, BSTR helpFile, LONG helpContext) noexcept {
  // Installs the given error information and then fails with code; if installing fails, that
  // HRESULT is returned instead.
  const HRESULT hr = SetProbeErrorInfo(source, description, helpFile, static_cast<DWORD>(helpContext));
  return FAILED(hr) ? hr : code;
}

// Returns code without setting any error information.
HRESULT ProbeObject::FailBare(LONG code) noexcept { return code; }

HRESULT ProbeObject::Echo(VARIANT value, VARIANT* result) noexcept {
  if (!result) return E_POINTER;
  // result is initialised first, so a failure leaves it VT_EMPTY.
  VariantInit(result);
  return Guarded([&] {
    *result = ToVARIANT(FromVARIANT(value)).release();
    return S_OK;
  });
}

HRESULT ProbeObject::ProcessId(LONG* id) noexcept {
  if (!id) return E_POINTER;
  *id = static_cast<LONG>(GetCurrentProcessId());
  return S_OK;
}

HRESULT ProbeObject::InterfaceSupportsErrorInfo(REFIID riid) noexcept {
  // Error information is offered only for IQvProbe, and only when the object was made with
  // supportsErrorInfo.
  return supportsErrorInfo_ && IsEqualIID(riid, IID_IQvProbe) ? S_OK : S_FALSE;
}

ComPtr<IClassFactory> ProbeFactory::Create(std::function<void()> onCreated, std::function<void()> onDestroyed) {
  return ComPtr<IClassFactory>::Attach(new ProbeFactory(std::move(onCreated), std::move(onDestroyed)));
}

HRESULT ProbeFactory::QueryInterface(REFIID riid, void** out) noexcept {
  if (!out) return E_POINTER;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  *out = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG ProbeFactory::AddRef() noexcept { return ++references_; }

ULONG ProbeFactory::Release() noexcept {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ProbeFactory::CreateInstance(IUnknown* outer, REFIID riid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Aggregation is refused.
  if (outer) return CLASS_E_NOAGGREGATION;
  return Guarded([&] {
    // Counted before it exists: a refused interface frees it at once, and
    // its onDestroyed must find the count it takes back.
    if (onCreated_) onCreated_();
    const ComPtr<IQvProbe> probe = ProbeObject::Create(true, onDestroyed_);
    // probe's own reference is dropped on return. If QueryInterface refuses riid, that release
    // frees the object and runs onDestroyed.
    return probe->QueryInterface(riid, out);
  });
}

}  // namespace plat::test
