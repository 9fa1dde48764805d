// Tests of collections: item IDs and order, index moves, update brackets,
// assignment and ownership.
#include "platform/classes/Collection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plat {
namespace {

// An item that copies its width and caption on Assign and, when given a vector, records its width
// as it is destroyed.
class Column : public TCollectionItem {
 public:
  explicit Column(TCollection* c) : TCollectionItem(c) {}
  ~Column() override {
    if (destroyed) destroyed->push_back(width);
  }
  const char* ClassName() const override { return "TColumn"; }

  void Assign(const TPersistent* source) override {
    if (auto* other = dynamic_cast<const Column*>(source)) {
      width = other->width;
      caption = other->caption;
      return;
    }
    // Any other source goes to the base class, which raises EConvertError in the assignment tests
    // below.
    TCollectionItem::Assign(source);
  }
  void SetWidth(int value) {
    width = value;
    // Changed(false) reports this item, so Update receives its ID.
    Changed(false);
  }

  int width = 50;
  std::string caption;
  std::vector<int>* destroyed = nullptr;

 protected:
  std::string GetDisplayName() const override {
    // An empty caption falls back to the class name "TColumn".
    return caption.empty() ? TCollectionItem::GetDisplayName() : caption;
  }
};

class Other : public TCollectionItem {
 public:
  // A second item class, used to check assignment between collections of different item classes.
  explicit Other(TCollection* c) : TCollectionItem(c) {}
};

// Records what Update reports: the item's ID, or -1 for the whole collection.
class Columns : public TOwnedCollection {
 public:
  // NewCollectionItem<Column> makes each Column already joined to this collection.
  explicit Columns(TPersistent* owner = nullptr)
      : TOwnedCollection(owner, &NewCollectionItem<Column>) {}
  Column* At(int i) const { return static_cast<Column*>(Items(i)); }
  Column* AddColumn(int width) {
    auto* c = static_cast<Column*>(Add());
    c->width = width;
    return c;
  }
  std::vector<int> widths() const {
    std::vector<int> w;
    for (int i = 0; i < Count(); ++i) w.push_back(At(i)->width);
    return w;
  }
  // Exposes the protected Changed, a change of the whole collection.
  void ChangeAll() { Changed(); }

  std::vector<int> updates;

