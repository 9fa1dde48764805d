// Reading, writing and seeking through a system file handle, as the
// handle-based streams all do it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Exceptions.h"
#include "platform/io/Stream.h"
#include "platform/win/WinApi.h"

namespace plat {

// ReadFile and WriteFile take 32-bit counts.
inline constexpr DWORD kMaxHandleChunk = 1u << 30;

// The count for one ReadFile or WriteFile call of `remaining` bytes.
inline DWORD HandleChunk(size_t remaining) {
  return remaining < kMaxHandleChunk ? static_cast<DWORD>(remaining) : kMaxHandleChunk;
}

// The new position; raises EStreamError "Stream seek error" when the
// system refuses.
inline int64_t SeekHandle(HANDLE handle, int64_t offset, SeekOrigin origin) {
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER result;
  if (!SetFilePointerEx(handle, distance, &result, method)) {
    throw EStreamError("Stream seek error");
  }
  return result.QuadPart;
}

}  // namespace plat
