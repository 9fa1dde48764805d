// Tests of the shared block under Windows: placement, finding it again, and
// never taking another block for it. Wine keeps the top of the address space
// reserved, so there the process's registry is private and the placement is
// tried below a free region instead.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WinApi.h"
#include "storage/util/LibUnitVersioning.h"

namespace storage {
namespace {

// The top of a free region of 2 MB, room for the 21 places.
uintptr_t FreeTop() {
  void* region = VirtualAlloc(nullptr, 2 << 20, MEM_RESERVE, PAGE_NOACCESS);
  EXPECT_NE(region, nullptr);
  VirtualFree(region, 0, MEM_RELEASE);
  return reinterpret_cast<uintptr_t>(region) + (2 << 20) - 0x10000;
}

TEST(LibUnitVersioningBlock, TheRegistryIsSharedWhenTheTopHasRoom) {
  const NamedBlock again = OpenNamedBlock("UnitVersioning");
  if (UnitVersioningIsShared()) {
    ASSERT_NE(again.page, nullptr);
    EXPECT_EQ(again.users, 2);
    EXPECT_EQ(BlockRegistry(again.page), CurrentUnitVersioning());
    EXPECT_EQ(CloseNamedBlock(again.page), 1);
  } else {
    // No place at the top: every block is private, registration still works.
    EXPECT_EQ(again.page, nullptr);
    EXPECT_EQ(OpenNamedBlock("AnotherName").page, nullptr);
    EXPECT_GE(CurrentUnitVersioning()->ModuleCount(), 1);
  }
}

TEST(LibUnitVersioningBlock, ABlockIsFoundAgainAndOfAnotherNameNeverTaken) {
  const uintptr_t top = FreeTop();
  const NamedBlock a = OpenNamedBlock("TestBlockA", top);
  const NamedBlock b = OpenNamedBlock("TestBlockB", top);
  ASSERT_NE(a.page, nullptr);
  ASSERT_NE(b.page, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a.page), top);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b.page), top - 0x10000);
  EXPECT_EQ(a.users, 1);
  EXPECT_EQ(b.users, 1);
  const NamedBlock a2 = OpenNamedBlock("TestBlockA", top);
  EXPECT_EQ(a2.page, a.page);
  EXPECT_EQ(a2.users, 2);
  SetBlockRegistry(a.page, CurrentUnitVersioning());
  EXPECT_EQ(BlockRegistry(a2.page), CurrentUnitVersioning());
  EXPECT_EQ(CloseNamedBlock(a2.page), 1);
  EXPECT_EQ(CloseNamedBlock(a.page), 0);
  EXPECT_EQ(CloseNamedBlock(b.page), 0);
}

TEST(LibUnitVersioningBlock, NoBlockWhenEveryPlaceIsTaken) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  const uintptr_t top = FreeTop();
  std::vector<void*> foreign;
  for (int i = 0; i < 21; ++i) {
    void* place = reinterpret_cast<void*>(top - uintptr_t(i) * 0x10000);
    void* got = VirtualAlloc(place, info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_EQ(got, place);
    foreign.push_back(got);
  }
  EXPECT_EQ(OpenNamedBlock("TestBlockC", top).page, nullptr);
  for (void* page : foreign) VirtualFree(page, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace storage
