/*
 * Checks that blocks come back zero-filled and writable to their last byte, that a size of 0 or
 * below gives null, that freeing clears the variable, and that the owner frees its block.
 */
#include "storage/St/StLargeBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <new>

namespace storage {
namespace {

TEST(StLargeBlock, BlocksAreZeroFilledAndNothingForNoSize) {
  struct Case {
    int64_t size;
    bool block;
  } cases[] = {{-5, false}, {0, false}, {1, true}, {4097, true}, {int64_t{16} << 20, true}};
  for (const Case& c : cases) {
    void* block = AllocLargeBlock(c.size);
    EXPECT_EQ(block != nullptr, c.block) << c.size;
    if (block) {
      const auto* bytes = static_cast<const uint8_t*>(block);
      EXPECT_TRUE(std::all_of(bytes, bytes + c.size, [](uint8_t b) { return b == 0; })) << c.size;
      // Writing every byte lets a sanitizer report a block shorter than asked.
      std::memset(block, 0xAB, static_cast<size_t>(c.size));  // every byte is ours
    }
    FreeLargeBlock(block);
    EXPECT_EQ(block, nullptr);
  }
}

#ifdef _WIN32
// (A sanitizer build stops the native program at such a request instead.)
TEST(StLargeBlock, ABlockLargerThanTheSystemCanGiveRaisesBadAlloc) {
  // No system can give a block of INT64_MAX bytes.
  EXPECT_THROW(AllocLargeBlock(INT64_MAX), std::bad_alloc);
}
#endif

TEST(StLargeBlock, TheOwnerFreesItsBlock) {
  UniqueLargeBlock block(AllocLargeBlock(64));
  ASSERT_NE(block.get(), nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(block.get())[63], 0);
}

}  // namespace
}  // namespace storage
