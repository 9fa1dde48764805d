// Tests of the pointer list: order, notifications, errors, sorting, packing.
#include "platform/lists/List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

// Records every notification as "+a", "-a" or "x a" (added, deleted, extracted).
class RecordingList : public TList {
 public:
  std::vector<std::string> log;

 protected:
  void Notify(void* item, TListNotification action) override {
    const char* sign = action == lnAdded ? "+" : action == lnDeleted ? "-" : "x";
    // Only non-nil items reach Notify, so item is always one of the test's character arrays.
    log.push_back(sign + std::string(static_cast<const char*>(item)));
  }
};

std::vector<std::string> Contents(const TList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) {
    const auto* p = static_cast<const char*>(list.Items(i));
    out.push_back(p ? p : "nil");
  }
  return out;
}

// The items are these arrays' addresses; their text names them in Contents and in the log.
char a[] = "a", b[] = "b", c[] = "c", d[] = "d";

TEST(List, EditsKeepOrderAndNotifyForNonNilItems) {
  RecordingList list;
  EXPECT_EQ(list.Add(a), 0);
  EXPECT_EQ(list.Add(c), 1);
  list.Insert(1, b);
  list.Insert(3, nullptr);  // at Count: appends, and nil is not announced
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b", "c", "nil"}));
  EXPECT_EQ(list.Remove(b), 1);
  EXPECT_EQ(list.Remove(d), -1);
  EXPECT_EQ(list.Extract(c), c);
  EXPECT_EQ(list.Extract(d), nullptr);
  // At this point the list is a and nil, so this logs "-a" then "+d", and the Delete below removes
  // the nil silently.
  list.SetItems(0, d);
  list.Delete(1);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"d"}));
  EXPECT_EQ(list.log, (std::vector<std::string>{"+a", "+c", "+b", "-b", "xc", "-a", "+d"}));
}

TEST(List, BadIndexesRaiseListError) {
  // Each case runs on a fresh two-item list, so Insert(3), Move(0, 2) and SetCapacity(1) are each
  // just past the allowed range.
  const std::vector<std::pair<std::function<void(TList&)>, std::string>> cases = {
      {[](TList& l) { l.Items(2); }, "List index out of bounds (2)"},
      {[](TList& l) { l.Items(-1); }, "List index out of bounds (-1)"},
      {[](TList& l) { l.SetItems(5, nullptr); }, "List index out of bounds (5)"},
      {[](TList& l) { l.Insert(3, nullptr); }, "List index out of bounds (3)"},
      {[](TList& l) { l.Delete(2); }, "List index out of bounds (2)"},
      {[](TList& l) { l.Exchange(0, 7); }, "List index out of bounds (7)"},
      {[](TList& l) { l.Move(0, 2); }, "List index out of bounds (2)"},
      {[](TList& l) { l.Move(-1, 1); }, "List index out of bounds (-1)"},
      {[](TList& l) { l.SetCapacity(1); }, "List capacity out of bounds (1)"},
      {[](TList& l) { l.SetCount(-1); }, "List count out of bounds (-1)"},
  };
  for (const auto& [operation, message] : cases) {
    TList list;
    list.Add(a);
    list.Add(b);
    try {
      operation(list);
      ADD_FAILURE() << "no error for " << message;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), message);
    }
    // The contents stay a, b, so each error is raised before anything is changed.
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b"})) << message;
  }
}

TEST(List, MoveAndExchangeReorderWithoutNotifying) {
  RecordingList list;
  for (char* p : {a, b, c, d}) list.Add(p);
  list.log.clear();
  list.Move(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "c", "d", "a"}));
  // From b, c, d, a, moving index 3 to 1 rotates a in front of c.
  list.Move(3, 1);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "a", "c", "d"}));
  list.Exchange(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"d", "a", "c", "b"}));
  EXPECT_TRUE(list.log.empty());
}

TEST(List, SortIsStableAndSurvivesAnInconsistentCompare) {
  // Items compare by their first letter only, so "b1" and "b2" are equal.
  char b1[] = "b1", b2[] = "b2", a1[] = "a1", c1[] = "c1", b3[] = "b3";
  TList list;
  for (char* p : {b1, c1, b2, a1, b3}) list.Add(p);
  // Subtracting the first characters orders by first letter alone.
  list.Sort([](void* x, void* y) { return *static_cast<char*>(x) - *static_cast<char*>(y); });
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a1", "b1", "b2", "b3", "c1"}));

  // A compare that contradicts itself still leaves every item in the list.
  TList many;
  std::vector<int> values(200);
  for (int& v : values) many.Add(&v);
  int calls = 0;
  // This compare ignores its arguments and cycles through -1, 0 and 1.
  many.Sort([&calls](void*, void*) { return (++calls % 3) - 1; });
  EXPECT_EQ(many.Count(), 200);
  for (int& v : values) EXPECT_GE(many.IndexOf(&v), 0);
}

TEST(List, PackCountAndCapacity) {
  TList list;
  // Growing the count adds nils without notifying.
  list.SetCount(3);  // three nils
  list.SetItems(1, b);
  list.Add(nullptr);
  list.Add(d);
  list.Pack();
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "d"}));
  list.SetCapacity(40);
  EXPECT_GE(list.Capacity(), 40);
  // Shrinking the capacity to exactly Count keeps the items.
  list.SetCapacity(2);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"b", "d"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Expects Clear to give the memory back entirely.
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(List, AssignReplacesAndShrinkingDeletesFromTheEnd) {
  TList source;
  for (char* p : {a, b, c}) source.Add(p);
  RecordingList list;
  list.Add(d);
  list.Assign(source);
  // Assigning a list to itself returns at once, so it neither changes the contents nor adds to the
  // log.
  list.Assign(list);
  EXPECT_EQ(Contents(list), (std::vector<std::string>{"a", "b", "c"}));
  list.SetCount(1);
  // "+d" is the first Add; Assign's Clear gives "-d" and its Adds give "+a", "+b", "+c";
  // SetCount(1) deletes from the end, giving "-c" then "-b".
  EXPECT_EQ(list.log, (std::vector<std::string>{"+d", "-d", "+a", "+b", "+c", "-c", "-b"}));
}

// A list that owns its items frees them as they leave; with Clear in its own
// destructor nothing leaks (the sanitizers would say so).
class OwningList : public TList {
 public:
  // The base destructor drops items without notifying, and by the time it runs Notify would no
  // longer reach this override, so Clear must run here.
  ~OwningList() override { Clear(); }

 protected:
  void Notify(void* item, TListNotification action) override {
    if (action == lnDeleted) delete static_cast<std::string*>(item);
  }
};

TEST(List, AnOwningListFreesWhatLeavesButNotWhatIsExtracted) {
  auto* kept = new std::string("kept");
  {
    OwningList list;
    list.Add(new std::string("one"));
    list.Add(kept);
    list.Add(new std::string("two"));
    // Delete frees "one"; Extract hands kept back unfreed; SetItems frees "two"; the destructor's
    // Clear frees "three".
    list.Delete(0);
    EXPECT_EQ(list.Extract(kept), kept);
    list.SetItems(0, new std::string("three"));
  }
  EXPECT_EQ(*kept, "kept");
  delete kept;
}

}  // namespace
}  // namespace plat
