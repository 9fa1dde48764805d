// The accounting server's COM object: VARIANTs in and out of AdminSession,
// failures as HRESULTs with error information, IDispatch through the
// embedded type library, and the test control.
#include "server/AdminObject_win.h"

#include <new>

#include "platform/com/ComOwners.h"
#include "platform/com/OleVariant.h"
#include "platform/text/CodePage.h"

#include <oleauto.h>

namespace roro {
namespace {

using plat::Variant;

constexpr wchar_t kErrorSource[] = L"RoroDuro.Admin";

// Makes a COM error object for IRoroDuroAdmin the thread's current error information; if
// CreateErrorInfo fails, the earlier error information stays.
void SetAdminErrorInfo(std::u16string_view description) noexcept {
  plat::ComPtr<ICreateErrorInfo> create;
  if (FAILED(CreateErrorInfo(create.put()))) return;
  // SetDescription needs a null-terminated string, which a string_view does not promise, hence the
  // copy.
  const std::u16string text(description);
  create->SetGUID(IID_IRoroDuroAdmin);
  create->SetSource(const_cast<LPOLESTR>(kErrorSource));
  create->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(text.c_str())));
  const plat::ComPtr<IErrorInfo> info = create.As<IErrorInfo>();
  SetErrorInfo(0, info.get());
}

// Returns hr whatever happens to the message; if converting it to wide text throws, error
// information is cleared so no stale description goes with hr.
HRESULT Failure(const std::string& ansiMessage, HRESULT hr) noexcept {
  try {
    SetAdminErrorInfo(plat::AnsiToWide(ansiMessage));
  } catch (...) {
    SetErrorInfo(0, nullptr);
  }
  return hr;
}

// Both overloads give a plat::Variant, so the recording lambdas and the session calls convert
// arguments alike.
Variant Arg(const VARIANT& value) { return plat::FromVARIANT(value); }
Variant Arg(LONG value) { return Variant::FromInteger(value); }

}  // namespace

// The store is opened after the object exists, so a failure only leaves session_ empty and its
// message in loadError_ for Call to report.
plat::ComPtr<IRoroDuroAdmin> AdminObject::Create(const ServerSettings& settings) {
  auto* object = new AdminObject(settings.testMode);
  // references_ starts at 1, and result owns that one reference.
  plat::ComPtr<IRoroDuroAdmin> result = plat::ComPtr<IRoroDuroAdmin>::Attach(object);
  try {
    object->session_.emplace(OpenStore(settings.dataFile));
  } catch (const plat::Exception& e) {
    object->loadError_ = e.Message();
  }
  return result;
}

// Each object holds the module until the ModuleRelease in its destructor.
AdminObject::AdminObject(bool testMode) : testMode_(testMode) { ModuleAddRef(); }

AdminObject::~AdminObject() {
  // The session and its store go before the module may end.
  session_.reset();
  typeInfo_.reset();
  ModuleRelease();
}

// Four IIDs yield the same IRoroDuroAdmin pointer; outside test mode a query for the test control
// gets E_NOINTERFACE.
HRESULT AdminObject::QueryInterface(REFIID riid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IBasicAdmin) ||
      IsEqualIID(riid, IID_IRoroDuroAdmin)) {
    *out = static_cast<IRoroDuroAdmin*>(this);
  } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else if (testMode_ && IsEqualIID(riid, IID_IRoroDuroTestControl)) {
    *out = static_cast<IRoroDuroTestControl*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG AdminObject::AddRef() noexcept { return ++references_; }

ULONG AdminObject::Release() noexcept {
  // Kept in a local because no member may be read after delete this.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Loads once and caches; a failure returns null without caching, so the next call tries again.
// REGKIND_NONE loads the module's own library without registering it.
ITypeInfo* AdminObject::TypeInfo() {
  if (typeInfo_) return typeInfo_.get();
  plat::ComPtr<ITypeLib> library;
  if (FAILED(LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, library.put()))) return nullptr;
  plat::ComPtr<ITypeInfo> info;
  if (FAILED(library->GetTypeInfoOfGuid(IID_IRoroDuroAdmin, info.put()))) return nullptr;
  // A dual interface's entry is its dispatch view; DispInvoke needs the
  // method table behind it.
  HREFTYPE vtable = 0;
  plat::ComPtr<ITypeInfo> methods;
  if (SUCCEEDED(info->GetRefTypeOfImplType(-1, &vtable)) && SUCCEEDED(info->GetRefTypeInfo(vtable, methods.put()))) {
    typeInfo_ = methods;
  } else {
    // A pure dispatch interface has no method-table reference, so its dispatch entry is used as it
    // is.
    typeInfo_ = info;
  }
  return typeInfo_.get();
}

HRESULT AdminObject::GetTypeInfoCount(UINT* count) noexcept {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

// The caller releases what it gets, so it gets its own AddRef while typeInfo_ keeps the cached
// reference.
HRESULT AdminObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  ITypeInfo* type = TypeInfo();
  if (!type) return TYPE_E_CANTLOADLIBRARY;
  type->AddRef();
  *info = type;
  return S_OK;
}

HRESULT AdminObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) noexcept {
  // IDispatch requires IID_NULL here and in Invoke.
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* type = TypeInfo();
  return type ? DispGetIDsOfNames(type, names, count, ids) : TYPE_E_CANTLOADLIBRARY;
}

