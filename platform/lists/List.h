// TList: an ordered list of untyped pointers, with change notifications for
// lists that own what they hold.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"

namespace plat {

// How a sorted string list or a thread list treats an item it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// <0 when item1 comes first, 0 when equal, >0 when item2 comes first.
using TListSortCompare = std::function<int(void* item1, void* item2)>;

namespace detail {
// EListError "List index out of bounds (%d)".
[[noreturn]] void ListIndexError(int index);
}  // namespace detail

class TList {
 public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  // Drops the items without notifying: a list that frees its items in Notify
  // must call Clear() in its own destructor, while it is still itself.
  virtual ~TList() = default;

  int Add(void* item);
  // `index` may equal Count (appends).
  void Insert(int index, void* item);
  void Delete(int index);
  // Deletes the first occurrence; returns its former index, or -1.
  int Remove(void* item);
  int IndexOf(void* item) const;
  // Takes the first occurrence out with lnExtracted; nullptr when absent.
  void* Extract(void* item);
  void Exchange(int index1, int index2);
  // Moves one item; nothing is notified since nothing enters or leaves.
  void Move(int curIndex, int newIndex);
  // Deletes every item, last first, and gives the memory back.
  virtual void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  // Growing appends nil items; shrinking deletes from the end.
  void SetCount(int count);
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  // EListError "List capacity out of bounds (%d)" below Count.
  void SetCapacity(int capacity);

  void* Items(int index) const;
  // Notifies lnDeleted for the replaced item and lnAdded for the new one.
  void SetItems(int index, void* item);

  // Stable: items that compare equal keep their order.
  void Sort(const TListSortCompare& compare);
  // Drops nil items.
  void Pack();
  // Replaces the items with those of `source`.
  void Assign(const TList& source);

 protected:
  // Called after a non-nil item entered or left the list.
  virtual void Notify(void* item, TListNotification action) {}

 private:
  void CheckIndex(int index) const;

  std::vector<void*> items_;
};

}  // namespace plat
