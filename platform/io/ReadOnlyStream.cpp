// Reading and seeking over a borrowed block of memory.
#include "platform/io/ReadOnlyStream.h"

#include <cstring>

#include "platform/core/Exceptions.h"

namespace plat {

// After a seek past the end, position_ can exceed size_; the >= test returns 0 before size_ -
// position_ could wrap around.
size_t ReadOnlyMemoryStream::Read(void* buffer, size_t count) {
  if (position_ >= size_ || count == 0) return 0;
  // Takes the smaller of count and the bytes left: size 10, position 7, count 8 copies 3.
  const size_t n = count < size_ - position_ ? count : size_ - position_;
  std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

size_t ReadOnlyMemoryStream::Write(const void*, size_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

int64_t ReadOnlyMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<int64_t>(position_);
  if (origin == SeekOrigin::End) base = static_cast<int64_t>(size_);
  // Rejects a negative target or a sum above INT64_MAX without computing it; base 15 with offset
  // -16 raises and leaves position_ unchanged.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) {
    throw EStreamError("Stream seek error");
  }
  position_ = static_cast<size_t>(base + offset);
  return static_cast<int64_t>(position_);
}

}  // namespace plat
