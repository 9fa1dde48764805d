// The handle owner: exactly one free per handle, through moves, resets and
// releases, and no out-parameter over a handle still owned.
#include "platform/gdi/UniqueHandle.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

std::vector<int> freed;

// Handles are ints; -1 is the empty value, so 0 is a valid handle.
struct CountingTraits {
  using Handle = int;
  static Handle InvalidValue() { return -1; }
  static void Free(Handle handle) { freed.push_back(handle); }
};
using Owner = UniqueHandle<CountingTraits>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { freed.clear(); }
};

TEST_F(UniqueHandleTest, EmptyOwnersFreeNothing) {
  { Owner empty; EXPECT_FALSE(empty); }
  { Owner invalid(-1); }
  EXPECT_TRUE(freed.empty());
}

TEST_F(UniqueHandleTest, TheInvalidValueNotZeroMeansEmpty) {
  { Owner zero(0); EXPECT_TRUE(zero); }
  EXPECT_EQ(freed, std::vector<int>{0});
}

TEST_F(UniqueHandleTest, MovesTransferOwnershipAndFreeOnce) {
  {
    Owner a(7);
    Owner b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.get(), 7);
    Owner c(9);
    c = std::move(b);  // 9 freed here
    EXPECT_EQ(freed, std::vector<int>{9});
    Owner& alias = c;
    c = std::move(alias);  // moving onto itself keeps the handle
    EXPECT_EQ(c.get(), 7);
  }
  EXPECT_EQ(freed, (std::vector<int>{9, 7}));
}

TEST_F(UniqueHandleTest, ResetFreesTheOldHandleAndReleaseFreesNothing) {
  Owner owner(1);
  owner.reset(2);
  EXPECT_EQ(freed, std::vector<int>{1});
  EXPECT_EQ(owner.release(), 2);
  EXPECT_FALSE(owner);
  owner.reset();
  EXPECT_EQ(freed, std::vector<int>{1});
}

TEST_F(UniqueHandleTest, PutFillsAnEmptyOwnerAndRefusesAFullOne) {
  Owner owner;
  *owner.put() = 5;
  EXPECT_EQ(owner.get(), 5);
  EXPECT_THROW(owner.put(), EAssertionFailed);
  EXPECT_TRUE(freed.empty());
}

}  // namespace
}  // namespace plat
