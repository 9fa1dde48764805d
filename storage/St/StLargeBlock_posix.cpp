/*
 * Zero-filled blocks from calloc. A size of 0 or below gives null, and a size beyond size_t or one
 * calloc refuses raises std::bad_alloc.
 */
#include "storage/St/StLargeBlock.h"

#include <cstdlib>

#include <new>

namespace storage {

void* AllocLargeBlock(int64_t size) {
  if (size <= 0) return nullptr;
  if (static_cast<uint64_t>(size) > SIZE_MAX) throw std::bad_alloc();
  void* block = std::calloc(1, static_cast<size_t>(size));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreeLargeBlock(void*& block) {
  std::free(block);
  block = nullptr;
}

}  // namespace storage
