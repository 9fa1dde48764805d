// TInterfaceList: an ordered list of counted interface references, such as
// the accessibility providers a tree asks for its accessible objects.
#pragma once

#include <utility>
#include <vector>

#include "platform/lists/List.h"

namespace plat {

// `Interface` counts its references COM-style (AddRef and Release; every
// IUnknown does). The list holds one reference per entry: taken when the
// entry comes in, given back when it leaves. Nil entries are allowed.
// Not locked: the one caller uses it from the window thread only.
template <class Interface>
class TInterfaceList {
 public:
  TInterfaceList() = default;
  TInterfaceList(const TInterfaceList&) = delete;
  TInterfaceList& operator=(const TInterfaceList&) = delete;
  ~TInterfaceList() { Clear(); }

  int Add(Interface* item) {
    items_.reserve(items_.size() + 1);
    if (item) item->AddRef();
    items_.push_back(item);
    return Count() - 1;
  }

  // `index` may equal Count (appends).
  void Insert(int index, Interface* item) {
    if (index < 0 || index > Count()) detail::ListIndexError(index);
    items_.reserve(items_.size() + 1);
    if (item) item->AddRef();
    items_.insert(items_.begin() + index, item);
  }

  void Delete(int index) {
    CheckIndex(index);
    Interface* item = items_[index];
    items_.erase(items_.begin() + index);
    // Released after the entry is gone, so that a Release that reaches back
    // into this list finds it consistent.
    if (item) item->Release();
  }

  // Deletes the first entry holding `item`; its former index, or -1.
  int Remove(Interface* item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }

  // Compares the pointers as given, without asking for the IUnknown identity.
  int IndexOf(Interface* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
  }

  void Clear() {
    std::vector<Interface*> leaving;
    leaving.swap(items_);
    for (Interface* item : leaving) {
      if (item) item->Release();
    }
  }

  int Count() const { return static_cast<int>(items_.size()); }

  // Borrowed: valid while the entry stays; AddRef to keep it longer.
  Interface* Items(int index) const {
    CheckIndex(index);
    return items_[index];
  }

  void SetItems(int index, Interface* item) {
    CheckIndex(index);
    if (item) item->AddRef();
    Interface* old = std::exchange(items_[index], item);
    if (old) old->Release();
  }

 private:
  void CheckIndex(int index) const {
    if (index < 0 || index >= Count()) detail::ListIndexError(index);
  }

  std::vector<Interface*> items_;
};

}  // namespace plat
