// Tests of the shared block under Windows: placement, finding it again, and
// never taking another block for it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WinApi.h"
#include "storage/util/LibUnitVersioning.h"

namespace storage {
namespace {

TEST(LibUnitVersioningBlock, TheRegistryIsSharedThroughTheBlock) {
  EXPECT_TRUE(UnitVersioningIsShared());
  const NamedBlock again = OpenNamedBlock("UnitVersioning");
  ASSERT_NE(again.page, nullptr);
  EXPECT_EQ(again.users, 2);
  EXPECT_EQ(BlockRegistry(again.page), CurrentUnitVersioning());
  EXPECT_EQ(CloseNamedBlock(again.page), 1);
}

TEST(LibUnitVersioningBlock, ABlockOfAnotherNameIsNeverTaken) {
  const NamedBlock a = OpenNamedBlock("TestBlockA");
  const NamedBlock b = OpenNamedBlock("TestBlockB");
  ASSERT_NE(a.page, nullptr);
  ASSERT_NE(b.page, nullptr);
  EXPECT_NE(a.page, b.page);
  EXPECT_EQ(a.users, 1);
  EXPECT_EQ(b.users, 1);
  const NamedBlock a2 = OpenNamedBlock("TestBlockA");
  EXPECT_EQ(a2.page, a.page);
  EXPECT_EQ(a2.users, 2);
  EXPECT_EQ(CloseNamedBlock(a2.page), 1);
  EXPECT_EQ(CloseNamedBlock(a.page), 0);
  EXPECT_EQ(CloseNamedBlock(b.page), 0);
}

TEST(LibUnitVersioningBlock, NoBlockWhenEveryPlaceIsTaken) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const uintptr_t highest = reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress) & ~uintptr_t{0xFFFF};
  std::vector<void*> foreign;
  for (int i = 0; i < 21; ++i) {
    void* place = reinterpret_cast<void*>((highest - uintptr_t(i) * 0x10000) & ~(uintptr_t{info.dwPageSize} - 1));
    if (void* got = VirtualAlloc(place, info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
      if (got == place) foreign.push_back(got);
      else VirtualFree(got, 0, MEM_RELEASE);
    }
  }
  EXPECT_EQ(OpenNamedBlock("TestBlockC").page, nullptr);
  for (void* page : foreign) VirtualFree(page, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace storage
