// Owners of COM resources: the apartment of a thread, BSTRs, VARIANTs, safe
// arrays and the lock on a safe array's data.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/win/WinApi.h"

#include <oleauto.h>

namespace plat {

// CoInitializeEx for the lifetime of the guard. CoUninitialize runs only when
// the initialisation succeeded (S_FALSE included): after RPC_E_CHANGED_MODE it
// would end an apartment the thread never joined through us.
class ComInit {
 public:
  explicit ComInit(DWORD model = COINIT_APARTMENTTHREADED) noexcept;
  ~ComInit();
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;

  HRESULT Result() const noexcept { return hr_; }
  bool Succeeded() const noexcept { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

// A BSTR of our own, freed with SysFreeString. A null BSTR stands for "".
class UniqueBstr {
 public:
  UniqueBstr() noexcept = default;
  // Raises EOleSysError (E_OUTOFMEMORY) when the system has no memory.
  explicit UniqueBstr(std::u16string_view text);
  UniqueBstr(UniqueBstr&& other) noexcept : s_(other.release()) {}
  UniqueBstr& operator=(UniqueBstr&& other) noexcept;
  ~UniqueBstr() { reset(); }

  BSTR get() const noexcept { return s_; }
  BSTR* put() noexcept;
  [[nodiscard]] BSTR release() noexcept;
  void reset() noexcept;
  std::u16string_view View() const noexcept;

 private:
  BSTR s_ = nullptr;
};

// A VARIANT of our own, cleared with VariantClear. Move-only.
class UniqueVariant {
 public:
  UniqueVariant() noexcept { VariantInit(&v_); }
  UniqueVariant(UniqueVariant&& other) noexcept;
  UniqueVariant& operator=(UniqueVariant&& other) noexcept;
  ~UniqueVariant() { reset(); }

  const VARIANT& get() const noexcept { return v_; }
  // For [out] parameters; asserts VT_EMPTY so nothing held is overwritten.
  VARIANT* put() noexcept;
  // Hands the VARIANT to the caller, who must clear it.
  [[nodiscard]] VARIANT release() noexcept;
  void reset() noexcept;

 private:
  VARIANT v_;
};

// A SAFEARRAY of our own, destroyed with SafeArrayDestroy.
class UniqueSafeArray {
 public:
  UniqueSafeArray() noexcept = default;
  explicit UniqueSafeArray(SAFEARRAY* array) noexcept : a_(array) {}
  UniqueSafeArray(UniqueSafeArray&& other) noexcept : a_(other.release()) {}
  UniqueSafeArray& operator=(UniqueSafeArray&& other) noexcept;
  ~UniqueSafeArray() { reset(); }

  SAFEARRAY* get() const noexcept { return a_; }
  [[nodiscard]] SAFEARRAY* release() noexcept;
  void reset() noexcept;

 private:
  SAFEARRAY* a_ = nullptr;
};

// SafeArrayAccessData for the lifetime of the guard; raises EOleSysError when
// the data cannot be locked. The array must outlive the guard.
class SafeArrayAccess {
 public:
  explicit SafeArrayAccess(SAFEARRAY* array);
  ~SafeArrayAccess();
  SafeArrayAccess(const SafeArrayAccess&) = delete;
  SafeArrayAccess& operator=(const SafeArrayAccess&) = delete;

  template <class T>
  T* Data() const noexcept {
    return static_cast<T*>(data_);
  }

 private:
  SAFEARRAY* array_;
  void* data_ = nullptr;
};

}  // namespace plat
