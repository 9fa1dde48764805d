/*
 * Zero-filled fixed blocks from GlobalAlloc, freed with GlobalFree. A size of 0 or below gives
 * null, and an oversized or refused request raises std::bad_alloc.
 */
#include "storage/St/StLargeBlock.h"

#include <windows.h>

#include <new>

namespace storage {

void* AllocLargeBlock(int64_t size) {
  if (size <= 0) return nullptr;
  if (static_cast<uint64_t>(size) > SIZE_MAX) throw std::bad_alloc();
  void* block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void FreeLargeBlock(void*& block) {
  if (block != nullptr) GlobalFree(block);
  block = nullptr;
}

}  // namespace storage
