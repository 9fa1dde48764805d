// A stream that reads a block of memory it does not own and refuses every
// write: the base of the resource and global-memory streams.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/io/Stream.h"

namespace plat {

class ReadOnlyMemoryStream : public TStream {
 public:
  // The memory must outlive the stream.
  ReadOnlyMemoryStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  size_t Read(void* buffer, size_t count) override;
  // Raises EStreamError "Can't write to a read-only resource stream", even
  // for no bytes.
  size_t Write(const void* buffer, size_t count) override;
  // Positions past the end are allowed and read nothing.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(size_); }

  const uint8_t* Memory() const { return data_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace plat
