// ComPtr: the owning smart pointer for COM interfaces (AddRef on copy, none on
// move, Release on reset and destruction).
#pragma once

#include <cassert>
#include <utility>

#include "platform/win/WinApi.h"

#include <unknwn.h>

namespace plat {

template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a reference of its own; the caller keeps theirs.
  explicit ComPtr(T* p) noexcept : p_(p) { AddRefIfSet(); }
  ComPtr(const ComPtr& other) noexcept : p_(other.p_) { AddRefIfSet(); }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~ComPtr() { reset(); }

  ComPtr& operator=(const ComPtr& other) noexcept {
    ComPtr(other).swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).swap(*this);
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }

  // Adopts a reference the caller already owns (a COM out-parameter's).
  static ComPtr Attach(T* p) noexcept {
    ComPtr result;
    result.p_ = p;
    return result;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept {
    assert(p_);
    return p_;
  }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  // For out-parameters, IID_PPV_ARGS(ptr.put()) included. Asserts emptiness,
  // so a reused pointer cannot leak what it held.
  T** put() noexcept {
    assert(!p_);
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

  // Hands the reference to the caller.
  [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  void swap(ComPtr& other) noexcept { std::swap(p_, other.p_); }

  // QueryInterface for U; empty when the object does not have it.
  template <class U>
  ComPtr<U> As() const noexcept {
    ComPtr<U> result;
    if (p_) p_->QueryInterface(IID_PPV_ARGS(result.put()));
    return result;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  void AddRefIfSet() const noexcept {
    if (p_) p_->AddRef();
  }

  T* p_ = nullptr;
};

}  // namespace plat
