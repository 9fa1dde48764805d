// A move-only owner for one system handle; a traits class says what the
// empty value is and how the handle is freed.
#pragma once

#include <utility>

#include "platform/core/Assert.h"

namespace plat {

// Traits provide `using Handle = ...;`, `static Handle InvalidValue()` and
// `static void Free(Handle)`. Free is only called for a valid handle.
template <class Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::InvalidValue(); }

  // Gives up ownership without freeing.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::InvalidValue()); }
  void reset(Handle handle = Traits::InvalidValue()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Traits::InvalidValue()) Traits::Free(old);
  }
  // For out-parameters; the owner must be empty so nothing leaks.
  Handle* put() {
    QV_ASSERT(!*this, "UniqueHandle::put on a handle that is still owned");
    return &handle_;
  }

 private:
  Handle handle_ = Traits::InvalidValue();
};

}  // namespace plat
