// A read-only stream over a block of global memory, such as a clipboard or
// drag-and-drop medium, locked while the stream lives.
#pragma once

#include "platform/io/ReadOnlyStream.h"
#include "platform/win/WinApi.h"

namespace plat {

// The block is not freed: the medium's owner releases it after the stream
// is gone. Writes raise EStreamError as for resources.
class GlobalMemoryStream : public ReadOnlyMemoryStream {
 public:
  // Raises EStreamError "Global memory cannot be locked" for a freed or
  // discarded block.
  explicit GlobalMemoryStream(HGLOBAL memory);
  ~GlobalMemoryStream() override;

 private:
  explicit GlobalMemoryStream(HGLOBAL memory, const void* locked);
  HGLOBAL memory_;
};

}  // namespace plat
