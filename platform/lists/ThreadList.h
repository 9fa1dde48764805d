// TThreadList: a pointer list that threads share, every access under one lock.
#pragma once

#include <mutex>

#include "platform/lists/List.h"

namespace plat {

class TThreadList {
 public:
  // Holds the list's lock for as long as it lives; gives access to the list.
  class Locked {
   public:
    explicit Locked(TThreadList& owner) : owner_(&owner), list_(owner.LockList()) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { owner_->UnlockList(); }
    TList& operator*() const { return *list_; }
    TList* operator->() const { return list_; }

   private:
    TThreadList* owner_;
    TList* list_;
  };

  TThreadList() = default;
  TThreadList(const TThreadList&) = delete;
  TThreadList& operator=(const TThreadList&) = delete;

  // The lock is recursive: a thread that holds it may lock again, and must
  // unlock as many times.
  TList* LockList();
  void UnlockList();
  Locked Lock() { return Locked(*this); }

  // Adds `item` unless it is already there: dupIgnore (the default) keeps
  // one, dupAccept adds it again, dupError raises EListError.
  void Add(void* item);
  void Remove(void* item);
  void Clear();

  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }

 private:
  std::recursive_mutex mutex_;
  TList list_;
  TDuplicates duplicates_ = dupIgnore;
};

}  // namespace plat
