// Collections: items of one class owned by their collection, with creation
// IDs, display names, index moves and update brackets that delay the
// collection's change notification.
#pragma once

#include <string>
#include <vector>

#include "platform/classes/Persistent.h"

namespace plat {

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  // Joins `collection` (when given) at the end and takes the next ID; the
  // collection then owns the item. Joining this way fires no change: Add and
  // Insert, which make items, report the change once the item is complete.
  explicit TCollectionItem(TCollection* collection);
  // Leaves the collection, which reports the change.
  ~TCollectionItem() override;

  const char* ClassName() const override { return "TCollectionItem"; }
  TPersistent* GetOwner() const override;

  TCollection* Collection() const { return collection_; }
  int ID() const { return id_; }
  // The position in the collection, -1 outside one.
  int Index() const;
  // Moves the item; raises EListError "List index out of bounds (%d)" for a
  // position outside the collection.
  void SetIndex(int value);

  // For lists and editors; the class name unless a descendant says better.
  std::string DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const std::string& value) { Changed(false); }

 protected:
  virtual std::string GetDisplayName() const { return ClassName(); }
  // Tells the collection this item changed (or, with allItems, that the
  // whole collection did), unless it is inside an update bracket.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  int id_ = 0;
};

// Makes a new item that has joined the given collection.
using TCollectionItemClass = TCollectionItem* (*)(TCollection& collection);

template <class Item>
TCollectionItem* NewCollectionItem(TCollection& collection) {
  return new Item(&collection);
}

class TCollection : public TPersistent {
 public:
  explicit TCollection(TCollectionItemClass itemClass);
  // Frees the items without reporting changes.
  ~TCollection() override;

  const char* ClassName() const override { return "TCollection"; }
  // From another collection: inside an update bracket, clears this one and
  // adds one item per source item, assigned from it.
  void Assign(const TPersistent* source) override;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TCollectionItem* Items(int index) const;
  TCollectionItem* FindItemID(int id) const;

  virtual TCollectionItem* Add();
  // A new item at `index` (0 to Count); EListError otherwise, before any item
  // is made.
  TCollectionItem* Insert(int index);
  void Delete(int index);
  virtual void Clear();

  // Changes inside a bracket are reported once, as a change of the whole
  // collection, when the outermost bracket closes.
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return updateCount_; }

 protected:
  // Reports a change of the whole collection unless inside a bracket.
  void Changed();
  // Called for every change outside brackets: the item that changed, or null
  // when items were added, removed or moved, or the whole collection changed.
  virtual void Update(TCollectionItem* item) {}

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TCollectionItemClass itemClass_;
  std::vector<TCollectionItem*> items_;  // owned
  int nextId_ = 0;
  int updateCount_ = 0;
};

// A collection that names the object it belongs to.
class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* owner, TCollectionItemClass itemClass)
      : TCollection(itemClass), owner_(owner) {}
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

}  // namespace plat
