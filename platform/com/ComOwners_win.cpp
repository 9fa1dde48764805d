// Owners of COM resources: apartment guard, BSTR, VARIANT and safe array
// owners and the safe-array data lock.
#include "platform/com/ComOwners.h"

#include <cassert>
#include <utility>

#include "platform/com/OleErrors.h"

namespace plat {

// The HRESULT is kept for the destructor. S_FALSE (COM already initialised on this thread) counts
// as success and still needs its CoUninitialize, while a failure such as RPC_E_CHANGED_MODE must
// not be balanced.
ComInit::ComInit(DWORD model) noexcept : hr_(CoInitializeEx(nullptr, model)) {}

ComInit::~ComInit() {
  if (SUCCEEDED(hr_)) CoUninitialize();
}

// SysAllocStringLen copies exactly text.size() units, so embedded nulls survive. A null result can
// only mean allocation failed, and it is raised as E_OUTOFMEMORY.
UniqueBstr::UniqueBstr(std::u16string_view text)
    : s_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {
  if (!s_) throw EOleSysError(OleErrorText(E_OUTOFMEMORY), E_OUTOFMEMORY);
}

UniqueBstr& UniqueBstr::operator=(UniqueBstr&& other) noexcept {
  // Without the self-move check, reset would free the string that release is about to take back.
  if (this != &other) {
    reset();
    s_ = other.release();
  }
  return *this;
}

BSTR* UniqueBstr::put() noexcept {
  // The assert keeps an out-parameter from overwriting a held string, which would then never be
  // freed.
  assert(!s_);
  return &s_;
}

BSTR UniqueBstr::release() noexcept { return std::exchange(s_, nullptr); }

// The member is cleared before SysFreeString runs, and SysFreeString accepts null, so calling
// reset on an empty owner does nothing.
void UniqueBstr::reset() noexcept { SysFreeString(std::exchange(s_, nullptr)); }

std::u16string_view UniqueBstr::View() const noexcept {
  // A null BSTR reads as an empty view. The length comes from SysStringLen rather than a
  // terminator.
  if (!s_) return {};
  return std::u16string_view(reinterpret_cast<const char16_t*>(s_), SysStringLen(s_));
}

UniqueVariant::UniqueVariant(UniqueVariant&& other) noexcept : v_(other.release()) {}

UniqueVariant& UniqueVariant::operator=(UniqueVariant&& other) noexcept {
  if (this != &other) {
    reset();
    v_ = other.release();
  }
  return *this;
}

VARIANT* UniqueVariant::put() noexcept {
  assert(V_VT(&v_) == VT_EMPTY);
  return &v_;
}

VARIANT UniqueVariant::release() noexcept {
  // The bits are copied out and VariantInit marks the slot VT_EMPTY without clearing it, so any
  // BSTR, array or interface inside now belongs to the caller.
  VARIANT result = v_;
  VariantInit(&v_);
  return result;
}

void UniqueVariant::reset() noexcept {
  VariantClear(&v_);  // leaves VT_EMPTY
}

UniqueSafeArray& UniqueSafeArray::operator=(UniqueSafeArray&& other) noexcept {
  if (this != &other) {
    reset();
    a_ = other.release();
  }
  return *this;
}

SAFEARRAY* UniqueSafeArray::release() noexcept { return std::exchange(a_, nullptr); }

void UniqueSafeArray::reset() noexcept {
  // The pointer is taken before destroying, so the owner is empty even when SafeArrayDestroy
  // fails.
  if (SAFEARRAY* old = std::exchange(a_, nullptr)) {
    [[maybe_unused]] const HRESULT hr = SafeArrayDestroy(old);
    assert(SUCCEEDED(hr));  // DISP_E_ARRAYISLOCKED: a SafeArrayAccess outlived its array
  }
}

// A failed lock throws from the constructor, so the destructor runs only for a successful
// SafeArrayAccessData and pairs it with exactly one unlock.
SafeArrayAccess::SafeArrayAccess(SAFEARRAY* array) : array_(array) {
  OleCheck(SafeArrayAccessData(array_, &data_));
}

SafeArrayAccess::~SafeArrayAccess() { SafeArrayUnaccessData(array_); }

}  // namespace plat
