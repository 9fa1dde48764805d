// Large zero-filled memory blocks from the system's global heap, for image
// buffers of the picture formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace storage {

// A zero-filled block of `size` bytes; null for a size of 0 or below.
// Raises std::bad_alloc when the system has no such block.
void* AllocLargeBlock(int64_t size);
// Frees the block (null is fine) and sets the variable to null.
void FreeLargeBlock(void*& block);

struct LargeBlockDeleter {
  void operator()(void* block) const { FreeLargeBlock(block); }
};
using UniqueLargeBlock = std::unique_ptr<void, LargeBlockDeleter>;

}  // namespace storage
