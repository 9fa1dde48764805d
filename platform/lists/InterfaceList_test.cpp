// Tests of the interface list's reference counting with a counted test object.
#include "platform/lists/InterfaceList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace plat {
namespace {

// Counts references the COM way; the list must leave every count where it
// found it once the entries are gone.
class Counted {
 public:
  unsigned long AddRef() { return ++refs; }
  unsigned long Release() {
    if (onRelease) onRelease();
    return --refs;
  }
  unsigned long refs = 1;
  std::function<void()> onRelease;
};

TEST(InterfaceList, EachEntryHoldsOneReference) {
  Counted a, b;
  {
    TInterfaceList<Counted> list;
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&a), 1);
    list.Insert(0, &b);
    EXPECT_EQ(list.Add(nullptr), 3);
    EXPECT_EQ(a.refs, 3u);
    EXPECT_EQ(b.refs, 2u);
    EXPECT_EQ(list.IndexOf(&a), 1);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(a.refs, 2u);
    list.SetItems(0, &a);  // b leaves, a comes in
    EXPECT_EQ(b.refs, 1u);
    EXPECT_EQ(a.refs, 3u);
    list.SetItems(0, &a);  // the same again: no change in the count
    EXPECT_EQ(a.refs, 3u);
    EXPECT_EQ(list.Items(0), &a);
    EXPECT_EQ(list.Items(2), nullptr);
    EXPECT_EQ(list.Count(), 3);
  }
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(b.refs, 1u);
}

TEST(InterfaceList, ReleaseSeesTheEntryAlreadyGone) {
  Counted a;
  TInterfaceList<Counted> list;
  list.Add(&a);
  std::vector<int> countsSeen;
  a.onRelease = [&] { countsSeen.push_back(list.Count()); };
  list.Delete(0);
  list.Add(&a);
  list.Add(&a);
  list.Clear();
  EXPECT_EQ(countsSeen, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(a.refs, 1u);
}

TEST(InterfaceList, BadIndexesRaiseListErrorAndTakeNoReference) {
  Counted a;
  TInterfaceList<Counted> list;
  EXPECT_THROW(list.Insert(1, &a), EListError);
  EXPECT_THROW(list.Items(0), EListError);
  EXPECT_THROW(list.SetItems(0, &a), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_EQ(a.refs, 1u);
}

}  // namespace
}  // namespace plat
