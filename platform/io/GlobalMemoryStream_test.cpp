// The global-memory stream: a medium of a byte count and node records read
// back, the lock it holds while alive, and write refusal.
#include "platform/io/GlobalMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

struct GlobalFreer {
  void operator()(HGLOBAL memory) const noexcept { GlobalFree(memory); }
};
using UniqueGlobal = std::unique_ptr<std::remove_pointer_t<HGLOBAL>, GlobalFreer>;

// A movable block holding a 32-bit count followed by that many bytes, as the
// tree's drag-and-drop medium does.
UniqueGlobal MakeMedium(const std::string& records) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, records.size() + 4));
  auto* bytes = static_cast<char*>(GlobalLock(memory.get()));
  const uint32_t count = static_cast<uint32_t>(records.size());
  std::memcpy(bytes, &count, 4);
  std::memcpy(bytes + 4, records.data(), records.size());
  GlobalUnlock(memory.get());
  return memory;
}

UINT LockCount(HGLOBAL memory) { return GlobalFlags(memory) & GMEM_LOCKCOUNT; }

TEST(GlobalMemoryStream, ReadsTheBlockAndHoldsItLockedWhileAlive) {
  const UniqueGlobal medium = MakeMedium("node records");
  {
    GlobalMemoryStream s(medium.get());
    EXPECT_EQ(LockCount(medium.get()), 1u);
    EXPECT_GE(s.Size(), 16);
    uint32_t count = 0;
    s.ReadBuffer(&count, sizeof count);
    ASSERT_EQ(count, 12u);
    std::string records(count, '\0');
    s.ReadBuffer(records.data(), count);
    EXPECT_EQ(records, "node records");
    try {
      s.WriteBuffer("x", 1);
      ADD_FAILURE() << "no exception";
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), "Can't write to a read-only resource stream");
    }
  }
  EXPECT_EQ(LockCount(medium.get()), 0u);
}

TEST(GlobalMemoryStream, DiscardedBlockCannotBeRead) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, 8));
  ASSERT_NE(GlobalDiscard(memory.get()), nullptr);
  try {
    GlobalMemoryStream s(memory.get());
    ADD_FAILURE() << "no exception";
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Global memory cannot be locked");
  }
}

}  // namespace
}  // namespace plat
