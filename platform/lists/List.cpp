// The pointer list: insertion, removal, reordering and notifications.
#include "platform/lists/List.h"

#include <algorithm>
#include <string>

#include "platform/lists/MergeSort.h"

namespace plat {

namespace detail {
// Declared noreturn: every caller relies on this throw to skip the rest of its work.
void ListIndexError(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
}  // namespace detail

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) detail::ListIndexError(index);
}

int TList::Add(void* item) {
  const int index = Count();
  items_.push_back(item);
  // Notify runs after the push, so a subclass hearing lnAdded finds the item already in the list;
  // nil is never announced.
  if (item) Notify(item, lnAdded);
  return index;
}

void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count()) detail::ListIndexError(index);
  items_.insert(items_.begin() + index, item);
  if (item) Notify(item, lnAdded);
}

void TList::Delete(int index) {
  CheckIndex(index);
  void* item = items_[index];
  // Erased before Notify, so a subclass that frees the item on lnDeleted leaves no dangling
  // pointer in the list.
  items_.erase(items_.begin() + index);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

int TList::IndexOf(void* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Unlike Remove, this sends lnExtracted, which an owning subclass can take as a sign to keep the
// item alive; extracting nil removes a nil entry but returns nullptr, just as when nothing is
// found.
void* TList::Extract(void* item) {
  const int index = IndexOf(item);
  if (index < 0) return nullptr;
  items_.erase(items_.begin() + index);
  if (item) Notify(item, lnExtracted);
  return item;
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[index1], items_[index2]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  // newIndex is checked first, so Move(-1, 1) on two items reports -1 only after 1 has passed.
  CheckIndex(newIndex);
  CheckIndex(curIndex);
  const auto cur = items_.begin() + curIndex;
  const auto dest = items_.begin() + newIndex;
  // Rotation shifts the items between the two places by one; for a, b, c, d Move(0, 3) rotates the
  // whole range to b, c, d, a.
  if (curIndex < newIndex) {
    std::rotate(cur, cur + 1, dest + 1);
  } else {
    std::rotate(dest, cur, cur + 1);
  }
}

void TList::Clear() {
  // Going through SetCount deletes and notifies each item, last first, before the memory is handed
  // back.
  SetCount(0);
  items_.shrink_to_fit();
}

void TList::SetCount(int count) {
  if (count < 0) throw EListError("List count out of bounds (" + std::to_string(count) + ")");
  if (count >= Count()) {
    // The added slots are nil, so nothing is notified.
    items_.resize(count, nullptr);
    return;
  }
  // One at a time, so that Notify sees the list as it is after each removal.
  while (Count() > count) Delete(Count() - 1);
}

void TList::SetCapacity(int capacity) {
  if (capacity < Count()) {
    throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
  }
  // reserve never shrinks, so a smaller capacity is reached by copying into a vector reserved at
  // exactly that size and swapping it in.
  if (static_cast<size_t>(capacity) >= items_.capacity()) {
    items_.reserve(capacity);
    return;
  }
  std::vector<void*> smaller;
  smaller.reserve(capacity);
  smaller.assign(items_.begin(), items_.end());
  items_.swap(smaller);
}

void* TList::Items(int index) const {
  CheckIndex(index);
  return items_[index];
}

void TList::SetItems(int index, void* item) {
  CheckIndex(index);
  void* old = items_[index];
  // Putting the same pointer back sends no lnDeleted, so an owning list does not free the item it
  // keeps.
  if (old == item) return;
  items_[index] = item;
  if (old) Notify(old, lnDeleted);
  if (item) Notify(item, lnAdded);
}

void TList::Sort(const TListSortCompare& compare) {
  // MergeSort keeps equal items in order and stays in bounds whatever the compare returns; sorting
  // notifies nothing.
  detail::MergeSort(items_, [&](void* a, void* b) { return compare(a, b); });
}

void TList::Pack() {
  // Nil items were never announced, so removing them notifies nothing either.
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Assign(const TList& source) {
  // Without this, Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  items_.reserve(source.items_.size());
  // Add, not a plain copy, so a subclass hears lnAdded for each item, after Clear has sent
  // lnDeleted for the old ones.
  for (void* item : source.items_) Add(item);
}

}  // namespace plat
