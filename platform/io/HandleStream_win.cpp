// Reading, writing and seeking through a borrowed system handle.
#include "platform/io/HandleStream.h"

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

// ReadFile and WriteFile take 32-bit counts.
constexpr DWORD kMaxChunk = 1u << 30;

DWORD Chunk(size_t remaining) {
  return remaining < kMaxChunk ? static_cast<DWORD>(remaining) : kMaxChunk;
}

}  // namespace

// One system call each: a pipe answers with what it has, and ReadBuffer and
// WriteBuffer ask again for the rest.
size_t THandleStream::Read(void* buffer, size_t count) {
  DWORD got = 0;
  if (count == 0) return 0;
  if (!ReadFile(handle_, buffer, Chunk(count), &got, nullptr)) {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    throw EReadError("Stream read error");
  }
  return got;
}

size_t THandleStream::Write(const void* buffer, size_t count) {
  DWORD put = 0;
  if (count == 0) return 0;
  if (!WriteFile(handle_, buffer, Chunk(count), &put, nullptr)) return 0;
  return put;
}

int64_t THandleStream::Seek(int64_t offset, SeekOrigin origin) {
  const DWORD method = origin == SeekOrigin::Begin     ? FILE_BEGIN
                       : origin == SeekOrigin::Current ? FILE_CURRENT
                                                       : FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER result;
  if (!SetFilePointerEx(handle_, distance, &result, method)) {
    throw EStreamError("Stream seek error");
  }
  return result.QuadPart;
}

}  // namespace plat
