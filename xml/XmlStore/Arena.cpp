// Blocks of the reader's arena.
#include "xml/XmlStore/Arena.h"

#include <algorithm>

namespace xml {

void* TXmlArena::AllocateInNewBlock(size_t size, size_t align) {
  // Blocks double up to 1 MB, so a small document takes little and a big one
  // few blocks; a request larger than that gets a block of its own.
  constexpr size_t kMaxBlock = 1024 * 1024;
  const size_t blockSize = std::max(nextBlockSize_, size + align);
  nextBlockSize_ = std::min(nextBlockSize_ * 2, kMaxBlock);
  blocks_.emplace_back(new char[blockSize]);
  cur_ = blocks_.back().get();
  end_ = cur_ + blockSize;
  return Allocate(size, align);
}

}  // namespace xml