HRESULT AdminObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argError) noexcept {
  if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* type = TypeInfo();
  if (!type) return TYPE_E_CANTLOADLIBRARY;
  // Late-bound calls run through this object's method table, so they pass through the same methods
  // and Call as early-bound ones.
  return DispInvoke(static_cast<IRoroDuroAdmin*>(this), type, id, flags, params, result, exception, argError);
}

// out starts VT_EMPTY, so it stays empty on any failure and on an empty-result injection. Test
// mode records the call before looking for an injection, so CallCount counts injected calls too;
// an injection answers without the session, even when the store failed to load.
template <class Args, class Body>
HRESULT AdminObject::Call(int slot, VARIANT* out, Args&& arguments, Body&& body) noexcept {
  if (out) VariantInit(out);
  try {
    if (testMode_) {
      CallRecord& record = calls_[slot];
      ++record.count;
      record.arguments = arguments();
      const auto injected = injections_.find(slot);
      if (injected != injections_.end()) {
        if (injected->second.emptyResult) return S_OK;
        if (injected->second.description.empty()) {
          SetErrorInfo(0, nullptr);
        } else {
          SetAdminErrorInfo(injected->second.description);
        }
        return injected->second.hr;
      }
    }
    if (!session_) return Failure(loadError_, kErrFail);
    Variant value = body(*session_);
    if (out) *out = plat::ToVARIANT(value).release();
    // Clears error information left by an earlier failed call.
    SetErrorInfo(0, nullptr);
    return S_OK;
  } catch (const EAdminError& e) {
    // EAdminError's own code becomes the HRESULT; other platform exceptions become E_FAIL; out of
    // memory and unknown exceptions set no error information.
    return Failure(e.Message(), e.Code());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const plat::Exception& e) {
    return Failure(e.Message(), E_FAIL);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// A null out pointer is refused before Call, so that call is neither counted nor injected; the
// other methods with out pointers do the same.
HRESULT AdminObject::Authenticate(VARIANT password, VARIANT* result) noexcept {
  if (!result) return E_POINTER;
  // 42 is this method's slot, one of the numbers the header's reserved slots skip, and the key the
  // test control takes; the methods below use 43, 44, 45, 47, 53, 54 and 80 the same way.
  return Call(42, result, [&] { return Variant::FromArray({Arg(password)}); },
              [&](AdminSession& s) { return s.Authenticate(Arg(password)); });
}

HRESULT AdminObject::GetObjectList(LONG kind, VARIANT parent, VARIANT* rows) noexcept {
  if (!rows) return E_POINTER;
  return Call(43, rows, [&] { return Variant::FromArray({Arg(kind), Arg(parent)}); },
              [&](AdminSession& s) { return s.GetObjectList(kind, Arg(parent)); });
}

HRESULT AdminObject::UpdateObject(LONG kind, VARIANT id, VARIANT group, VARIANT state, VARIANT login, LONG discount,
                                  LONG sessions, VARIANT balance, VARIANT name, VARIANT password,
                                  VARIANT* result) noexcept {
  if (!result) return E_POINTER;
  return Call(
      44, result,
      [&] {
        return Variant::FromArray({Arg(kind), Arg(id), Arg(group), Arg(state), Arg(login), Arg(discount),
                                   Arg(sessions), Arg(balance), Arg(name), Arg(password)});
      },
      [&](AdminSession& s) {
        return s.UpdateObject(kind, Arg(id), Arg(group), Arg(state), Arg(login), discount, sessions, Arg(balance),
                              Arg(name), Arg(password));
      });
}

HRESULT AdminObject::GetUserRow(VARIANT id, VARIANT* row) noexcept {
  if (!row) return E_POINTER;
  return Call(45, row, [&] { return Variant::FromArray({Arg(id)}); },
              [&](AdminSession& s) { return s.GetUserRow(Arg(id)); });
}

HRESULT AdminObject::SetBalanceState(VARIANT id, VARIANT balance, LONG state, VARIANT operatorId, VARIANT comment,
                                     VARIANT* result) noexcept {
  if (!result) return E_POINTER;
  return Call(
      47, result,
      [&] { return Variant::FromArray({Arg(id), Arg(balance), Arg(state), Arg(operatorId), Arg(comment)}); },
      [&](AdminSession& s) { return s.SetBalanceState(Arg(id), Arg(balance), state, Arg(operatorId), Arg(comment)); });
}

HRESULT AdminObject::GetProperties(LONG kind, VARIANT id, VARIANT propertyIds, VARIANT* values) noexcept {
  if (!values) return E_POINTER;
  return Call(53, values, [&] { return Variant::FromArray({Arg(kind), Arg(id), Arg(propertyIds)}); },
              [&](AdminSession& s) { return s.GetProperties(kind, Arg(id), Arg(propertyIds)); });
}

HRESULT AdminObject::SetProperty(LONG kind, VARIANT id, VARIANT propertyId, VARIANT value, LONG options) noexcept {
  // No result: out is null and the body's empty Variant is dropped.
  return Call(54, nullptr,
              [&] { return Variant::FromArray({Arg(kind), Arg(id), Arg(propertyId), Arg(value), Arg(options)}); },
              [&](AdminSession& s) {
                s.SetProperty(kind, Arg(id), Arg(propertyId), Arg(value), options);
                return Variant();
              });
}

HRESULT AdminObject::SendPopup(VARIANT id, VARIANT text, LONG options) noexcept {
  return Call(80, nullptr, [&] { return Variant::FromArray({Arg(id), Arg(text), Arg(options)}); },
              [&](AdminSession& s) {
                s.SendPopup(Arg(id), Arg(text), options);
                return Variant();
              });
}

HRESULT AdminObject::InterfaceSupportsErrorInfo(REFIID riid) noexcept {
  // The test control, IDispatch and any other IID get S_FALSE.
  return IsEqualIID(riid, IID_IRoroDuroAdmin) || IsEqualIID(riid, IID_IBasicAdmin) ? S_OK : S_FALSE;
}

// Replaces any earlier injection for the slot, an empty-result one included. A null BSTR gives
// empty text, and an empty description makes the failing call clear error information instead of
// setting it.
HRESULT AdminObject::FailSlot(LONG slot, LONG hr, BSTR description) noexcept {
  try {
    Injection& injection = injections_[slot];
    injection.hr = hr;
    injection.emptyResult = false;
    injection.description.assign(reinterpret_cast<const char16_t*>(description ? description : L""),
                                 description ? SysStringLen(description) : 0);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT AdminObject::EmptyResultAt(LONG slot) noexcept {
  try {
    // Replaces a failure injected for the slot; hr and description go unused while emptyResult is
    // set.
    injections_[slot] = Injection{S_OK, {}, true};
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT AdminObject::ClearInjections() noexcept {
  // calls_ stays, so counts and last arguments survive.
  injections_.clear();
  return S_OK;
}

HRESULT AdminObject::CallCount(LONG slot, LONG* count) noexcept {
  if (!count) return E_POINTER;
  const auto found = calls_.find(slot);
  *count = found == calls_.end() ? 0 : found->second.count;
  return S_OK;
}

HRESULT AdminObject::LastArguments(LONG slot, VARIANT* arguments) noexcept {
  if (!arguments) return E_POINTER;
  VariantInit(arguments);
  const auto found = calls_.find(slot);
  // A slot never called gives S_OK and VT_EMPTY; otherwise the array Call recorded, in parameter
  // order.
  if (found == calls_.end()) return S_OK;
  try {
    *arguments = plat::ToVARIANT(found->second.arguments).release();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const plat::Exception& e) {
    return Failure(e.Message(), E_FAIL);
  }
}

}  // namespace roro
