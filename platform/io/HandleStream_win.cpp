// Reading, writing and seeking through a borrowed system handle.
#include "platform/io/HandleStream.h"

#include "platform/core/Exceptions.h"
#include "platform/io/HandleIo_win.h"

namespace plat {

// One system call each: a pipe answers with what it has, and ReadBuffer and
// WriteBuffer ask again for the rest.
size_t THandleStream::Read(void* buffer, size_t count) {
  DWORD got = 0;
  if (count == 0) return 0;
  if (!ReadFile(handle_, buffer, HandleChunk(count), &got, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw EReadError("Stream read error");
  }
  return got;
}

size_t THandleStream::Write(const void* buffer, size_t count) {
  DWORD put = 0;
  if (count == 0) return 0;
  if (!WriteFile(handle_, buffer, HandleChunk(count), &put, nullptr)) return 0;
  return put;
}

int64_t THandleStream::Seek(int64_t offset, SeekOrigin origin) { return SeekHandle(handle_, offset, origin); }

}  // namespace plat
