// Locking and unlocking the global memory block under the stream.
#include "platform/io/GlobalMemoryStream.h"

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

const void* Lock(HGLOBAL memory) {
  const void* data = GlobalLock(memory);
  if (data == nullptr) throw EStreamError("Global memory cannot be locked");
  return data;
}

}  // namespace

GlobalMemoryStream::GlobalMemoryStream(HGLOBAL memory) : GlobalMemoryStream(memory, Lock(memory)) {}

GlobalMemoryStream::GlobalMemoryStream(HGLOBAL memory, const void* locked)
    : ReadOnlyMemoryStream(locked, GlobalSize(memory)), memory_(memory) {}

GlobalMemoryStream::~GlobalMemoryStream() { GlobalUnlock(memory_); }

}  // namespace plat