 protected:
  void Update(TCollectionItem* item) override { updates.push_back(item ? item->ID() : -1); }
};

void ExpectIndexError(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    // Only EListError is caught, so any other exception type escapes and fails the test on its
    // own.
    FAIL() << "no error for " << message;
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

// The IDs start at 0 and follow creation order. After the delete, the items left still carry IDs 1
// and 2, the new item takes ID 3 and sits at index 2, and no item has ID 0. The three adds, the
// delete and the last add give five whole-collection reports.
TEST(Collection, ItemsTakeIdsInOrderAndKeepThem) {
  Columns cols;
  for (int w : {10, 20, 30}) cols.AddColumn(w);
  EXPECT_EQ(cols.Count(), 3);
  EXPECT_EQ(cols.At(2)->ID(), 2);
  cols.Delete(0);
  Column* added = cols.AddColumn(40);
  EXPECT_EQ(added->ID(), 3);
  EXPECT_EQ(added->Index(), 2);
  EXPECT_EQ(cols.FindItemID(3), added);
  EXPECT_EQ(cols.FindItemID(0), nullptr);
  EXPECT_EQ(cols.FindItemID(1)->Index(), 0);
  EXPECT_EQ(cols.updates, (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST(Collection, DisplayNameDefaultsToTheClassName) {
  Columns cols;
  Column* c = cols.AddColumn(1);
  EXPECT_EQ(c->DisplayName(), "TColumn");
  c->caption = "Balance";
  EXPECT_EQ(c->DisplayName(), "Balance");
  cols.updates.clear();
  // The base SetDisplayName reports only this item.
  c->SetDisplayName("x");
  EXPECT_EQ(cols.updates, std::vector<int>{c->ID()});
}

TEST(Collection, SetIndexMovesTheItem) {
  Columns cols;
  for (int w : {1, 2, 3, 4}) cols.AddColumn(w);
  cols.updates.clear();
  // Each real move reports the whole collection. The move to its own place at index 1 reports
  // nothing, so two reports are expected.
  cols.At(2)->SetIndex(0);
  EXPECT_EQ(cols.widths(), (std::vector<int>{3, 1, 2, 4}));
  cols.At(0)->SetIndex(3);
  EXPECT_EQ(cols.widths(), (std::vector<int>{1, 2, 4, 3}));
  cols.At(1)->SetIndex(1);
  EXPECT_EQ(cols.updates, (std::vector<int>{-1, -1}));
  // Both failing moves raise before the order changes.
  ExpectIndexError([&] { cols.At(0)->SetIndex(4); }, "List index out of bounds (4)");
  ExpectIndexError([&] { cols.At(0)->SetIndex(-1); }, "List index out of bounds (-1)");
  EXPECT_EQ(cols.widths(), (std::vector<int>{1, 2, 4, 3}));
}

TEST(Collection, WrongIndexesRaiseListErrors) {
  Columns cols;
  cols.AddColumn(1);
  ExpectIndexError([&] { cols.Items(1); }, "List index out of bounds (1)");
  ExpectIndexError([&] { cols.Items(-1); }, "List index out of bounds (-1)");
  ExpectIndexError([&] { cols.Delete(5); }, "List index out of bounds (5)");
  // With one item the valid insert positions are 0 and 1.
  ExpectIndexError([&] { cols.Insert(2); }, "List index out of bounds (2)");
  EXPECT_EQ(cols.Count(), 1);
}

TEST(Collection, InsertPlacesTheNewItemAndReportsOnce) {
  Columns cols;
  for (int w : {1, 2, 3}) cols.AddColumn(w);
  cols.updates.clear();
  // Add and SetIndex both change the collection, yet one report comes out.
  auto* c = static_cast<Column*>(cols.Insert(1));
  c->width = 9;
  EXPECT_EQ(cols.widths(), (std::vector<int>{1, 9, 2, 3}));
  EXPECT_EQ(cols.updates, std::vector<int>{-1});
  // Inserting at Count appends.
  static_cast<Column*>(cols.Insert(4))->width = 7;
  EXPECT_EQ(cols.widths(), (std::vector<int>{1, 9, 2, 3, 7}));
}

TEST(Collection, UpdateBracketsDelayOneWholeCollectionChange) {
  Columns cols;
  Column* c = cols.AddColumn(1);
  cols.updates.clear();
  // Outside a bracket an item change reports that item's ID.
  c->SetWidth(5);
  EXPECT_EQ(cols.updates, std::vector<int>{c->ID()});

  cols.updates.clear();
  cols.BeginUpdate();
  cols.BeginUpdate();
  // Inside the two brackets the item change, the add, the delete and ChangeAll are all held back.
  // Closing the outer bracket gives one whole-collection report.
  c->SetWidth(6);
  cols.AddColumn(2);
  cols.Delete(0);
  cols.ChangeAll();
  EXPECT_EQ(cols.UpdateCount(), 2);
  cols.EndUpdate();
  EXPECT_TRUE(cols.updates.empty());
  cols.EndUpdate();
  EXPECT_EQ(cols.updates, std::vector<int>{-1});
  cols.EndUpdate();  // unbalanced: ignored
  EXPECT_EQ(cols.UpdateCount(), 0);
  EXPECT_EQ(cols.updates, std::vector<int>{-1});
}

TEST(Collection, DeletingAnItemDirectlyTakesItOut) {
  std::vector<int> destroyed;
  Columns cols;
  for (int w : {1, 2, 3}) cols.AddColumn(w)->destroyed = &destroyed;
  cols.updates.clear();
  // Deleting an item directly still takes it out of the list and reports once.
  delete cols.At(1);
  EXPECT_EQ(cols.widths(), (std::vector<int>{1, 3}));
  EXPECT_EQ(destroyed, std::vector<int>{2});
  EXPECT_EQ(cols.updates, std::vector<int>{-1});
}

TEST(Collection, ClearAndDestructionFreeItemsFromTheLast) {
  std::vector<int> destroyed;
  {
    Columns cols;
    for (int w : {1, 2, 3}) cols.AddColumn(w)->destroyed = &destroyed;
    cols.updates.clear();
    // Clear frees from the last item (3, 2, 1) and reports once.
    cols.Clear();
    EXPECT_EQ(cols.Count(), 0);
    EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(cols.updates, std::vector<int>{-1});
    for (int w : {4, 5}) cols.AddColumn(w)->destroyed = &destroyed;
  }
  // Destroying the collection frees 5 and then 4, again from the last item.
  EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1, 5, 4}));
}

TEST(Collection, AssignCopiesItemByItemInsideOneBracket) {
  Columns src, dst;
  for (int w : {10, 20}) src.AddColumn(w)->caption = "c" + std::to_string(w);
  for (int w : {1, 2, 3}) dst.AddColumn(w);
  dst.updates.clear();
  dst.Assign(&src);
  EXPECT_EQ(dst.widths(), (std::vector<int>{10, 20}));
  EXPECT_EQ(dst.At(1)->caption, "c20");
  // dst already used IDs 0 to 2, so the copies get 3 and 4.
  EXPECT_EQ(dst.At(0)->ID(), 3);
  EXPECT_EQ(dst.updates, std::vector<int>{-1});

  // Assigning the collection to itself leaves it unchanged.
  dst.Assign(&dst);
  EXPECT_EQ(dst.widths(), (std::vector<int>{10, 20}));
}

TEST(Collection, AssignFromAnotherItemClassFailsAndClosesTheBracket) {
  TCollection others(&NewCollectionItem<Other>);
  others.Add();
  Columns cols;
  try {
    // Add makes a Column, whose Assign passes the Other item on to the base class. The message
    // names the source class, then the target class.
    cols.Assign(&others);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TCollectionItem to a TColumn");
  }
  // The bracket closed even though the assignment threw.
  EXPECT_EQ(cols.UpdateCount(), 0);
  Column standalone(nullptr);
  // A lone Column is no collection, so Assign takes the base-class path and raises as well.
  EXPECT_THROW(cols.Assign(&standalone), EConvertError);
}

TEST(Collection, OwnersOfCollectionsAndItems) {
  Columns owner;
  Columns cols(&owner);
  Column* c = cols.AddColumn(1);
  // A TOwnedCollection names its owner, while each item names its collection.
  EXPECT_EQ(cols.GetOwner(), &owner);
  EXPECT_EQ(c->GetOwner(), &cols);
  EXPECT_EQ(c->Collection(), &cols);
  TCollection plain(&NewCollectionItem<Other>);
  EXPECT_EQ(plain.GetOwner(), nullptr);

  Column loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
  EXPECT_EQ(loose.GetOwner(), nullptr);
  // The item has no position, so SetIndex returns before it checks the range.
  loose.SetIndex(3);  // outside a collection: nothing to move
}

}  // namespace
}  // namespace plat
