// A stream over a system handle of a file, pipe or device that someone else
// opened and closes.
#pragma once

#include "platform/io/Stream.h"
#include "platform/win/WinApi.h"

namespace plat {

class THandleStream : public TStream {
 public:
  explicit THandleStream(HANDLE handle) : handle_(handle) {}

  // The end of a pipe whose writer closed reads as the end of the stream;
  // other failures raise EReadError.
  size_t Read(void* buffer, size_t count) override;
  // Returns 0 when the system refuses the write.
  size_t Write(const void* buffer, size_t count) override;
  // Raises EStreamError "Stream seek error" on handles that cannot seek.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;

  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace plat
